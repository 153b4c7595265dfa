// Two copies of the program, two processes with two homes, on 127.0.0.1:
// they connect through the connection dialog, see each other's names and the
// host's addresses, the host starts a game, and either side leaves with GO.

#include "game/frmVorano.h"
#include "game/modRecords.h"
#include "game/modRules.h"
#include "online/modNETRecords.h"
#include "tests/TestSupport.h"
#include "tests/online/NetFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// One copy of the program in a home of its own, driven through verrano-netpeer.
class Copy {
public:
    // prepare lays down files in the user folder before the program starts.
    // The home is the copy's own, or home, where an earlier copy may have run.
    explicit Copy(const QString& playerName, const std::function<void(const QString& userPath)>& prepare = {},
                  const QString& home = QString())
    {
        const QString root = home.isEmpty() ? home_.path() : home;
        EXPECT_TRUE(InstallInto(root));
        AddPlayerRecord(root + QStringLiteral("/share/Brindlow/Verrano/Data/"), playerName);
        if (prepare)
            prepare(root + QStringLiteral("/share/Brindlow/Verrano/User/"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), root);
        env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/share"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root);
        // VERRANO_COPIES_PLATFORM=xcb shows the copies on a display (under Xvfb) to look at.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   qEnvironmentVariable("VERRANO_COPIES_PLATFORM", QStringLiteral("offscreen")));
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(QStringLiteral(VERRANO_NETPEER), {QStringLiteral("--loopback"), QStringLiteral("--time-scale"),
                                                         QStringLiteral("0")});
        started_ = process_.waitForStarted(10000) && ReadUntil("READY", 30).startsWith("READY");
        EXPECT_TRUE(started_) << process_.readAllStandardError().toStdString();
    }

    ~Copy()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    bool Started() const { return started_; }

    // Written at once: nothing else runs this process's pipes.
    void Command(const QByteArray& line)
    {
        process_.write(line + "\n");
        process_.waitForBytesWritten(5000);
    }

    QJsonObject State()
    {
        Command("state");
        const QByteArray line = ReadUntil("STATE ", 10);
        return QJsonDocument::fromJson(line.mid(6)).object();
    }

    // Polls the state until pred holds; the last state seen is kept for messages.
    bool WaitFor(const std::function<bool(const QJsonObject&)>& pred, double seconds = 20)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < seconds * 1000) {
            last_ = State();
            if (pred(last_))
                return true;
            process_.waitForReadyRead(50);
        }
        return false;
    }

    QString Last(const char* key) const { return last_.value(QLatin1String(key)).toVariant().toString(); }

    // The message boxes the copy has shown, as "title|prompt".
    QStringList Boxes() const { return boxes_; }

    // The next output line that starts with prefix; empty when none came in time.
    QByteArray Await(const QByteArray& prefix, double seconds = 20) { return ReadUntil(prefix, seconds); }

    // Whether the copy wrote text on its standard error within the seconds.
    bool WroteError(const QByteArray& text, double seconds)
    {
        QElapsedTimer clock;
        clock.start();
        while (!Errors().contains(text) && clock.elapsed() < seconds * 1000 && process_.state() == QProcess::Running)
            process_.waitForReadyRead(50);
        return Errors().contains(text);
    }

    // Closes the program as its close box does; true when it ended by itself.
    // Closes the program; a failure tells how it ended, with the end of what it wrote to stderr.
    testing::AssertionResult Exit()
    {
        Command("exit");
        process_.closeWriteChannel();
        if (!process_.waitForFinished(20000))
            return testing::AssertionFailure() << "still running 20 s after the close";
        if (process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0)
            return testing::AssertionSuccess();
        const QByteArray errors = Errors().right(3000);
        return testing::AssertionFailure()
               << (process_.exitStatus() == QProcess::CrashExit ? "crashed" : "ended with code ")
               << (process_.exitStatus() == QProcess::CrashExit ? QByteArray() : QByteArray::number(process_.exitCode()))
                      .toStdString()
               << "; its errors:\n" << errors.toStdString();
    }

    // Whether the program ended by itself, with code 0, within the seconds
    // (a close asked for with the "close" command, say).
    bool EndsWithin(double seconds)
    {
        return process_.waitForFinished(static_cast<int>(seconds * 1000)) &&
               process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }

private:
    // All the copy has written on its standard error so far.
    QByteArray Errors()
    {
        errors_ += process_.readAllStandardError();
        return errors_;
    }

    // Reads output lines (collecting the boxes) until one starts with prefix.
    QByteArray ReadUntil(const QByteArray& prefix, double seconds)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            const int lf = out_.indexOf('\n');
            if (lf >= 0) {
                const QByteArray line = out_.left(lf);
                out_.remove(0, lf + 1);
                if (line.startsWith("BOX ")) {
                    const QJsonObject box = QJsonDocument::fromJson(line.mid(4)).object();
                    boxes_ << box.value(QStringLiteral("title")).toString() + QLatin1Char('|') +
                                  box.value(QStringLiteral("prompt")).toString();
                }
                if (line.startsWith(prefix))
                    return line;
                continue;
            }
            const qint64 left = seconds * 1000 - clock.elapsed();
            if (left <= 0 || process_.state() == QProcess::NotRunning)
                return {};
            process_.waitForReadyRead(static_cast<int>(std::min<qint64>(left, 200)));
            out_ += process_.readAllStandardOutput();
        }
    }

    QTemporaryDir home_;
    QProcess process_;
    QByteArray out_;
    QByteArray errors_;
    QStringList boxes_;
    QJsonObject last_;
    bool started_ = false;
};

QString Str(const QJsonObject& s, const char* key) { return s.value(QLatin1String(key)).toString(); }
int Int(const QJsonObject& s, const char* key) { return s.value(QLatin1String(key)).toInt(); }

