// The game record in use: turn snapshots, restoring, undo, and the player's
// own record as it is loaded and saved.

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modPlay.h"
#include "game/modPlayer.h"
#include "game/modRecords.h"
#include "game/modStatus.h"
#include "platform/Dialogs.h"
#include "platform/RecordFile.h"
#include "platform/StatusBar.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

// Takes positions along the path the game uses to keep them: the table's globals are packed into
// gGameRecord, put into a numbered record of the backup channel, and brought back by RestoreGame
// or UndoMove. Most tests lay a small position whose first card is a tag, save it, change the
// table and look for the tag afterwards. The player's record is treated alike: LoadPlayer turns it
// into option globals and SavePlayer merges them back into the file. Everything passes through
// globals and shared channels, so the order of laying, packing and putting decides what a record
// holds.
class GameRecordTest : public PlayerGameTest {
protected:

    GameRecord Record(int n) { return GameRecord::FromBytes(Channel(kBackupChannel).Get(n)); }

    // A small position: the third play of a hand, the human to move with two
    // cards and the opponent holding two, one pile on the table.
    void SmallPosition(int tag)
    {
        gTurn = 1;
        gFirstPlayer = 1;
        gPlayNumber = 3;
        gHands[1][1] = tag;
        gHands[1][2] = 30;
        gHands[2][1] = 26;
        gHands[2][2] = 40;
        gCenter[5][0] = 9;
        gCenter[5][1] = 9;
        gPileCount[5] = 1;
        gStockCount = 0;
        gRoundOver = 0;
    }
};

TEST_F(GameRecordTest, SnapshotRecordsByTurnCount)
{
    // Record 14 is written in all four cases and 13 at count 0 alone, while 11 and 12 take turns:
    // an even count writes 11, an odd one 12. Count 0 fills both of that pair. Count 5 is odd and
    // so gives 12 and 14.
    const struct {
        int turnCount;
        std::vector<int> written;
        std::vector<int> untouched;
    } cases[] = {
        {0, {11, 12, 13, 14}, {}},
        {1, {12, 14}, {11, 13}},
        {2, {11, 14}, {12, 13}},
        {5, {12, 14}, {11, 13}},
    };
    for (const auto& c : cases) {
        // Blanking the four records makes a write visible: SmallPosition sets the turn to 1, so a
        // record that still decodes to turn 0 was not touched in this case.
        for (int n : {11, 12, 13, 14})
            Channel(kBackupChannel).Put(n, QByteArray(GameRecord::kLength, '\0'));
        SmallPosition(1);
        gTurnCount = c.turnCount;
        SaveTurnSnapshot();
        for (int n : c.written)
            EXPECT_EQ(Record(n).Hands[1][1], 1) << "count " << c.turnCount << " record " << n;
        for (int n : c.untouched)
            EXPECT_EQ(Record(n).Turn, 0) << "count " << c.turnCount << " record " << n;
    }
}

TEST_F(GameRecordTest, UndoBringsBackTheStartOfTheTurn)
{
    SmallPosition(5);
    gTurnCount = 3;
    SaveTurnSnapshot();            // record 12 holds the start of turn 3
    PlayHandCard(1);               // the 5 goes into play
    EXPECT_EQ(gHands[1][1], 0);
    const int clockBefore = gGameStart.isValid() ? 1 : 0;
    gUndoRequested = -1;
    UndoMove();
    EXPECT_EQ(gHands[1][1], 5) << "the card is back in the hand";
    EXPECT_EQ(gCenter[0][0], 0);
    EXPECT_EQ(gUndoRequested, 0);
    // The snapshot at count 3 went to records 12 and 14, so record 11 is still blank unless the
    // undo wrote to it.
    EXPECT_EQ(Record(11).Turn, 0) << "an undo writes no snapshot";
    EXPECT_EQ(gGameStart.isValid() ? 1 : 0, clockBefore);
}

TEST_F(GameRecordTest, AnUndoInTheFirstTurnRestoresRecordTwelve)
{
    SmallPosition(7);
    // Count 0 puts the position into 11 and 12 alike, so the card alone could not show which one
    // the undo read; gSaveSlot does. With the count then at 1, the rule for odd counts picks 12.
    gTurnCount = 0;
    SaveTurnSnapshot();
    gTurnCount = 1;
    PlayHandCard(1);
    gUndoRequested = -1;
    UndoMove();
    EXPECT_EQ(gSaveSlot, 12);
    EXPECT_EQ(gHands[1][1], 7);
}

