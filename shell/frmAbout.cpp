/*
 * Builds the About box and answers its clicks. The constructor creates the child widgets at fixed
 * twip positions and wires up the card and the OK button, but leaves the labels empty; Form_Load
 * then writes the texts and paints the card. Text goes through SetText, which must know whether a
 * label wraps, so the two label helpers decide how a label behaves later. The credit panel is
 * built hidden and lies over other labels until a press on the card shows or hides it.
 */
#include "shell/frmAbout.h"

#include "game/frmStdSm.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modUtil.h"
#include "game/modVersion.h"
#include "platform/Color.h"
#include "platform/Screen.h"
#include "platform/Sound.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The ten of diamonds of the built-in deck: the card the game is named for.
constexpr int kPictureCard = 23;

// Position and size are converted one by one, the horizontal pair with the X scale and the
// vertical pair with the Y scale, because the two scales need not be equal.
QRect Twips(int left, int top, int width, int height)
{
    return {TwipsToPxX(left), TwipsToPxY(top), TwipsToPxX(width), TwipsToPxY(height)};
}

QFont Arial(double points, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// A label at (left, top) twips that sizes itself to its text.
QLabel* AutoSizeLabel(QWidget* parent, const QString& name, int left, int top)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->move(TwipsToPxX(left), TwipsToPxY(top));
    return label;
}

// Wrapping fixes the label to the given place: SetText sees wordWrap() and does not resize it, so
// the text has to fit into this rectangle.
QLabel* WrappingLabel(QWidget* parent, const QString& name, const QRect& place)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    return label;
}

// The arguments mix units. left, top and right are twips, and right is an end position rather than
// a length, while width is the line's thickness in pixels. Line1 runs from 180 to 5625, so it is
// 5445 twips long and 2 pixels thick.
QFrame* Rule(QWidget* parent, int left, int top, int right, int width, const QColor& colour)
{
    auto* line = new QFrame(parent);
    line->setGeometry(TwipsToPxX(left), TwipsToPxY(top), TwipsToPxX(right - left), width);
    // A frame without a frame style draws nothing by itself; the filled background is what makes
    // the line visible, in the palette colour set below.
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, colour);
    line->setPalette(pal);
    return line;
}

// The text must be set before adjustSize, which measures the current contents. A wrapping label is
// left alone, so it keeps the rectangle it was built with.
void SetText(QLabel* label, const QString& text)
{
    label->setText(text);
    if (!label->wordWrap())
        label->adjustSize();
}

} // namespace

QString AboutVersionText()
{
    return QStringLiteral("Version ") + Str(kVersionMajor) + QStringLiteral(".") + Str(kVersionMinor) +
           QStringLiteral(".") + Str(kVersionRevision) + kCrLf;
}