// Hosts on host, joins remote to it, and checks what both show once joined.
void Join(Copy& host, Copy& remote, bool announce = true, quint16* hostPort = nullptr)
{
    const quint16 port = FreePort();
    if (hostPort != nullptr)
        *hostPort = port;
    host.Command("host " + QByteArray::number(port));
    ASSERT_TRUE(host.WaitFor([](const QJsonObject& s) {
        return Str(s, "statusMsg") == QStringLiteral("Give your IP address to the player waiting to connect to your game.");
    })) << host.Last("statusMsg").toStdString();
    remote.Command("remote 127.0.0.1 " + QByteArray::number(port));
    ASSERT_TRUE(remote.WaitFor([](const QJsonObject& s) { return Str(s, "opponent") == QStringLiteral("Alice"); }));
    ASSERT_TRUE(host.WaitFor([](const QJsonObject& s) { return Str(s, "opponent") == QStringLiteral("Bob"); }));

    const QJsonObject h = host.State();
    EXPECT_EQ(Int(h, "netGame"), 1);
    EXPECT_EQ(Int(h, "netRole"), 1);
    EXPECT_TRUE(Str(h, "transcript").contains(QStringLiteral("HOST IP ADDRESS:\r\n")));
    EXPECT_TRUE(Str(h, "transcript").endsWith(QStringLiteral("\r\nVERRANO: Bob has joined the game.")));
    EXPECT_EQ(Str(h, "lblTurn"), QStringLiteral("Bob has joined the game."));
    EXPECT_EQ(Str(h, "statusMsg"),
              QStringLiteral("Press F2 or choose New Game from the Internet Menu to start the game."));
    EXPECT_TRUE(h.value(QStringLiteral("sendEnabled")).toBool());

    const QJsonObject r = remote.State();
    EXPECT_EQ(Int(r, "netGame"), 1);
    EXPECT_EQ(Int(r, "netRole"), 0);
    EXPECT_EQ(Str(r, "hostName"), QStringLiteral("Alice"));
    EXPECT_EQ(Str(r, "opponentVersion"), Str(h, "opponentVersion"));
    EXPECT_EQ(Str(r, "transcript"), QStringLiteral("VERRANO: You are connected to Host: Alice"));
    EXPECT_EQ(Str(r, "lblTurn"), QStringLiteral("You are connected to Host: Alice"));
    EXPECT_EQ(Str(r, "statusMsg"), QStringLiteral("Waiting for dealer to start game..."));
    EXPECT_TRUE(r.value(QStringLiteral("sendEnabled")).toBool());
    if (!announce)
        return;

    // The host starts a game: its first line tells the remote, which offers its player the deal.
    host.Command("send GS  25");
    ASSERT_TRUE(remote.WaitFor([](const QJsonObject& s) { return s.value(QStringLiteral("dealShown")).toBool(); }))
        << QJsonDocument(remote.State()).toJson().toStdString() << remote.Boxes().join(QLatin1Char('\n')).toStdString()
        << "host: " << host.Boxes().join(QLatin1Char('\n')).toStdString();
    const QJsonObject started = remote.State();
    EXPECT_EQ(Int(started, "gamePoints"), 25);
    EXPECT_EQ(Str(started, "lblTurn"), QStringLiteral("HOST began a NEW game/round!"));
    EXPECT_TRUE(Str(started, "transcript").endsWith(QStringLiteral("\r\nVERRANO: Host began a NEW game/round.")));
}

bool Offline(const QJsonObject& s) { return Int(s, "netGame") == 0 && !s.value(QStringLiteral("chatLoaded")).toBool(); }

} // namespace

// Qt Multimedia's sound server connections, which playing brings up, are
// never taken down under the threads that serve them: the sound server check
// preloaded into the copy fails that every time.
TEST(TwoCopiesTest, ACopyEndedWhileItsSoundPlaysEndsByItself)
{
    const SoundServerCheck check;
    Copy copy(QStringLiteral("Alice"));
    ASSERT_TRUE(copy.Started());
    // The intro march starts once the table is on screen.
    ASSERT_TRUE(copy.WroteError(SoundServerCheck::kSoundPlays, 60))
        << "no sound played: the test command starts a sound server with a null sink";
    EXPECT_TRUE(copy.Exit());
}

TEST(TwoCopiesTest, TheRemoteLeavesAndTheHostIsTold)
{
    Copy host(QStringLiteral("Alice"));
    Copy remote(QStringLiteral("Bob"));
    ASSERT_TRUE(host.Started() && remote.Started());
    Join(host, remote);

    remote.Command("quit");
    EXPECT_TRUE(remote.WaitFor(Offline));
    EXPECT_TRUE(host.WaitFor(Offline));
    EXPECT_EQ(host.Last("lblMessage"), QStringLiteral("Select NEW from the Game Menu to start a new game."));
    EXPECT_TRUE(host.Boxes().contains(QStringLiteral("Verrano|Bob quit the game.")));
    EXPECT_TRUE(remote.Boxes().contains(
        QStringLiteral("TERMINATE Verrano Connection|Do you want to end this Verrano Online Game?")));
    EXPECT_TRUE(host.Exit());
    EXPECT_TRUE(remote.Exit());
}

TEST(TwoCopiesTest, TheHostLeavesAndTheRemoteIsTold)
{
    Copy host(QStringLiteral("Alice"));
    Copy remote(QStringLiteral("Bob"));
    ASSERT_TRUE(host.Started() && remote.Started());
    Join(host, remote);

    host.Command("quit");
    EXPECT_TRUE(host.WaitFor(Offline));
    EXPECT_TRUE(remote.WaitFor(Offline));
    EXPECT_TRUE(remote.Boxes().contains(QStringLiteral("Verrano|Dealer has terminated game.")));
    EXPECT_FALSE(host.Boxes().contains(QStringLiteral("Verrano|Bob quit the game.")));
    EXPECT_TRUE(host.Exit());
    EXPECT_TRUE(remote.Exit());
}

