// verrano-netpeer: the program with its online side driven from standard
// input, for tests that run two copies in two homes, and for looking at the
// windows of a connection. The home is the one the environment names; the
// program folder is the staged one.
//
//   verrano-netpeer [--loopback] [--time-scale S]
//
// Commands, one a line (each runs inside the program, so a command that
// waits, such as connecting, lets the next ones run within its wait):
//   host PORT              the Internet menu's Start Internet Game, the dialog answered as host
//   remote ADDRESS PORT    the same as remote
//   setup                  the same, the dialog left open
//   answerconnect host PORT | answerconnect remote ADDRESS PORT
//                          answers the connection dialog so, whenever it next opens
//   keys KEY...            presses the keys (F2, F9, ...) on the table, one after
//                          another from the event loop, as a player's quick fingers
//                          do: a key pressed during an action's pause runs inside it
//   box                    opens a message box that stays open until closebox
//   closebox               closes it, as its OK button does
//   fill host PORT | fill remote ADDRESS PORT    fills the open dialog
//   click                  presses the open dialog's Connect
//   quit                   the Internet menu while connected, answering Yes
//   answer yes|no|ok       the answer for the next message box
//   send LINE              a line to the other copy, as the program sends it
//   state                  prints STATE and the online state as JSON
//   newgame                the Internet menu's New Game (the host starts a game or round)
//   deal                   presses the Deal button when it is shown
//   play                   the local player's move, made with the table's own clicks;
//                          prints MOVE PLAYED, or MOVE NOPLAY or MOVE NOMOVE with why not
//   backup | restart       the Internet menu's back-up to the previous turn, or its
//                          restart of the round (answering OK)
//   sendsaved N            the host's Send Saved Internet Game, slot N chosen in its dialog
//   grab main|chat|connect FILE   saves a picture of that window
//   shot FILE              saves a picture of the whole screen
//   type TEXT              puts TEXT into the chat's input line ("\n" a line break)
//   chat                   presses the chat's Send button
//   phrase N TEXT          stores TEXT on chat button N, as the editor does
//   button N               clicks chat button N
//   sound ENTRY            picks ENTRY from the chat's sound list
//   slapavatar             clicks the opponent's avatar
//   ctrlavatar             Ctrl+clicks it (the default picture)
//   close                  asks the main window to close, as its close box does; the
//                          program ends when the window goes (it may refuse or defer)
//   exit                   closes the program as its close box does, and ends it
// Output: READY, then STATE lines and BOX lines (every message box, as JSON).

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modComputer.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modPlay.h"
#include "game/modRules.h"
#include "game/modUtil.h"
#include "online/frmChat.h"
#include "online/frmConnect.h"
#include "online/modNET.h"
#include "online/modNETChat.h"
#include "online/modNETRecords.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/ProgramEnd.h"
#include "platform/Socket.h"
#include "platform/Wait.h"
#include "shell/frmSave.h"
#include "shell/modMenuCommands.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QScreen>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <deque>
#include <string>
#include <thread>
#include <unistd.h>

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
    const auto list = [](const int* values, int from, int to) {
        QJsonArray a;
        for (int i = from; i <= to; ++i)
            a.append(values[i]);
        return a;
    };
    QJsonObject g;
    g[QStringLiteral("turn")] = gTurn;
    g[QStringLiteral("busy")] = gBusy;
    g[QStringLiteral("firstPlayer")] = gFirstPlayer;
    g[QStringLiteral("playNumber")] = gPlayNumber;
    g[QStringLiteral("turnCount")] = gTurnCount;
    g[QStringLiteral("roundOver")] = gRoundOver;
    g[QStringLiteral("gameOver")] = gGameOver;
    g[QStringLiteral("roundsPlayed")] = gRoundsPlayed;
    g[QStringLiteral("lastCapturer")] = gLastCapturer;
    g[QStringLiteral("stock")] = list(gDeck[0], 1, gStockCount);
    QJsonArray table;
    for (int t = 1; t <= 12; ++t) {
        QJsonObject pile;
        pile[QStringLiteral("value")] = gCenter[t][0];
        pile[QStringLiteral("kind")] = gBuildKind[t];
        pile[QStringLiteral("cards")] = list(gCenter[t], 1, gPileCount[t]);
        table.append(pile);
    }
    g[QStringLiteral("table")] = table;
    g[QStringLiteral("inPlay")] = gCenter[0][0];
    for (int p = 1; p <= 2; ++p) {
        const QString n = QString::number(p);
        g[QStringLiteral("hand") + n] = list(gHands[p], 0, 4);
        g[QStringLiteral("captured") + n] = list(gCaptured[p], 1, gCapturedCount[p]);
        g[QStringLiteral("score") + n] = gGameScore[p];
        g[QStringLiteral("won") + n] = gRoundHistory[p][0];
        g[QStringLiteral("roundPoints") + n] = list(gRoundPoints[p], 0, 6);
    }
    s[QStringLiteral("game")] = g;
    // At work besides the command that asks (commands run as handlers).
    s[QStringLiteral("handlers")] = HandlersRunning() - 1;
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

