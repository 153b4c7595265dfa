// The online opponents' files: the ".net" records written at a meeting, the
// ".rnd" history written when a running match is cut off, the host's resume
// offer and what it brings back, the game results and their counters, hostile
// names that must stay inside the "Net" folder, and the remote's side of a
// resumed match over a real connection on 127.0.0.1.

#include "game/modGlobals.h"
#include "game/modRecords.h"
#include "online/modNET.h"
#include "online/modNETRecords.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/RecordFile.h"
#include "tests/online/NetFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// A text field as the file holds it: the characters, then blanks to the width.
QByteArray Padded(const QByteArray& text, int width) { return text.left(width) + QByteArray(width - std::min<int>(width, text.size()), ' '); }

int16_t I16At(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<int16_t>(reinterpret_cast<const uchar*>(bytes.constData() + offset));
}

void PutI16(QByteArray& bytes, int offset, int16_t value)
{
    qToLittleEndian<int16_t>(value, reinterpret_cast<uchar*>(bytes.data() + offset));
}

// A record of the ".net" file laid out by hand: name, avatar, Finished, then
// Stats(0..2) as A, B, C, D (16 bits each) and an 8-byte date.
QByteArray OpponentBytes(const QByteArray& name, int finished = -1, std::array<int, 4> s0 = {},
                         std::array<int, 3> s1 = {}, std::array<int, 3> s2 = {})
{
    QByteArray r = Padded(name, 20) + Padded("", 50) + QByteArray(50, '\0');
    r.resize(120);
    PutI16(r, 70, static_cast<int16_t>(finished));
    for (int i = 0; i < 4; ++i)
        PutI16(r, 72 + 2 * i, static_cast<int16_t>(s0[static_cast<size_t>(i)]));
    for (int i = 0; i < 3; ++i) {
        PutI16(r, 88 + 2 * i, static_cast<int16_t>(s1[static_cast<size_t>(i)]));
        PutI16(r, 104 + 2 * i, static_cast<int16_t>(s2[static_cast<size_t>(i)]));
    }
    return r;
}

// A ".rnd" record: the local player's name, then History(p, r) at 20 + 2 * (p + 5 * r).
QByteArray HistoryBytes(const QByteArray& name, const std::vector<std::array<int, 3>>& cells)
{
    QByteArray r = Padded(name, 20) + QByteArray(510, '\0');
    for (const auto& c : cells)
        PutI16(r, 20 + 2 * (c[0] + 5 * c[1]), static_cast<int16_t>(c[2]));
    return r;
}

void ResetRecordState()
{
    CloseChannel(kNetChannel);
    CloseChannel(kNetRoundChannel);
    gNetFileOpen = 0;
    gNetRecordNo = 0;
    gNetRecord = NetOpponentRecord{};
    gNetOpponents.assign(1, QString());
    gNetOpponentCount = 0;
    gOpponentAvatar.clear();
    gResumeText.clear();
}

} // namespace

class NetRecordsTest : public HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        ResetGameState();
        ResetNetState();
        ResetRecordState();
        gUserPath = home_.Root() + QStringLiteral("/User/");
        QDir().mkpath(gUserPath);
        gPlayerName = QStringLiteral("Alice");
    }
    void TearDown() override
    {
        ResetRecordState();
        ResetNetState();
        ResetGameState();
        HomeTest::TearDown();
    }

    QString Net(const QString& file) const { return gUserPath + QStringLiteral("Net/") + file; }
    QByteArray NetFile() const { return ReadFile(Net(QStringLiteral("Alice.net"))); }

    // The opponent joins as the join handler on one side lets it.
    static void Meet(const QString& opponent, int role = 0, const QString& avatar = QString())
    {
        gNetRole = role;
        gNetGame = kNetJoined;
        gOpponentName = opponent;
        gOpponentAvatar = avatar;
        OpenNetOpponent();
    }

    // A match of 25 points after its first round: the local player (who did
    // not lead it) won it 7 to 4.
    static void StandAfterTheFirstRound()
    {
        gGameOver = 0;
        gGamePoints = 25;
        gRoundsPlayed = 1;
        gFirstPlayer = 2;
        gGameScore[1] = 7;
        gGameScore[2] = 4;
        gRoundHistory[1][0] = 1;
        gRoundHistory[1][1] = 7;
        gRoundHistory[2][1] = 4;
    }

    // Every file under the home, relative to it.
    QStringList FilesOfHome() const
    {
        QStringList files;
        QDirIterator it(home_.Root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(home_.Root()).relativeFilePath(it.next());
        files.sort();
        return files;
    }
};

