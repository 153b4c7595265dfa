// The end of a round and of a game: the leftovers, the score by category, the
// game's end, the statistics and the round history; the scoring breakdown and
// the pile viewer.

#include "game/frmScoreDisplay.h"
#include "game/frmStdSm.h"
#include "game/frmView.h"
#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modKeys.h"
#include "game/modLayout.h"
#include "game/modPlay.h"
#include "game/modRecords.h"
#include "game/modScore.h"
#include "game/modStatus.h"
#include "platform/Color.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "platform/Sound.h"
#include "platform/StatusBar.h"
#include "tests/game/GameFixture.h"

#include <QDir>
#include <QPainter>
#include <QTest>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Labels and messages in the program break their lines with CR and LF together. The tests use this
// to find the first line of a text or to build the expected one.
const QString kCrLf = QStringLiteral("\r\n");
// Colours are stored with blue in the high byte and red in the low one, so 0x00C0FFFF is blue C0,
// green FF, red FF. ColorFromBgr turns such a value into a Qt colour, which the picture test needs
// before it can compare pixels.
constexpr int32_t kLightYellow = 0x00C0FFFF;
constexpr int32_t kLightCyan = 0x00FFFFC0;


// Round totals (category 0) and categories 1..6 of both players.
using Tally = std::array<int, 7>;
// Reads the live table that ScoreRound fills. The overload further down reads the same seven
// numbers out of a RoundTally, so window tests and plain tally tests can compare against one kind
// of value.
Tally PointsOf(int player)
{
    Tally t{};
    for (int c = 0; c <= 6; ++c)
        t[static_cast<size_t>(c)] = gRoundPoints[player][c];
    return t;
}


} // namespace

// Fixture for the tests that go through the real windows and global state. It starts each test
// inside a running round, collects the names of the sounds played, and offers FinishRound to reach
// the end of the round. The flags use -1 for set and 0 for clear. Player 1 is the human and player
// 2 the opponent, so index 0 of the per-player arrays is not a player.
class ScoringTest : public PlayerGameTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so that the values assigned below are the ones the test
        // starts from.
        PlayerGameTest::SetUp();
        // Only the part after the last slash is kept, so tests can look for "win.wav" without
        // knowing the sound folder. A path without a slash is kept whole, because lastIndexOf
        // gives -1 and the cut then starts at 0.
        SetSoundObserver([this](const QString& path) { heard_ << path.mid(path.lastIndexOf('/') + 1); });
        // A game in progress, in the last hand of a round.
        gGameOver = 0;
        gRoundOver = 0;
        gTurn = 1;
        gBusy = -1;
    }

    void TearDown() override
    {
        // The observer holds a pointer to this fixture, so it has to go before the fixture is
        // destroyed. A sound played later would otherwise write into a list that no longer exists.
        SetSoundObserver(nullptr);
        frmScoreDisplay.Unload();
        frmView.Unload();
        GameTest::TearDown();
    }

    // The round ends as the card engine ends it: a deal asked for with an empty stock.
    void FinishRound()
    {
        // All that follows from the end of a round happens inside the DealCards call: the tests
        // read scores, files, labels and sounds right after it. A dialog expected on the way
        // therefore needs its answer queued before FinishRound.
        gStockCount = 0;
        DealCards();
    }

    PlayerStats StatsOfAnn() const
    {
        // Read from the file at every call, not from memory, so a test sees what was really saved.
        // In Stats[0], A counts the games played, B the games won, and D holds the target of the
        // last game.
        return PlayerRecord::FromBytes(GetRecord("players.sav", 1, PlayerRecord::kLength)).Stats[0];
    }

    // Fetched anew from the current window each time. A reference taken from it must not be used
    // after frmScoreDisplay.Unload().
    FlexGrid& Grid() { return *frmScoreDisplay->GridScoring; }

    QStringList heard_;
};

// ---- The tally, without a window ----------------------------------------------

namespace {

// Builds the input of TallyRound by hand, so the scoring rules can be checked without a window or
// the global tables. Slot 0 stays empty, as the players are numbered 1 and 2.
RoundCaptures Captures(std::vector<int> human, std::vector<int> opponent, int humanSweeps, int opponentSweeps)
{
    RoundCaptures c;
    c.Cards[1] = std::move(human);
    c.Cards[2] = std::move(opponent);
    c.Sweeps[1] = humanSweeps;
    c.Sweeps[2] = opponentSweeps;
    return c;
}

Tally PointsOf(const RoundTally& tally, int player)
{
    Tally t{};
    for (int c = 0; c <= 6; ++c)
        t[static_cast<size_t>(c)] = tally.Points[player][c];
    return t;
}

} // namespace

