// Starting on damaged, cut-short and unreadable data files, through the real
// main window: what the player is told, what is kept, and that what is kept
// comes back after the next restart.

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modPlayer.h"
#include "game/modRecords.h"
#include "game/modUtil.h"
#include "platform/Cpu.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/RecordFile.h"
#include "shell/frmName.h"
#include "tests/game/GameFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The tutorial's positions as they ship beside the program: records 31 to 40.
QByteArray ShippedTutorialRecord(int n)
{
    QFile file(QStringLiteral(VERRANO_STAGE_DIR "/Data/TutorialPositions.sav"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray all = file.readAll();
    const QByteArray record = all.mid(static_cast<qsizetype>(n - 31) * GameRecord::kLength, GameRecord::kLength);
    return record.size() == GameRecord::kLength ? record : QByteArray(GameRecord::kLength, '\0');
}

// A match under way between rounds: 10 to 12 after three rounds, the human
// having won one of them and the computer two, the computer to begin the next.
GameRecord TenToTwelve()
{
    GameRecord g = EmptyGame();
    g.GameOver = 0;
    g.RoundsPlayed = 3;
    g.GameScore[1] = 10;
    g.GameScore[2] = 12;
    g.RoundTable[0][1] = 1;
    g.RoundTable[0][2] = 2;
    g.FirstPlayer = 2;
    return g;
}

void ExpectStandingTenToTwelve(const char* when)
{
    EXPECT_EQ(gGameOver, 0) << when;
    EXPECT_EQ(gRoundsPlayed, 3) << when;
    EXPECT_EQ(gGameScore[1], 10) << when;
    EXPECT_EQ(gGameScore[2], 12) << when;
    EXPECT_EQ(gRoundHistory[1][0], 1) << when;
    EXPECT_EQ(gRoundHistory[2][0], 2) << when;
    EXPECT_EQ(gGamePoints, 21) << when;
}

// The record the player dialog makes of a new player from the template as
// the installer lays it down: the template's options with the processor's
// slide steps, the name, and fresh statistics.
QByteArray NewPlayerRecord(PlayerRecord installedTemplate, const QString& name)
{
    const int mhz = ProcessorMhz();
    installedTemplate.MoveSteps = mhz < 850 ? 20 : mhz < 1800 ? 70 : mhz < 2400 ? 210 : 240;
    installedTemplate.Name = name;
    for (PlayerStats& s : installedTemplate.Stats)
        s = PlayerStats{0, 0, 0, 21, 0.0};
    return installedTemplate.ToBytes();
}

// The record the player dialog makes of a new player from the template as
// the file holds it: its options, the name, and fresh statistics.
QByteArray MadeFromTemplate(PlayerRecord fileTemplate, const QString& name)
{
    fileTemplate.Name = name;
    for (PlayerStats& s : fileTemplate.Stats)
        s = PlayerStats{0, 0, 0, 21, 0.0};
    return fileTemplate.ToBytes();
}

void ExpectFreshMatch(const char* when)
{
    EXPECT_EQ(gGameOver, -1) << when << ": the next deal starts a new game";
    EXPECT_EQ(gRoundsPlayed, 0) << when;
    EXPECT_EQ(gGameScore[1], 0) << when;
    EXPECT_EQ(gGameScore[2], 0) << when;
    EXPECT_EQ(gGamePoints, 21) << when;
}

} // namespace

class DamagedFilesTest : public GameTest {
protected:
    // The per-user folder as the installer lays it down, for each case afresh.
    void FreshInstall()
    {
        QDir(QDir::cleanPath(DataPath() + QStringLiteral(".."))).removeRecursively();
        ResetGameState();
        Install();
    }

    GameRecord CurrentGame(int playerNo) const
    {
        return GameRecord::FromBytes(GetRecord("backup.sav", playerNo + 40, GameRecord::kLength));
    }

    // Starts the program with one message box to answer; returns what it said.
    QString StartWithOneMessage()
    {
        DialogScript::ClearLog();
        DialogScript::AnswerButton(vbOK);
        StartProgram();
        EXPECT_EQ(DialogScript::Log().size(), 1u);
        return DialogScript::Log().empty() ? QString() : DialogScript::Log()[0].prompt;
    }

    // A fresh install whose current player, Ann, has a match standing 10 to
    // 12 in a current game damaged as asked; starts the program with one
    // message box to answer, and returns what it said.
    QString StartWithDamagedTenToTwelve(const std::function<void(GameRecord&)>& damage)
    {
        FreshInstall();
        GameRecord g = TenToTwelve();
        damage(g);
        PutRecord("backup.sav", 41, g.ToBytes());
        AddCurrentPlayer("Ann");
        return StartWithOneMessage();
    }

    // Starts the program with count message boxes to answer; returns what they said.
    QStringList StartWithMessages(qsizetype count)
    {
        DialogScript::ClearLog();
        for (qsizetype i = 0; i < count; ++i)
            DialogScript::AnswerButton(vbOK);
        StartProgram();
        QStringList said;
        for (const auto& shown : DialogScript::Log())
            said << shown.prompt;
        return said;
    }

    // Starts the program, which must say nothing.
    void StartQuietly()
    {
        DialogScript::ClearLog();
        StartProgram();
        ASSERT_TRUE(frmVorano.IsLoaded());
        EXPECT_TRUE(DialogScript::Log().empty()) << DialogScript::Log()[0].prompt.toStdString();
    }

    // Every byte of "players.sav" becomes fill; returns the template for new
    // players as the file held it before.
    PlayerRecord SpoilPlayersFile(char fill)
    {
        const PlayerRecord installed =
            PlayerRecord::FromBytes(GetRecord("players.sav", kTemplateRecord, PlayerRecord::kLength));
        const qint64 size = QFileInfo(DataPath() + "players.sav").size();
        WriteFile(DataPath() + "players.sav", QByteArray(size, fill));
        return installed;
    }

    // The player dialog, when it opens, gets the name typed and OK; what it
    // offered goes to offered.
    static void AnswerPlayerDialog(const QString& name, QStringList& offered)
    {
        ModalScript::Act(QStringLiteral("frmName"), [name, &offered](Form& dialog) {
            for (int i = 0; i < frmName->Combo1->count(); ++i)
                offered << frmName->Combo1->itemText(i);
            QLineEdit* box = TextBoxOf(frmName->Combo1);
            if (box == nullptr) {
                dialog.Unload();   // the test fails, and goes on
                return;
            }
            box->clear();
            QTest::keyClicks(box, name);
            frmName->cmdOK->click();
        });
    }

    // Ends the run and forgets the shared state, as a new process starts.
    void Restart()
    {
        ASSERT_TRUE(CloseProgram());
        ResetGameState();
    }
};

// The helper that types a name into the player dialog fails the test when
// the box cannot be typed into (ten players lock it), and the suite goes on.
TEST_F(DamagedFilesTest, TypingANameIntoALockedPlayerBoxFailsTheTest)
{
    Install();
    for (int n = 2; n <= 10; ++n)
        AddCurrentPlayer(QStringLiteral("P%1").arg(n), {}, n);
    AddCurrentPlayer("Ann");
    StartQuietly();
    static QStringList offered;
    EXPECT_NONFATAL_FAILURE(
        {
            AnswerPlayerDialog(QStringLiteral("Zed"), offered);
            gKeysArmed = -1;
            QTest::keyClick(frmVorano.get(), Qt::Key_P, Qt::ControlModifier);
        },
        "cannot be typed into");
    EXPECT_EQ(ModalScript::Pending(), 0) << "the dialog was shown";
    EXPECT_EQ(offered.size(), 10);
    EXPECT_FALSE(frmName.IsLoaded());
    EXPECT_EQ(gPlayerName, QStringLiteral("Ann"));
}

TEST_F(DamagedFilesTest, AFlippedBitInACardOfTheCurrentGameKeepsTheStandingThroughARestart)
{
    Install();
    AddCurrentPlayer("Ann");
    StartQuietly();
    // A round under way in a match that stands 10 to 12 after three rounds.
    frmVorano->cmdDeal->click();
    ASSERT_EQ(gTurn, 1) << "the human is to move";
    gGameScore[1] = 10;
    gGameScore[2] = 12;
    gRoundsPlayed = 3;
    gRoundHistory[1][0] = 1;
    gRoundHistory[2][0] = 2;
    Restart();

    // One bit of a card in the human's hand flips: it becomes a card that
    // lies elsewhere already.
    QByteArray bytes = GetRecord("backup.sav", 41, GameRecord::kLength);
    const int at = 96 + 2 * (1 + 5 * 1);   // Hands(1, 1): the array runs with its first index fastest
    const int card = static_cast<unsigned char>(bytes[at]);
    ASSERT_TRUE(card >= 1 && card <= 52);
    int twin = 0;
    for (int bit = 0; bit < 6 && twin == 0; ++bit) {
        const int flipped = card ^ (1 << bit);
        if (flipped >= 1 && flipped <= 52)
            twin = flipped;
    }
    bytes[at] = static_cast<char>(twin);
    PutRecord("backup.sav", 41, bytes);

    EXPECT_EQ(StartWithOneMessage(),
              QStringLiteral("The current game of Ann could not be read back in full: its record is damaged (it "
                             "holds card %1 in two places).")
                      .arg(twin) +
                  kCrLf + kCrLf + QStringLiteral("The match standing is kept; only the cards of its last round are lost."));
    ASSERT_TRUE(frmVorano.IsLoaded());
    ExpectStandingTenToTwelve("after the damaged start");

    Restart();
    EXPECT_EQ(GameRecordProblem(CurrentGame(1)).toStdString(), "") << "the exit stores a sound record";
    StartQuietly();
    ExpectStandingTenToTwelve("after the next start");
}

TEST_F(DamagedFilesTest, ADamagedStandingStartsANewGame)
{
    const struct {
        const char* what;
        std::function<void(GameRecord&)> damage;
        QString named;
    } cases[] = {
        {"a target below 21", [](GameRecord& g) { g.GamePoints = 7; }, "an impossible game target (7)"},
        {"a negative target", [](GameRecord& g) { g.GamePoints = -21; }, "an impossible game target (-21)"},
        {"a score of -3", [](GameRecord& g) { g.GameScore[2] = -3; }, "an impossible score (-3)"},
        {"the player's score -1", [](GameRecord& g) { g.GameScore[1] = -1; }, "an impossible score (-1)"},
        // At most 35 points a round: three rounds give no more than 105.
        {"a score of 32767", [](GameRecord& g) { g.GameScore[2] = 32767; },
         "an impossible score (32767 after 3 rounds)"},
        {"a score of 106 after 3 rounds", [](GameRecord& g) { g.GameScore[1] = 106; },
         "an impossible score (106 after 3 rounds)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StartWithDamagedTenToTwelve(c.damage),
                  QStringLiteral("The current game of Ann could not be read back: its record is damaged (it holds ") +
                      c.named + QStringLiteral(").") + kCrLf + kCrLf + QStringLiteral("A new game will start."));
        ASSERT_TRUE(frmVorano.IsLoaded());
        ExpectFreshMatch("after the damaged start");
        Restart();
        StartQuietly();
        ExpectFreshMatch("after the next start");
        Restart();
        FlushDeletes();
    }
}

// One rule for a player's current game: damage outside the standing keeps
// the standing, as damaged cards do. Whether a game runs is put right from
// the figures, and a first player out of range leaves the next round to a
// toss; the exit then stores a sound record.
TEST_F(DamagedFilesTest, DamageOutsideTheStandingKeepsTheStanding)
{
    const struct {
        const char* what;
        std::function<void(GameRecord&)> damage;
        QString named;
        int firstPlayer;   // who begins the next round; 0 a toss
    } cases[] = {
        {"a game state of 5", [](GameRecord& g) { g.GameOver = 5; }, "an impossible game state (5)", 2},
        {"first player 3", [](GameRecord& g) { g.FirstPlayer = 3; }, "an impossible player number", 0},
        {"last capturer 4", [](GameRecord& g) { g.LastCapturer = 4; }, "an impossible player number", 2},
        {"play number 7", [](GameRecord& g) { g.PlayNumber = 7; }, "an impossible play number (7)", 2},
        {"three players", [](GameRecord& g) { g.PlayerCount = 3; }, "an impossible number of players (3)", 2},
        // The rounds played are put right to the rounds won, 1 and 2.
        {"rounds played -1", [](GameRecord& g) { g.RoundsPlayed = -1; }, "an impossible number of rounds (-1)", 2},
        {"rounds played -2", [](GameRecord& g) { g.RoundsPlayed = -2; }, "an impossible number of rounds (-2)", 2},
        {"a round's points of -4", [](GameRecord& g) { g.RoundTable[2][6] = -4; }, "an impossible round tally (-4)",
         2},
        {"a score for a third player", [](GameRecord& g) { g.GameScore[3] = 5; },
         "figures of a player who is not playing", 2},
        {"a description of fill bytes", [](GameRecord& g) { g.Description = QString(30, QChar(0xFF)); },
         "a description that is no text", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StartWithDamagedTenToTwelve(c.damage),
                  QStringLiteral("The current game of Ann could not be read back in full: its record is damaged (it "
                                 "holds ") +
                      c.named + QStringLiteral(").") + kCrLf + kCrLf +
                      QStringLiteral("The match standing is kept; only the cards of its last round are lost."));
        ASSERT_TRUE(frmVorano.IsLoaded());
        ExpectStandingTenToTwelve("after the damaged start");
        EXPECT_EQ(gFirstPlayer, c.firstPlayer);
        Restart();
        EXPECT_EQ(GameRecordProblem(CurrentGame(1)).toStdString(), "") << "the exit stores a sound record";
        StartQuietly();
        ExpectStandingTenToTwelve("after the next start");
        EXPECT_EQ(gFirstPlayer, c.firstPlayer);
        Restart();
        FlushDeletes();
    }
}

// A player who exists always has a current game on file: the player dialog
// writes it when it makes the player. A file that has lost it has been cut
// short or wiped; every record it still holds is kept, and the tutorial's
// positions come back from the file that ships beside the program.
TEST_F(DamagedFilesTest, ACutShortOrWipedGameFileKeepsWhatItHoldsAndGetsTheTutorialBack)
{
    const QString cut = QStringLiteral("the file \"backup.sav\" has been cut short before its record");
    const QString wiped = QStringLiteral("its record in the file \"backup.sav\" has been wiped");
    const struct {
        const char* what;
        int player;          // the current player: 1 Ann, 2 Bob, 0 none yet
        qint64 size;         // what is left of the file; -1 every byte zeroed
        QString cause;       // of the message; empty for none
        int keptUpTo;        // records below this are intact and must stay as they are
    } cases[] = {
        {"emptied", 1, 0, cut, 1},
        {"cut inside its first record", 1, 1000, cut, 1},
        {"cut after the round's start", 1, 13 * GameRecord::kLength, cut, 14},
        {"cut after the tutorial", 1, 36 * GameRecord::kLength, cut, 37},
        {"cut after Ann's game, with Bob current", 2, 41 * GameRecord::kLength, cut, 42},
        {"wiped", 1, -1, wiped, 1},
        {"emptied before the first player", 0, 0, QString(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshInstall();
        // A saved game in slot 2, the round's start, Ann's and Bob's current games.
        GameRecord saved = TenToTwelve();
        saved.Description = QStringLiteral("Monday game").leftJustified(30);
        PutRecord("backup.sav", 2, saved.ToBytes());
        PutRecord("backup.sav", 13, saved.ToBytes());
        PutRecord("backup.sav", 41, TenToTwelve().ToBytes());
        PutRecord("backup.sav", 42, TenToTwelve().ToBytes());
        if (c.player >= 1)
            AddCurrentPlayer("Ann");
        if (c.player == 2)
            AddCurrentPlayer("Bob", {}, 2);
        const QByteArray before = ReadFile(DataPath() + "backup.sav");
        QFile file(DataPath() + "backup.sav");
        if (c.size >= 0) {
            ASSERT_TRUE(file.resize(c.size));
        } else {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(before.size(), '\0'));
            file.close();
        }
        const qint64 intact = c.size >= 0 ? (c.keptUpTo - 1) * GameRecord::kLength : 0;

        if (c.cause.isEmpty()) {
            StartQuietly();
        } else {
            const QString name = c.player == 2 ? QStringLiteral("Bob") : QStringLiteral("Ann");
            EXPECT_EQ(StartWithOneMessage(), QStringLiteral("The current game of ") + name +
                                                 QStringLiteral(" is missing: ") + c.cause + QStringLiteral(".") +
                                                 kCrLf + kCrLf +
                                                 QStringLiteral("Every record the file still holds is kept. A new "
                                                                "game will start."));
            ASSERT_TRUE(frmVorano.IsLoaded());
            ExpectFreshMatch("after the damaged start");
        }
        for (int n = 31; n <= 40; ++n)
            EXPECT_EQ(GetRecord("backup.sav", n, GameRecord::kLength), ShippedTutorialRecord(n)) << "record " << n;

        Restart();
        const QByteArray after = ReadFile(DataPath() + "backup.sav");
        EXPECT_EQ(after.left(intact), before.left(intact)) << "the intact records stay as they were";
        for (int n = 31; n <= 40; ++n)
            EXPECT_EQ(GetRecord("backup.sav", n, GameRecord::kLength), ShippedTutorialRecord(n)) << "record " << n;
        if (c.player != 0) {
            const GameRecord stored = CurrentGame(c.player);
            EXPECT_EQ(stored.GameOver, -1) << "the player's new game is stored";
            EXPECT_EQ(stored.PlayerCount, 2);
        }
        if (c.player == 2) {
            EXPECT_EQ(CurrentGame(1).ToBytes(), TenToTwelve().ToBytes()) << "Ann's game stays as it was";
        }

        StartQuietly();
        Restart();
        FlushDeletes();
    }
}

// A tutorial position that fails the record check is missing as well: it
// comes back from the file that ships beside the program, as a lost one does,
// and a position of the player's own (saved with the developer's key), which
// passes the check, stays. Every other record stays as it was. The start
// says what it put back and which saved games are damaged, once: at the next
// start the positions are whole again.
TEST_F(DamagedFilesTest, ADamagedTutorialPositionComesBackAndThePlayersOwnStays)
{
    GameRecord own = TenToTwelve();
    own.Description = QStringLiteral("Tutorial  34").leftJustified(30);
    const struct {
        const char* what;
        std::function<void()> damage;
        QStringList messages;   // the boxes at the start, in order
        int ownAt;              // the tutorial record of the player's own, 0 for none
    } cases[] = {
        {"every byte of the file 0xFF",
         [this] {
             const qint64 size = QFileInfo(DataPath() + "backup.sav").size();
             WriteFile(DataPath() + "backup.sav", QByteArray(size, '\xFF'));
         },
         {QStringLiteral("The file \"backup.sav\" could not be read in full: 10 of the tutorial's positions were "
                         "damaged, and so are the saved games in slots 1 to 10.") +
              kCrLf + kCrLf +
              QStringLiteral("The positions have been put back. A damaged saved game cannot be restored: the Saved "
                             "Games window shows it as \"damaged game\", and a game can be saved over it."),
          QStringLiteral("The current game of Ann could not be read back: its record is damaged (it holds an "
                         "impossible game target (-1)).") +
              kCrLf + kCrLf + QStringLiteral("A new game will start.")},
         0},
        {"a flipped bit in the turn of position 33",
         [this] {
             QByteArray record = GetRecord("backup.sav", 33, GameRecord::kLength);
             record[0] = static_cast<char>(record[0] ^ 4);
             PutRecord("backup.sav", 33, record);
         },
         {QStringLiteral("The file \"backup.sav\" could not be read in full: one of the tutorial's positions was "
                         "damaged.") +
          kCrLf + kCrLf + QStringLiteral("The position has been put back.")},
         0},
        {"a position of the player's own", [this, own] { PutRecord("backup.sav", 34, own.ToBytes()); },
         {}, 34},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshInstall();
        AddCurrentPlayer("Ann");
        c.damage();
        const QByteArray before = ReadFile(DataPath() + "backup.sav");
        const auto expectTutorial = [&](const char* when) {
            for (int n = 31; n <= 40; ++n)
                EXPECT_EQ(GetRecord("backup.sav", n, GameRecord::kLength),
                          n == c.ownAt ? own.ToBytes() : ShippedTutorialRecord(n))
                    << when << ": record " << n;
            // The saved games and the snapshots are no tutorial positions.
            EXPECT_EQ(ReadFile(DataPath() + "backup.sav").left(30 * GameRecord::kLength),
                      before.left(30 * GameRecord::kLength))
                << when;
        };

        EXPECT_EQ(StartWithMessages(c.messages.size()), c.messages);
        ASSERT_TRUE(frmVorano.IsLoaded());
        expectTutorial("after the start");
        Restart();
        EXPECT_EQ(GameRecordProblem(CurrentGame(1)).toStdString(), "") << "the exit stores a sound record";
        StartQuietly();
        expectTutorial("after the next start");
        Restart();
        FlushDeletes();
    }
}

// "players.sav" zeroed: the record that names the current player and every
// player's record are wiped, while "backup.sav" still holds the players'
// games. The player is told, and shown each lost game in turn: whoever says
// one is theirs takes it back, anybody else starts afresh in a free place
// while the lost games stay on file.
TEST_F(DamagedFilesTest, AZeroedPlayersFileIsReportedAndALostGameGoesOnlyToWhoeverSaysItIsTheirs)
{
    const QString damaged = QStringLiteral("The player file \"players.sav\" is damaged: the record that names the "
                                           "current player has been wiped");
    const QString choose = QStringLiteral("Every player's record that is intact is kept. Please choose your player.");
    const QString lostTold =
        damaged + QStringLiteral("; the records of players 1 and 2 have lost their names, though \"backup.sav\" "
                                 "still holds their games.") +
        kCrLf + kCrLf + choose +
        QStringLiteral(" A lost player's game stays on file for its owner: when you enter a name that is not in the "
                       "list, you are shown the game and asked whether it is yours.");
    const QString tail = QStringLiteral(" starts a new game.");
    const struct {
        const char* what;
        bool withPlayers;                // Ann (1) and Bob (2) had been made
        const char* typed;
        std::vector<int> answers;        // to the questions, in turn
        QString message;
        int questions;
        int player;                      // the record the player typed gets
    } cases[] = {
        {"Ann comes back", true, "Ann", {vbYes}, lostTold, 1, 1},
        {"Bob comes back", true, "Bob", {vbNo, vbYes}, lostTold, 2, 2},
        {"a new player", true, "Zed", {vbNo, vbNo}, lostTold, 2, 3},
        {"before any player was made", false, "Ann", {}, damaged + QStringLiteral(".") + kCrLf + kCrLf + choose, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshInstall();
        if (c.withPlayers) {
            PutRecord("backup.sav", 41, TenToTwelve().ToBytes());
            AddCurrentPlayer("Ann");
            AddCurrentPlayer("Bob", {}, 2);
        }
        const QByteArray annsGame = GetRecord("backup.sav", 41, GameRecord::kLength);
        const QByteArray bobsGame = GetRecord("backup.sav", 42, GameRecord::kLength);
        const PlayerRecord installedTemplate = SpoilPlayersFile('\0');

        const QString typed = QString::fromLatin1(c.typed);
        QStringList offered;
        AnswerPlayerDialog(typed, offered);
        DialogScript::ClearLog();
        DialogScript::AnswerButton(vbOK);
        for (int answer : c.answers)
            DialogScript::AnswerButton(answer);
        StartProgram();
        ASSERT_TRUE(frmVorano.IsLoaded());
        ASSERT_EQ(DialogScript::Log().size(), 1u + c.questions);
        EXPECT_EQ(DialogScript::Log()[0].prompt, c.message);
        if (c.questions >= 1) {
            EXPECT_EQ(DialogScript::Log()[1].prompt,
                      QStringLiteral("Record 1 of the player file has lost its player's name, but that player's game "
                                     "is still on file:") +
                          kCrLf + kCrLf +
                          QStringLiteral("A game to 21 points: the player 10, the opponent 12, after 3 rounds.") +
                          kCrLf + kCrLf + QStringLiteral("Is this your game? If it is, ") + typed +
                          QStringLiteral(" takes it over. If not, it stays on file for its owner and ") + typed + tail);
            EXPECT_EQ(DialogScript::Log()[1].title, QStringLiteral("Lost Game"));
        }
        if (c.questions >= 2) {
            EXPECT_TRUE(DialogScript::Log()[2].prompt.contains(QStringLiteral(
                "Record 2 of the player file has lost its player's name, but that player's game is still on file:")));
            EXPECT_TRUE(DialogScript::Log()[2].prompt.contains(
                QStringLiteral("A new game to 21 points: no round played yet.")));
        }
        EXPECT_EQ(ModalScript::Pending(), 0) << "the player dialog was shown";
        EXPECT_EQ(offered, QStringList{QString()}) << "no name is left to offer";
        EXPECT_EQ(gPlayerNo, c.player);
        EXPECT_EQ(gPlayerName, typed);
        if (c.player == 1 && c.withPlayers) {
            ExpectStandingTenToTwelve("after the damaged start");
        } else {
            ExpectFreshMatch("after the damaged start");
        }

        Restart();
        EXPECT_EQ(GetRecord("players.sav", c.player, PlayerRecord::kLength), NewPlayerRecord(installedTemplate, typed))
            << "the player starts with the options a new player has, though the template was wiped too";
        if (c.player != 1) {
            EXPECT_EQ(GetRecord("backup.sav", 41, GameRecord::kLength), annsGame) << "Ann's game stays on file";
        }
        if (c.player != 2) {
            EXPECT_EQ(GetRecord("backup.sav", 42, GameRecord::kLength), bobsGame) << "Bob's game stays on file";
        }
        DialogScript::ClearLog();
        if (!c.withPlayers) {
            StartQuietly();
        } else {
            DialogScript::AnswerButton(vbOK);
            StartProgram();
            ASSERT_EQ(DialogScript::Log().size(), 1u);
            EXPECT_TRUE(DialogScript::Log()[0].prompt.contains(QStringLiteral("you play on as ") + typed));
        }
        EXPECT_EQ(gPlayerName, typed);
        if (c.player == 1 && c.withPlayers) {
            ExpectStandingTenToTwelve("after the next start");
        } else {
            ExpectFreshMatch("after the next start");
        }
        Restart();
        FlushDeletes();
    }
}

// "players.sav" with every byte 0xFF: the current player it names cannot
// exist, and no record holds a player (each name is fill). None is offered;
// the player is told, Ann, whose game is still on file, takes it back when
// she says it is hers, and the other records are kept as they are.
TEST_F(DamagedFilesTest, APlayersFileOfOxFFOffersNoPlayerAndSaysWhy)
{
    Install();
    AddCurrentPlayer("Ann");
    const PlayerRecord installedTemplate = SpoilPlayersFile('\xFF');
    const QString passedOver = QStringLiteral("the records of players 2 to 10 hold no valid name, so they are passed "
                                              "over and kept as they are");

    QStringList offered;
    AnswerPlayerDialog(QStringLiteral("Ann"), offered);
    DialogScript::ClearLog();
    DialogScript::AnswerButton(vbOK);
    DialogScript::AnswerButton(vbYes);
    StartProgram();
    ASSERT_EQ(DialogScript::Log().size(), 2u);
    EXPECT_EQ(DialogScript::Log()[0].prompt,
              QStringLiteral("The player file \"players.sav\" is damaged: it names player -1, who cannot exist; the "
                             "record of player 1 holds no valid name, though \"backup.sav\" still holds the player's "
                             "game; ") +
                  passedOver + QStringLiteral(".") + kCrLf + kCrLf +
                  QStringLiteral("Every player's record that is intact is kept. Please choose your player. A lost "
                                 "player's game stays on file for its owner: when you enter a name that is not in the "
                                 "list, you are shown the game and asked whether it is yours."));
    EXPECT_TRUE(DialogScript::Log()[1].prompt.startsWith(
        QStringLiteral("The name in record 1 of the player file cannot be read, but that player's game is still on "
                       "file:")));
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_EQ(offered, QStringList{QString()});
    EXPECT_EQ(gPlayerNo, 1);
    EXPECT_EQ(gPlayerName, QStringLiteral("Ann"));

    Restart();
    EXPECT_EQ(GetRecord("players.sav", 1, PlayerRecord::kLength), NewPlayerRecord(installedTemplate, "Ann"))
        << "Ann starts with the options a new player has, though the template was damaged too";
    EXPECT_EQ(GetRecord("players.sav", 2, PlayerRecord::kLength), QByteArray(PlayerRecord::kLength, '\xFF'))
        << "the other records stay as they are";
    EXPECT_EQ(StartWithOneMessage(), QStringLiteral("The player file \"players.sav\" is damaged: ") + passedOver +
                                         QStringLiteral(".") + kCrLf + kCrLf +
                                         QStringLiteral("Every player's record that is intact is kept; you play on "
                                                        "as Ann."));
    EXPECT_EQ(gPlayerNo, 1);
    EXPECT_EQ(gPlayerName, QStringLiteral("Ann"));

    // No free place is left: a new player takes a damaged record's place
    // only when the player says so.
    const QString placeOf2 = QStringLiteral("The name in record 2 of the player file cannot be read, and no game of "
                                            "its player is on file.") +
                             kCrLf + kCrLf +
                             QStringLiteral("There is no other place for Zed. Shall Zed take the place of this "
                                            "record? What is left of it is then lost.");
    DialogScript::ClearLog();
    for (int n = 2; n <= 10; ++n)
        DialogScript::AnswerButton(vbNo);
    DialogScript::AnswerButton(vbOK);
    gKeysArmed = -1;
    AnswerPlayerDialog(QStringLiteral("Zed"), offered);
    QTest::keyClick(frmVorano.get(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(DialogScript::Log().size(), 10u);
    EXPECT_EQ(DialogScript::Log()[0].prompt, placeOf2);
    EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Damaged Record"));
    EXPECT_EQ(DialogScript::Log()[9].prompt,
              QStringLiteral("There is no free place for Zed: the ten places of the player file hold players, and "
                             "damaged records and lost players' games that are kept for their owners.") +
                  kCrLf + kCrLf + QStringLiteral("Nothing is changed."));
    EXPECT_EQ(gPlayerName, QStringLiteral("Ann")) << "Ann plays on";
    EXPECT_EQ(GetRecord("players.sav", 2, PlayerRecord::kLength), QByteArray(PlayerRecord::kLength, '\xFF'));

    DialogScript::ClearLog();
    DialogScript::AnswerButton(vbYes);
    AnswerPlayerDialog(QStringLiteral("Zed"), offered);
    QTest::keyClick(frmVorano.get(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].prompt, placeOf2);
    EXPECT_EQ(gPlayerNo, 2);
    EXPECT_EQ(gPlayerName, QStringLiteral("Zed"));
    ExpectFreshMatch("Zed in the place of the damaged record");
    Restart();
    EXPECT_EQ(GetRecord("players.sav", 2, PlayerRecord::kLength), NewPlayerRecord(installedTemplate, "Zed"));
}

namespace {

// A match under way: the player's points, the opponent's, after so many rounds.
GameRecord MatchOf(int mine, int theirs, int rounds)
{
    GameRecord g = EmptyGame();
    g.GameOver = 0;
    g.RoundsPlayed = rounds;
    g.GameScore[1] = mine;
    g.GameScore[2] = theirs;
    g.FirstPlayer = 1;
    return g;
}

void ExpectStanding(const GameRecord& g, const char* when)
{
    EXPECT_EQ(gGameOver, 0) << when;
    EXPECT_EQ(gRoundsPlayed, g.RoundsPlayed) << when;
    EXPECT_EQ(gGameScore[1], g.GameScore[1]) << when;
    EXPECT_EQ(gGameScore[2], g.GameScore[2]) << when;
}

// The name field of a player record's bytes: the first 20.
std::function<void(QByteArray&)> NameOf(const QByteArray& name)
{
    return [name](QByteArray& record) { record.replace(0, 20, name.leftJustified(20, ' ')); };
}

// Every byte of the record.
std::function<void(QByteArray&)> AllBytes(char fill)
{
    return [fill](QByteArray& record) { record.fill(fill); };
}

// A 16-bit figure of the record at that offset set to -1.
std::function<void(QByteArray&)> MinusOneAt(int offset)
{
    return [offset](QByteArray& record) { record[offset] = record[offset + 1] = '\xFF'; };
}

} // namespace

// Ann (record 1, the current player), Bob (2) and Cy (3), each with a game on
// file; one of Ann's and Bob's records is damaged. The start says so, whether
// or not the current player is intact. A record that no longer holds a player
// is passed over: the players after it are still offered and found. Its game
// goes to a new player only when the player says it is theirs, so the owner,
// who types the name, gets it back, and anybody else starts afresh in a free
// place while the game stays on file for its owner. A player whose only fault
// is an impossible count is kept, with the count put right.
TEST_F(DamagedFilesTest, ADamagedPlayerRecordIsPassedOverAndItsGameGoesOnlyToWhoeverSaysItIsTheirs)
{
    const QString intro = QStringLiteral("The player file \"players.sav\" is damaged: ");
    const QString lostName = QStringLiteral(" has lost its name, though \"backup.sav\" still holds the player's game");
    const QString noValidName =
        QStringLiteral(" holds no valid name, though \"backup.sav\" still holds the player's game");
    const QString askedLater = QStringLiteral(" A lost player's game stays on file for its owner: when you make a new "
                                              "player (Change/New Player, Ctrl+P), you are shown the game and asked "
                                              "whether it is yours.");
    const QString askedNow = QStringLiteral(" A lost player's game stays on file for its owner: when you enter a name "
                                            "that is not in the list, you are shown the game and asked whether it is "
                                            "yours.");
    const auto playsOn = [](const QString& name) {
        return QStringLiteral(".\r\n\r\nEvery player's record that is intact is kept; you play on as ") + name +
               QStringLiteral(".");
    };
    const QString chooses =
        QStringLiteral(".\r\n\r\nEvery player's record that is intact is kept. Please choose your player.");
    const QString names[] = {QString(), QStringLiteral("Ann"), QStringLiteral("Bob")};
    const GameRecord games[] = {GameRecord{}, MatchOf(4, 6, 2), TenToTwelve(), MatchOf(5, 7, 2)};
    const QString standings[] = {
        QString(), QStringLiteral("A game to 21 points: the player 4, the opponent 6, after 2 rounds."),
        QStringLiteral("A game to 21 points: the player 10, the opponent 12, after 3 rounds.")};

    const struct {
        const char* what;
        int record;                                 // 1 Ann's, 2 Bob's
        std::function<void(QByteArray&)> damage;
        QString said;                               // what the start says of it
        QString question;                           // how the question names the record; empty: no question
    } cases[] = {
        {"a tab in Bob's name", 2, NameOf("Bo\tb"), QStringLiteral("the record of player 2") + noValidName,
         QStringLiteral("The name in record 2 of the player file is damaged (it reads \"Bo?b\")")},
        {"a character no file name holds in Bob's name", 2, NameOf("Bo/b"),
         QStringLiteral("the record of player 2") + noValidName,
         QStringLiteral("The name in record 2 of the player file is damaged (it reads \"Bo/b\")")},
        {"Bob's name of 0xFF bytes", 2, NameOf(QByteArray(20, '\xFF')),
         QStringLiteral("the record of player 2") + noValidName,
         QStringLiteral("The name in record 2 of the player file cannot be read")},
        {"Bob's name of zero bytes", 2, NameOf(QByteArray(20, '\0')),
         QStringLiteral("the record of player 2") + noValidName,
         QStringLiteral("The name in record 2 of the player file cannot be read")},
        {"Bob's name blanked", 2, NameOf(""), QStringLiteral("the record of player 2") + lostName,
         QStringLiteral("Record 2 of the player file has lost its player's name")},
        {"Bob's record zeroed", 2, AllBytes('\0'), QStringLiteral("the record of player 2") + lostName,
         QStringLiteral("Record 2 of the player file has lost its player's name")},
        {"Bob's record of 0xFF bytes", 2, AllBytes('\xFF'), QStringLiteral("the record of player 2") + noValidName,
         QStringLiteral("The name in record 2 of the player file cannot be read")},
        {"Bob's count of games -1", 2, MinusOneAt(106),
         QStringLiteral("the number of games of Bob (player 2) was impossible and is put right to 0"), QString()},
        {"Bob's count of wins -1", 2, MinusOneAt(108),
         QStringLiteral("the number of games of Bob (player 2) was impossible and is put right to 0"), QString()},
        {"the current player's name of 0xFF bytes", 1, NameOf(QByteArray(20, '\xFF')),
         QStringLiteral("the record of player 1") + noValidName,
         QStringLiteral("The name in record 1 of the player file cannot be read")},
        {"the current player's record zeroed", 1, AllBytes('\0'), QStringLiteral("the record of player 1") + lostName,
         QStringLiteral("Record 1 of the player file has lost its player's name")},
        {"the current player's count of games -1", 1, MinusOneAt(106),
         QStringLiteral("the number of games of Ann (player 1) was impossible and is put right to 0"), QString()},
    };
    for (const auto& c : cases) {
        for (const bool ownerTypes : {true, false}) {
            const QString owner = names[c.record];
            const QString typed = ownerTypes ? owner : QStringLiteral("Zed");
            SCOPED_TRACE(std::string(c.what) + ", " + typed.toStdString() + " typed");
            FreshInstall();
            for (int n = 1; n <= 3; ++n)
                PutRecord("backup.sav", 40 + n, games[n].ToBytes());
            AddCurrentPlayer("Cy", {}, 3);
            AddCurrentPlayer("Bob", {}, 2);
            AddCurrentPlayer("Ann");
            const QByteArray intact = GetRecord("players.sav", c.record, PlayerRecord::kLength);
            QByteArray damaged = intact;
            c.damage(damaged);
            PutRecord("players.sav", c.record, damaged);
            const QByteArray cys = GetRecord("players.sav", 3, PlayerRecord::kLength);

            const bool lost = !c.question.isEmpty();
            const bool chooseAtStart = lost && c.record == 1;
            const QString question = c.question + QStringLiteral(", but that player's game is still on file:") +
                                     kCrLf + kCrLf + standings[c.record] + kCrLf + kCrLf +
                                     QStringLiteral("Is this your game? If it is, ") + typed +
                                     QStringLiteral(" takes it over. If not, it stays on file for its owner and ") +
                                     typed + QStringLiteral(" starts a new game.");
            QStringList expected{intro + c.said + (chooseAtStart ? chooses + askedNow
                                                                 : playsOn(QStringLiteral("Ann")) +
                                                                       (lost ? askedLater : QString()))};
            if (lost)
                expected << question;

            DialogScript::ClearLog();
            DialogScript::AnswerButton(vbOK);
            if (lost)
                DialogScript::AnswerButton(ownerTypes ? vbYes : vbNo);
            QStringList offered;
            AnswerPlayerDialog(typed, offered);
            StartProgram();
            ASSERT_TRUE(frmVorano.IsLoaded());
            if (!chooseAtStart) {
                EXPECT_EQ(gPlayerName, QStringLiteral("Ann")) << "the current player plays on";
                gKeysArmed = -1;
                QTest::keyClick(frmVorano.get(), Qt::Key_P, Qt::ControlModifier);
            }
            EXPECT_EQ(ModalScript::Pending(), 0) << "the player dialog was shown";
            QStringList shown;
            for (const ShownDialog& d : DialogScript::Log())
                shown << d.prompt;
            EXPECT_EQ(shown, expected);
            QStringList players = chooseAtStart ? QStringList{} : QStringList{QStringLiteral("Ann")};
            if (!lost || c.record != 2)
                players << QStringLiteral("Bob");
            EXPECT_EQ(offered, players << QStringLiteral("Cy") << QString())
                << "every player is offered, those after the damaged record too";

            // A start without a current player stores the processor's slide
            // steps into the template, as a first run does.
            const PlayerRecord fileTemplate =
                PlayerRecord::FromBytes(GetRecord("players.sav", kTemplateRecord, PlayerRecord::kLength));
            if (ownerTypes) {
                EXPECT_EQ(gPlayerNo, c.record);
                EXPECT_EQ(gPlayerName, owner);
                ExpectStanding(games[c.record], "the owner has the game back");
            } else {
                EXPECT_EQ(gPlayerNo, 4) << "a new player goes to the free place";
                EXPECT_EQ(gPlayerName, QStringLiteral("Zed"));
                ExpectFreshMatch("a new player");
                EXPECT_EQ(GetRecord("players.sav", 4, PlayerRecord::kLength),
                          MadeFromTemplate(fileTemplate, "Zed"));
            }
            const QByteArray record = GetRecord("players.sav", c.record, PlayerRecord::kLength);
            if (!lost) {
                EXPECT_EQ(record, intact) << "the player is kept, the count put right to 0";
            } else if (ownerTypes) {
                EXPECT_EQ(record, MadeFromTemplate(fileTemplate, owner));
            } else {
                EXPECT_EQ(record, damaged) << "the damaged record is kept as it is";
            }
            EXPECT_EQ(GetRecord("players.sav", 3, PlayerRecord::kLength), cys);
            EXPECT_EQ(CurrentGame(3).ToBytes(), games[3].ToBytes()) << "Cy's game stays";
            if (lost && !ownerTypes) {
                EXPECT_EQ(CurrentGame(c.record).ToBytes(), games[c.record].ToBytes())
                    << "the lost game stays on file for its owner";
            }

            Restart();
            if (lost && !ownerTypes) {
                EXPECT_EQ(StartWithOneMessage(), intro + c.said + playsOn(QStringLiteral("Zed")) + askedLater)
                    << "the damage is said at every start";
                EXPECT_EQ(CurrentGame(c.record).ToBytes(), games[c.record].ToBytes());
                EXPECT_EQ(GetRecord("players.sav", c.record, PlayerRecord::kLength), damaged);
                // The owner comes and takes the game back.
                DialogScript::ClearLog();
                DialogScript::AnswerButton(vbYes);
                AnswerPlayerDialog(owner, offered);
                gKeysArmed = -1;
                QTest::keyClick(frmVorano.get(), Qt::Key_P, Qt::ControlModifier);
                EXPECT_EQ(DialogScript::Log().size(), 1u);
                EXPECT_TRUE(!DialogScript::Log().empty() &&
                            DialogScript::Log()[0].prompt.endsWith(owner + QStringLiteral(" starts a new game.")));
                EXPECT_EQ(gPlayerName, owner);
                ExpectStanding(games[c.record], "the owner comes back after the next start");
            } else {
                StartQuietly();
                EXPECT_EQ(gPlayerName, typed);
                if (ownerTypes) {
                    ExpectStanding(games[c.record], "after the next start");
                }
            }
            Restart();
            FlushDeletes();
            // Each case answers every question it asks, and only those.
            EXPECT_EQ(DialogScript::Pending(), 0);
            EXPECT_EQ(ModalScript::Pending(), 0);
            DialogScript::ClearAnswers();
            ModalScript::ClearActions();
        }
    }
}

// A record's name is taken back only if the player dialog would take it:
// one with a control character or a character that a file name cannot hold
// names no player, and one without a name is free.
TEST(PlayerRecordCheck, ARecordIsAPlayersWhenTheDialogWouldTakeItsName)
{
    const struct {
        QString name;
        int played;
        const char* problem;
    } cases[] = {
        {"Ann", 0, ""},
        {"Zoë Müller", 7, ""},
        {QStringLiteral("Annÿ"), 3, ""},       // a letter of the file's code page
        {"", 0, ""},                           // a free record
        {"Ann\tB", 0, "no valid name"},
        {QStringLiteral("Ann") + QChar(0x7F), 0, "no valid name"},
        {QStringLiteral("Ann") + QChar(0x81), 0, "no valid name"},   // a byte of no letter reads as a control
        {"Ann.B", 0, "no valid name"},
        {"A/B", 0, "no valid name"},
        {"Who?", 0, "no valid name"},
        {QString(20, QChar(0x00FF)), 3, "no valid name"},   // the bytes a damaged file is filled with
        {QString(4, QChar(0x00FF)), 3, "no valid name"},
        {QString(20, QChar(0)), 3, "no valid name"},         // wiped from a record that was written
        {"Ann", -1, ""},                       // the figures do not decide whose a record is
    };
    for (const auto& c : cases) {
        PlayerRecord r;
        r.Name = c.name;
        r.Stats[0].A = c.played;
        // Through the bytes of the file, as a record is read back.
        const PlayerRecord read = PlayerRecord::FromBytes(r.ToBytes());
        EXPECT_EQ(PlayerRecordProblem(read).toStdString(), c.problem) << c.name.toStdString();
        EXPECT_EQ(PlayerNameOnFile(read), *c.problem == '\0' ? c.name : QString()) << c.name.toStdString();
    }
    EXPECT_EQ(PlayerRecordProblem(PlayerRecord::FromBytes(QByteArray(PlayerRecord::kLength, '\0'))).toStdString(), "")
        << "a record never written is free";
}

// Figures no player can have are put right: a count below 0 to 0, wins
// beyond the games played to the games played; the others stay.
TEST(PlayerRecordCheck, ImpossibleFiguresArePutRight)
{
    const struct {
        int played, won;
        const char* problem;
        int playedAfter, wonAfter;
    } cases[] = {
        {7, 3, "", 7, 3},
        {0, 0, "", 0, 0},
        {3, 3, "", 3, 3},
        {32451, 32500, "", 32451, 32500},   // wins go on counting once the games stop
        {-1, 3, "an impossible number of games", 0, 0},
        {5, -4, "an impossible number of games", 5, 0},
        {-32768, -1, "an impossible number of games", 0, 0},
        {3, 9, "more wins than games", 3, 3},
        {0, 1, "more wins than games", 0, 0},
        {32450, 32451, "more wins than games", 32450, 32450},
    };
    for (const auto& c : cases) {
        PlayerRecord r;
        r.Name = QStringLiteral("Ann");
        r.Stats[0].A = c.played;
        r.Stats[0].B = c.won;
        r.Stats[0].D = 21;
        EXPECT_EQ(PlayerFiguresProblem(r).toStdString(), c.problem) << c.played << " " << c.won;
        EXPECT_EQ(MendPlayerFigures(r), *c.problem != '\0') << c.played << " " << c.won;
        EXPECT_EQ(r.Stats[0].A, c.playedAfter);
        EXPECT_EQ(r.Stats[0].B, c.wonAfter);
        EXPECT_EQ(r.Stats[0].D, 21);
    }
}

TEST_F(DamagedFilesTest, ARequiredFileThatCannotBeOpenedEndsStartUpNamingItAndWhatIsWrong)
{
    const QString folder = QStringLiteral("a folder of that name stands in its place");
    const QString noFile = QStringLiteral("it is a link that leads to no file");
    const struct {
        const char* file;
        std::function<void(const QString& path)> spoil;
        QString problem;
    } cases[] = {
        {"players.sav", [](const QString& path) {
             QFile::remove(path);
             QDir().mkpath(path);
         }, folder},
        {"backup.sav", [](const QString& path) {
             QFile::remove(path);
             QDir().mkpath(path);
         }, folder},
        {"rounds.sav", [](const QString& path) { QDir().mkpath(path); }, folder},
        // Unreadable whoever runs it, the system's administrator too.
        {"backup.sav", [](const QString& path) {
             QFile::remove(path);
             QFile::link(path, path);
         }, noFile},
        {"rounds.sav",
         [this](const QString& path) { QFile::link(home_.Root() + QStringLiteral("/gone/rounds.sav"), path); }, noFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        FreshInstall();
        AddCurrentPlayer("Ann");
        const QString path = DataPath() + QString::fromLatin1(c.file);
        c.spoil(path);
        const QByteArray players = ReadFile(DataPath() + "players.sav");
        DialogScript::ClearLog();
        DialogScript::AnswerButton(vbOK);
        StartProgram();
        EXPECT_FALSE(frmVorano.IsLoaded());
        ASSERT_EQ(DialogScript::Log().size(), 1u);
        EXPECT_EQ(DialogScript::Log()[0].prompt, QStringLiteral("Unable to start Verrano!") + kCrLf + kCrLf +
                                                     QStringLiteral("The file \"") + path +
                                                     QStringLiteral("\" cannot be opened: ") + c.problem +
                                                     QStringLiteral("."));
        EXPECT_EQ(DialogScript::Log()[0].style, vbCritical);
        EXPECT_EQ(ReadFile(DataPath() + "players.sav"), players) << "nothing is stored";
        EXPECT_TRUE(QDir(DataPath()).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty());
        FlushDeletes();
        CloseAllChannels();
    }
}

// What is wrong with a file that cannot be opened, for the causes that cannot
// be made for a test run by the system's administrator (who may read and
// write every file): a read-only file or folder, a read-only disk, a full one.
TEST(FileOpenProblem, EachCauseIsToldInWords)
{
    const struct {
        bool folder, exists, link;
        int error;
        bool writing;
        QString words;
    } cases[] = {
        {true, true, false, EISDIR, true, "a folder of that name stands in its place"},
        {true, true, false, 0, false, "a folder of that name stands in its place"},
        {false, true, false, EACCES, true, "you are not allowed to change it"},
        {false, true, false, EPERM, true, "you are not allowed to change it"},
        {false, false, false, EACCES, true, "you are not allowed to make it in its folder"},
        {false, true, false, EACCES, false, "you are not allowed to read it"},
        {false, true, false, EROFS, true, "it lies on a disk that can only be read"},
        {false, false, true, ELOOP, true, "it is a link that leads to no file"},
        {false, false, true, ENOENT, false, "it is a link that leads to no file"},
        {false, false, false, ENOENT, true, "its folder is missing"},
        {false, false, false, ENOSPC, true, QString::fromLocal8Bit(std::strerror(ENOSPC))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenProblemWords(c.folder, c.exists, c.link, c.error, c.writing), c.words)
            << c.error << " " << c.exists << " " << c.writing;
}

TEST_F(DamagedFilesTest, AnOptionalFileThatCannotBeReadIsSkippedNamingIt)
{
    const QString folder = QStringLiteral("a folder of that name stands in its place");
    const QString notAPicture = QStringLiteral("it is not a picture that can be shown");
    const QByteArray broken("\xFF\xD8\xFF\xE0 not really a picture");
    const struct {
        const char* what;
        bool firstRun;
        QString file;   // in the user folder
        std::function<void(const QString& path)> spoil;
        QString named;
        bool againAtTheNextStart;
    } cases[] = {
        {"the play list", false, "MusicList.txt", [](const QString& path) { QDir().mkpath(path); },
         "The play list", true},
        {"the play list at the first run", true, "MusicList.txt", [](const QString& path) { QDir().mkpath(path); },
         "The play list", true},
        {"the list of online opponents", false, "Net/Ann.net", [](const QString& path) { QDir().mkpath(path); },
         "The list of your online opponents", true},
        {"the window's picture", false, "Backgrounds/Antique Oak.jpg",
         [broken](const QString& path) { WriteFile(path, broken); }, "The background picture", false},
        {"the table's picture", false, "Backgrounds/Broken.jpg",
         [broken](const QString& path) { WriteFile(path, broken); }, "The background picture", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshInstall();
        if (!c.firstRun)
            AddCurrentPlayer("Ann", [](PlayerRecord& r) { r.TableBackground = QStringLiteral("Broken.jpg"); });
        const QString path = UserPath() + c.file;
        QFile::remove(path);
        c.spoil(path);
        const QString problem = c.file.endsWith(QStringLiteral(".jpg")) ? notAPicture : folder;
        const QString message = c.named + QStringLiteral(" \"") + path + QStringLiteral("\" cannot be read: ") +
                                problem + QStringLiteral(".") + kCrLf + kCrLf +
                                QStringLiteral("Verrano goes on without it.");

        EXPECT_EQ(StartWithOneMessage(), message);
        ASSERT_TRUE(frmVorano.IsLoaded()) << "the game starts without it";
        EXPECT_EQ(DialogScript::Log()[0].style, vbExclamation);
        EXPECT_TRUE(frmVorano->cmdDeal->isVisible());
        Restart();
        if (c.againAtTheNextStart) {
            EXPECT_EQ(StartWithOneMessage(), message) << "the file is still of no use";
        } else {
            StartQuietly();   // the player now has a picture that can be shown
        }
        ASSERT_TRUE(frmVorano.IsLoaded());
        Restart();
        FlushDeletes();
    }
}

// A blank record between two players, with no game on file for it, hides
// neither: the list offers every player, and a name typed is looked for in
// every record before a new player may take the blank one.
TEST_F(DamagedFilesTest, ABlankRecordBetweenPlayersHidesNoneOfThem)
{
    FreshInstall();
    AddCurrentPlayer("Bob", {}, 3);
    AddCurrentPlayer("Ann");
    PutRecord("players.sav", 2, QByteArray(PlayerRecord::kLength, '\0'));
    PutRecord("backup.sav", 42, QByteArray(GameRecord::kLength, '\0'));
    const QByteArray bobs = GetRecord("players.sav", 3, PlayerRecord::kLength);
    StartQuietly();

    QStringList offered;
    AnswerPlayerDialog(QStringLiteral("Bob"), offered);
    gKeysArmed = -1;
    QTest::keyClick(frmVorano.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(ModalScript::Pending(), 0) << "the player dialog was shown";
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Ann"), QStringLiteral("Bob"), QString()}));
    EXPECT_EQ(gPlayerNo, 3) << "Bob is found in his own record";
    EXPECT_EQ(gPlayerName, QStringLiteral("Bob"));
    EXPECT_EQ(GetRecord("players.sav", 2, PlayerRecord::kLength), QByteArray(PlayerRecord::kLength, '\0'))
        << "no second Bob";
    EXPECT_EQ(GetRecord("players.sav", 3, PlayerRecord::kLength), bobs);

    // A new name takes the blank record.
    const PlayerRecord fileTemplate =
        PlayerRecord::FromBytes(GetRecord("players.sav", kTemplateRecord, PlayerRecord::kLength));
    offered.clear();
    AnswerPlayerDialog(QStringLiteral("Zed"), offered);
    gKeysArmed = -1;
    QTest::keyClick(frmVorano.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Bob"), QStringLiteral("Ann"), QString()}));
    EXPECT_EQ(gPlayerNo, 2);
    EXPECT_EQ(gPlayerName, QStringLiteral("Zed"));
    Restart();
    EXPECT_EQ(GetRecord("players.sav", 2, PlayerRecord::kLength), MadeFromTemplate(fileTemplate, "Zed"));
    EXPECT_EQ(GetRecord("players.sav", 3, PlayerRecord::kLength), bobs);

    StartQuietly();
    EXPECT_EQ(gPlayerName, QStringLiteral("Zed"));
    offered.clear();
    AnswerPlayerDialog(QStringLiteral("Zed"), offered);
    gKeysArmed = -1;
    QTest::keyClick(frmVorano.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Zed"), QStringLiteral("Ann"), QStringLiteral("Bob"), QString()}));
    Restart();
    FlushDeletes();
}

// Bytes appended to "backup.sav", fewer than a record, are no record: no
// player is said to have lost a game to them, and a new player in their place
// starts a new game, which the next start reads back.
TEST_F(DamagedFilesTest, APieceAfterTheLastWholeGameRecordIsNoRecord)
{
    FreshInstall();
    AddCurrentPlayer("Bob", {}, 2);
    AddCurrentPlayer("Ann");
    const qint64 size = QFileInfo(DataPath() + "backup.sav").size();
    ASSERT_EQ(size, 42 * GameRecord::kLength) << "the tutorial's positions and two players' games";
    QFile file(DataPath() + "backup.sav");
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(QByteArray(100, '\x01'));
    file.close();
    StartQuietly();

    DialogScript::ClearLog();
    QStringList offered;
    AnswerPlayerDialog(QStringLiteral("Zed"), offered);
    gKeysArmed = -1;
    QTest::keyClick(frmVorano.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(DialogScript::Log().empty())
        << "no lost game is offered: " << DialogScript::Log()[0].prompt.toStdString();
    EXPECT_EQ(gPlayerNo, 3);
    ExpectFreshMatch("the new player");
    Restart();
    EXPECT_EQ(CurrentGame(3).ToBytes(), EmptyGame().ToBytes()) << "the new player's game is stored whole";

    StartQuietly();
    EXPECT_EQ(gPlayerName, QStringLiteral("Zed"));
    ExpectFreshMatch("after the next start");
    Restart();
    FlushDeletes();
}

// A player with more wins than games has figures no player can have: the
// start says so and puts them right, the next start finds them sound, and
// the scores window never shows a negative count of losses.
TEST_F(DamagedFilesTest, MoreWinsThanGamesArePutRightAtTheStart)
{
    FreshInstall();
    AddCurrentPlayer("Bob", [](PlayerRecord& r) { r.Stats[0].A = 3, r.Stats[0].B = 9; }, 2);
    AddCurrentPlayer("Ann");
    EXPECT_EQ(StartWithOneMessage(),
              QStringLiteral("The player file \"players.sav\" is damaged: Bob (player 2) had more wins than games "
                             "played, and the wins are put right to the games played.") +
                  kCrLf + kCrLf + QStringLiteral("Every player's record that is intact is kept; you play on as Ann."));
    const PlayerRecord bob = PlayerRecord::FromBytes(GetRecord("players.sav", 2, PlayerRecord::kLength));
    EXPECT_EQ(bob.Stats[0].A, 3);
    EXPECT_EQ(bob.Stats[0].B, 3);
    Restart();
    StartQuietly();
    Restart();
    FlushDeletes();
}