TEST_F(NetRecordsTest, TheFirstMeetingCreatesTheFolderTheFileAndAPaddedRecord)
{
    EXPECT_FALSE(QFileInfo::exists(gUserPath + QStringLiteral("Net")));
    Meet(QStringLiteral("Bob"), 0, QStringLiteral("bob.jpg"));

    QByteArray expected = Padded("Bob", 20) + Padded("bob.jpg", 50) + QByteArray("\xFF\xFF", 2) + QByteArray(48, '\0');
    EXPECT_EQ(NetFile(), expected);
    EXPECT_EQ(gNetRecordNo, 1);
    EXPECT_EQ(gNetFileOpen, -1);
    EXPECT_EQ(gNetOpponentCount, 1);
    EXPECT_EQ(gNetOpponents.at(1), QStringLiteral("Bob"));
    EXPECT_EQ(gNetRecord.Name.trimmed(), QStringLiteral("Bob"));
}

TEST_F(NetRecordsTest, OpponentsAreAppendedAndANameInOtherLetterCaseIsTheSameOpponent)
{
    Meet(QStringLiteral("Bob"));
    Meet(QStringLiteral("Carol"));
    EXPECT_EQ(gNetRecordNo, 2);
    for (const char* name : {"bob", "BOB", "Bob"}) {
        Meet(QString::fromLatin1(name));
        EXPECT_EQ(gNetRecordNo, 1) << name;
    }
    Meet(QStringLiteral("cAROL"));
    EXPECT_EQ(gNetRecordNo, 2);

    const QByteArray file = NetFile();
    ASSERT_EQ(file.size(), 2 * 120);
    EXPECT_EQ(file.mid(0, 20), Padded("Bob", 20)) << "the record keeps the name it was made with";
    EXPECT_EQ(file.mid(120, 20), Padded("Carol", 20));
    EXPECT_EQ(gNetOpponentCount, 2);
}

