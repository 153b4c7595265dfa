// Two copies of the program, two processes with two homes, on 127.0.0.1:
// they connect through the connection dialog, see each other's names and the
// host's addresses, the host starts a game, and either side leaves with GO.

#include "game/frmVorano.h"
#include "online/modNETRecords.h"
#include "tests/online/NetFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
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

    // Closes the program as its close box does; true when it ended by itself.
    bool Exit()
    {
        Command("exit");
        process_.closeWriteChannel();
        return process_.waitForFinished(20000) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }

private:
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
    QStringList boxes_;
    QJsonObject last_;
    bool started_ = false;
};

QString Str(const QJsonObject& s, const char* key) { return s.value(QLatin1String(key)).toString(); }
int Int(const QJsonObject& s, const char* key) { return s.value(QLatin1String(key)).toInt(); }

// Hosts on host, joins remote to it, and checks what both show once joined.
void Join(Copy& host, Copy& remote)
{
    const quint16 port = FreePort();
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
    host.Command("send GS # 31# 3# 20# 2# 14# 1#");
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