TEST(TwoCopiesTest, TheTwoChatBothWaysWithAPhraseAnEmoticonASoundAndASlap)
{
    Copy host(QStringLiteral("Alice"));
    Copy remote(QStringLiteral("Bob"));
    ASSERT_TRUE(host.Started() && remote.Started());
    Join(host, remote);
    const auto ends = [](const char* tail) {
        return [tail](const QJsonObject& s) { return Str(s, "transcript").endsWith(QString::fromUtf8(tail)); };
    };

    // A stored phrase, put into the input line by its button and sent.
    host.Command("phrase 1 Good luck!");
    host.Command("button 1");
    host.Command("chat");
    EXPECT_TRUE(remote.WaitFor(ends("\r\nAlice: Good luck!"))) << remote.Last("transcript").toStdString();
    EXPECT_TRUE(host.WaitFor(ends("\r\nAlice: Good luck!")));

    // An emoticon: the shortcut becomes the Wink picture on both sides.
    remote.Command("type Thanks ;-)");
    remote.Command("chat");
    EXPECT_TRUE(host.WaitFor(ends("\r\nBob: PIC <Wink> Thanks"))) << host.Last("transcript").toStdString();
    EXPECT_TRUE(remote.WaitFor(ends("\r\nBob: PIC <Wink> Thanks ;-)")));

    // A sound from the list, received and found in the other's folder.
    host.Command("sound Ding");
    EXPECT_TRUE(remote.WaitFor(ends("\r\nAlice: Sound received Ding"))) << remote.Last("transcript").toStdString();
    EXPECT_TRUE(host.WaitFor(ends("\r\nSent: WAV Ding")));

    // A slap: the host's avatar is slapped, its transcript unchanged.
    remote.Command("sound slap");
    EXPECT_TRUE(host.WaitFor([](const QJsonObject& s) { return s.value(QStringLiteral("slapShown")).toBool(); }));
    EXPECT_EQ(host.Last("lblMessage"), QStringLiteral("Bob: sent SLAP!"));
    EXPECT_TRUE(remote.WaitFor(ends("\r\nSent: You slapped your opponent! ")));

    // A pasted line break travels as blanks and ends nothing.
    host.Command("type hi\\nGO");
    host.Command("chat");
    EXPECT_TRUE(remote.WaitFor(ends("\r\nAlice: hi  GO"))) << remote.Last("transcript").toStdString();
    EXPECT_EQ(Int(remote.State(), "netGame"), 1);
    EXPECT_EQ(Int(host.State(), "netGame"), 1);

    EXPECT_TRUE(host.Exit());
    EXPECT_TRUE(remote.Exit());
}