TEST_F(NetRecordsTest, AMatchCutOffUnderOneLetterCaseIsResumedUnderAnother)
{
    const struct {
        QString before;   // the opponent's name when the match was cut off
        QString after;    // and when the two meet again
    } cases[] = {
        {QStringLiteral("FakeHost"), QStringLiteral("fakehost")},
        {QStringLiteral("bob smith"), QStringLiteral("BOB SMITH")},
        {QStringLiteral("\u00c9lodie"), QStringLiteral("\u00e9LODIE")},   // letters of the code page beyond ASCII
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        const QString user = gUserPath;
        const auto restart = [&user] {
            ResetRecordState();
            ResetGameState();
            gUserPath = user;
            gPlayerName = QStringLiteral("Alice");
        };
        restart();
        QDir(gUserPath + QStringLiteral("Net")).removeRecursively();

        // A game counted, then a match cut off after its first round.
        Meet(c.before, 1);
        gGamePoints = 25;
        RecordNetGameResult(true);
        StandAfterTheFirstRound();
        SaveNetMatchState();
        NetConnectionLost();

        // They meet again, the opponent's name typed in other letters.
        restart();
        DialogScript::ClearLog();
        DialogScript::AnswerButton(vbYes);
        Meet(c.after, 1);
        ASSERT_EQ(DialogScript::Log().size(), 1U) << "the host is offered the match";
        EXPECT_EQ(DialogScript::Log()[0].prompt, QStringLiteral(" Resume previous match with this opponent?"));
        EXPECT_EQ(gNetRecordNo, 1);
        EXPECT_EQ(gGamePoints, 25);
        EXPECT_EQ(gRoundsPlayed, 1);
        EXPECT_EQ(gGameScore[1], 7);
        EXPECT_EQ(gRoundHistory[1][1], 7) << "the round history comes back";
        EXPECT_EQ(gRoundHistory[2][1], 4);
        EXPECT_EQ(gNetOpponentCount, 1);
        const QByteArray file = NetFile();
        ASSERT_EQ(file.size(), 120) << "one record for the opponent";
        EXPECT_EQ(I16At(file, 72), 1) << "its game";
        EXPECT_EQ(I16At(file, 74), 1) << "and its win";
        EXPECT_EQ(QDir(gUserPath + QStringLiteral("Net")).entryList(QDir::Files), QStringList{"Alice.net"})
            << "the history was used and deleted";

        // Cut off again under the new letters: the history goes into the one
        // file of that opponent.
        NetConnectionLost();
        Meet(c.before, 0);
        EXPECT_EQ(QDir(gUserPath + QStringLiteral("Net")).entryList(QDir::Files).size(), 2);
        NetConnectionLost();
        EXPECT_EQ(QDir(gUserPath + QStringLiteral("Net")).entryList(QDir::Files).size(), 2)
            << QDir(gUserPath + QStringLiteral("Net")).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(NetRecordsTest, ABlankThirdRecordEndsTheList)
{
    WriteFile(Net(QStringLiteral("Alice.net")), OpponentBytes("Bob") + OpponentBytes("Carol") + OpponentBytes("") +
                                                    OpponentBytes("Dave"));
    OpenPlayerNetFile();
    EXPECT_EQ(gNetFileOpen, -1);
    ASSERT_EQ(gNetOpponentCount, 2);
    EXPECT_EQ(gNetOpponents.at(1), QStringLiteral("Bob"));
    EXPECT_EQ(gNetOpponents.at(2), QStringLiteral("Carol"));

    // A new opponent takes the blank record, not a place after Dave.
    Meet(QStringLiteral("Erin"));
    EXPECT_EQ(gNetRecordNo, 3);
}

TEST_F(NetRecordsTest, APlayerWithoutAFileHasNoOpponents)
{
    WriteFile(Net(QStringLiteral("Bob.net")), OpponentBytes("Carol"));
    OpenPlayerNetFile();
    EXPECT_EQ(gNetFileOpen, 0);
    EXPECT_EQ(gNetOpponentCount, 0);
    EXPECT_FALSE(IsChannelOpen(kNetChannel));
}

TEST_F(NetRecordsTest, HostileNamesStayInsideTheFolderAndFindTheirRecordAgain)
{
    const QString names[] = {
        QStringLiteral("../../x"),
        QStringLiteral("Abcdefghijklmnopqrstuvwxy"),   // 25 characters: the record keeps 20
        QStringLiteral("two\nlines"),
        QStringLiteral(".hidden"),
        QStringLiteral("a/b"),
        QStringLiteral("a%2Fb"),
    };
    for (const QString& name : names) {
        Meet(name);
        const int first = gNetRecordNo;
        Meet(name);
        EXPECT_EQ(gNetRecordNo, first) << name.toStdString();
        // A cut-off match writes the opponent's history inside the folder too.
        gGameOver = 0;
        gRoundsPlayed = 1;
        gTurn = 0;
        NetConnectionLost();
    }
    EXPECT_EQ(gNetOpponentCount, 6);
    EXPECT_EQ(NetFile().mid(120, 20), QByteArray("Abcdefghijklmnopqrst"));

    for (const QString& file : FilesOfHome())
        EXPECT_TRUE(file.startsWith(QStringLiteral("User/Net/"))) << file.toStdString();
    const QStringList inNet = QDir(gUserPath + QStringLiteral("Net")).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(inNet.size(), 7) << inNet.join(QLatin1Char(' ')).toStdString();   // Alice.net and six histories
    for (const QString& file : inNet)
        EXPECT_FALSE(file.startsWith(QLatin1Char('.'))) << file.toStdString();
    // "a/b" and "a%2Fb" are two players with two files.
    EXPECT_NE(NetFilePath(QStringLiteral("a/b"), QStringLiteral(".rnd")),
              NetFilePath(QStringLiteral("a%2Fb"), QStringLiteral(".rnd")));
    // A plain name keeps its plain file name.
    EXPECT_EQ(QFileInfo(NetFilePath(QStringLiteral("Bob Smith"), QStringLiteral(".rnd"))).fileName(),
              QStringLiteral("Bob Smith.rnd"));
}

TEST_F(NetRecordsTest, ALossAfterARoundWritesTheHistoryAndMarksTheMatchUnfinished)
{
    // Each side keeps its own files: the host here, then the remote in a folder of its own.
    for (int role : {1, 0}) {
        SCOPED_TRACE(role);
        gUserPath = home_.Root() + QStringLiteral("/User%1/").arg(role);
        ResetRecordState();
        Meet(QStringLiteral("Bob"), role);
        StandAfterTheFirstRound();
        gRoundHistory[3][50] = 9;
        SaveNetMatchState();
        NetConnectionLost();

        const QByteArray rnd = ReadFile(Net(QStringLiteral("Bob.rnd")));
        EXPECT_EQ(rnd, HistoryBytes("Alice", {{1, 1, 7}, {2, 1, 4}, {3, 50, 9}}));
        const QByteArray rec = NetFile();
        ASSERT_EQ(rec.size(), 120);
        EXPECT_EQ(I16At(rec, 70), 0);       // Finished: the match can be resumed
        EXPECT_EQ(I16At(rec, 72 + 4), 2);   // the first player of the last round
        EXPECT_EQ(I16At(rec, 72 + 6), 25);  // the match's game points
        EXPECT_EQ(I16At(rec, 88), 1);       // rounds played, rounds won, score: the local player
        EXPECT_EQ(I16At(rec, 90), 1);
        EXPECT_EQ(I16At(rec, 92), 7);
        EXPECT_EQ(I16At(rec, 104), 1);      // and the opponent
        EXPECT_EQ(I16At(rec, 106), 0);
        EXPECT_EQ(I16At(rec, 108), 4);
    }
}

TEST_F(NetRecordsTest, ALossBeforeAnyRoundOrWhileConnectingWritesNothing)
{
    Meet(QStringLiteral("Bob"));
    const QByteArray before = NetFile();

    gGameOver = 0;
    gRoundsPlayed = 0;
    gGamePoints = 31;
    gNetGame = kNetConnecting;
    NetConnectionLost();
    EXPECT_EQ(NetFile(), before);
    EXPECT_FALSE(QFileInfo::exists(Net(QStringLiteral("Bob.rnd"))));

    // Joined, but no round played: only the match's points reach the record.
    gNetGame = kNetJoined;
    NetConnectionLost();
    EXPECT_FALSE(QFileInfo::exists(Net(QStringLiteral("Bob.rnd"))));
    EXPECT_EQ(I16At(NetFile(), 70), -1);
    EXPECT_EQ(I16At(NetFile(), 78), 31);
}

TEST_F(NetRecordsTest, ALossWithATurnRunningOffersToSaveTheGame)
{
    Meet(QStringLiteral("Bob"));
    gTurn = 1;
    DialogScript::AnswerButton(vbNo);
    NetConnectionLost();
    ASSERT_EQ(DialogScript::Log().size(), 1U);
    EXPECT_EQ(DialogScript::Log()[0].prompt,
              QStringLiteral("The online connection with your opponent has been terminated.\r\n\r\n Would you like to "
                             "save this game?"));
    EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Save Game"));

    DialogScript::ClearLog();
    gTurn = 0;
    NetConnectionLost();
    EXPECT_TRUE(DialogScript::Log().empty());
}

TEST_F(NetRecordsTest, OnlyTheHostIsOfferedToResumeAndYesBringsTheMatchBack)
{
    WriteFile(Net(QStringLiteral("Alice.net")),
              OpponentBytes("Carol") + OpponentBytes("Bob", 0, {3, 1, 2, 25}, {2, 1, 12}, {2, 1, 9}));
    WriteFile(Net(QStringLiteral("Bob.rnd")), HistoryBytes("Alice", {{1, 1, 5}, {2, 1, 6}, {1, 2, 12}, {2, 2, 9}}));

    // The remote is never asked.
    Meet(QStringLiteral("Bob"), 0);
    EXPECT_TRUE(DialogScript::Log().empty());
    EXPECT_TRUE(gResumeText.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Net(QStringLiteral("Bob.rnd"))));

    DialogScript::AnswerButton(vbYes);
    Meet(QStringLiteral("Bob"), 1);
    ASSERT_EQ(DialogScript::Log().size(), 1U);
    EXPECT_EQ(DialogScript::Log()[0].prompt, QStringLiteral(" Resume previous match with this opponent?"));
    EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Resume last match game"));
    EXPECT_EQ(gNetRecordNo, 2);
    EXPECT_EQ(gResumeText, QStringLiteral("# 25# 2# 12# 1# 9# 1#"));
    EXPECT_EQ(gGamePoints, 25);
    EXPECT_EQ(gRoundsPlayed, 2);
    EXPECT_EQ(gGameOver, 0);
    EXPECT_EQ(gFirstPlayer, 2);
    EXPECT_EQ(gGameScore[1], 12);
    EXPECT_EQ(gGameScore[2], 9);
    EXPECT_EQ(gRoundHistory[1][0], 1);
    EXPECT_EQ(gRoundHistory[2][0], 1);
    EXPECT_EQ(gRoundHistory[1][2], 12);
    EXPECT_EQ(gRoundHistory[2][1], 6);
    EXPECT_FALSE(QFileInfo::exists(Net(QStringLiteral("Bob.rnd"))));
}

// A cut-off match whose record holds no target is taken up with the target a
// game has when none is set, and the resume line carries that target.
TEST_F(NetRecordsTest, AMatchWithoutATargetIsResumedWithTheDefaultTarget)
{
    WriteFile(Net(QStringLiteral("Alice.net")), OpponentBytes("Bob", 0, {3, 1, 2, 0}, {2, 1, 12}, {2, 1, 9}));
    gGamePoints = 40;
    DialogScript::AnswerButton(vbYes);
    Meet(QStringLiteral("Bob"), 1);
    EXPECT_EQ(gGamePoints, 21);
    EXPECT_EQ(gResumeText, QStringLiteral("# 21# 2# 12# 1# 9# 1#"));
    EXPECT_EQ(gRoundsPlayed, 2);
    EXPECT_EQ(gGameScore[1], 12);
    EXPECT_EQ(gGameScore[2], 9);
}

// A damaged record's cut-off match (more rounds won than played, a score
// below 0) is no match any game left: the host is not offered it, and starts
// afresh.
TEST_F(NetRecordsTest, ADamagedRecordsMatchIsNotOfferedForResuming)
{
    WriteFile(Net(QStringLiteral("Alice.net")), OpponentBytes("Bob", 0, {3, 1, 2, 25}, {2, 5, 12}, {2, 1, -3}));
    Meet(QStringLiteral("Bob"), 1);
    EXPECT_TRUE(DialogScript::Log().empty());
    EXPECT_EQ(gNetRecordNo, 1);
    EXPECT_TRUE(gResumeText.isEmpty());
    EXPECT_EQ(gRoundsPlayed, 0);
    EXPECT_EQ(gGameScore[2], 0);
}

TEST_F(NetRecordsTest, DecliningTheResumeForgetsTheMatch)
{
    WriteFile(Net(QStringLiteral("Alice.net")), OpponentBytes("Bob", 0, {3, 1, 2, 25}, {2, 1, 12}, {2, 1, 9}));
    DialogScript::AnswerButton(vbNo);
    Meet(QStringLiteral("Bob"), 1);
    EXPECT_TRUE(gResumeText.isEmpty());
    EXPECT_EQ(gRoundsPlayed, 0);
    EXPECT_EQ(I16At(NetFile(), 70), -1);

    // Met again, the host is not asked a second time.
    DialogScript::ClearLog();
    Meet(QStringLiteral("Bob"), 1);
    EXPECT_TRUE(DialogScript::Log().empty());
}

TEST_F(NetRecordsTest, AnotherLocalPlayersHistoryIsDroppedUnused)
{
    WriteFile(Net(QStringLiteral("Bob.rnd")), HistoryBytes("Zed", {{1, 1, 5}}));
    gOpponentName = QStringLiteral("Bob");
    LoadNetRoundHistory();
    EXPECT_EQ(gRoundHistory[1][1], 0);
    EXPECT_FALSE(QFileInfo::exists(Net(QStringLiteral("Bob.rnd"))));
}

TEST_F(NetRecordsTest, GameResultsAreCountedAndTheCountersNeverWrap)
{
    const struct {
        int games, wins;
        bool won;
        int gamesAfter, winsAfter;
        bool told;
    } cases[] = {
        {0, 0, true, 1, 1, false},
        {10, 7, false, 11, 7, false},
        {32000, 5, true, 32001, 5, true},   // the 32001st game: the win is not counted
        {32767, 9, false, 32767, 9, false}, // the games counter stays at its end
        {32767, 9, true, 32767, 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.games);
        ResetRecordState();
        QFile::remove(Net(QStringLiteral("Alice.net")));
        WriteFile(Net(QStringLiteral("Alice.net")), OpponentBytes("Bob", 0, {c.games, c.wins, 0, 0}));
        DialogScript::ClearLog();
        Meet(QStringLiteral("Bob"));
        gGamePoints = 41;
        if (c.told)
            DialogScript::AnswerButton(vbOK);
        RecordNetGameResult(c.won);
        const QByteArray rec = NetFile();
        EXPECT_EQ(I16At(rec, 72), c.gamesAfter);
        EXPECT_EQ(I16At(rec, 74), c.winsAfter);
        EXPECT_EQ(I16At(rec, 78), 41);
        EXPECT_EQ(I16At(rec, 70), -1);
        EXPECT_EQ(DialogScript::Log().size(), c.told ? 1U : 0U);
        if (c.told) {
            EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Score file not updated"));
        }
    }
}

TEST_F(NetRecordsTest, WhatIsWrittenLoadsBackAfterARestart)
{
    Meet(QStringLiteral("Bob"));
    gGameOver = 0;
    gRoundsPlayed = 3;
    gFirstPlayer = 1;
    gGameScore[1] = 15;
    gGameScore[2] = 11;
    gRoundHistory[1][0] = 2;
    gRoundHistory[2][0] = 1;
    SaveNetMatchState();
    RecordNetGameResult(true);
    const NetOpponentRecord written = gNetRecord;

    // A fresh start of the program: nothing in memory, the player loaded.
    ResetRecordState();
    OpenPlayerNetFile();
    ASSERT_EQ(gNetOpponentCount, 1);
    GetNetRecord(1);
    EXPECT_EQ(gNetRecord.ToBytes(), written.ToBytes());
    EXPECT_EQ(gNetRecord.Stats[0].A, 1);
    EXPECT_EQ(gNetRecord.Stats[0].B, 1);
    EXPECT_EQ(gNetRecord.Stats[1].C, 15);
    EXPECT_EQ(gNetRecord.Stats[2].C, 11);
    EXPECT_GT(gNetRecord.Stats[0].When, 40000.0);   // today, a date of this century
    EXPECT_EQ(gNetRecord.Stats[0].When, std::floor(gNetRecord.Stats[0].When));
}

// Every record the game writes passes the check of an opponent's record; one
// that holds what the game never writes (a damaged file) fails, naming what
// is wrong.
TEST_F(NetRecordsTest, EveryRecordTheGameWritesPassesTheCheckAndDamageIsNamed)
{
    const auto expectSound = [this](const char* after) {
        const QByteArray file = NetFile();
        ASSERT_EQ(file.size() % 120, 0) << after;
        for (qsizetype at = 0; at < file.size(); at += 120)
            EXPECT_EQ(NetOpponentRecordProblem(NetOpponentRecord::FromBytes(file.mid(at, 120))).toStdString(), "")
                << after << ": record " << at / 120 + 1;
    };
    Meet(QStringLiteral("Bob"), 1, QStringLiteral("bob.jpg"));
    Meet(QStringLiteral("Zoë O'Hara-Smith Jr"));
    expectSound("two meetings");
    StandAfterTheFirstRound();
    SaveNetMatchState();
    expectSound("a round");
    NetConnectionLost();
    expectSound("a lost connection");
    RecordNetGameResult(true);
    RecordNetGameResult(false);
    expectSound("two results");
    WriteFile(Net(QStringLiteral("Alice.net")), OpponentBytes("Bob", 0, {32767, 32000, 2, 32767}));
    ResetRecordState();
    Meet(QStringLiteral("Bob"));
    DialogScript::AnswerButton(vbOK);   // the win is no longer counted
    RecordNetGameResult(true);
    expectSound("a result past the counters' ends");

    // A free record is no damage: it ends the list.
    EXPECT_EQ(NetOpponentRecordProblem(NetOpponentRecord::FromBytes(QByteArray(120, '\0'))).toStdString(), "");
    EXPECT_EQ(NetOpponentRecordProblem(NetOpponentRecord::FromBytes(OpponentBytes(""))).toStdString(), "");

    QByteArray noDate = OpponentBytes("Bob", -1, {3, 1, 1, 21});
    std::fill(noDate.begin() + 80, noDate.begin() + 88, '\xFF');
    QByteArray before1900 = OpponentBytes("Bob", -1, {3, 1, 1, 21});
    qToLittleEndian<double>(-1.0, reinterpret_cast<uchar*>(before1900.data() + 80));
    const struct {
        const char* what;
        QByteArray record;
        const char* named;
    } cases[] = {
        {"every byte 0xFF", QByteArray(120, '\xFF'), "no valid name"},
        {"a name of fill", OpponentBytes("\xFF\xFF\xFF\xFF\xFF"), "no valid name"},
        {"a name with a control character", OpponentBytes("Bo\x07" "b"), "no valid name"},
        {"a match state of 5", OpponentBytes("Bob", 5), "an impossible match state (5)"},
        {"games -1", OpponentBytes("Bob", -1, {-1, 0, 0, 0}), "an impossible number of games"},
        {"more wins than games", OpponentBytes("Bob", -1, {3, 4, 0, 21}), "an impossible number of games"},
        {"first player 3", OpponentBytes("Bob", 0, {3, 1, 3, 21}), "an impossible player number"},
        {"a target of 7", OpponentBytes("Bob", 0, {3, 1, 1, 7}), "an impossible game target (7)"},
        {"a date that is no number", noDate, "an impossible date"},
        {"a date before 1900", before1900, "an impossible date"},
        {"rounds played -2", OpponentBytes("Bob", 0, {3, 1, 1, 21}, {-2, 0, 0}), "an impossible number of rounds"},
        {"more rounds won than played", OpponentBytes("Bob", 0, {3, 1, 1, 21}, {2, 1, 9}, {2, 3, 9}),
         "an impossible number of rounds"},
        {"a score of -32768", OpponentBytes("Bob", 0, {3, 1, 1, 21}, {2, 1, -32768}), "an impossible score (-32768)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NetOpponentRecordProblem(NetOpponentRecord::FromBytes(c.record)).toStdString(), c.named) << c.what;
}

// ---- Over a real connection -------------------------------------------------------------

class NetResumeTest : public OnlineTest {
protected:
    void TearDown() override
    {
        ResetRecordState();
        OnlineTest::TearDown();
    }
    QString Net(const QString& file) const { return UserPath() + QStringLiteral("Net/") + file; }
};

TEST_F(NetResumeTest, TheHostAsksWhenItsOpponentJoinsAndSendsTheResumeLineItsGameWillSend)
{
    Install();
    WriteFile(Net(QStringLiteral("Alice.net")), OpponentBytes("Bob", 0, {4, 2, 1, 31}, {3, 2, 20}, {3, 1, 14}));
    WriteFile(Net(QStringLiteral("Bob.rnd")), HistoryBytes("Alice", {{1, 1, 8}, {2, 1, 3}}));
    StartOnline(QStringLiteral("Alice"));
    EXPECT_EQ(gNetFileOpen, -1);   // loading the player opened her opponents
    EXPECT_EQ(gNetOpponentCount, 1);

    ScriptedPeer bob;
    const quint16 port = FreePort();
    AnswerConnectDialog(true, port);
    During(SetupInternet, [&] {
        ASSERT_TRUE(bob.Call(port));
        ASSERT_FALSE(bob.ReadLine().isEmpty());
        bob.Send(JoinLine(false) + "\n");
        ASSERT_FALSE(bob.ReadLine().isEmpty());
        DialogScript::AnswerButton(vbYes);
        bob.Send("NM Bob\n");
        ASSERT_TRUE(Eventually([] { return !gResumeText.isEmpty(); }));
        EXPECT_EQ(gResumeText, QStringLiteral("# 31# 3# 20# 2# 14# 1#"));
        EXPECT_EQ(gRoundHistory[1][1], 8);
        EXPECT_FALSE(QFileInfo::exists(Net(QStringLiteral("Bob.rnd"))));
        // The round history reached the player's own record of "rounds.sav".
        EXPECT_EQ(RoundsRecord::FromBytes(GetRecord("rounds.sav", gPlayerNo, RoundsRecord::kLength)).Scores[1][1], 8);
        DialogScript::AnswerButton(vbYes);
        SetupInternet();   // the host quits
    });
    EXPECT_TRUE(Boxes().contains(QStringLiteral("Resume last match game| Resume previous match with this opponent?")));
}

TEST_F(NetResumeTest, TheRemoteTakesTheSwappedMatchAndItsHistoryFromTheResumeLine)
{
    Install();
    WriteFile(Net(QStringLiteral("Alice.net")), OpponentBytes("Carol", 0, {4, 2, 2, 31}, {3, 1, 14}, {3, 2, 20}));
    WriteFile(Net(QStringLiteral("Carol.rnd")), HistoryBytes("Alice", {{1, 1, 3}, {2, 1, 8}}));
    StartOnline(QStringLiteral("Alice"));

    ScriptedPeer carol;
    const quint16 port = carol.Listen();
    AnswerConnectDialog(false, port);
    During(SetupInternet, [&] {
        ASSERT_TRUE(carol.WaitForCaller());
        carol.Send(JoinLine(true) + "\n");
        ASSERT_FALSE(carol.ReadLine().isEmpty());
        carol.Send("NM Carol^Verrano            \n");
        EXPECT_EQ(carol.ReadLine(), "NM Alice");
        ASSERT_TRUE(Eventually([] { return gNetRecordNo == 1; }));

        // Carol's player 1 (20 points, 2 rounds won) is Alice's player 2.
        carol.Send("GS # 31# 3# 20# 2# 14# 1#\n");
        ASSERT_TRUE(Eventually([] { return gRoundsPlayed == 3; }));
        EXPECT_EQ(gGamePoints, 31);
        EXPECT_EQ(gGameScore[1], 14);
        EXPECT_EQ(gRoundHistory[1][0], 1);
        EXPECT_EQ(gGameScore[2], 20);
        EXPECT_EQ(gRoundHistory[2][0], 2);
        EXPECT_EQ(gGameOver, 0);
        EXPECT_EQ(gRoundHistory[1][1], 3);
        EXPECT_EQ(gRoundHistory[2][1], 8);
        EXPECT_FALSE(QFileInfo::exists(Net(QStringLiteral("Carol.rnd"))));

        DialogScript::AnswerButton(vbOK);
        carol.Send("GO\n");
        ASSERT_TRUE(Eventually([] { return gNetGame == kNetOffline; }));
    });
    EXPECT_TRUE(Boxes().filter(QStringLiteral("Resume")).isEmpty());
}

TEST_F(NetResumeTest, YesToSavingTheCutOffGameOpensTheSaveDialog)
{
    StartOnline(QStringLiteral("Alice"));
    gNetGame = kNetJoined;
    gTurn = 1;
    bool saveShown = false;
    ModalScript::Act(QStringLiteral("frmSave"), [&saveShown](Form& form) {
        saveShown = true;
        form.close();
    });
    DialogScript::AnswerButton(vbYes);
    NetConnectionLost();
    EXPECT_TRUE(saveShown);
    EXPECT_EQ(Boxes().size(), 1);
    gNetGame = kNetOffline;
}