TEST_F(GameRecordTest, RestoringASavedSlotTakesItsRoundStartAlong)
{
    SmallPosition(3);
    GameToRecord();
    gGameRecord.Description = "Friday";
    PutGameRecord(4);
    SmallPosition(17);
    GameToRecord();
    gGameRecord.Description = "Friday round start";
    PutGameRecord(SavedRoundStartRecord(4));
    // With the table cleared, a 3 in the hand afterwards can come from the record alone.
    ClearTable();

    gRoundHistory[1][3] = 9;
    RestoreGame(4, kBackupChannel, 0);
    EXPECT_EQ(gHands[1][1], 3);
    EXPECT_EQ(Record(13).Hands[1][1], 17) << "record 24 became the round start";
    EXPECT_EQ(Record(11).Hands[1][1], 3) << "both snapshots hold the restored position";
    EXPECT_EQ(Record(12).Hands[1][1], 3);
    EXPECT_EQ(gRoundHistory[1][3], 0) << "the round history is cleared";
    EXPECT_EQ(gRoundOver, 0);

    // This leans on the restore above, which copied the saved round start into the backup record:
    // the hand goes from the 3 to the 17 and the turn count to 1.
    RestoreGame(kRoundStartRecord, kBackupChannel, 0);
    EXPECT_EQ(gHands[1][1], 17);
    EXPECT_EQ(gTurnCount, 1);
}

TEST_F(GameRecordTest, AnOnlineDescriptionLosesItsMarkAndTheClockRunsOn)
{
    SmallPosition(3);
    GameToRecord();
    gGameRecord.Description = "^^Net game";
    // Elapsed is a fraction of a day, here about 0.0417.
    gGameRecord.Elapsed = 3600.0 / 86400.0;   // one hour
    PutGameRecord(2);
    RestoreGame(2, kBackupChannel, 0);
    EXPECT_EQ(gMessage.trimmed(), QStringLiteral("Net game"));
    // A restored clock is a start time set back by the elapsed seconds, so the start must lie an
    // hour before now. The 5 seconds allow for the time the test itself takes.
    EXPECT_NEAR(gGameStart.secsTo(QDateTime::currentDateTime()), 3600, 5);
    GameToRecord();
    EXPECT_NEAR(gGameRecord.Elapsed * 86400.0, 3600, 5) << "the clock is saved from the seconds that passed";
}

TEST_F(GameRecordTest, TheSavedClockIsTheTimeTheClockShows)
{
    SmallPosition(3);
    StartGameClock();
    gGameStart = QDateTime::currentDateTime().addSecs(-65);
    frmVorano->Timer1_Timer();
    ASSERT_EQ(frmVorano->StatusBar1->Text(kPanelElapsed), QStringLiteral("00:01:05"));
    // The round ends and the clock stops; ten minutes pass before the game is stored.
    frmVorano->Timer1->stop();
    // By the start time 665 seconds have now passed, yet the panel still reads 65. The record must
    // get 65, so the saved time comes from the panel's text and not from gGameStart.
    gGameStart = gGameStart.addSecs(-600);
    GameToRecord();
    EXPECT_NEAR(gGameRecord.Elapsed * 86400.0, 65.0, 0.01);

    // Past an hour the clock counts the hours too.
    frmVorano->StatusBar1->SetText(kPanelElapsed, QStringLiteral("01:25:30"));
    GameToRecord();
    EXPECT_NEAR(gGameRecord.Elapsed * 86400.0, 85 * 60 + 30, 0.01);
    frmVorano->StatusBar1->SetText(kPanelElapsed, QStringLiteral("the clock"));
    GameToRecord();
    EXPECT_EQ(gGameRecord.Elapsed, 0.0) << "a text that is no time is stored as 0";
}

TEST(GameClock, TheClocksTextReadsBackAsItsSeconds)
{
    // Two fields are hours and minutes, not minutes and seconds: 12:30 gives 12 * 3600 + 30 * 60 =
    // 45000. Minutes or seconds above 59 are refused with -1, while hours may run past a day, as
    // 100:00:00 shows. Blanks around the text are ignored.
    const std::pair<QString, int64_t> cases[] = {
        {"00:05:07", 307}, {"01:15:00", 4500}, {"02:05:30", 7530}, {" 00:59:59 ", 3599}, {"00:00", 0},
        {"12:30", 45000},  {"", -1},           {"00:61", -1},      {"5 minutes", -1},    {"00:01:60", -1},
        {"00:75:00", -1},  {"100:00:00", 360000},
    };
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(GameClockSeconds(text), seconds) << text.toStdString();
    for (int64_t seconds : {0, 59, 60, 3599, 3600, 7530, 86399})
        EXPECT_EQ(GameClockSeconds(GameClockText(seconds)), seconds) << seconds;
}