TEST(TwoCopiesTest, StoredPhrasesComeBackAfterARestart)
{
    QTemporaryDir aliceHome;
    const QString phrase = QStringLiteral("Caf\u00e9 at eight? ") + QString(90, QLatin1Char('x'));
    {
        Copy host(QStringLiteral("Alice"), {}, aliceHome.path());
        Copy remote(QStringLiteral("Bob"));
        ASSERT_TRUE(host.Started() && remote.Started());
        Join(host, remote);
        host.Command("phrase 1 " + phrase.toUtf8());
        host.Command("phrase 20 Last one");
        host.Command("quit");   // the chat window closes and keeps its phrases
        EXPECT_TRUE(host.WaitFor(Offline));
        EXPECT_TRUE(remote.WaitFor(Offline));
        EXPECT_TRUE(host.Exit());
        EXPECT_TRUE(remote.Exit());
    }
    QFile saved(aliceHome.path() + QStringLiteral("/share/Brindlow/Verrano/User/Net/Chat.sav"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.size(), 2000);

    Copy host(QStringLiteral("Alice"), {}, aliceHome.path());
    ASSERT_TRUE(host.Started());
    host.Command("host " + QByteArray::number(FreePort()));
    ASSERT_TRUE(host.WaitFor([](const QJsonObject& s) { return s.value(QStringLiteral("chatLoaded")).toBool(); }));
    const QJsonArray phrases = host.State().value(QStringLiteral("phrases")).toArray();
    ASSERT_EQ(phrases.size(), 20);
    EXPECT_EQ(phrases[0].toString(), phrase.left(100));
    EXPECT_EQ(phrases[1].toString(), QString());
    EXPECT_EQ(phrases[19].toString(), QStringLiteral("Last one"));
    EXPECT_TRUE(host.Exit());
}

namespace {

// The files an interrupted match leaves on one side: the opponent's record,
// resumable, with the match standing of this side's player (1) and the
// opponent (2), and the round history in the opponent's ".rnd".
void LeaveInterruptedMatch(const QString& userPath, const QString& player, const QString& opponent,
                           std::array<int, 3> own, std::array<int, 3> theirs, int round1Own, int round1Theirs)
{
    NetOpponentRecord r;
    r.Name = opponent;
    r.Finished = 0;
    r.Stats[0] = NetStatsEntry{4, 2, 1, 31, 46000.0};
    r.Stats[1] = NetStatsEntry{own[0], own[1], own[2], 0, 0.0};
    r.Stats[2] = NetStatsEntry{theirs[0], theirs[1], theirs[2], 0, 0.0};
    WriteFile(userPath + QStringLiteral("Net/") + player + QStringLiteral(".net"), r.ToBytes());
    NetRoundHistory h;
    h.Name = player;
    h.History[1][1] = round1Own;
    h.History[2][1] = round1Theirs;
    WriteFile(userPath + QStringLiteral("Net/") + opponent + QStringLiteral(".rnd"), h.ToBytes());
}

} // namespace

// Both copies hold the match a lost connection cut off. When they meet again
// only the host is asked; its Yes takes the match up and its resume line (sent
// here as its New Game sends it) gives the remote the same match, seen from
// the other side; each side's round history comes back and its ".rnd" goes.
TEST(TwoCopiesTest, AnInterruptedMatchIsResumedWhenTheSameTwoMeetAgain)
{
    Copy host(QStringLiteral("Alice"), [](const QString& user) {
        LeaveInterruptedMatch(user, QStringLiteral("Alice"), QStringLiteral("Bob"), {3, 2, 20}, {3, 1, 14}, 9, 4);
    });
    Copy remote(QStringLiteral("Bob"), [](const QString& user) {
        LeaveInterruptedMatch(user, QStringLiteral("Bob"), QStringLiteral("Alice"), {3, 1, 14}, {3, 2, 20}, 4, 9);
    });
    ASSERT_TRUE(host.Started() && remote.Started());

    host.Command("answer yes");
    const quint16 port = FreePort();
    host.Command("host " + QByteArray::number(port));
    ASSERT_TRUE(host.WaitFor([](const QJsonObject& s) { return Int(s, "netGame") == 99; }));
    remote.Command("remote 127.0.0.1 " + QByteArray::number(port));
    ASSERT_TRUE(host.WaitFor([](const QJsonObject& s) { return !Str(s, "resumeText").isEmpty(); }))
        << host.Boxes().join(QLatin1Char('\n')).toStdString();
    const QJsonObject h = host.State();
    EXPECT_EQ(Str(h, "resumeText"), QStringLiteral("# 31# 3# 20# 2# 14# 1#"));
    EXPECT_EQ(Int(h, "roundsPlayed"), 3);
    EXPECT_EQ(Int(h, "gameScore1"), 20);
    EXPECT_EQ(Int(h, "roundsWon2"), 1);
    EXPECT_EQ(Int(h, "round1Total1"), 9);
    EXPECT_EQ(Int(h, "round1Total2"), 4);
    EXPECT_EQ(Str(h, "rndFiles"), QString());
    EXPECT_EQ(host.Boxes().filter(QStringLiteral("Resume last match game")).size(), 1);

    ASSERT_TRUE(remote.WaitFor([](const QJsonObject& s) { return Str(s, "opponent") == QStringLiteral("Alice"); }));
    EXPECT_EQ(Str(remote.State(), "rndFiles"), QStringLiteral("Alice.rnd"));   // nothing taken up yet
    host.Command("newgame");   // the host's new game sends the resume line
    ASSERT_TRUE(remote.WaitFor([](const QJsonObject& s) { return Int(s, "roundsPlayed") == 3; }));
    const QJsonObject r = remote.State();
    EXPECT_EQ(Int(r, "gamePoints"), 31);
    EXPECT_EQ(Int(r, "gameOver"), 0);
    EXPECT_EQ(Int(r, "gameScore1"), 14);
    EXPECT_EQ(Int(r, "roundsWon1"), 1);
    EXPECT_EQ(Int(r, "gameScore2"), 20);
    EXPECT_EQ(Int(r, "roundsWon2"), 2);
    EXPECT_EQ(Int(r, "round1Total1"), 4);
    EXPECT_EQ(Int(r, "round1Total2"), 9);
    EXPECT_EQ(Str(r, "rndFiles"), QString());
    EXPECT_TRUE(remote.Boxes().filter(QStringLiteral("Resume")).isEmpty());

    host.Command("quit");
    EXPECT_TRUE(host.WaitFor(Offline));
    EXPECT_TRUE(remote.WaitFor(Offline));
    EXPECT_TRUE(host.Exit());
    EXPECT_TRUE(remote.Exit());
}

namespace {

QJsonObject Game(const QJsonObject& s) { return s.value(QStringLiteral("game")).toObject(); }
int GInt(const QJsonObject& s, const char* key) { return Game(s).value(QLatin1String(key)).toInt(); }

// What differs between two copies' views of one game, each seeing itself as
// player 1; empty when they agree.
QString Disagreement(const QJsonObject& hostState, const QJsonObject& remoteState)
{
    const QJsonObject h = Game(hostState);
    const QJsonObject r = Game(remoteState);
    const std::pair<const char*, const char*> mirrored[] = {
        {"hand1", "hand2"}, {"hand2", "hand1"}, {"captured1", "captured2"}, {"captured2", "captured1"},
        {"score1", "score2"}, {"score2", "score1"}, {"won1", "won2"}, {"won2", "won1"},
        {"roundPoints1", "roundPoints2"}, {"roundPoints2", "roundPoints1"},
        {"stock", "stock"}, {"table", "table"}, {"roundsPlayed", "roundsPlayed"}, {"gameOver", "gameOver"},
        {"roundOver", "roundOver"}, {"inPlay", "inPlay"}};
    for (const auto& [mine, theirs] : mirrored)
        if (h.value(QLatin1String(mine)) != r.value(QLatin1String(theirs)))
            return QStringLiteral("host's %1 is not remote's %2").arg(QLatin1String(mine), QLatin1String(theirs));
    const int ht = h.value(QStringLiteral("turn")).toInt();
    const int rt = r.value(QStringLiteral("turn")).toInt();
    if (ht + rt != 3 && !(ht == 0 && rt == 0))
        return QStringLiteral("turns %1 and %2").arg(ht).arg(rt);
    return QString();
}

// Each of the 52 cards in exactly one place: the stock, a hand, the table or a captured pile.
QString CardsHeldOnce(const QJsonObject& state)
{
    const QJsonObject g = Game(state);
    int seen[53] = {};
    const auto count = [&seen](const QJsonArray& cards, int from) {
        for (int i = from; i < cards.size(); ++i)
            if (const int c = cards[i].toInt(); c >= 1 && c <= 52)
                ++seen[c];
    };
    count(g.value(QStringLiteral("stock")).toArray(), 0);
    count(g.value(QStringLiteral("hand1")).toArray(), 1);
    count(g.value(QStringLiteral("hand2")).toArray(), 1);
    count(g.value(QStringLiteral("captured1")).toArray(), 0);
    count(g.value(QStringLiteral("captured2")).toArray(), 0);
    for (const QJsonValue pile : g.value(QStringLiteral("table")).toArray())
        count(pile.toObject().value(QStringLiteral("cards")).toArray(), 0);
    for (int c = 1; c <= 52; ++c)
        if (seen[c] != 1)
            return QStringLiteral("card %1 is held %2 times").arg(c).arg(seen[c]);
    return QString();
}

// Polls both copies until they agree (and hold every card once); false at the deadline.
bool Agree(Copy& host, Copy& remote, QJsonObject& h, QJsonObject& r, QString& why, double seconds = 20)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < seconds * 1000) {
        h = host.State();
        r = remote.State();
        why = Disagreement(h, r);
        if (why.isEmpty())
            why = CardsHeldOnce(h);
        if (why.isEmpty())
            why = CardsHeldOnce(r);
        // In a round one side is to move and has finished its part, its last
        // move's hand-over included (the other may still wait inside its New
        // Game), and the next hands are dealt when the last were played out
        // (play 5); at a round's end both are idle.
        const bool ended = GInt(h, "roundOver") == -1;
        const bool dealt = GInt(h, "playNumber") <= 4 && GInt(r, "playNumber") <= 4;
        const QJsonObject& mover = GInt(h, "turn") == 1 ? h : r;
        const bool settled = ended ? GInt(h, "busy") != -1 && GInt(r, "busy") != -1
                                   : dealt && GInt(h, "turn") + GInt(r, "turn") == 3 && GInt(mover, "busy") != -1 &&
                                         Int(mover, "handlers") == 0;
        if (why.isEmpty() && settled)
            return true;
    }
    return false;
}

