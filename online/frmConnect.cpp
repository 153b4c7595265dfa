/*
 * Lets a player choose to host or join a network game, checks the typed host address and port, and
 * hands the result over through global network variables. The constructor builds the widgets, and
 * Form_Load sets the texts and enabled states. A click on Connect validates the input first, then
 * marks the game as connecting, clears the table if the main window is loaded, stores port and
 * role, and unloads the dialog. A host also gets this machine's addresses written to the chat
 * window. No connection is opened here; the dialog only leaves the globals set.
 */
#include "online/frmConnect.h"

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modPlayer.h"
#include "game/modStatus.h"
#include "game/modUtil.h"
#include "online/frmChat.h"
#include "online/modNET.h"
#include "platform/Color.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/Screen.h"
#include "platform/Socket.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <cmath>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The parent widget owns the label and deletes it, so callers may keep the pointer but must not
// free it.
QLabel* NewLabel(QWidget* parent, const QString& name, const QRect& place, const QString& caption = QString())
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

} // namespace

int HostAddressProblem(const QString& address)
{
    if (address.isEmpty() || address.size() > 15)
        return 1;
    // The search starts at index 1, so a dot in first position is not counted. For 10.0.0 the dots
    // are at 2 and 4, the third search from 5 finds nothing, and the result is 2.
    int from = 1;
    for (int i = 0; i < 3; ++i) {
        const int point = address.indexOf(QLatin1Char('.'), from);
        if (point < 0)
            return 2;
        from = point + 1;
    }
    return 0;
}

