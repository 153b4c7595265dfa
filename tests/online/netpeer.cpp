// verrano-netpeer: the program with its online side driven from standard
// input, for tests that run two copies in two homes, and for looking at the
// windows of a connection. The home is the one the environment names; the
// program folder is the staged one.
//
//   verrano-netpeer [--loopback] [--time-scale S]
//
// Commands, one a line (each runs inside the program, so a command that
// waits, such as connecting, lets the next ones run within its wait):
//   host PORT              the Internet menu, the dialog answered as host
//   remote ADDRESS PORT    the same as remote
//   setup                  the Internet menu, the dialog left open
//   fill host PORT | fill remote ADDRESS PORT    fills the open dialog
//   click                  presses the open dialog's Connect
//   quit                   the Internet menu while connected, answering Yes
//   answer yes|no|ok       the answer for the next message box
//   send LINE              a line to the other copy, as the program sends it
//   state                  prints STATE and the online state as JSON
//   grab main|chat|connect FILE   saves a picture of that window
//   shot FILE              saves a picture of the whole screen
//   type TEXT              puts TEXT into the chat's input line ("\n" a line break)
//   chat                   presses the chat's Send button
//   phrase N TEXT          stores TEXT on chat button N, as the editor does
//   button N               clicks chat button N
//   sound ENTRY            picks ENTRY from the chat's sound list
//   slapavatar             clicks the opponent's avatar
//   ctrlavatar             Ctrl+clicks it (the default picture)
//   exit                   closes the program as its close box does
// Output: READY, then STATE lines and BOX lines (every message box, as JSON).

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modUtil.h"
#include "online/frmChat.h"
#include "online/frmConnect.h"
#include "online/modNET.h"
#include "online/modNETChat.h"
#include "online/modNETRecords.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Socket.h"
#include "platform/Wait.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QScreen>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