bool DealShown(const QJsonObject& s) { return s.value(QStringLiteral("dealShown")).toBool(); }

} // namespace

TEST(TwoCopiesTest, AWholeGameIsPlayedAlikeOnBothSidesWithABackUpAndARestart)
{
    Copy host(QStringLiteral("Alice"));
    Copy remote(QStringLiteral("Bob"));
    ASSERT_TRUE(host.Started() && remote.Started());
    Join(host, remote, false);

    bool backedUp = false;
    bool restarted = false;
    int rounds = 0;
    int moves = 0;
    QJsonObject h;
    QJsonObject r;
    QString why;
    for (bool startRound = true;;) {
        if (startRound) {
            host.Command("newgame");
            ASSERT_TRUE(remote.WaitFor(DealShown)) << host.Boxes().join('\n').toStdString();
            EXPECT_EQ(Str(remote.State(), "lblTurn"), QStringLiteral("HOST began a NEW game/round!"));
            remote.Command("deal");
            startRound = false;
        }
        ASSERT_TRUE(Agree(host, remote, h, r, why)) << why.toStdString() << "\nhost "
                                                    << QJsonDocument(Game(h)).toJson().toStdString() << "\nremote "
                                                    << QJsonDocument(Game(r)).toJson().toStdString();
        if (GInt(h, "roundOver") == -1) {
            ++rounds;
            EXPECT_EQ(GInt(h, "roundsPlayed"), rounds);
            if (GInt(h, "gameOver") == -1)
                break;
            startRound = true;
            continue;
        }
        ASSERT_LT(++moves, 600) << "the game does not end";
        Copy& mover = GInt(h, "turn") == 1 ? host : remote;
        // On the way: the host backs up to its previous turn in the first
        // round, and starts the second round over.
        if (&mover == &host && !backedUp && GInt(h, "turnCount") >= 3) {
            backedUp = true;
            host.Command("backup");
            ASSERT_TRUE(remote.WaitFor(DealShown));
            EXPECT_EQ(Str(remote.State(), "statusMsg"), QStringLiteral("Click the Deal button to resume this game."));
            EXPECT_TRUE(Str(remote.State(), "transcript").contains(QStringLiteral("Host has backed up to the previous turn.")));
            remote.Command("deal");
            continue;
        }
        if (&mover == &host && !restarted && rounds == 1 && GInt(h, "turnCount") >= 2) {
            restarted = true;
            host.Command("restart");
            ASSERT_TRUE(remote.WaitFor(DealShown));
            EXPECT_TRUE(Str(remote.State(), "transcript").contains(QStringLiteral("Host has restarted this game.")));
            remote.Command("deal");
            ASSERT_TRUE(Agree(host, remote, h, r, why)) << why.toStdString();
            EXPECT_EQ(Game(h).value(QStringLiteral("stock")).toArray().size(), 40) << "the round starts over";
            if (const QString shots = qEnvironmentVariable("VERRANO_COPIES_SHOTS"); !shots.isEmpty()) {
                host.Command("grab main " + shots.toUtf8() + "/host-restarted.png");
                remote.Command("grab main " + shots.toUtf8() + "/remote-restarted.png");
            }
            continue;
        }
        const QJsonObject before = mover.State();
        mover.Command("play");
        ASSERT_EQ(mover.Await("MOVE "), "MOVE PLAYED") << QJsonDocument(Game(before)).toJson().toStdString();
        ASSERT_TRUE(mover.WaitFor([&before](const QJsonObject& s) { return Game(s) != Game(before); }))
            << "the move was not made";
    }
    EXPECT_TRUE(backedUp);
    EXPECT_TRUE(restarted);
    EXPECT_GE(rounds, 2);
    const int hostScore = GInt(h, "score1");
    const int remoteScore = GInt(h, "score2");
    EXPECT_TRUE(hostScore >= 21 || remoteScore >= 21);
    EXPECT_EQ(GInt(r, "score1"), remoteScore);
    EXPECT_EQ(GInt(r, "score2"), hostScore);
    // VERRANO_COPIES_SHOTS names a folder for pictures of both sides at the end.
    if (const QString shots = qEnvironmentVariable("VERRANO_COPIES_SHOTS"); !shots.isEmpty()) {
        for (const char* window : {"main", "chat"}) {
            host.Command(QByteArray("grab ") + window + " " + shots.toUtf8() + "/host-" + window + ".png");
            remote.Command(QByteArray("grab ") + window + " " + shots.toUtf8() + "/remote-" + window + ".png");
        }
        host.State();
        remote.State();
    }
    EXPECT_TRUE(host.Exit());
    EXPECT_TRUE(remote.Exit());
}