// Chooses saved-game slot in the saved-games dialog whenever it next opens.
void AnswerSavedGames(int slot)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, slot] {
        if (!frmSave.IsLoaded() || !frmSave->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        frmSave->Text1_MouseDown(slot);
        frmSave->Text1_Click(slot);
        frmSave->cmdSave_Click();
    });
    poll->start();
}

// The dealt slot of the local player's hand that holds card; 0 none.
int DealtSlot(int card)
{
    for (int s = 1; s <= 4; ++s)
        if (card != 0 && gHands[1][s] == card)
            return s;
    return 0;
}

// Makes one candidate move with the table's clicks, short of End Turn; true
// when the rules take it, else the card goes back to the hand.
bool TryMove(const ComputerState& st, const ComputerMove& m)
{
    const int slot = DealtSlot(st.SortedHand[m.Slot]);
    if (slot == 0)
        return false;
    if (m.kind == ComputerMove::Build) {
        int capturing = 0;
        for (int s = 1; s <= 4; ++s)
            if (s != slot && gHands[1][s] != 0 && CardValue(gHands[1][s]) == m.BuildValue)
                capturing = s;
        if (capturing == 0)
            return false;
        HandBoxMouseDown(slot, vbRightButton);
        HandBoxMouseDown(capturing, vbRightButton);
    } else {
        HandBoxMouseDown(slot, vbLeftButton);
    }
    if (gCenter[0][0] == 0) {
        if (gBuildCard != 0)
            HandBoxMouseDown(gBuildCard, vbRightButton);
        return false;
    }
    bool selected = false;
    for (int t = 1; t <= 12; ++t) {
        if (m.Piles[t] != 0 && gCenter[t][0] != 0 && m.kind != ComputerMove::Trail) {
            TablePileMouseDown(t, vbLeftButton);
            selected = true;
        }
    }
    bool taken = false;
    if (m.kind == ComputerMove::Capture) {
        taken = selected && CheckCapture() != 0;
    } else if (m.kind == ComputerMove::Build) {
        taken = selected && gBuildValue != 0 && BuildCardCount() <= kPileCapacity && CheckBuildSelection() != 0;
    } else {
        bool free = false;
        for (int t = 1; t <= 12; ++t)
            free = free || gCenter[t][0] == 0;
        const int b = gHands[1][0];
        bool owesBuild = false;
        if (b != 0 && gCenter[b][0] != 0) {
            owesBuild = CardValue(gCenter[gLastPile][1]) == gCenter[b][0];
            for (int s = 1; s <= 4; ++s)
                owesBuild = owesBuild || (gHands[1][s] != 0 && CardValue(gHands[1][s]) == gCenter[b][0]);
        }
        taken = free && !owesBuild;
    }
    if (!taken) {
        UndoClick();
        gBuildCard = 0;
        gBuildValue = 0;
    }
    return taken;
}