// Cards are numbered 1 to 52, thirteen to a suit, with the aces at 1, 14, 27 and 40 and the spades
// from 40 to 52. The ten of diamonds is 23 and the two of spades 41. In the first row the human
// holds 1 to 27: 3 for most cards, 3 aces, 2 for card 23 and 2 sweeps make 10. The opponent has
// the spades, ace 40 and card 41, which makes 3.
TEST(ScoreTally, EachCategoryAtTheEndOfTheRound)
{
    const struct {
        const char* name;
        RoundCaptures captured;
        Tally humanPoints, opponentPoints;   // total, cards, spades, aces, ten of diamonds, two of spades, sweeps
        // The raw counts are checked beside the points, because the breakdown shows both. With 26
        // cards each the points for cards are 0 while the count must still be 26.
        int counts[2][2];                    // cards and spades of each player
    } cases[] = {
        {"27 cards to 25; all the spades to the opponent", Captures(Cards(1, 27), Cards(28, 52), 2, 0),
         {10, 3, 0, 3, 2, 0, 2}, {3, 0, 1, 1, 0, 1, 0}, {{27, 0}, {25, 13}}},
        {"26 cards each: nobody gets the 3 points", Captures(Cards(1, 26), Cards(27, 52), 0, 1),
         {4, 0, 0, 2, 2, 0, 0}, {5, 0, 1, 2, 0, 1, 1}, {{26, 0}, {26, 13}}},
        {"equal spades: nobody gets the spade point", Captures({40, 41, 42, 1}, {43, 44, 45, 2, 3}, 0, 0),
         {3, 0, 0, 2, 0, 1, 0}, {3, 3, 0, 0, 0, 0, 0}, {{4, 3}, {5, 3}}},
        {"equal cards and spades: neither majority, the sweeps count", Captures({Spade(5), Heart(3)}, {Spade(6), Heart(4)}, 1, 1),
         {1, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 1}, {{2, 1}, {2, 1}}},
        {"the two Verranos and all four aces to one player", Captures({1, 14, 23, 27, 40, 41}, {2, 3}, 3, 0),
         {14, 3, 1, 4, 2, 1, 3}, {0, 0, 0, 0, 0, 0, 0}, {{6, 2}, {2, 0}}},
        {"one card more wins the cards", Captures({Club(2)}, {}, 0, 0),
         {3, 3, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0}, {{1, 0}, {0, 0}}},
        {"nothing captured by either", Captures({}, {}, 0, 0), {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
         {{0, 0}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // True says the round is over, so the cards and spades categories hold the points for the
        // majority and category 0 holds the sum.
        const RoundTally tally = TallyRound(c.captured, true);
        EXPECT_EQ(PointsOf(tally, 1), c.humanPoints);
        EXPECT_EQ(PointsOf(tally, 2), c.opponentPoints);
        for (int p = 1; p <= 2; ++p) {
            // The tally numbers players from 1 and the expected table from 0, hence p - 1. In
            // Counts, index 1 is cards and index 2 is spades.
            EXPECT_EQ(tally.Counts[p][1], c.counts[p - 1][0]) << "cards of " << p;
            EXPECT_EQ(tally.Counts[p][2], c.counts[p - 1][1]) << "spades of " << p;
        }
    }
}

// With false, categories 1 and 2 carry plain counts and the total stays 0. Here the human has 5
// cards, 2 of them spades, against 2 cards and 1 spade. AwardMajorities then turns 5 against 2
// into 3 points and 2 against 1 into 1 point, and adds up the total of 10.
TEST(ScoreTally, DuringARoundTheCountsStandInForTheMajorities)
{
    const RoundTally tally = TallyRound(Captures({40, 41, 1, 5, 23}, {42, 2}, 1, 0), false);
    EXPECT_EQ(PointsOf(tally, 1), (Tally{0, 5, 2, 2, 2, 1, 1}));
    EXPECT_EQ(PointsOf(tally, 2), (Tally{0, 2, 1, 0, 0, 0, 0}));
    EXPECT_EQ(PointsOf(AwardMajorities(tally), 1), (Tally{3 + 1 + 2 + 2 + 1 + 1, 3, 1, 2, 2, 1, 1}));
}

// Checks TallyGame on plain numbers. Reaching the target is not enough to win: the totals must
// also differ. 18 + 4 and 19 + 3 both give 22 against a target of 21, so the target is reached,
// the game is tied and there is no game winner, although player 1 won the round.
TEST(ScoreTally, TheGameEndsAtTheTarget)
{
    const struct {
        const char* name;
        int target;
        int before[3];
        int round[3];
        int roundWinner, gameWinner;
        bool reached, tie;
    } cases[] = {
        {"the human reaches it", 21, {0, 15, 10}, {0, 6, 3}, 1, 1, true, false},
        {"the opponent reaches it", 21, {0, 10, 18}, {0, 2, 3}, 2, 2, true, false},
        {"exactly the target", 21, {0, 20, 0}, {0, 1, 0}, 1, 1, true, false},
        {"neither reaches it", 21, {0, 5, 5}, {0, 3, 3}, 0, 0, false, false},
        {"both reach it, the human higher", 21, {0, 18, 19}, {0, 5, 3}, 1, 1, true, false},
        {"both reach it, the opponent higher", 21, {0, 18, 19}, {0, 3, 5}, 2, 2, true, false},
        {"both reach it with equal totals", 21, {0, 18, 19}, {0, 4, 3}, 1, 0, true, true},
        {"a tie above the target is settled by the next round", 21, {0, 22, 22}, {0, 0, 1}, 2, 2, true, false},
        {"equal again above the target", 21, {0, 22, 22}, {0, 2, 2}, 0, 0, true, true},
        {"a higher target", 61, {0, 55, 58}, {0, 6, 2}, 1, 1, true, false},
        {"the totals stop at the highest a record holds", kMaxCount, {0, kMaxCount - 1, 3}, {0, 5, 0}, 1, 1, true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GameTally game = TallyGame(c.round, c.before, c.target);
        // The limit only matters in the last row, where kMaxCount - 1 + 5 would pass kMaxCount.
        // The total stops there and, since that is also the target, the human still wins. The
        // opponent's total stays far below the limit in that row, so the next line needs no
        // std::min.
        EXPECT_EQ(game.GameScore[1], std::min(c.before[1] + c.round[1], kMaxCount));
        EXPECT_EQ(game.GameScore[2], c.before[2] + c.round[2]);
        EXPECT_EQ(game.RoundWinner, c.roundWinner);
        EXPECT_EQ(game.GameWinner, c.gameWinner);
        EXPECT_EQ(game.TargetReached, c.reached);
        EXPECT_EQ(game.Tied, c.tie);
    }
}

// ---- The tally shown, through the window ------------------------------------------

TEST_F(ScoringTest, EachCategoryIsScoredAtTheEndOfTheRound)
{
    // The same split of the deck as in the first row of the plain tally test, this time through
    // the global tables, so both ways must come to 10 and 3.
    GiveCaptured(1, Cards(1, 27));
    GiveCaptured(2, Cards(28, 52));
    // Sweeps are counted in category 6 while the round is played. They cannot be worked out from
    // the captured cards afterwards, so ScoreRound has to keep this number and add it to the
    // total.
    gRoundPoints[1][6] = 2;
    // This flag makes ScoreRound award the majorities. With 0, as in the next test, the same call
    // shows counts only.
    gRoundOver = -1;
    ScoreRound();
    EXPECT_EQ(PointsOf(1), (Tally{10, 3, 0, 3, 2, 0, 2}));
    EXPECT_EQ(PointsOf(2), (Tally{3, 0, 1, 1, 0, 1, 0}));
    EXPECT_EQ(gRoundCounts[1][1], 27);
    EXPECT_EQ(gRoundCounts[2][2], 13);
}

TEST_F(ScoringTest, DuringARoundTheTallyShowsCountsAndNoTotal)
{
    // gRoundOver is still 0 from SetUp, so this is a tally in the middle of a round. The cards are
    // those of the plain test, which gave 5 cards, 2 spades and 2 aces to the human.
    GiveCaptured(1, {40, 41, 1, 5, 23});
    GiveCaptured(2, {42, 2});
    gRoundPoints[1][6] = 1;
    gRoundPoints[1][0] = 7;   // the total stays as it was
    ScoreRound();
    EXPECT_EQ(PointsOf(1), (Tally{7, 5, 2, 2, 2, 1, 1}));
    EXPECT_EQ(PointsOf(2), (Tally{0, 2, 1, 0, 0, 0, 0}));

    ASSERT_TRUE(frmScoreDisplay.IsLoaded());
    EXPECT_TRUE(frmScoreDisplay->isVisible());
    // Column 1 is the human and column 3 the opponent, and rows 1 to 6 are the categories by
    // number. Cards and spades appear as counts in brackets; from the aces on, plain points stand
    // after two spaces. Row 7 is the total, which is empty until the round is over.
    EXPECT_EQ(Grid().TextMatrix(1, 1), QStringLiteral(" (5)"));
    EXPECT_EQ(Grid().TextMatrix(2, 1), QStringLiteral(" (2)"));
    EXPECT_EQ(Grid().TextMatrix(1, 3), QStringLiteral(" (2)"));
    EXPECT_EQ(Grid().TextMatrix(3, 1), QStringLiteral("  2"));
    EXPECT_EQ(Grid().TextMatrix(7, 1), QString()) << "no score while the round runs";
    EXPECT_EQ(Grid().TextMatrix(7, 3), QString());
}

TEST_F(ScoringTest, TheLastCapturerTakesTheTableWithoutASweep)
{
    // Twenty cards each, none of them a spade except 40, which the opponent holds. The five cards
    // left on the table then decide the cards category, 25 to 20.
    GiveCaptured(1, Cards(1, 20));
    GiveCaptured(2, Cards(21, 40));
    PutPile(2, {41}, 2, 0);
    PutPile(5, {44, 45, 46}, 9, 1);   // a build of three cards
    PutPile(12, {52}, 13, 0);
    gRoundPoints[2][6] = 1;
    gLastCapturer = 2;
    RedrawTable();
    // Makes sure the pile could be seen before the round ended; otherwise the check below that
    // every place is hidden would prove nothing.
    ASSERT_TRUE(frmVorano->picCenter(5)->isVisible());
    FinishRound();

    EXPECT_EQ(gCapturedCount[2], 25);
    // Captured cards are numbered from 1, so the leftovers begin at 21 after the opponent's
    // twenty. Place 2 gives card 41, place 5 gives 46, 45 and 44 in slots 22 to 24, and place 12
    // gives 52 in slot 25.
    EXPECT_EQ(gCaptured[2][21], 41);
    EXPECT_EQ(gCaptured[2][22], 46) << "a pile goes over top card first";
    EXPECT_EQ(gCaptured[2][25], 52);
    EXPECT_EQ(gCapturedCount[1], 20);
    EXPECT_EQ(gRoundPoints[2][6], 1) << "taking the leftovers is no sweep";
    EXPECT_EQ(gLastCapturer, 2);
    for (int t = 1; t <= 12; ++t) {
        EXPECT_EQ(gCenter[t][0], 0) << t;
        EXPECT_EQ(gPileCount[t], 0) << t;
        EXPECT_EQ(gSelected[t], 0) << t;
        EXPECT_FALSE(frmVorano->picCenter(t)->isVisible()) << t;
    }
    // Most cards and spades, two aces, both Verranos and the sweep for the opponent.
    EXPECT_EQ(PointsOf(2)[0], 3 + 1 + 2 + 2 + 1 + 1);
    EXPECT_EQ(gRoundCounts[2][1], 25);
}

// Three rounds of one game, each ended through FinishRound: one won by each side and one tied. The
// scores are 8 to 3, 3 to 8 and 4 to 4. State carries over between the cases on purpose, since the
// history and the game score must add up.
TEST_F(ScoringTest, TheRoundIsWonTiedAndKeptInTheHistory)
{
    const struct {
        const char* name;
        std::vector<int> human, opponent;
        int winner;
        QString message;
    } cases[] = {
        {"the human", Cards(1, 27), Cards(28, 52), 1,
         "Round over: You won this round!\r\n\r\n 8  -Your score for this round\r\n 3  -Opponent's score for this "
         "round"},
        {"the computer", Cards(28, 52), Cards(1, 27), 2,
         "Round over: I won this round!\r\n\r\n 3  -Your score for this round\r\n 8  -Opponent's score for this round"},
        {"nobody", Cards(1, 26), Cards(27, 52), 0,
         "Round over: Scores tied this round!\r\n\r\n 4  -Your score for this round\r\n 4  -Opponent's score for this "
         "round"},
    };
    int round = 0;
    int won[3] = {};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GiveCaptured(1, c.human);
        GiveCaptured(2, c.opponent);
        // Clears all 35 counters, sweeps included, so that a round starts without points of the
        // one before it.
        std::fill(&gRoundPoints[0][0], &gRoundPoints[0][0] + 35, 0);
        // FinishRound leaves the round marked as over, with nobody to move and gBusy at 0. These
        // three lines put the table back in play for the next case.
        gRoundOver = 0;
        gBusy = -1;
        gTurn = 1;
        heard_.clear();
        FinishRound();
        ++round;
        ++won[c.winner];

        EXPECT_EQ(gRoundWinner, c.winner);
        // Column 0 of the history is a counter, not a round: row 0 counts tied rounds, rows 1 and
        // 2 the rounds won by each player. The scores of round n stand in column n of rows 1 and
        // 2.
        EXPECT_EQ(gRoundHistory[0][0], won[0]);
        EXPECT_EQ(gRoundHistory[1][0], won[1]);
        EXPECT_EQ(gRoundHistory[2][0], won[2]);
        EXPECT_EQ(gRoundsPlayed, round);
        EXPECT_EQ(gGameOver, 0);
        EXPECT_EQ(gMessage, c.message);
        EXPECT_EQ(frmVorano->lblMessage->text(), c.message);
        EXPECT_TRUE(heard_.contains(QStringLiteral("EndRound.wav")));
        // The two sounds exclude each other: a round that does not end the game plays only the
        // round's sound, and the last round of a game plays only the game's.
        EXPECT_FALSE(heard_.contains(QStringLiteral("win.wav")));

        // Read back from the file, to show that the round was saved as it ended and not just kept
        // in memory.
        const RoundsRecord stored = RoundsRecord::FromBytes(GetRecord("rounds.sav", 1, RoundsRecord::kLength));
        for (int p = 1; p <= 2; ++p) {
            EXPECT_EQ(gRoundHistory[p][round], gRoundPoints[p][0]);
            EXPECT_EQ(stored.Scores[p][round], gRoundPoints[p][0]);
        }
        // The round is over: the table waits for the next deal.
        EXPECT_EQ(gRoundOver, -1);
        EXPECT_EQ(gTurn, 0);
        EXPECT_EQ(gTurnCount, 0);
        EXPECT_EQ(gBusy, 0);
        EXPECT_FALSE(frmVorano->Timer1->isActive());
        EXPECT_TRUE(frmVorano->cmdDeal->isVisible());
        EXPECT_TRUE(frmVorano->imgLogo->isVisible());
        EXPECT_FALSE(frmVorano->picPlay(1)->isEnabled());
        EXPECT_TRUE(frmScoreDisplay->isVisible());
        EXPECT_FALSE(frmVorano->lblMatch->isVisible());
    }
    // Both sides come to 15, which is short of the target, so the game is still open after three
    // rounds.
    EXPECT_EQ(gGameScore[1], 8 + 3 + 4);
    EXPECT_EQ(gGameScore[2], 3 + 8 + 4);
    EXPECT_EQ(frmVorano->StatusBar1->Text(kPanelRounds), QStringLiteral(" 3"));
    EXPECT_EQ(frmVorano->StatusBar1->Text(kPanelPlayerScore), QStringLiteral(" 15"));
}

// Calls TotalRound directly with round totals already in category 0, so no cards are needed. It
// must add them to the game score, decide the winner, and open a dialog only when both sides are
// level at or above the target.
TEST_F(ScoringTest, TheGameEndsAtTheTargetOrAsksForAnotherRound)
{
    const struct {
        const char* name;
        int before[2];
        int round[2];
        int winner;
        int gameOver;
        bool tie;
    } cases[] = {
        {"the human reaches it", {15, 10}, {6, 3}, 1, -1, false},
        {"neither reaches it", {5, 5}, {3, 3}, 0, 0, false},
        {"both reach it with equal totals", {18, 19}, {4, 3}, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied for each case, so that its size counts the dialogs of this case
        // alone.
        DialogScript::ClearLog();
        // An answer is queued only where a dialog is expected. One left over from a case without a
        // dialog would still be waiting in the next.
        if (c.tie)
            DialogScript::AnswerButton(vbOK);
        gGamePoints = 21;
        gGameOver = 0;
        gRoundsPlayed = 4;
        for (int p = 1; p <= 2; ++p) {
            gGameScore[p] = c.before[p - 1];
            gRoundPoints[p][0] = c.round[p - 1];
        }
        TotalRound();
        EXPECT_EQ(gGameScore[1], c.before[0] + c.round[0]);
        EXPECT_EQ(gGameScore[2], c.before[1] + c.round[1]);
        EXPECT_EQ(gGameWinner, c.winner);
        EXPECT_EQ(gGameOver, c.gameOver);
        // This has to be an ASSERT, because the lines below read entry 0 of the log.
        ASSERT_EQ(DialogScript::Log().size(), c.tie ? 1u : 0u);
        if (c.tie) {
            EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Tie Game"));
            EXPECT_EQ(DialogScript::Log()[0].prompt,
                      QStringLiteral("Tie Score -- please play another round to determine the winner of this game!"));
            EXPECT_EQ(DialogScript::Log()[0].style, vbOKOnly);
        }
    }
}

TEST_F(ScoringTest, TheEndOfAGameIsAnnouncedAndCounted)
{
    const struct {
        const char* name;
        std::vector<int> human, opponent;
        int won;
        QString match;
    } cases[] = {
        {"the human wins", Cards(1, 27), Cards(28, 52), 1, "\r\nGame Over!\r\nYou won the game!"},
        {"the computer wins", Cards(28, 52), Cards(1, 27), 0, "\r\nGame Over!\r\nI won the game!"},
    };
    // Taken before any game ends, so the test counts upward from whatever the record already
    // holds.
    const PlayerStats before = StatsOfAnn();
    int played = before.A;
    int won = before.B;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GiveCaptured(1, c.human);
        GiveCaptured(2, c.opponent);
        gRoundOver = 0;
        gGameOver = 0;
        gGamePoints = 31;
        // Both start at 25 with a target of 31. The side with cards 1 to 27 scores 8 and gets to
        // 33, while the other scores 3 and stays at 28, so one side alone reaches the target.
        gGameScore[1] = gGameScore[2] = 25;
        // Given values that differ from what the end of a game should leave, so the two checks for
        // 0 below show a real change.
        gFirstPlayer = 2;
        gSampleMode = -1;
        gSoundOff = 2;   // the game's sound is heard even with the effects off
        heard_.clear();
        FinishRound();
        ++played;
        won += c.won;

        EXPECT_EQ(gGameOver, -1);
        EXPECT_EQ(gFirstPlayer, 0) << "the next game starts with a toss";
        EXPECT_EQ(gSampleMode, 0);
        EXPECT_TRUE(heard_.contains(QStringLiteral("win.wav")));
        EXPECT_FALSE(heard_.contains(QStringLiteral("EndRound.wav")));
        EXPECT_EQ(frmVorano->lblMatch->text(), c.match);
        EXPECT_TRUE(frmVorano->lblMatch->isVisible());
        EXPECT_TRUE(frmVorano->cmdDeal->isVisible());
        const PlayerStats stats = StatsOfAnn();
        EXPECT_EQ(stats.A, played);
        EXPECT_EQ(stats.B, won);
        EXPECT_EQ(stats.D, 31) << "the target of the last game";
    }
}

// The notice at the end of a game shows its two lines whole, in either layout
// and with the large fonts of a screen above 96 dots per inch, and it keeps
// clear of the hand, the Deal button and the captured pile beside it; no turn
// marker is left pointing at anybody.
TEST_F(ScoringTest, TheGameOverNoticeShowsWholeAndTheTurnMarkersGo)
{
    const struct {
        const char* what;
        int compact;
        bool largeFonts;
        int winner;                // 1 the human, 2 the opponent
        const char* opponentName;  // online when set
        int turn;                  // whose marker was shown when the round ended
    } cases[] = {
        {"normal layout, the human wins", 0, false, 1, nullptr, 2},
        {"normal layout, the computer wins", 0, false, 2, nullptr, 1},
        {"compact layout, the human wins", -1, false, 1, nullptr, 1},
        {"normal layout, large fonts", 0, true, 1, nullptr, 2},
        {"compact layout, large fonts", -1, true, 1, nullptr, 1},
        {"online, a long name wins", 0, false, 2, "Bartholomew Fairfax", 1},
        {"online, compact, large fonts", -1, true, 2, "Bea Fairfax", 2},
        // A name of twenty letters in one word is wider than the room: the
        // notice widens over the captured pile rather than cut the name.
        {"online, one long word", 0, true, 2, "Konstantinopolitanus", 1},
    };
    FrmVorano& w = *frmVorano;
    // A 1024-pixel window, where the room left of the table is narrowest.
    w.resize(1024, 740);
    gTableLeft = 230;
    // Kept because each large-font case changes the label's font. Every case starts from this one,
    // so the enlargement does not build up, and it is put back at the end.
    const QFont design = w.lblMatch->font();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFont font = design;
        // The multiplication comes first and in floating point, which gives a factor of 1.25.
        // Written as a separate 120 / 96 in whole numbers the factor would be 1 and the font would
        // not grow.
        if (c.largeFonts)
            font.setPointSizeF(design.pointSizeF() * 120 / 96);   // 12 points at 120 dots per inch
        w.lblMatch->setFont(font);
        gLargeFonts = c.largeFonts ? -1 : 0;
        // The font and the large-fonts flag are set before this, so the layout works with the
        // label as it will be shown. The compact layout is applied on top of the normal one, which
        // is why it comes last.
        LayoutTable();
        SizeTableAndLabels();
        if (c.compact == -1)
            LayoutCompact();
        ClearTable();

        // The winner gets the 8-point half of the deck and 3 - winner names the other player. From
        // 25 each that gives 33 to 28 against a target of 31, whichever side is meant to win.
        GiveCaptured(c.winner, Cards(1, 27));
        GiveCaptured(3 - c.winner, Cards(28, 52));
        gRoundOver = 0;
        gGameOver = 0;
        gBusy = -1;
        gGamePoints = 31;
        gGameScore[1] = gGameScore[2] = 25;
        gNetGame = c.opponentName != nullptr ? 1 : 0;
        gOpponentName = c.opponentName != nullptr ? QString::fromUtf8(c.opponentName) : QString();
        gTurn = c.turn;
        // One marker is lit on purpose, matching gTurn, so the checks at the end of the case can
        // tell that it was put out.
        w.ImgTurn1->setVisible(c.turn == 1);
        w.ImgTurn2->setVisible(c.turn == 2);
        FinishRound();
        // Back to offline, and the breakdown closed, before the next case, which may be a game
        // against the computer.
        gNetGame = kNetOffline;
        frmScoreDisplay.Unload();

        ASSERT_EQ(gGameOver, -1);
        // isVisibleTo asks whether the label would show if the main window did, so the answer does
        // not depend on the window itself being on screen.
        ASSERT_TRUE(w.lblMatch->isVisibleTo(&w));
        ASSERT_TRUE(w.lblMatch->text().startsWith(kCrLf + QStringLiteral("Game Over!") + kCrLf));
        // TextOverflow returns a description of what is cut off, so an empty string means that
        // both lines fit.
        EXPECT_EQ(TextOverflow(w.lblMatch), std::string());
        const QRect notice = w.lblMatch->geometry();
        EXPECT_TRUE(w.rect().contains(notice));
        std::vector<QWidget*> clear = {w.picPlay(1), w.cmdDeal};
        // A name with a space can be broken over two lines, so the notice must fit beside the
        // captured pile. The single twenty-letter word cannot, and for it the overlap is allowed.
        if (c.opponentName == nullptr || QString::fromUtf8(c.opponentName).contains(' '))
            clear.push_back(w.lblCaptured(1));
        else
            EXPECT_EQ(w.childAt(notice.right() - 2, notice.center().y()), w.lblMatch) << "the notice is on top";
        for (QWidget* other : clear)
            EXPECT_FALSE(notice.intersects(other->geometry()))
                << other->objectName().toStdString() << " " << QDebug::toString(notice).toStdString() << " "
                << QDebug::toString(other->geometry()).toStdString();
        EXPECT_FALSE(w.ImgTurn1->isVisibleTo(&w)) << "the human's turn marker";
        EXPECT_FALSE(w.ImgTurn2->isVisibleTo(&w)) << "the opponent's turn marker";
    }
    w.lblMatch->setFont(design);
    gLargeFonts = 0;
}

TEST_F(ScoringTest, TheGamesCountStopsAtItsLimit)
{
    // Only two fields of the stored record are changed and the rest is written back as read. The
    // games count is at its limit, while the wins at 100 still have room.
    PlayerRecord ann = PlayerRecord::FromBytes(GetRecord("players.sav", 1, PlayerRecord::kLength));
    ann.Stats[0].A = kMaxGamesPlayed;
    ann.Stats[0].B = 100;
    PutRecord("players.sav", 1, ann.ToBytes());

    GiveCaptured(1, Cards(1, 27));
    GiveCaptured(2, Cards(28, 52));
    // 20 + 8 passes the target of 21, so the game ends with this round and the statistics are
    // updated.
    gGameScore[1] = 20;
    // The message opens inside FinishRound, so its answer has to be waiting beforehand.
    DialogScript::AnswerButton(vbOK);
    FinishRound();

    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Score file not updated"));
    EXPECT_EQ(DialogScript::Log()[0].prompt, QStringLiteral("The number of games has exceed my memory.") + kCrLf +
                                                 QStringLiteral("Please clear your score file and start fresh!"));
    EXPECT_EQ(DialogScript::Log()[0].style, vbInformation);
    const PlayerStats stats = StatsOfAnn();
    EXPECT_EQ(stats.A, kMaxGamesPlayed);
    EXPECT_EQ(stats.B, 101) << "the win is still counted";
    EXPECT_EQ(stats.D, 21);
}

TEST_F(ScoringTest, CountsStopAtTheHighestTheRecordsHoldAndLoadBack)
{
    // A very long match: the rounds played, the rounds won and the scores are
    // at or near the highest number a record holds.
    GiveCaptured(1, Cards(1, 27));
    GiveCaptured(2, Cards(28, 52));
    gGamePoints = kMaxCount;
    gRoundsPlayed = kMaxCount;
    gRoundHistory[1][0] = kMaxCount;
    gGameScore[1] = 100;
    // Adding the opponent's 3 points gives kMaxCount - 4, still below the target of kMaxCount. The
    // human goes from 100 to 108, so nobody wins and the game can be taken up again after the
    // restart.
    gGameScore[2] = kMaxCount - 7;
    FinishRound();   // the human wins it 8 to 3
    EXPECT_EQ(gRoundsPlayed, kMaxCount);
    EXPECT_EQ(gRoundHistory[1][0], kMaxCount);
    EXPECT_EQ(gGameScore[2], kMaxCount - 4);
    EXPECT_EQ(gGameOver, 0);

    // The standing comes back after a restart, with no word of a damaged record.
    frmScoreDisplay.Unload();
    ASSERT_TRUE(CloseProgram());
    // Wipes the values in memory between closing and starting. What the checks below find can then
    // only have come from the saved files.
    ResetGameState();
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_EQ(gRoundsPlayed, kMaxCount);
    EXPECT_EQ(gRoundHistory[1][0], kMaxCount);
    EXPECT_EQ(gGameScore[2], kMaxCount - 4);
    EXPECT_EQ(gGameScore[1], 108);

    // The games won stop there too.
    PlayerRecord ann = PlayerRecord::FromBytes(GetRecord("players.sav", 1, PlayerRecord::kLength));
    ann.Stats[0].A = 100;
    ann.Stats[0].B = kMaxCount;
    PutRecord("players.sav", 1, ann.ToBytes());
    GiveCaptured(1, Cards(1, 27));
    GiveCaptured(2, Cards(28, 52));
    gRoundOver = 0;
    // 8 more points would pass the limit by 5, so the total stops at kMaxCount, which is also the
    // target restored with the game. The opponent comes to kMaxCount - 1 and misses it by one, so
    // there is no tie.
    gGameScore[1] = kMaxCount - 3;
    FinishRound();
    EXPECT_EQ(gGameScore[1], kMaxCount);
    EXPECT_EQ(gGameOver, -1) << "the human reached the target";
    EXPECT_EQ(StatsOfAnn().A, 101);
    EXPECT_EQ(StatsOfAnn().B, kMaxCount);
}

TEST_F(ScoringTest, WithoutAPlayerNoRecordIsWritten)
{
    // 0 means that no player is signed in, so there is no record that the results could belong to.
    gPlayerNo = 0;
    // The files are compared byte for byte before and after, which also catches a write to some
    // other record in them.
    const QByteArray players = ReadFile(DataPath() + "players.sav");
    const QByteArray rounds = ReadFile(DataPath() + "rounds.sav");
    GiveCaptured(1, Cards(1, 27));
    GiveCaptured(2, Cards(28, 52));
    // The human ends at 28 with a target of 21, so both the saving of the round and the statistics
    // at the end of a game are reached. The score must still enter the history in memory, as the 8
    // below shows.
    gGameScore[1] = 20;
    FinishRound();
    EXPECT_EQ(gGameOver, -1);
    EXPECT_EQ(gRoundHistory[1][1], 8);
    EXPECT_EQ(ReadFile(DataPath() + "players.sav"), players);
    EXPECT_EQ(ReadFile(DataPath() + "rounds.sav"), rounds);
}

// The history has columns 1 to 50 for rounds and column 0 for the rounds won. Round 51 has no
// column: writing it would run past the row, and [1][51] is the same place as [2][0], the
// opponent's rounds won. The test plays rounds 51 and 52 and checks that the table and the file
// stay as they were.
TEST_F(ScoringTest, ALongGameGoesOnPastTheHistorysLastRound)
{
    gGamePoints = 999;
    gRoundsPlayed = kHistoryRounds;
    for (int r = 1; r <= kHistoryRounds; ++r) {
        // The scores repeat with different periods, 7 and 5, so the two rows differ and a value
        // written in the wrong place is likely to show. Memory and record get the same numbers.
        gRoundHistory[1][r] = gRoundsRecord.Scores[1][r] = r % 7;
        gRoundHistory[2][r] = gRoundsRecord.Scores[2][r] = r % 5;
    }
    PutRoundsRecord(1);
    gRoundHistory[1][0] = 30;
    gRoundHistory[2][0] = 18;
    gGameScore[1] = 400;
    gGameScore[2] = 380;
    const QByteArray rounds = ReadFile(DataPath() + "rounds.sav");
    // A copy of the whole table, 5 rows of 51. The loop raises the one number that may change, the
    // human's rounds won, and then compares everything.
    int history[5][51];
    std::copy(&gRoundHistory[0][0], &gRoundHistory[0][0] + 5 * 51, &history[0][0]);

    for (int round = kHistoryRounds + 1; round <= kHistoryRounds + 2; ++round) {
        GiveCaptured(1, Cards(1, 27));
        GiveCaptured(2, Cards(28, 52));
        std::fill(&gRoundPoints[0][0], &gRoundPoints[0][0] + 35, 0);
        gRoundOver = 0;
        FinishRound();
        EXPECT_EQ(gRoundsPlayed, round);
        ++history[1][0];
        EXPECT_TRUE(std::equal(&gRoundHistory[0][0], &gRoundHistory[0][0] + 5 * 51, &history[0][0]))
            << "the history holds its 50 rounds and the rounds won, and nothing else changed";
    }
    // Scores go on counting although the rounds are no longer kept: two rounds of 8 to 3 add 16
    // and 6.
    EXPECT_EQ(gGameScore[1], 400 + 2 * 8);
    EXPECT_EQ(gGameScore[2], 380 + 2 * 3);
    EXPECT_EQ(gGamePoints, 999);
    EXPECT_EQ(gGameOver, 0);
    EXPECT_EQ(ReadFile(DataPath() + "rounds.sav"), rounds) << "nothing is written outside a record";

    // The round totals show the rounds the history holds.
    frmScoreDisplay->cmdMatchScores->click();
    // One heading row and 50 rounds, although 52 have been played.
    EXPECT_EQ(Grid().Rows(), kHistoryRounds + 1);
    EXPECT_EQ(Grid().TextMatrix(kHistoryRounds, 0), QStringLiteral(" 50"));
}

// Checks every text, colour and size of the window after a round of 10 to 3. Rows 1 to 6 follow
// the category numbers, and the total, category 0, comes last in row 7.
TEST_F(ScoringTest, TheBreakdownOfAFinishedRound)
{
    GiveCaptured(1, Cards(1, 27));
    GiveCaptured(2, Cards(28, 52));
    gRoundPoints[1][6] = 2;
    gLastCapturer = 1;
    FinishRound();

    ASSERT_TRUE(frmScoreDisplay.IsLoaded());
    FrmScoreDisplay& d = *frmScoreDisplay;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Scoring Breakdown"));
    EXPECT_TRUE(d.isVisible());
    FlexGrid& g = Grid();
    ASSERT_EQ(g.Rows(), 8);
    ASSERT_EQ(g.Cols(), 4);
    const char* expected[8][4] = {
        {"This Round", "Your cards:", " ", "My cards:"},
        {"Total Cards:", " (27) +3", "", " (25) +0"},
        {"Total Spades:", " (0) +0", "", " (13) +1"},
        {"Total Aces:", "  3", "", "  1"},
        {"Big Verrano:", "  2", "", "  0"},
        {"Little Verrano:", "  0", "", "  1"},
        {"Sweeps:", "  2", "", "  0"},
        {"Score:", "  10", "", "  3"},
    };
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(g.TextMatrix(r, c), QString::fromLatin1(expected[r][c])) << r << "," << c;
    for (int r = 0; r < 8; ++r) {
        // Only the six category names are yellow. The heading and the Score row must share the
        // heading's colour, whatever that is.
        EXPECT_EQ(g.CellBackColor(r, 0), r >= 1 && r <= 6 ? kLightYellow : g.CellBackColor(0, 0)) << r;
        EXPECT_EQ(g.CellBackColor(r, 2), kLightYellow) << r;
        if (r >= 1) {
            EXPECT_EQ(g.CellAlignment(r, 1), FlexGrid::flexAlignLeftTop) << r;
            EXPECT_EQ(g.CellAlignment(r, 3), FlexGrid::flexAlignLeftTop) << r;
        }
    }
    EXPECT_NE(g.CellBackColor(0, 0), kLightYellow);
    EXPECT_EQ(g.ColWidth(0), 1800);
    EXPECT_EQ(g.ColWidth(2), 50);
    // Sizes are given in twips, 1440 to the inch, so the 1800 of the first column is 120 pixels at
    // 96 dots per inch. The 50 is the spacer column and the extra 100 leaves room around the
    // cells. The height below is built the same way from the row heights.
    EXPECT_EQ(g.width(), TwipsToPxX(1800 + g.ColWidth(1) + 50 + g.ColWidth(3) + 100));
    int rows = 0;
    for (int r = 0; r < 8; ++r)
        rows += g.RowHeight(r);
    EXPECT_EQ(g.height(), TwipsToPxY(rows + 100));
    EXPECT_TRUE(d.lblPoints->isVisible());
    EXPECT_TRUE(d.lblPoints->text().startsWith(QStringLiteral("Distribution of Points acquired.")));
    EXPECT_FALSE(d.StatusBarScoring->isVisible());
    EXPECT_EQ(d.cmdMatchScores->text(), QStringLiteral("Round Totals"));

    // It sits on the main window's status bar, its own width divided by 1.2 in
    // from the main window's left edge.
    const QRect table = frmVorano->frameGeometry();
    const QRect own = d.frameGeometry();
    EXPECT_EQ(own.bottom(), table.bottom() - frmVorano->StatusBar1->height());
    EXPECT_EQ(own.left(), table.left() + static_cast<int>(std::lround(own.width() / 1.2)));
}

// Left is the frame's width over 1.2, rounded: 534 gives 445 and 542 gives 451.67, so 452. Top is
// the table's height less the frame and the status bar: 1000 - 247 - 24 = 729. The frame's size
// goes in, not the inner size, so a title bar does not push the window over the status bar.
TEST(ScoreDisplay, TheBreakdownSitsOnTheStatusBarFrameAndAll)
{
    // The main window's frame at (0, 0), 1280 x 1000 with its borders; a status
    // bar 24 high. The breakdown is 534 x 247 inside, and its frame adds what a
    // window manager puts around it.
    const struct {
        const char* what;
        QSize frame;
        QPoint place;
    } cases[] = {
        {"no frame (before it is shown, or offscreen)", {534, 247}, {445, 1000 - 247 - 24}},
        {"a title bar of 30 and borders of 4", {534 + 8, 247 + 34}, {452, 1000 - 281 - 24}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BreakdownPosition(QRect(0, 0, 1280, 1000), c.frame, 24), c.place) << c.what;
    // A table moved by (100, 50) moves the result by the same amount, from (445, 729) to (545,
    // 779).
    EXPECT_EQ(BreakdownPosition(QRect(100, 50, 1280, 1000), {534, 247}, 24), QPoint(545, 779)) << "moved with the table";
}

// When the cover overlaps the breakdown, the breakdown's bottom goes to the cover's top: 800 - 247
// = 553. The rows and columns at the edges are exact: a cover starting at y 975 still touches the
// last row, one at 976 does not, and one ending at x 444 stops just short of 445. For a cover from
// y 100 the sum would be -147, so the table's top edge, 0, is the limit.
TEST(ScoreDisplay, AWindowKeptOnTopOverTheTablesFootPushesTheBreakdownUp)
{
    // The main window and the breakdown as above: the breakdown at x 445..978,
    // y 729..975 when nothing covers it.
    const struct {
        const char* what;
        QRect cover;
        QPoint place;
    } cases[] = {
        {"nothing on top", QRect(), {445, 729}},
        {"the chat window across the foot of the table", QRect(0, 800, 1280, 224), {445, 800 - 247}},
        {"a cover that only reaches the breakdown's bottom row", QRect(0, 975, 900, 200), {445, 975 - 247}},
        {"a cover beside it", QRect(0, 800, 445, 224), {445, 729}},
        {"a cover below it", QRect(0, 976, 1280, 48), {445, 729}},
        {"a cover as tall as the table: the breakdown stays on the table", QRect(0, 100, 1280, 900), {445, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BreakdownPosition(QRect(0, 0, 1280, 1000), {534, 247}, 24, c.cover), c.place) << c.what;
}

TEST_F(ScoringTest, OnlineTheOpponentIsNamedAndTheStatisticsAreLeftAlone)
{
    gNetGame = kNetJoined;
    gOpponentName = QStringLiteral("Bea");
    const QByteArray players = ReadFile(DataPath() + "players.sav");
    GiveCaptured(1, Cards(28, 52));
    GiveCaptured(2, Cards(1, 27));
    gGameScore[2] = 20;
    // Hidden beforehand, so the check below shows that the end of the game does not bring the
    // button back.
    frmVorano->cmdDeal->hide();
    FinishRound();
    // The texts were made during FinishRound and keep the online wording, so the mode can be set
    // back before they are checked.
    gNetGame = kNetOffline;

    EXPECT_EQ(gMessage.left(gMessage.indexOf(kCrLf)), QStringLiteral("Round over: Bea won this round!"));
    EXPECT_EQ(frmVorano->lblMatch->text(), QStringLiteral("\r\nGame Over!\r\nBea won the game!"));
    EXPECT_EQ(Grid().TextMatrix(0, 3), QStringLiteral("Opponent's cards:"));
    EXPECT_FALSE(frmVorano->cmdDeal->isVisible()) << "online the host deals the next game";
    EXPECT_EQ(ReadFile(DataPath() + "players.sav"), players) << "an online game is counted in the opponent's record";
}

// The number in gLastCapturer outlives the round; the test of the leftovers expects it to be 2
// still after the round has ended. A following round without captures must not hand its table to
// that player.
TEST_F(ScoringTest, WhenNobodyCapturedInTheRoundTheTableStaysAsItIs)
{
    // A round in which the computer captured last.
    PutPile(3, {7}, 7, 0);
    PutPile(5, {20}, 7, 0);
    gSelected[5] = 7;
    // Slot 0 of the table holds the card being played, here 33, a seven. It takes the selected
    // seven, card 20, and leaves card 7 lying, so the pile holds 2 cards until the end of the
    // round adds the third.
    gCenter[0][0] = 7;
    gCenter[0][1] = 33;
    gPileCount[0] = 1;
    gTurn = 2;
    CaptureSelected(2);
    ASSERT_EQ(gLastCapturer, 2);
    FinishRound();
    ASSERT_EQ(gCapturedCount[2], 3) << "the last capturer took the 7 that was left";

    // The next round's table is laid, and it ends before anybody captures.
    gRoundOver = 0;
    gBusy = -1;
    ClearTable();
    PutPile(4, {9}, 9, 0);
    FinishRound();
    EXPECT_EQ(gCenter[4][1], 9) << "the last round's capturer takes nothing of this round";
    EXPECT_EQ(gCapturedCount[1] + gCapturedCount[2], 0);
}

TEST_F(ScoringTest, TheRoundTotalsViewAndBack)
{
    // The grid keeps at least its 8 rows and then grows to one per round and a heading, so 9
    // rounds need 10. From 6 rounds on it is also 300 twips wider.
    const struct {
        int rounds;
        int rows;
        int extraTwips;
    } cases[] = {{5, 8, 0}, {6, 8, 300}, {9, 10, 300}};
    // Entry 0 is unused so that the index is the round number. The pairs cover wins for each side,
    // an equal score, a round with a 0 on one side only, and round 2 with no points at all.
    const int history[10][2] = {{}, {5, 3}, {0, 0}, {4, 4}, {2, 9}, {1, 0}, {6, 2}, {3, 3}, {0, 7}, {8, 1}};
    for (int r = 1; r <= 9; ++r) {
        gRoundHistory[1][r] = history[r][0];
        gRoundHistory[2][r] = history[r][1];
    }
    gGameScore[1] = 29;
    gGameScore[2] = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rounds);
        gRoundsPlayed = c.rounds;
        ScoreRound();
        FrmScoreDisplay& d = *frmScoreDisplay;
        FlexGrid& g = Grid();
        // Measured before switching views. The two score columns must keep their widths while only
        // the first column goes from 1800 to 1000.
        const int columns = g.ColWidth(1) + 50 + g.ColWidth(3);

        d.cmdMatchScores->click();
        EXPECT_EQ(d.cmdMatchScores->text(), QStringLiteral("This Round Tally"));
        EXPECT_TRUE(d.StatusBarScoring->isVisible());
        EXPECT_FALSE(d.lblPoints->isVisible());
        EXPECT_EQ(d.StatusBarScoring->Text(1), QStringLiteral("Totals"));
        EXPECT_EQ(d.StatusBarScoring->Text(2), QStringLiteral(" 29"));
        EXPECT_EQ(d.StatusBarScoring->Text(3), QString()) << "a game score of 0 is left out";
        ASSERT_EQ(g.Rows(), c.rows);
        EXPECT_EQ(g.ColWidth(0), 1000);
        EXPECT_EQ(g.width(), TwipsToPxX(1000 + columns + 100 + c.extraTwips));
        EXPECT_EQ(g.TextMatrix(0, 0), QStringLiteral("Round"));
        EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("Player"));
        EXPECT_EQ(g.TextMatrix(0, 3), QStringLiteral("Opponent"));
        for (int r = 1; r <= c.rounds; ++r) {
            SCOPED_TRACE(r);
            // A dash stands for a round in which neither side scored. A single 0, as in round 5
            // with 1 to 0, is written as a number.
            const bool blank = history[r][0] == 0 && history[r][1] == 0;
            EXPECT_EQ(g.TextMatrix(r, 0), QStringLiteral(" ") + QString::number(r));
            const auto cell = [&](int player) {
                return blank ? QStringLiteral("-") : QStringLiteral(" ") + QString::number(history[r][player - 1]);
            };
            EXPECT_EQ(g.TextMatrix(r, 1), cell(1));
            EXPECT_EQ(g.TextMatrix(r, 3), cell(2));
            // The higher score of a round is marked in yellow, and an equal score marks neither
            // side. Comparing both truth values also catches a mark that should not be there.
            EXPECT_EQ(g.CellBackColor(r, 1) == kLightYellow, history[r][0] > history[r][1]);
            EXPECT_EQ(g.CellBackColor(r, 3) == kLightYellow, history[r][1] > history[r][0]);
        }
        for (int r = c.rounds + 1; r < g.Rows(); ++r)
            EXPECT_EQ(g.TextMatrix(r, 0), QString()) << "the round view's texts are cleared";
        for (int r = 0; r < g.Rows(); ++r)
            EXPECT_EQ(g.CellBackColor(r, 2), kLightCyan) << r;
        EXPECT_NE(g.CellBackColor(1, 0), kLightYellow) << "the round view's colours are cleared";

        // The same button leads back. The round view must be built again in full, with its texts,
        // colours, row count and first column width, since the totals view has overwritten them.
        d.cmdMatchScores->click();
        EXPECT_EQ(d.cmdMatchScores->text(), QStringLiteral("Round Totals"));
        EXPECT_FALSE(d.StatusBarScoring->isVisible());
        EXPECT_TRUE(d.lblPoints->isVisible());
        EXPECT_EQ(g.Rows(), 8);
        EXPECT_EQ(g.ColWidth(0), 1800);
        EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("Total Cards:"));
        EXPECT_EQ(g.CellBackColor(1, 0), kLightYellow);
    }
}

// The Round Totals view's Totals row stands under its grid, off the window's
// edges, each total under its column: "Totals" under the rounds, the game
// scores under the Player and the Opponent columns; with a short game and
// with one long enough for the grid's scroll bar.
TEST_F(ScoringTest, TheTotalsRowLinesUpWithTheRoundTotalsColumns)
{
    for (int r = 1; r <= 9; ++r) {
        gRoundHistory[1][r] = r % 4;
        gRoundHistory[2][r] = 3 - r % 4;
    }
    gGameScore[1] = 17;
    gGameScore[2] = 12;
    for (const int rounds : {3, 9}) {
        SCOPED_TRACE(rounds);
        gRoundsPlayed = rounds;
        ScoreRound();
        FrmScoreDisplay& d = *frmScoreDisplay;
        d.cmdMatchScores->click();
        const FlexGrid& g = Grid();
        const StatusBar& bar = *d.StatusBarScoring;
        ASSERT_TRUE(bar.isVisible());
        // Left edges in the window's pixels.
        const auto column = [&](int c) { return g.viewport()->mapTo(&d, QPoint(g.columnViewportPosition(c), 0)).x(); };
        const auto panel = [&](int i) { return bar.mapTo(&d, bar.PanelRect(i).topLeft()).x(); };
        EXPECT_NEAR(panel(1), column(0), 1) << "Totals";
        EXPECT_NEAR(panel(2), column(1), 1) << "the player's game score";
        EXPECT_NEAR(panel(3), column(3), 1) << "the opponent's game score";
        EXPECT_NEAR(panel(3) + bar.PanelRect(3).width(), column(3) + g.columnWidth(3), 1);
        EXPECT_EQ(bar.Text(2), QStringLiteral(" 17"));
        EXPECT_EQ(bar.Text(3), QStringLiteral(" 12"));
        // Off the window's edges, below the grid and clear of the explanation.
        const QRect row = bar.geometry();
        EXPECT_GE(row.left(), 4);
        // QRect::right() is the last pixel inside, so width - 5 leaves four free pixels at the
        // right, the same as the 4 required at the left.
        EXPECT_LE(row.right(), d.width() - 5);
        EXPECT_LE(row.bottom(), d.height() - 5);
        EXPECT_GE(row.top(), g.geometry().bottom());
        EXPECT_FALSE(row.intersects(d.lblSpacebar->geometry()));
        // The next case, with its longer grid, starts from a newly opened window.
        frmScoreDisplay.Unload();
    }
}

TEST_F(ScoringTest, TheSpaceBarInTheBreakdownExplainsThePoints)
{
    // The breakdown's caption promises it: its keys go to the table's key handler.
    gKeysArmed = -1;
    ScoreRound();
    QLabel* summary = frmVorano->lblScoring;
    ASSERT_FALSE(summary->isVisibleTo(frmVorano.get()));
    QTest::keyClick(frmScoreDisplay.get(), Qt::Key_Space);
    EXPECT_TRUE(summary->isVisibleTo(frmVorano.get()));
    EXPECT_EQ(summary->text().left(summary->text().indexOf(kCrLf)), QStringLiteral(" Scoring:"));
    QTest::keyClick(frmScoreDisplay.get(), Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_FALSE(summary->isVisibleTo(frmVorano.get())) << "the space bar with any modifier hides it again";
    // Another key with a modifier, pressed while the summary is hidden, must not bring it back.
    QTest::keyClick(frmScoreDisplay.get(), Qt::Key_F8, Qt::ControlModifier);
    EXPECT_FALSE(summary->isVisibleTo(frmVorano.get()));
}

// The numbers are the Windows virtual key codes. Letters equal their capital's ASCII code, 65 to
// 90, and the function keys run on from 112, so F8 is 119 and F12 is 123. A key without a number
// here, such as Meta, gives 0.
TEST(Keys, KeyCodesAreThoseTheProgramNumbers)
{
    const std::pair<int, int> cases[] = {
        {Qt::Key_Backspace, 8}, {Qt::Key_Escape, 27}, {Qt::Key_Space, 32}, {Qt::Key_End, 35}, {Qt::Key_Up, 38},
        {Qt::Key_Down, 40},     {Qt::Key_Delete, 46}, {Qt::Key_A, 65},     {Qt::Key_Z, 90},   {Qt::Key_F1, 112},
        {Qt::Key_F8, 119},      {Qt::Key_F12, 123},   {Qt::Key_Meta, 0},
    };
    for (const auto& [key, code] : cases)
        EXPECT_EQ(KeyCodeOf(key), code) << key;
}

TEST_F(ScoringTest, ThePileViewerShowsABuildTopCardFirst)
{
    const struct {
        const char* name;
        std::vector<int> pile;   // bottom first
        int shown;
    } cases[] = {
        {"a build of three", {4, 31, 9}, 3},
        {"a build of ten shows its top eight", {1, 2, 3, 14, 15, 16, 27, 28, 29, 40}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutPile(5, c.pile, 8, 2);
        gTurn = 1;
        // SetUp leaves gBusy set. It is cleared here, so that the table is free when the click
        // arrives.
        gBusy = 0;
        // A right click on a build on the human's turn.
        TablePileMouseDown(5, vbRightButton);
        ASSERT_TRUE(frmView.IsLoaded());
        FrmView& v = *frmView;
        EXPECT_EQ(v.windowTitle(), QStringLiteral("View Build Pile"));
        EXPECT_TRUE(v.isVisible());
        for (int n = 1; n <= 8; ++n) {
            SCOPED_TRACE(n);
            const bool shown = n <= c.shown;
            EXPECT_EQ(v.picView(n)->isVisible(), shown);
            if (!shown) {
                // 0 marks an empty place, as the cards are numbered from 1.
                EXPECT_EQ(v.CardsShown[n], 0);
                continue;
            }
            // The pile is listed from the bottom, so place n counts back from its end. Of the ten
            // cards, place 1 shows 40 and place 8 shows 3; the two lowest, 1 and 2, are left out.
            const int card = c.pile[c.pile.size() - static_cast<size_t>(n)];
            EXPECT_EQ(v.CardsShown[n], card);
            // Converted to ARGB32 before the comparison with the drawn face, so that a difference
            // in pixel format does not count as a difference in the picture.
            EXPECT_EQ(v.picView(n)->Snapshot().convertToFormat(QImage::Format_ARGB32), FaceAsDrawn(card));
            EXPECT_TRUE(v.rect().contains(v.picView(n)->geometry())) << "every card is whole in the window";
            if (n > 1) {
                EXPECT_EQ(v.picView(n)->x() - v.picView(n - 1)->x(), 71);
            }
        }
    }
    EXPECT_TRUE(heard_.isEmpty()) << "viewing plays no card sounds";
}

// Over the lower half the viewer's bottom meets the table's: 200 + 246 - 120 = 326. Over the upper
// half it starts at the table's top, 200. The result is then kept on the screen: a table at y 950
// would give 1076, which is lifted to 904. When the screen is too narrow for the viewer, the left
// edge takes precedence over the right.
TEST(PileViewerPlace, OpensOverTheTablesOtherHalfAndWithinTheScreen)
{
    // A table of 564 x 246 at (300, 200); the viewer's frame 557 x 120,
    // which puts it 3 pixels in from the table's left edge.
    const QRect table(300, 200, 564, 246);
    const QSize frame(557, 120);
    const QRect screen(0, 0, 1280, 1024);
    const struct {
        const char* name;
        QRect table, pile, screen;
        QPoint place;
    } cases[] = {
        {"a pile of the upper row: over the lower half", table, QRect(344, 221, 71, 96), screen, {303, 326}},
        {"a pile of the lower row: over the upper half", table, QRect(344, 327, 71, 96), screen, {303, 200}},
        {"the stock, below the table: over the upper half", table, QRect(854, 436, 71, 96), screen, {303, 200}},
        {"a table near the screen's bottom: lifted onto the screen", QRect(300, 950, 564, 246),
         QRect(344, 971, 71, 96), screen, {303, 1024 - 120}},
        {"a table partly left of the screen: moved right onto it", QRect(-100, 200, 564, 246),
         QRect(-56, 221, 71, 96), screen, {0, 326}},
        {"a free area that starts below a panel", table, QRect(344, 327, 71, 96), QRect(0, 250, 1280, 774),
         {303, 250}},
        {"a screen narrower than the viewer: its left edge", table, QRect(344, 327, 71, 96), QRect(0, 0, 400, 1024),
         {0, 200}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ViewerPlace(c.table, c.pile, frame, c.screen), c.place) << c.name;
}

TEST_F(ScoringTest, ThePileViewerOpensByTheTableOnTheScreen)
{
    FrmVorano& w = *frmVorano;
    w.show();
    // Positions on the screen are only dependable once the window system has really shown the
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect area = w.screen()->availableGeometry();
    const QRect table(w.mapToGlobal(w.picTable->pos()), w.picTable->size());
    gTurn = 1;
    gBusy = 0;
    for (int pile : {2, 9}) {
        SCOPED_TRACE(pile);
        PutPile(pile, {4, 31, 9}, 8, 2);
        DrawBuildPile(pile, 8);
        w.picCenter(pile)->show();
        TablePileMouseDown(pile, vbRightButton);
        ASSERT_TRUE(frmView.IsLoaded());
        const QRect viewer = frmView->frameGeometry();
        EXPECT_TRUE(area.contains(viewer)) << "on the screen";
        EXPECT_TRUE(table.intersects(viewer)) << "by the table";
        EXPECT_FALSE(QRect(w.mapToGlobal(w.picCenter(pile)->pos()), w.picCenter(pile)->size()).intersects(viewer))
            << "the pile viewed stays in sight";
        // Closes the viewer and carries out the pending deletion, so the second pile opens a new
        // window and is not shown in the old one.
        frmView.Unload();
        FlushDeletes();
    }
}

TEST_F(ScoringTest, ThePileViewerShowsTheNextStockCardsOrNothing)
{
    // Cards 41 to 50 lie in slots 1 to 10. The stock is dealt from the highest slot down, so the
    // viewer begins with 50 and its eighth card is 43, which is 51 - n.
    for (int i = 1; i <= 10; ++i)
        gDeck[0][i] = 40 + i;
    gStockCount = 10;
    frmView->ViewCards(QStringLiteral("picStock"), 0);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(frmView->CardsShown[n], 51 - n) << "the next card to be dealt comes first";

    // This name is not a pile the viewer shows. The eight places must be hidden and also wiped, or
    // the stock cards of the call before could reappear. The pixel at (30, 40) lies well inside a
    // card.
    frmView->ViewCards(QStringLiteral("picPlay"), 1);
    for (int n = 1; n <= 8; ++n) {
        EXPECT_FALSE(frmView->picView(n)->isVisible()) << n;
        EXPECT_TRUE(frmView->picView(n)->Snapshot().pixelColor(30, 40) == Qt::white) << "emptied " << n;
    }
    EXPECT_TRUE(frmView->isVisible());

    frmView->close();
    FlushDeletes();
    EXPECT_FALSE(frmView.IsLoaded()) << "closing forgets the window; the next view makes a fresh one";
}

TEST_F(ScoringTest, WithLargeFontsThePileViewerKeepsItsCardsApart)
{
    // At 120 dots per inch a twip is 120 / 1440 of a pixel. The window's 1500 twips become 125
    // pixels, and a card's 885 by 1200 become 73.75 by 100, rounded to 74 by 100.
    SetScreenOverride(ScreenMetrics{1600, 1200, 120, 120, 24, 24});
    gLargeFonts = -1;
    PutPile(5, Cards(1, 8), 8, 2);
    frmView->ViewCards(QStringLiteral("picCenter"), 5);
    FrmView& v = *frmView;
    EXPECT_EQ(v.height(), 125) << "1500 twips";
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(v.picView(n)->size(), QSize(74, 100)) << "885 x 1200 twips: " << n;
        EXPECT_TRUE(v.rect().contains(v.picView(n)->geometry())) << n;
        if (n > 1) {
            // The step must be at least 71 pixels, the distance used between cards at the normal
            // size.
            EXPECT_GE(v.picView(n)->x(), v.picView(n - 1)->x() + 71) << "no card covers another: " << n;
        }
    }
}

// Online the opponent's column is headed "Opponent's cards:": every header
// and every count shows whole, and the grid stays clear of the button and the
// explanation beside it. A picture of it goes beside the other pictures.
TEST_F(ScoringTest, OnlineTheBreakdownsTextsShowWhole)
{
    gNetGame = kNetJoined;
    gOpponentName = QStringLiteral("Bea");
    GiveCaptured(1, Cards(1, 30));
    GiveCaptured(2, Cards(31, 52));
    gRoundPoints[2][6] = 1;
    gLastCapturer = 2;
    frmVorano->cmdDeal->hide();
    FinishRound();
    gNetGame = kNetOffline;
    ASSERT_TRUE(frmScoreDisplay.IsLoaded());
    FrmScoreDisplay& d = *frmScoreDisplay;
    FlexGrid& g = Grid();
    ASSERT_EQ(g.TextMatrix(0, 3), QStringLiteral("Opponent's cards:"));
    // Column 2 is left out because it is the narrow spacer between the players and carries no text
    // to cut.
    for (int r = 0; r < g.Rows(); ++r)
        for (int c : {0, 1, 3}) {
            EXPECT_TRUE(CellShowsWhole(g, r, c, g.TextMatrix(r, c), g.font()))
                << "row " << r << ": " << g.TextMatrix(r, c).toStdString();
        }
    EXPECT_TRUE(d.rect().contains(g.geometry()));
    EXPECT_FALSE(g.geometry().intersects(d.lblPoints->geometry()));
    EXPECT_FALSE(g.geometry().intersects(d.cmdMatchScores->geometry()));
    // The variable lets the pictures be sent elsewhere; without it they go to a folder under the
    // build directory, whose path is fixed when the tests are compiled.
    const QString folder = qEnvironmentVariable("VERRANO_PICTURES", QStringLiteral(VERRANO_BINARY_DIR "/pictures"));
    QDir().mkpath(folder);
    EXPECT_TRUE(d.grab().save(folder + "/score-breakdown-online.png"));
}

// A picture of the breakdown for a person to look at, in the build folder's
// "pictures" (or the folder VERRANO_PICTURES names), and what it must show.
TEST_F(ScoringTest, PictureOfTheBreakdown)
{
    const QString folder = qEnvironmentVariable("VERRANO_PICTURES", QStringLiteral(VERRANO_BINARY_DIR "/pictures"));
    QDir().mkpath(folder);
    GiveCaptured(1, Cards(1, 30));
    GiveCaptured(2, Cards(31, 52));
    gRoundPoints[2][6] = 1;
    gLastCapturer = 2;
    FinishRound();
    ASSERT_TRUE(frmScoreDisplay.IsLoaded());
    FrmScoreDisplay& d = *frmScoreDisplay;
    // One picture serves both purposes: it is saved for viewing, and its pixels are checked below,
    // so the colours tested are the ones really drawn.
    const QImage picture = d.grab().toImage();
    EXPECT_TRUE(picture.save(folder + "/score-breakdown.png"));

    // The grid, the button and the explanation stand whole in the window, apart.
    FlexGrid& g = Grid();
    for (QWidget* w : std::initializer_list<QWidget*>{&g, d.cmdMatchScores, d.lblPoints})
        EXPECT_TRUE(d.rect().contains(w->geometry())) << w->objectName().toStdString();
    // A label's rectangle does not tell whether its text fits, so the end of the text is worked
    // out from the font and compared with the window's width.
    EXPECT_LE(d.lblSpacebar->x() + d.lblSpacebar->fontMetrics().horizontalAdvance(d.lblSpacebar->text()), d.width())
        << "the space bar's hint is read whole";
    EXPECT_FALSE(g.geometry().intersects(d.lblPoints->geometry()));
    EXPECT_FALSE(g.geometry().intersects(d.cmdMatchScores->geometry()));
    // The category names stand on light yellow; the header does not.
    const auto cellColour = [&](int row, int col) {
        const QRect cell = g.visualRect(g.model()->index(row, col));
        // Beside the text, which starts at the left.
        const QPoint free(cell.right() - std::min(3, cell.width() / 2), cell.center().y());
        // The cell's rectangle is relative to the grid's viewport and the picture shows the whole
        // window, so the point is moved over before the pixel is read.
        return picture.pixelColor(g.viewport()->mapTo(&d, free));
    };
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(cellColour(r, 0), ColorFromBgr(kLightYellow)) << "row " << r;
    EXPECT_NE(cellColour(0, 0), ColorFromBgr(kLightYellow));
    EXPECT_EQ(cellColour(3, 2), ColorFromBgr(kLightYellow)) << "the spacer column";
}