// A player starts a game against the computer and, within the pause before
// the cards are dealt, presses F9 to host an Internet game: going online is
// refused while the deal runs. Pressed again once it is over, F9 hosts, the
// friend joins, and the game the host starts deals on both sides.
TEST(TwoCopiesTest, AGameHostedAfterAKeyPressedDuringADealDealsOnBothSides)
{
    Copy host(QStringLiteral("Alice"));
    Copy remote(QStringLiteral("Bob"));
    ASSERT_TRUE(host.Started() && remote.Started());
    const QByteArray port = QByteArray::number(FreePort());
    host.Command("answerconnect host " + port);
    host.Command("keys F2 F9");
    ASSERT_TRUE(host.WaitFor([](const QJsonObject& s) { return GInt(s, "turn") != 0 && Int(s, "handlers") == 0; }))
        << QJsonDocument(host.State()).toJson().toStdString();
    EXPECT_EQ(Int(host.State(), "netGame"), 0);

    host.Command("keys F9");
    ASSERT_TRUE(host.WaitFor([](const QJsonObject& s) {
        return Str(s, "statusMsg") == QStringLiteral("Give your IP address to the player waiting to connect to your game.");
    }));
    remote.Command("remote 127.0.0.1 " + port);
    ASSERT_TRUE(host.WaitFor([](const QJsonObject& s) { return Str(s, "opponent") == QStringLiteral("Bob"); }));
    ASSERT_TRUE(remote.WaitFor([](const QJsonObject& s) { return Str(s, "opponent") == QStringLiteral("Alice"); }));

    host.Command("keys F2");
    ASSERT_TRUE(remote.WaitFor(DealShown)) << host.Boxes().join('\n').toStdString();
    remote.Command("deal");
    QJsonObject h;
    QJsonObject r;
    QString why;
    ASSERT_TRUE(Agree(host, remote, h, r, why)) << why.toStdString();
    EXPECT_EQ(Game(h).value(QStringLiteral("stock")).toArray().size(), 40) << "the round's first hands are dealt";
    EXPECT_TRUE(host.Exit());
    EXPECT_TRUE(remote.Exit());
}

namespace {

// Callers that knock at the host one after another, as fast as they can.
std::vector<std::unique_ptr<ScriptedPeer>> Knock(quint16 port, int count)
{
    std::vector<std::unique_ptr<ScriptedPeer>> callers;
    for (int i = 0; i < count; ++i) {
        callers.push_back(std::make_unique<ScriptedPeer>());
        EXPECT_TRUE(callers.back()->Call(port)) << i;
    }
    return callers;
}

// Each caller is told the host is busy, hears the end line and is let go.
void ExpectTurnedAway(std::vector<std::unique_ptr<ScriptedPeer>>& callers)
{
    for (auto& caller : callers) {
        EXPECT_EQ(caller->ReadLine(), "SY  1#VERRANO: So you want to play with us? Sorry I'm busy!");
        EXPECT_EQ(caller->ReadLine(), "GO");
        EXPECT_TRUE(caller->WaitClosed());
    }
}

} // namespace

// A hundred callers knock while Bob is the host's opponent: each is turned
// away as one caller is, and meanwhile the host's player starts a game with
// Bob; under a second flood one close request ends the host's program.
TEST(TwoCopiesTest, AFloodOfCallersLeavesNewGameAndTheCloseWorking)
{
    // The callers' waits run in this process, whose own program an earlier
    // test may have closed: they are not to end at once.
    ResetGameState();
    Copy host(QStringLiteral("Alice"));
    Copy remote(QStringLiteral("Bob"));
    ASSERT_TRUE(host.Started() && remote.Started());
    quint16 port = 0;
    Join(host, remote, false, &port);

    // The player starts a game while the first fifty are being turned away
    // and the next fifty knock.
    std::vector<std::unique_ptr<ScriptedPeer>> first = Knock(port, 50);
    host.Command("newgame");
    std::vector<std::unique_ptr<ScriptedPeer>> next = Knock(port, 50);
    EXPECT_TRUE(remote.WaitFor(DealShown)) << host.Boxes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Str(remote.State(), "lblTurn"), QStringLiteral("HOST began a NEW game/round!"));
    ExpectTurnedAway(first);
    ExpectTurnedAway(next);
    const QJsonObject h = host.State();
    EXPECT_EQ(Int(h, "netGame"), 1);
    EXPECT_EQ(Str(h, "opponent"), QStringLiteral("Bob"));
    const QStringList boxes = host.Boxes();
    EXPECT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.filter(QStringLiteral("Connection Request Denied|")).size(), boxes.size())
        << boxes.join(QLatin1Char('\n')).toStdString();

    // One close request, made while callers are being turned away, ends the program.
    std::vector<std::unique_ptr<ScriptedPeer>> last = Knock(port, 50);
    host.Command("close");
    EXPECT_TRUE(host.EndsWithin(20));
    for (auto& caller : last)
        EXPECT_TRUE(caller->WaitClosed());
    EXPECT_TRUE(remote.WaitFor(Offline));
    EXPECT_TRUE(remote.Exit());
}