// The local player's move: the computer's choice for this hand first, then
// the other legal moves, each through the clicks a player makes. A copy that
// is still finishing what came before (a handler at work, a deal) is given up
// to five seconds, looked at again every 10 ms, as a player waits for the
// table before playing.
void PlayOneMove(int looksLeft = 500)
{
    if (gTurn != 1 || gBusy == -1 || gRoundOver != 0 || gCenter[0][0] != 0 || HandlersRunning() != 0) {
        if (looksLeft > 0) {
            QTimer::singleShot(10, qApp, [looksLeft] { PlayOneMove(looksLeft - 1); });
            return;
        }
        Print(QStringLiteral("MOVE NOPLAY turn %1 busy %2 round %3 in play %4 handlers %5")
                  .arg(gTurn)
                  .arg(gBusy)
                  .arg(gRoundOver)
                  .arg(gCenter[0][0])
                  .arg(HandlersRunning())
                  .toUtf8());
        return;
    }
    ComputerState st;
    ReadHandAndTable(st);
    std::vector<ComputerMove> moves{ChooseComputerMove(st)};
    ReadHandAndTable(st);
    for (const ComputerMove& m : FallbackMoves(st, 0))
        moves.push_back(m);
    for (const ComputerMove& m : moves) {
        if (m.kind == ComputerMove::None || !TryMove(st, m))
            continue;
        Print("MOVE PLAYED");
        EndTurnClick();
        return;
    }
    Print("MOVE NOMOVE");
}

// The keys go to the table from the event loop, each as its own event, all
// posted at once: the second is taken by the first wait of the first key's
// action, as a key a player presses during that action's pause is. The table
// has been clicked on before, as a player does, so the first key counts.
void PressKeys(const QStringList& names)
{
    if (!frmVorano.IsLoaded())
        return;
    gKeysArmed = -1;
    for (const QString& name : names) {
        const QKeySequence key(name);
        if (key.isEmpty())
            continue;
        QCoreApplication::postEvent(frmVorano.get(),
                                    new QKeyEvent(QEvent::KeyPress, key[0].key(), key[0].keyboardModifiers()));
    }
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
        InternetMenuCommand(0);
    } else if (verb == QLatin1String("remote")) {
        AnswerConnectDialog(false, words.value(1), words.value(2));
        InternetMenuCommand(0);
    } else if (verb == QLatin1String("setup")) {
        InternetMenuCommand(0);
    } else if (verb == QLatin1String("answerconnect")) {
        const bool host = words.value(1) == QLatin1String("host");
        AnswerConnectDialog(host, words.value(2), host ? words.value(2) : words.value(3));
    } else if (verb == QLatin1String("keys")) {
        PressKeys(words.mid(1));
    } else if (verb == QLatin1String("box")) {
        // A box that really opens, as a player meets it, and waits for its OK.
        DialogScript::Disable();
        MsgBox(QStringLiteral("A box left open."), vbInformation);
        DialogScript::Enable(nullptr);
    } else if (verb == QLatin1String("closebox")) {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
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
    } else if (verb == QLatin1String("newgame")) {
        InternetMenuCommand(9);
    } else if (verb == QLatin1String("deal")) {
        if (frmVorano->cmdDeal->isVisible())
            QTimer::singleShot(0, frmVorano.get(), [] { frmVorano->cmdDeal->click(); });
    } else if (verb == QLatin1String("play")) {
        // Outside this command's handler, as a player's clicks come.
        QTimer::singleShot(0, qApp, [] { PlayOneMove(); });
    } else if (verb == QLatin1String("sendsaved")) {
        AnswerSavedGames(words.value(1).toInt());
        InternetMenuCommand(4);
    } else if (verb == QLatin1String("backup")) {
        InternetMenuCommand(6);
    } else if (verb == QLatin1String("restart")) {
        DialogScript::AnswerButton(vbOK);
        InternetMenuCommand(7);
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
    } else if (verb == QLatin1String("close")) {
        // From the event loop, outside any handler, as the window system asks.
        if (frmVorano.IsLoaded())
            QTimer::singleShot(0, frmVorano.get(), [] { frmVorano->close(); });
    } else if (verb == QLatin1String("exit")) {
        if (frmVorano.IsLoaded())
            frmVorano->close();
        QCoreApplication::quit();
    }
}