FrmAbout::FrmAbout() : Form(QStringLiteral("frmAbout"))
{
    setWindowTitle(QStringLiteral("About Verrano"));
    // CustomizeWindowHint drops the default title bar buttons, so the title and the close button
    // have to be asked for by name.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The box is 5730 x 5055 twips with its border and caption; this is its inside.
    setFixedSize(TwipsToPxX(5640), TwipsToPxY(4590));
    // Children without a font of their own inherit this one; lblTitle and credit replace it below.
    setFont(Arial(8.25));

    lblTitle = AutoSizeLabel(this, QStringLiteral("lblTitle"), 204, 204);
    lblTitle->setFont(Arial(9.75, true));
    lblVersion = AutoSizeLabel(this, QStringLiteral("lblVersion"), 210, 720);
    lblDescription = AutoSizeLabel(this, QStringLiteral("lblDescription"), 210, 1155);

    picIcon = new PictureBox(this, QStringLiteral("picIcon"));
    picIcon->setGeometry(Twips(3540, 588, 1065, 1440));
    picIcon->setCursor(Qt::PointingHandCursor);
    connect(picIcon, &PictureBox::Click, this, [this] { RunHandler([this] { picIcon_Click(); }); });
    connect(picIcon, &PictureBox::MouseDown, this,
            [this](int button, int, int, int) { RunHandler([this, button] { picIcon_MouseDown(button); }); });

    LblSite = WrappingLabel(this, QStringLiteral("LblSite"), Twips(225, 2610, 5010, 645));
    Label2 = WrappingLabel(this, QStringLiteral("Label2"), Twips(225, 3210, 5325, 330));
    Line2 = Rule(this, 150, 3645, 5640, 1, QColor(128, 128, 128));
    Line1 = Rule(this, 180, 3840, 5625, 2, Qt::white);
    lblDis = WrappingLabel(this, QStringLiteral("lblDis"), Twips(255, 4065, 5250, 930));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(Twips(4485, 3075, 1110, 345));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { RunHandler([this] { cmdOK_Click(); }); });

    // The panel covers the version and description labels, so it needs a filled background or
    // their text would show through. Its right edge is at 120 + 3330 = 3450 twips, just left of
    // the card at 3540, which leaves the card free for the press that hides the panel again.
    credit = WrappingLabel(this, QStringLiteral("credit"), Twips(120, 675, 3330, 2910));
    credit->setFont(Arial(9, true));
    credit->setAutoFillBackground(true);
    credit->setMargin(6);
    QPalette pal = credit->palette();
    pal.setColor(QPalette::Window, ColorFromBgr(0x00C0FFFF));
    pal.setColor(QPalette::WindowText, ColorFromBgr(0x000000FF));
    credit->setPalette(pal);
    credit->hide();
}

void FrmAbout::Form_Load()
{
    move(TwipsToPxX(2130), 0);
    // Cards are numbered from 1 and lie 13 to a row in the picture. Card 23 gives (23 - 1) % 13 =
    // 9 and (23 - 1) / 13 = 1, both counted from 0, so the piece is cut from the tenth column of
    // the second row, starting one pixel in from the column's left edge.
    picIcon->PaintPicture(frmStdSm->imgALL->Picture(), 0, 0, kCardWidth, kCardHeight,
                          kCardWidth * ((kPictureCard - 1) % 13) + 1,
                          kCardHeight * ((kPictureCard - 1) / 13));
    SetText(lblTitle, QStringLiteral("Verrano by Brindlow\u2122") + kCrLf);
    SetText(lblVersion, AboutVersionText());
    SetText(lblDescription, QStringLiteral("Copyright \u00A9 2025 Brindlow") + kCrLf +
                                QStringLiteral("Written by the Verrano developers") + kCrLf +
                                QStringLiteral("Brindlow card games for Linux") + kCrLf +
                                QStringLiteral("verrano@brindlow.example") + kCrLf +
                                QStringLiteral("Made wherever our players are"));
    SetText(LblSite, QStringLiteral("Verrano's home page and the rules of play are in the user's manual, "
                                    "under Help."));
    SetText(Label2, QStringLiteral("Write to us: verrano@brindlow.example"));
    SetText(lblDis, QStringLiteral(" Warning: Another Highly addictive game from Brindlow.") + kCrLf + kCrLf);
}

void FrmAbout::cmdOK_Click() { Unload(); }

// The card plays its sound even with the sound effects switched off.
void FrmAbout::picIcon_Click() { PlaySoundFile(gDataPath + QStringLiteral("~119.tmp")); }

// Pressing any button but the right one puts the panel away, whether or not it was showing.
void FrmAbout::picIcon_MouseDown(int button)
{
    if (button != vbRightButton) {
        credit->hide();
        return;
    }
    SetText(credit, QStringLiteral("Special thanks to:") + kCrLf + kCrLf +
                        QStringLiteral("our own little synthesiser, which composed the march that plays at "
                                       "start-up and played every note of it."));
    credit->raise();
    credit->show();
}