TEST_F(GameRecordTest, DamagedRecordsAreRefusedAndChangeNothing)
{
    // One field is spoilt per case on top of the same small position, so a refusal points to that
    // field. A deck has 52 cards, which rules out card 53, a stock of 60 and 99 captured cards.
    const struct {
        const char* what;
        std::function<void(GameRecord&)> damage;
    } cases[] = {
        {"a pile of 11 cards", [](GameRecord& g) { g.PileCount[3] = 11; }},
        {"a card 53 on the table", [](GameRecord& g) { g.Centre[5][1] = 53; }},
        {"a negative card in a hand", [](GameRecord& g) { g.Hands[1][2] = -4; }},
        {"a stock of 60", [](GameRecord& g) { g.StockCount = 60; }},
        {"a captured count of 99", [](GameRecord& g) { g.CapturedCount[1] = 99; }},
        {"turn 7", [](GameRecord& g) { g.Turn = 7; }},
        {"first player 3", [](GameRecord& g) { g.FirstPlayer = 3; }},
        {"a build kind of 5", [](GameRecord& g) { g.BuildKind[4] = 5; }},
        {"a build owned at position 40", [](GameRecord& g) { g.Hands[2][0] = 40; }},
        {"a game played to 20 points", [](GameRecord& g) { g.GamePoints = 20; }},
        {"a game played to 0 points", [](GameRecord& g) { g.GamePoints = 0; }},
    };
    for (const auto& c : cases) {
        SmallPosition(3);
        GameToRecord();
        c.damage(gGameRecord);
        PutGameRecord(6);
        // The table now differs from the record, 8 against 3, so a restore that changed the hand
        // before refusing would show.
        SmallPosition(8);
        DialogScript::ClearLog();
        // The answer is queued before the call because the message box opens inside RestoreGame.
        DialogScript::AnswerButton(vbOK);
        RestoreGame(6, kBackupChannel, 0);
        ASSERT_EQ(DialogScript::Log().size(), 1u) << c.what;
        EXPECT_TRUE(DialogScript::Log()[0].prompt.contains("damaged")) << c.what;
        EXPECT_EQ(gHands[1][1], 8) << c.what << ": the game on the table is left alone";
    }
}

TEST_F(GameRecordTest, LoadingAPlayerAppliesEveryOption)
{
    PlayerRecord bob = PlayerRecord::FromBytes(GetRecord("players.sav", 1, PlayerRecord::kLength));
    bob.Name = "Bob";
    bob.FontSize = 0;
    bob.BackStyle = 3;
    bob.FaceStyle = 2;
    bob.MenuStyle = 5;
    bob.CardSound = 2;
    bob.CompactLayout = -1;
    bob.PlaceHolder = 0;
    bob.Speed = 5;
    bob.MoveSteps = 33;
    bob.MatColor = 0x123456;
    bob.FontColor = 0x00FF00;
    bob.WindowBackground = 4;
    bob.Extra[1] = 1;
    Channel(kPlayersChannel).Put(2, bob.ToBytes());
    // Player 2's current game sits in backup record 42, and LoadPlayer takes the standing from it.
    // A target of 0, which RestoreGame refuses as damaged, is accepted on this path and replaced.
    GameRecord current;
    current.GamePoints = 0;
    current.RoundsPlayed = 0;
    current.FirstPlayer = 2;
    current.GameOver = -1;
    Channel(kBackupChannel).Put(42, current.ToBytes());

    gPlayerNo = 2;
    LoadPlayer(2);
    EXPECT_EQ(gPlayerName, QStringLiteral("Bob"));
    EXPECT_EQ(gFontSize, 14) << "0 is read as 14";
    EXPECT_EQ(gBackStyle, 3);
    EXPECT_EQ(gDeckFaceStyle, 2);
    EXPECT_EQ(gMenuStyle, 1) << "any nonzero menu style is stone";
    EXPECT_EQ(gSoundOff, 2);
    EXPECT_EQ(gCardSoundStyle, 1);
    EXPECT_EQ(gCompactLayout, -1);
    EXPECT_EQ(gPlaceHolderStyle, 0);
    EXPECT_FLOAT_EQ(gThinkDelay, 0.3F);
    EXPECT_EQ(gMoveSteps, 33);
    EXPECT_EQ(gMatColor, 0x123456);
    EXPECT_EQ(gFontColor, 0x00FF00);
    EXPECT_EQ(gWindowBackground, 4);
    EXPECT_EQ(gShowOpponentCards, -1);
    EXPECT_EQ(gGamePoints, 21) << "a target of 0 is read as 21";
    EXPECT_EQ(gGameOver, -1) << "the standing is taken";
    EXPECT_EQ(gFirstPlayer, 0) << "no round played yet: the next deal tosses";
    EXPECT_EQ(frmVorano->StatusBar1->Text(1), QStringLiteral("Bob"));

    // Saving writes the options back, keeping what it does not own.
    bob.Reserved68 = 0x2222;
    bob.Extra[3] = 7;
    bob.Stats[0].A = 12;
    Channel(kPlayersChannel).Put(2, bob.ToBytes());
    gMenuStyle = 1;
    gShowOpponentCards = -1;
    gGamePoints = 31;
    gTableBackground = gBackgroundCount + 1;
    SavePlayer();
    const PlayerRecord saved = PlayerRecord::FromBytes(Channel(kPlayersChannel).Get(2));
    EXPECT_EQ(saved.Reserved68, 0x2222);
    EXPECT_EQ(saved.Extra[3], 7);
    EXPECT_EQ(saved.Stats[0].A, 12);
    // The menu style was 5 in the file, became 1 in memory and is stored as -1, so a save does not
    // bring back the number that was loaded.
    EXPECT_EQ(saved.MenuStyle, -1);
    EXPECT_EQ(saved.CardSound, 2) << "effects off is stored as 2";
    EXPECT_EQ(saved.Extra[0], 31);
    EXPECT_EQ(saved.Extra[1], 1);
    EXPECT_EQ(saved.TableBackground.trimmed(), QStringLiteral("None"));
    EXPECT_EQ(saved.Speed, 5) << "the speed is the speed dialog's to write";
}