int PortFromText(const QString& text)
{
    // The leading number: blanks are skipped, reading stops at the first
    // character that cannot continue it; then rounded, halves to even.
    QString number;
    bool point = false;
    for (const QChar c : text) {
        // Blanks are dropped wherever they stand, not just in front: "80 80" is read as 8080.
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            continue;
        // A sign counts only as the first kept character; a later one fails the digit test below
        // and ends the number.
        if (number.isEmpty() && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            number += c;
            continue;
        }
        if (c == QLatin1Char('.') && !point) {
            point = true;
            number += c;
            continue;
        }
        // isDigit also accepts digits of other scripts, so the range test limits the number to 0
        // to 9. An exponent letter stops here too: 1e5 gives 1.
        if (!c.isDigit() || c.unicode() > 127)
            break;
        number += c;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    // Empty text, a lone sign or a lone dot does not convert. The 0 returned lies below the lowest
    // port, so cmdConnect_Click rejects it.
    if (!ok)
        return 0;
    // Converting a double outside the range of int is undefined, so large values are capped first.
    // The cap is still far outside 1 to 65535 and is refused like other bad ports.
    if (std::fabs(value) > 1e9)
        return value < 0 ? -1000000000 : 1000000000;
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<int>(std::rint(value));
}

FrmConnect::FrmConnect() : Form(QStringLiteral("frmConnect"))
{
    setWindowTitle(QStringLiteral("Verrano Connection"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPxX(3675), TwipsToPxY(5925));
    setFont(DesignFont(QStringLiteral("Arial"), 8.25));
    move(TwipsToPxX(2835), TwipsToPxY(975));

    Label4 = NewLabel(this, QStringLiteral("Label4"), TwipsRect(120, 75, 1935, 255), QStringLiteral("Internet Play"));
    Label4->setFont(DesignFont(QStringLiteral("Arial"), 10.5, true));
    QPalette red = Label4->palette();
    // Red sits in the low byte here, so 0x000000C0 is a dark red.
    red.setColor(QPalette::WindowText, ColorFromBgr(0x000000C0));
    Label4->setPalette(red);

    lblPlayerName = NewLabel(this, QStringLiteral("lblPlayerName"), TwipsRect(165, 480, 3330, 510));
    lblPlayerName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblPlayerName->setFont(DesignFont(QStringLiteral("Arial"), 9.75, true));
    lblPlayerName->setToolTip(QStringLiteral("Change your player name before connecting."));

    lblSetup = NewLabel(this, QStringLiteral("lblSetup"), TwipsRect(165, 1320, 3255, 1020));
    lblSetup->setWordWrap(true);
    lblSetup->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Option1 = new QRadioButton(QStringLiteral("You are the HOST player"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option1->setGeometry(TwipsRect(252, 2370, 2772, 372));
    Option1->setChecked(true);
    Option2 = new QRadioButton(QStringLiteral("You are the REMOTE player"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Option2->setGeometry(TwipsRect(252, 2730, 2772, 372));

    Label5 = NewLabel(this, QStringLiteral("Label5"), TwipsRect(105, 3420, 3465, 255));

    Text2 = new QLineEdit(QStringLiteral("192.168.1.1 (example)"), this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(TwipsRect(405, 3645, 2865, 372));
    Text2->setFont(DesignFont(QStringLiteral("Arial"), 9.75));
    Text2->setToolTip(QStringLiteral("The HOST must give you this number."));
    // Host is the option checked at the start, so the address box stays hidden until Option2_Click
    // shows it.
    Text2->hide();

    cmdConnect = new QPushButton(QStringLiteral("Connect"), this);
    cmdConnect->setObjectName(QStringLiteral("cmdConnect"));
    cmdConnect->setGeometry(TwipsRect(372, 4125, 2892, 372));
    cmdConnect->setFont(DesignFont(QStringLiteral("Arial"), 8.25, true));

    Label6 = NewLabel(this, QStringLiteral("Label6"), TwipsRect(2370, 5160, 1335, 255), QStringLiteral("PORT Number:"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(TwipsRect(108, 5400, 972, 372));
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setGeometry(TwipsRect(1068, 5400, 972, 372));

    Text3 = new QLineEdit(QString::number(kDefaultNetPort), this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setGeometry(TwipsRect(2364, 5400, 852, 372));
    Text3->setToolTip(QStringLiteral("Leave the PORT# alone, unless you have a problem!"));
    QPalette grey = Text3->palette();
    grey.setColor(QPalette::Base, ColorFromBgr(0x00E0E0E0));
    Text3->setPalette(grey);

    // clicked is not emitted by setChecked, so code that changes an option must update the prompt,
    // address box and button text itself.
    connect(Option1, &QRadioButton::clicked, this, [this] { RunHandler([this] { Option1_Click(); }); });
    connect(Option2, &QRadioButton::clicked, this, [this] { RunHandler([this] { Option2_Click(); }); });
    connect(cmdConnect, &QPushButton::clicked, this, [this] { RunHandler([this] { cmdConnect_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { RunHandler([this] { cmdCancel_Click(); }); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { RunHandler([this] { cmdHelp_Click(); }); });
    // Enter connects, from anywhere in the dialog but another button.
    SetDefaultButton(cmdConnect);
}

void FrmConnect::Form_Load()
{
    if (frmVorano.IsLoaded() && frmVorano->StatusMsg->isVisible())
        frmVorano->StatusMsg->hide();
    // cmdConnect_Click disables both options, so loading the form has to enable them again.
    Option1->setEnabled(true);
    Option2->setEnabled(true);
    cmdConnect->setEnabled(true);
    lblPlayerName->setText(QStringLiteral("Your online player name is: ") + kCrLf + gPlayerName);
    Label5->setText(QStringLiteral("Click CONNECT to get your IP ADDRESS"));
    lblSetup->setText(QStringLiteral("One player must act as Host for an Internet game. The other player should click "
                                     "the Remote option and then enter in the IP Address that the Host player gives "
                                     "you."));
}

void FrmConnect::paintEvent(QPaintEvent* event)
{
    // The base class paints first, so the two separator lines end up on top of what it draws.
    Form::paintEvent(event);
    QPainter p(this);
    p.setPen(QPen(ColorFromBgr(0x00404040), 2));
    p.drawLine(TwipsToPxX(120), TwipsToPxY(390), TwipsToPxX(3585), TwipsToPxY(390));
    p.drawLine(TwipsToPxX(105), TwipsToPxY(1125), TwipsToPxX(3570), TwipsToPxY(1125));
}

void FrmConnect::Option1_Click()
{
    Label5->setText(QStringLiteral("Click CONNECT to get your IP ADDRESS"));
    Text2->hide();
    cmdConnect->setText(QStringLiteral("Connect"));
}

// Option1_Click reverses this but leaves the text of Text2 alone, so an address typed earlier is
// still there after switching back and forth.
void FrmConnect::Option2_Click()
{
    Label5->setText(QStringLiteral("Enter the Host's IP Address here:"));
    Label5->show();
    Text2->show();
    RetypeIn(Text2);
    cmdConnect->setText(QStringLiteral("Ready to Connect"));
}

// Selecting the whole text lets the next keystroke replace it, which suits both the example
// address and a rejected entry.
void FrmConnect::RetypeIn(QLineEdit* box)
{
    box->setFocus();
    box->selectAll();
}

void FrmConnect::cmdConnect_Click()
{
    // The form may be destroyed while a message box is open. The guarded pointer then turns null,
    // so it is tested before members are touched again.
    QPointer<FrmConnect> self(this);
    const bool remote = Option2->isChecked();
    const QString address = Text2->text().trimmed();
    if (remote) {
        const int problem = HostAddressProblem(address);
        if (problem == 1)
            MsgBox(QStringLiteral("That's not a valid IP Address.") + kCrLf + kCrLf +
                       QStringLiteral("Please get your HOST'S IP Address.") + kCrLf +
                       QStringLiteral("You need to enter it for the connection to be made."),
                   vbCritical, QStringLiteral("Internet/LAN Game"));
        else if (problem == 2)
            MsgBox(QStringLiteral("Not a valid number. Must be in the format:") + kCrLf +
                       QStringLiteral("xxx.xxx.xxx.xxx"),
                   vbCritical, QStringLiteral("Incorrect IP Address!"));
        if (problem != 0) {
            if (self)
                RetypeIn(Text2);
            return;
        }
    }
    const int port = PortFromText(Text3->text());
    // Both checks come before any global is written, so a refused address or port leaves the
    // network state as it was.
    if (port < 1 || port > 65535) {
        MsgBox(QStringLiteral("That's not a valid PORT number.") + kCrLf +
                   QStringLiteral("Please enter a number from 1 to 65535."),
               vbCritical, QStringLiteral("Internet/LAN Game"));
        if (self)
            RetypeIn(Text3);
        return;
    }
    if (!self)
        return;
    if (remote)
        gHostAddress = address;

    gNetGame = kNetConnecting;
    if (frmVorano.IsLoaded()) {
        // -1 is the set state of this flag and 0 the cleared one; other values are left alone.
        if (gShowOpponentCards == -1)
            gShowOpponentCards = 0;
        ResetGameTotals();
        ResetStatusBar();
        gRoundOver = -1;
        gGameOver = -1;
        gFirstPlayer = 0;
        ClearTable();
        frmVorano->imgLogo->hide();
        gTurn = 0;
    }
    Option1->setEnabled(false);
    Option2->setEnabled(false);
    gNetCode = 0;
    gNetPort = port;

    if (!remote) {
        Label5->setText(QStringLiteral("WAIT... Your IP Address will appear when ready:"));
        gNetRole = kNetHost;
        SocketsInitialize();
        GetIPAddress();
    } else {
        gNetRole = kNetRemote;
    }
    // GetIPAddress may have shown a message box, so the form is tested once more. This Unload must
    // not arrive as vbFormControlMenu, or Form_QueryUnload would turn the connecting state back to
    // offline.
    if (self)
        Unload();
}

// Goes offline itself, because Form_QueryUnload does so only for a close through the window's
// control menu.
void FrmConnect::cmdCancel_Click()
{
    gNetGame = kNetOffline;
    Unload();
}

void FrmConnect::cmdHelp_Click() { ShowHelp(QStringLiteral("Connect")); }

// The cancel argument is not used, so this handler does not hold up closing. The socket flag is
// cleared whatever the close mode, if the host path had set it.
void FrmConnect::Form_QueryUnload(int& /*cancel*/, int unloadMode)
{
    if (unloadMode == vbFormControlMenu)
        gNetGame = kNetOffline;
    if (mSocketsStarted == -1)
        SocketsCleanup();
}

// The system's sockets need no starting here; the dialog keeps the
// bookkeeping so that what it starts it also ends.
void FrmConnect::SocketsInitialize() { mSocketsStarted = -1; }

void FrmConnect::SocketsCleanup() { mSocketsStarted = 0; }

// A machine can have several IPv4 addresses, so each goes on its own line. With none, the chat
// text stays unchanged, but cmdConnect_Click still carries on and unloads the dialog with the game
// marked as connecting.
void FrmConnect::GetIPAddress()
{
    const QStringList addresses = MachineIPv4Addresses();
    if (addresses.isEmpty()) {
        MsgBox(QStringLiteral("Winsock.dll is not responding."));
        return;
    }
    QString text = QStringLiteral("You can verify the IP Address by going to the Help Menu, Visit the Internet Site, "
                                  "IP Address Check") +
                   kCrLf + kCrLf + QStringLiteral("HOST IP ADDRESS:");
    for (const QString& address : addresses)
        text += kCrLf + address;
    frmChat->Text1->SetText(text);
}