namespace {

// A saved game, stored from the host's side: nine face cards and the threes
// of clubs and diamonds on table places 1..11, place 12 free; the mover,
// first to play, at its third play with the nine and ten of clubs, the other
// player with the four and five of clubs. Once either card of the mover's lies
// on place 12, the other can capture nothing and lay nothing down, and the
// only build the rules take (the four with both threes, ten, as a double
// five) is one no player can declare. Sixteen cards in the stock, the rest
// captured, and the other player the last to capture. mover is 1 for the
// host, 2 for the remote; with trailed, the mover's nine already lies on
// place 12 and the other player is to move.
GameRecord FullTableAfterOneTrail(int mover, bool trailed = false)
{
    GameRecord g;
    g.Turn = trailed ? 3 - mover : mover;
    g.FirstPlayer = mover;
    g.PlayNumber = 3;
    g.PlayerCount = 2;
    g.GamePoints = 21;
    g.LastCapturer = 3 - mover;
    g.Description = QStringLiteral("Full table").leftJustified(30, QLatin1Char(' '));
    const int table[11] = {11, 24, 37, 50, 12, 25, 38, 51, 13, 3, 16};
    bool used[53] = {};
    for (int t = 1; t <= 11; ++t) {
        g.Centre[t][0] = CardValue(table[t - 1]);
        g.Centre[t][1] = table[t - 1];
        g.PileCount[t] = 1;
        used[table[t - 1]] = true;
    }
    if (trailed) {
        g.Centre[12][0] = 9;
        g.Centre[12][1] = 9;
        g.PileCount[12] = 1;
        g.Hands[mover][2] = 10;
    } else {
        g.Hands[mover][1] = 9;
        g.Hands[mover][2] = 10;
    }
    g.Hands[3 - mover][1] = 4;
    g.Hands[3 - mover][2] = 5;
    for (const int card : {4, 5, 9, 10})
        used[card] = true;
    for (int card = 1; card <= 52; ++card) {
        if (used[card])
            continue;
        if (g.StockCount < 16)
            g.Deck[0][++g.StockCount] = card;
        else if (g.CapturedCount[1] < 10)
            g.Captured[1][++g.CapturedCount[1]] = card;
        else
            g.Captured[2][++g.CapturedCount[2]] = card;
    }
    return g;
}

// Puts the record into "backup.sav" of the data folder beside the user folder.
void PutBackupRecord(const QString& userPath, int recNo, const GameRecord& g)
{
    QFile file(userPath + QStringLiteral("../Data/backup.sav"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(static_cast<qint64>(recNo - 1) * GameRecord::kLength));
    ASSERT_EQ(file.write(g.ToBytes()), GameRecord::kLength);
}

} // namespace

// The host sends a saved game in which one player trails onto the last free
// table place and the other then has no move left, or that player is to move
// in the game sent. Both copies end the round at that point, alike, and tell
// their players why.
TEST(TwoCopiesTest, ARoundWhoseNextPlayerIsBlockedByAFullTableEndsOnBothSidesAlike)
{
    struct Case {
        int mover;      // 1 the host trails the nine, 2 the remote
        bool trailed;   // the nine lies on the table in the game sent
    };
    for (const Case c : {Case{1, false}, Case{2, false}, Case{1, true}, Case{2, true}}) {
        const int mover = c.mover;
        SCOPED_TRACE(std::string(mover == 1 ? "the host trails" : "the remote trails") +
                     (c.trailed ? ", before the game is sent" : ""));
        Copy host(QStringLiteral("Alice"), [c](const QString& user) {
            PutBackupRecord(user, 1, FullTableAfterOneTrail(c.mover, c.trailed));
        });
        Copy remote(QStringLiteral("Bob"));
        ASSERT_TRUE(host.Started() && remote.Started());
        Join(host, remote, false);

        host.Command("sendsaved 1");
        ASSERT_TRUE(remote.WaitFor(DealShown)) << host.Boxes().join('\n').toStdString();
        remote.Command("deal");
        QJsonObject h;
        QJsonObject r;
        QString why;
        if (!c.trailed) {
            ASSERT_TRUE(Agree(host, remote, h, r, why)) << why.toStdString();
            ASSERT_EQ(GInt(h, "turn"), mover);
            Copy& moving = mover == 1 ? host : remote;
            moving.Command("play");
            ASSERT_EQ(moving.Await("MOVE "), "MOVE PLAYED");
        }
        ASSERT_TRUE(Agree(host, remote, h, r, why)) << why.toStdString() << "\nhost "
                                                    << QJsonDocument(Game(h)).toJson().toStdString() << "\nremote "
                                                    << QJsonDocument(Game(r)).toJson().toStdString();
        EXPECT_EQ(GInt(h, "roundOver"), -1) << "the round ended";
        EXPECT_EQ(GInt(h, "roundsPlayed"), 1);
        EXPECT_EQ(Game(h).value(QStringLiteral("stock")).toArray().size(), 16) << "the stock stays";
        // The player who captured last took the twelve table cards.
        const QJsonObject& blockedSide = mover == 1 ? r : h;
        EXPECT_EQ(Game(blockedSide).value(QStringLiteral("captured1")).toArray().size(), 12 + (mover == 1 ? 11 : 10));
        EXPECT_EQ(Game(blockedSide).value(QStringLiteral("hand1")).toArray(), QJsonArray({0, 4, 5, 0, 0}));
        // Each side says why, naming the player who could not move.
        const QString mine = QStringLiteral("none of your cards can capture or build");
        const QString theirs = QStringLiteral("none of %1's cards can capture or build");
        const QJsonObject& blockedState = mover == 1 ? r : h;
        const QJsonObject& otherState = mover == 1 ? h : r;
        EXPECT_TRUE(Str(blockedState, "statusMsg").contains(mine)) << Str(blockedState, "statusMsg").toStdString();
        EXPECT_TRUE(Str(otherState, "statusMsg").contains(theirs.arg(mover == 1 ? "Bob" : "Alice")))
            << Str(otherState, "statusMsg").toStdString();
        EXPECT_TRUE(Str(blockedState, "transcript").contains(QStringLiteral("VERRANO: The table is full and ") + mine));
        EXPECT_TRUE(Str(otherState, "transcript").contains(QStringLiteral("VERRANO: The table is full and ") + theirs.arg(mover == 1 ? "Bob" : "Alice")));
        // VERRANO_COPIES_SHOTS names a folder for pictures of both sides' windows.
        if (const QString shots = qEnvironmentVariable("VERRANO_COPIES_SHOTS"); !shots.isEmpty()) {
            const QByteArray tag = QByteArray::number(mover) + (c.trailed ? "-sent" : "-played");
            for (const char* window : {"main", "chat"}) {
                host.Command(QByteArray("grab ") + window + " " + shots.toUtf8() + "/blocked-" + tag + "-host-" + window + ".png");
                remote.Command(QByteArray("grab ") + window + " " + shots.toUtf8() + "/blocked-" + tag + "-remote-" + window + ".png");
            }
            host.State();
            remote.State();
        }
        EXPECT_TRUE(host.Exit());
        EXPECT_TRUE(remote.Exit());
    }
}

// A round of an online match is over (the host's saved game, sent, ends it at
// once) and one player closes the program. Started again, that player's own
// game holds no online game: no standing, no round history, no game running.
// When the two meet again the host is offered the match cut off, and its Yes
// brings the standing back on both sides. Either side may be the one closing.
TEST(TwoCopiesTest, AMatchCutOffByAClosedProgramIsNoGameAtTheNextStartAndCanBeResumed)
{
    for (const bool hostCloses : {false, true}) {
        SCOPED_TRACE(hostCloses ? "the host closes" : "the remote closes");
        QTemporaryDir aliceHome;
        QTemporaryDir bobHome;
        const auto prepare = [](const QString& user) { PutBackupRecord(user, 1, FullTableAfterOneTrail(1, true)); };
        auto host = std::make_unique<Copy>(QStringLiteral("Alice"), prepare, aliceHome.path());
        auto remote = std::make_unique<Copy>(QStringLiteral("Bob"), std::function<void(const QString&)>(), bobHome.path());
        ASSERT_TRUE(host->Started() && remote->Started());
        Join(*host, *remote, false);
        host->Command("sendsaved 1");
        ASSERT_TRUE(remote->WaitFor(DealShown));
        remote->Command("deal");
        QJsonObject h;
        QJsonObject r;
        QString why;
        ASSERT_TRUE(Agree(*host, *remote, h, r, why)) << why.toStdString();
        ASSERT_EQ(GInt(h, "roundOver"), -1);
        ASSERT_EQ(GInt(h, "roundsPlayed"), 1);
        const int aliceScore = GInt(h, "score1");
        const int bobScore = GInt(h, "score2");
        ASSERT_GT(aliceScore + bobScore, 0);

        // One closes; the other sees the connection end.
        std::unique_ptr<Copy>& closing = hostCloses ? host : remote;
        std::unique_ptr<Copy>& staying = hostCloses ? remote : host;
        EXPECT_TRUE(closing->Exit());
        EXPECT_TRUE(staying->WaitFor(Offline));
        const QString name = hostCloses ? QStringLiteral("Alice") : QStringLiteral("Bob");
        closing = std::make_unique<Copy>(name, std::function<void(const QString&)>(),
                                         hostCloses ? aliceHome.path() : bobHome.path());
        ASSERT_TRUE(closing->Started());
        const QJsonObject fresh = closing->State();
        EXPECT_EQ(Int(fresh, "gameScore1"), 0);
        EXPECT_EQ(Int(fresh, "gameScore2"), 0);
        EXPECT_EQ(Int(fresh, "roundsPlayed"), 0);
        EXPECT_EQ(Int(fresh, "round1Total1"), 0);
        EXPECT_EQ(Int(fresh, "round1Total2"), 0);
        EXPECT_EQ(Int(fresh, "gameOver"), -1) << "no game runs";

        // They meet again: the host takes the match up, and so does the remote.
        host->Command("answer yes");
        const quint16 port = FreePort();
        host->Command("host " + QByteArray::number(port));
        ASSERT_TRUE(host->WaitFor([](const QJsonObject& s) { return Int(s, "netGame") == 99; }));
        remote->Command("remote 127.0.0.1 " + QByteArray::number(port));
        ASSERT_TRUE(host->WaitFor([](const QJsonObject& s) { return !Str(s, "resumeText").isEmpty(); }))
            << host->Boxes().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Int(host->State(), "gameScore1"), aliceScore);
        EXPECT_EQ(Int(host->State(), "gameScore2"), bobScore);
        ASSERT_TRUE(remote->WaitFor([](const QJsonObject& s) { return Str(s, "opponent") == QStringLiteral("Alice"); }));
        host->Command("newgame");
        ASSERT_TRUE(remote->WaitFor([](const QJsonObject& s) { return Int(s, "roundsPlayed") == 1; }));
        const QJsonObject resumed = remote->State();
        EXPECT_EQ(Int(resumed, "gameScore1"), bobScore);
        EXPECT_EQ(Int(resumed, "gameScore2"), aliceScore);
        EXPECT_EQ(Str(resumed, "rndFiles"), QString()) << "the round history was taken up";

        host->Command("quit");
        EXPECT_TRUE(host->WaitFor(Offline));
        EXPECT_TRUE(remote->WaitFor(Offline));
        EXPECT_TRUE(host->Exit());
        EXPECT_TRUE(remote->Exit());
    }
}