TEST_F(GameRecordTest, OptionsOutOfRangeFallBack)
{
    PlayerRecord odd = PlayerRecord::FromBytes(GetRecord("players.sav", 1, PlayerRecord::kLength));
    odd.FaceStyle = -3;
    odd.BackStyle = 40;
    odd.MoveSteps = 0;
    odd.CardSound = 9;
    Channel(kPlayersChannel).Put(1, odd.ToBytes());
    LoadPlayer(1);
    EXPECT_EQ(gDeckFaceStyle, 1);
    EXPECT_EQ(gBackStyle, 0);
    EXPECT_GT(gMoveSteps, 0);
    EXPECT_EQ(gCardSoundStyle, 0);
}

TEST(Players, DefaultSlideStepsByProcessorClock)
{
    // Both sides of each limit are tried: 850, 1800 and 2400 already belong to the higher step
    // count, so 849 gives 20 and 850 gives 70.
    const std::pair<int, int> cases[] = {{0, 20},     {849, 20},   {850, 70},   {1799, 70},
                                         {1800, 210}, {2399, 210}, {2400, 240}, {5000, 240}};
    for (const auto& [mhz, steps] : cases)
        EXPECT_EQ(MoveStepsForMhz(mhz), steps) << mhz;
}

TEST_F(GameRecordTest, NamesThatCannotBeFileNames)
{
    EXPECT_FALSE(HasBadFileChars("Ann Marie"));
    EXPECT_TRUE(DialogScript::Log().empty());
    // One bad character is enough wherever it stands, and a name with two of them, such as the one
    // with quotes, still brings up a single message.
    for (const char* name : {"Dr. Who", "say \"hi\"", "a/b", "x|y", "why?"}) {
        DialogScript::ClearLog();
        DialogScript::AnswerButton(vbOK);
        EXPECT_TRUE(HasBadFileChars(name)) << name;
        ASSERT_EQ(DialogScript::Log().size(), 1u);
        EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Non-standard filename character"));
        EXPECT_EQ(DialogScript::Log()[0].prompt, "Please do not use the following characters:  \r\n\r\n"
                                                 "/ \\ : * . ? ! < > | \"\r\n\r\nPlease re-enter.");
    }
}

TEST_F(GameRecordTest, ResetStatsAndTotals)
{
    gGamePoints = 25;
    // The fourth value, D, takes the current target of 25 in the reset, while A, B and the stamp
    // go to 0.
    gPlayerRecord.Stats[0] = {9, 4, 1, 21, 3.0};
    ResetPlayerStats(0);
    EXPECT_EQ(gPlayerRecord.Stats[0].A, 0);
    EXPECT_EQ(gPlayerRecord.Stats[0].B, 0);
    EXPECT_EQ(gPlayerRecord.Stats[0].D, 25);
    EXPECT_EQ(gPlayerRecord.Stats[0].Stamp, 0.0);

    gGameScore[1] = 7;
    gRoundHistory[2][4] = 3;
    gRoundsPlayed = 4;
    ResetGameTotals();
    EXPECT_EQ(gGameOver, 0);
    EXPECT_EQ(gRoundsPlayed, 0);
    EXPECT_EQ(gGameScore[1], 0);
    EXPECT_EQ(gRoundHistory[2][4], 0);
    // The rounds record in the file has to be cleared along with gRoundHistory, or the two would
    // disagree.
    EXPECT_EQ(RoundsRecord::FromBytes(Channel(kRoundsChannel).Get(1)).Scores[2][4], 0);
}