namespace {

void Print(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QByteArray Json(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

void PrintState()
{
    QJsonObject s;
    s[QStringLiteral("netGame")] = gNetGame;
    s[QStringLiteral("netRole")] = gNetRole;
    s[QStringLiteral("opponent")] = gOpponentName;
    s[QStringLiteral("hostName")] = gHostName;
    s[QStringLiteral("opponentVersion")] = gOpponentVersion;
    s[QStringLiteral("gamePoints")] = gGamePoints;
    s[QStringLiteral("chatLoaded")] = frmChat.IsLoaded();
    // The match standing and what is left of an interrupted match's files.
    s[QStringLiteral("resumeText")] = gResumeText;
    s[QStringLiteral("roundsPlayed")] = gRoundsPlayed;
    s[QStringLiteral("gameOver")] = gGameOver;
    for (int p = 1; p <= 2; ++p) {
        s[QStringLiteral("gameScore%1").arg(p)] = gGameScore[p];
        s[QStringLiteral("roundsWon%1").arg(p)] = gRoundHistory[p][0];
        s[QStringLiteral("round1Total%1").arg(p)] = gRoundHistory[p][1];
    }
    s[QStringLiteral("rndFiles")] =
        QDir(NetFolder()).entryList({QStringLiteral("*.rnd")}, QDir::Files).join(QLatin1Char(' '));
    if (frmChat.IsLoaded()) {
        s[QStringLiteral("transcript")] = frmChat->Text1->Text();
        s[QStringLiteral("sendEnabled")] = frmChat->Command1->isEnabled();
        s[QStringLiteral("slapShown")] = !frmChat->imgSlap->isHidden();
        QJsonArray phrases;
        for (int n = 1; n <= kChatButtons; ++n)
            phrases.append(gChatButtonText[n]);
        s[QStringLiteral("phrases")] = phrases;
    }
    if (frmVorano.IsLoaded()) {
        FrmVorano& w = *frmVorano;
        s[QStringLiteral("lblTurn")] = w.lblTurn->text();
        s[QStringLiteral("lblMessage")] = w.lblMessage->text();
        s[QStringLiteral("statusMsg")] = w.StatusMsg->isVisible() ? w.StatusMsg->text() : QString();
        s[QStringLiteral("dealShown")] = w.cmdDeal->isVisible();
    }
    Print("STATE " + Json(s));
}

void FillConnectDialog(bool host, const QString& address, const QString& port)
{
    if (!host) {
        frmConnect->Option2->click();
        frmConnect->Text2->setText(address);
    }
    frmConnect->Text3->setText(port);
}

void AnswerConnectDialog(bool host, const QString& address, const QString& port)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, host, address, port] {
        if (!frmConnect.IsLoaded() || !frmConnect->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        FillConnectDialog(host, address, port);
        frmConnect->cmdConnect->click();
    });
    poll->start();
}

void Grab(const QString& which, const QString& path)
{
    QWidget* window = nullptr;
    if (which == QLatin1String("main") && frmVorano.IsLoaded())
        window = frmVorano.get();
    else if (which == QLatin1String("chat") && frmChat.IsLoaded())
        window = frmChat.get();
    else if (which == QLatin1String("connect") && frmConnect.IsLoaded())
        window = frmConnect.get();
    Print(window != nullptr && window->grab().save(path) ? "GRABBED" : "NOGRAB");
}

void Run(const QString& command)
{
    const QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString verb = words.value(0);
    if (verb == QLatin1String("host")) {
        AnswerConnectDialog(true, QString(), words.value(1));
        frmChat->SetupInternet();
    } else if (verb == QLatin1String("remote")) {
        AnswerConnectDialog(false, words.value(1), words.value(2));
        frmChat->SetupInternet();
    } else if (verb == QLatin1String("setup")) {
        frmChat->SetupInternet();
    } else if (verb == QLatin1String("fill") && frmConnect.IsLoaded()) {
        const bool host = words.value(1) == QLatin1String("host");
        FillConnectDialog(host, words.value(2), host ? words.value(2) : words.value(3));
    } else if (verb == QLatin1String("click") && frmConnect.IsLoaded()) {
        frmConnect->cmdConnect->click();
    } else if (verb == QLatin1String("quit")) {
        DialogScript::AnswerButton(vbYes);
        frmChat->SetupInternet();
    } else if (verb == QLatin1String("answer")) {
        const QString a = words.value(1);
        DialogScript::AnswerButton(a == QLatin1String("yes") ? vbYes : a == QLatin1String("no") ? vbNo : vbOK);
    } else if (verb == QLatin1String("send")) {
        NetSend(command.mid(command.indexOf(QLatin1Char(' ')) + 1), 1);
    } else if (verb == QLatin1String("state")) {
        PrintState();
    } else if (verb == QLatin1String("grab")) {
        Grab(words.value(1), words.value(2));
    } else if (verb == QLatin1String("shot")) {
        QScreen* screen = QGuiApplication::primaryScreen();
        Print(screen != nullptr && screen->grabWindow(0).save(words.value(1)) ? "GRABBED" : "NOGRAB");
    } else if (verb == QLatin1String("type") && frmChat.IsLoaded()) {
        frmChat->Text2->SetText(command.mid(5).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    } else if (verb == QLatin1String("chat") && frmChat.IsLoaded()) {
        frmChat->Command1->click();
    } else if (verb == QLatin1String("phrase") && frmChat.IsLoaded()) {
        const int n = words.value(1).toInt();
        frmChat->CmdChat_MouseDown(n, vbRightButton);
        frmChat->txtbutton->SetText(command.section(QLatin1Char(' '), 2));
        int enter = 13;
        frmChat->txtbutton_KeyPress(enter);
    } else if (verb == QLatin1String("button") && frmChat.IsLoaded()) {
        frmChat->CmdChat_Click(words.value(1).toInt());
    } else if (verb == QLatin1String("sound") && frmChat.IsLoaded()) {
        frmChat->cmdShowSounds_Click();
        frmChat->lstWavs->setCurrentIndex(frmChat->lstWavs->findText(words.value(1)));
        frmChat->lstWavs_Click();
    } else if (verb == QLatin1String("slapavatar") && frmChat.IsLoaded()) {
        frmChat->ImgAvatar_MouseUp(vbLeftButton, 0);
    } else if (verb == QLatin1String("ctrlavatar") && frmChat.IsLoaded()) {
        frmChat->ImgAvatar_MouseUp(vbLeftButton, 2);
    } else if (verb == QLatin1String("exit")) {
        if (frmVorano.IsLoaded())
            frmVorano->close();
        QCoreApplication::quit();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verrano"));
    QApplication::setOrganizationName(QStringLiteral("Brindlow"));
    QApplication::setQuitOnLastWindowClosed(false);
    SetProgramFolder(QStringLiteral(VERRANO_STAGE_DIR));

    const QStringList args = QCoreApplication::arguments();
    if (args.contains(QStringLiteral("--loopback")))
        Winsock::SetListenAddress(QHostAddress::LocalHost);
    const int scaleAt = static_cast<int>(args.indexOf(QStringLiteral("--time-scale")));
    SetTimeScale(scaleAt > 0 ? args.value(scaleAt + 1).toDouble() : 1.0);

    DialogScript::Enable(nullptr);
    DialogScript::OnShown([](const ShownDialog& shown) {
        QJsonObject box;
        box[QStringLiteral("title")] = shown.title;
        box[QStringLiteral("prompt")] = shown.prompt;
        box[QStringLiteral("style")] = shown.style;
        Print("BOX " + Json(box));
    });

    frmVorano.get();
    if (!frmVorano.IsLoaded()) {
        Print("EXIT the program did not start");
        return 1;
    }
    QObject::connect(frmVorano.get(), &Form::Unloaded, &app, &QCoreApplication::quit);

    // Commands arrive as posted events, which every wait of the program handles.
    std::thread reader([] {
        std::string line;
        while (std::getline(std::cin, line)) {
            const QString command = QString::fromStdString(line).trimmed();
            QMetaObject::invokeMethod(qApp, [command] { RunHandler([&] { Run(command); }); }, Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(qApp, [] { Run(QStringLiteral("exit")); }, Qt::QueuedConnection);
    });
    reader.detach();

    Print("READY");
    return QApplication::exec();
}