// The commands that stand for the player's clicks and keys, in the order they
// came, while the program holds such input back.
std::deque<QString> gHeldCommands;
bool gRetryQueued = false;

// Whether a command only looks at the copy, as a tester looks at the screen,
// or comes from the window system (a close request), which no wait holds back.
bool OnlyLooks(const QString& command)
{
    const QString verb = command.section(QLatin1Char(' '), 0, 0);
    return verb == QLatin1String("state") || verb == QLatin1String("grab") || verb == QLatin1String("shot") ||
           verb == QLatin1String("close");
}

// Carries out the held commands, in order, once the program takes input
// again. A command that waits (a connection, which then lasts for the whole
// online game) lets the next ones run inside its wait, as clicks are handled
// there; but none runs inside a wait that keeps clicks and keys queued (the
// intro march being opened), where no player's click could start anything.
void RunHeldCommands()
{
    while (!gHeldCommands.empty()) {
        if (UserInputHeld()) {
            if (!gRetryQueued) {
                gRetryQueued = true;
                QTimer::singleShot(5, qApp, [] {
                    gRetryQueued = false;
                    RunHeldCommands();
                });
            }
            return;
        }
        const QString command = gHeldCommands.front();
        gHeldCommands.pop_front();
        RunHandler([&] { Run(command); });
    }
}

void Arrive(const QString& command)
{
    if (OnlyLooks(command)) {
        RunHandler([&] { Run(command); });
        return;
    }
    gHeldCommands.push_back(command);
    RunHeldCommands();
}

// The program while its application lives; what it ends with.
int RunPeer(int& argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verrano"));
    QApplication::setOrganizationName(QStringLiteral("Brindlow"));
    QApplication::setQuitOnLastWindowClosed(false);
    SetProgramFolder(QStringLiteral(VERRANO_STAGE_DIR));

    const QStringList args = QCoreApplication::arguments();
    if (args.contains(QStringLiteral("--loopback")))
        Winsock::SetListenAddress(QStringLiteral("127.0.0.1"));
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
        ReleaseSoundAndMusic();
        return 1;
    }
    QObject::connect(frmVorano.get(), &Form::Unloaded, &app, &QCoreApplication::quit);

    // Commands arrive as posted events, which every wait of the program handles.
    // They are read from the descriptor itself, not through the standard
    // input stream, whose lock the reader would hold while it waits: the
    // program flushes every stream as it ends, and would wait for that lock
    // when its window closed while no command comes.
    std::thread reader([] {
        QByteArray pending;
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            pending.append(chunk, static_cast<qsizetype>(n));
            for (qsizetype lf; (lf = pending.indexOf('\n')) >= 0; pending.remove(0, lf + 1)) {
                const QString command = QString::fromUtf8(pending.left(lf)).trimmed();
                QMetaObject::invokeMethod(qApp, [command] { Arrive(command); }, Qt::QueuedConnection);
            }
        }
        if (const QString last = QString::fromUtf8(pending).trimmed(); !last.isEmpty())
            QMetaObject::invokeMethod(qApp, [last] { Arrive(last); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(qApp, [] { Arrive(QStringLiteral("exit")); }, Qt::QueuedConnection);
    });
    reader.detach();

    Print("READY");
    const int code = QApplication::exec();
    ReleaseSoundAndMusic();
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return EndProcess(RunPeer(argc, argv));
}
