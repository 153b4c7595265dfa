// The check a game record passes before play goes on from it: every record
// the game writes passes, and a record from which play would go wrong (read
// or write outside its arrays, loop for ever, or lose track of the cards) is
// refused, naming what is wrong.

#include "game/modGameRecord.h"
#include "game/modRecords.h"
#include "tests/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

int ValueOf(int card) { return card % 13 == 0 ? 13 : card % 13; }

// A round as the deal leaves it, worked out here the way the rules deal: the
// stock holds the cards 1..52 in a fixed mixed order; the first player gets
// the top two, then the other player two, and again; then four go to table
// positions 3, 4, 9 and 10. The first player is to move at its first play.
GameRecord DealtRound(int first)
{
    GameRecord g;
    g.PlayerCount = 2;
    g.GameOver = 0;
    g.GamePoints = 21;
    g.FirstPlayer = first;
    g.Turn = first;
    g.PlayNumber = 1;
    g.Description = QString(30, QLatin1Char(' '));
    int stock[53];
    for (int i = 1; i <= 52; ++i)
        stock[i] = (i * 7) % 52 + 1;   // 7 and 52 share no factor: every card once
    int top = 52;
    const int second = 3 - first;
    for (const auto& [player, place] : {std::pair{first, 1}, {second, 1}, {first, 3}, {second, 3}})
        for (int s = place; s <= place + 1; ++s)
            g.Hands[player][s] = stock[top--];
    for (int t : {3, 4, 9, 10}) {
        g.Centre[t][1] = stock[top--];
        g.Centre[t][0] = ValueOf(g.Centre[t][1]);
        g.PileCount[t] = 1;
    }
    g.StockCount = top;
    for (int i = 1; i <= top; ++i)
        g.Deck[0][i] = stock[i];
    return g;
}

// Moves a card from a hand to a player's captured pile.
void Capture(GameRecord& g, int player, int card)
{
    g.Captured[player][++g.CapturedCount[player]] = card;
}

// Every card still in the stock, the hands and on the table goes to the
// players' captured piles, as at the end of a round.
void CaptureEverything(GameRecord& g)
{
    for (int i = 1; i <= g.StockCount; ++i) {
        Capture(g, 1 + i % 2, g.Deck[0][i]);
        g.Deck[0][i] = 0;
    }
    g.StockCount = 0;
    for (int p = 1; p <= 2; ++p)
        for (int s = 1; s <= 4; ++s) {
            if (g.Hands[p][s] != 0)
                Capture(g, p, g.Hands[p][s]);
            g.Hands[p][s] = 0;
        }
    for (int t = 1; t <= 12; ++t) {
        for (int k = 1; k <= g.PileCount[t]; ++k) {
            Capture(g, 2, g.Centre[t][k]);
            g.Centre[t][k] = 0;
        }
        g.Centre[t][0] = g.PileCount[t] = g.BuildKind[t] = 0;
    }
    g.Hands[1][0] = g.Hands[2][0] = 0;
}

// The first player's first card laid on table position 1.
GameRecord AfterTheFirstTrail()
{
    GameRecord g = DealtRound(1);
    g.Centre[1][1] = g.Hands[1][2];
    g.Centre[1][0] = ValueOf(g.Centre[1][1]);
    g.PileCount[1] = 1;
    g.Hands[1][2] = 0;
    g.Turn = 2;
    return g;
}

// Two builds on the table: a single build of 8 and a multiple build of 5.
GameRecord WithBuilds()
{
    GameRecord g = DealtRound(2);
    CaptureEverything(g);
    g.CapturedCount[1] = g.CapturedCount[2] = 0;
    std::fill(&g.Captured[0][0], &g.Captured[0][0] + 5 * 53, 0);
    // 3 + 5 of clubs; 2 + 3 of diamonds with the 5 of hearts; the rest captured.
    const int single[] = {3, 5};
    const int multiple[] = {15, 16, 31};
    for (int k = 0; k < 2; ++k)
        g.Centre[6][k + 1] = single[k];
    g.Centre[6][0] = 8;
    g.PileCount[6] = 2;
    g.BuildKind[6] = 1;
    for (int k = 0; k < 3; ++k)
        g.Centre[11][k + 1] = multiple[k];
    g.Centre[11][0] = 5;
    g.PileCount[11] = 3;
    g.BuildKind[11] = 2;
    g.Hands[2][0] = 6;
    g.Hands[1][0] = 11;
    // The last deal: both hold one card each, the human to move (the opponent began).
    g.Hands[1][1] = 8;
    g.Hands[2][1] = 0;
    g.Turn = 1;
    g.FirstPlayer = 2;
    g.PlayNumber = 4;
    for (int c = 1; c <= 52; ++c)
        if (c != 3 && c != 5 && c != 15 && c != 16 && c != 31 && c != 8)
            Capture(g, 1 + c % 2, c);
    return g;
}

} // namespace

TEST(RecordCheck, EveryRecordTheGameWritesPasses)
{
    const struct {
        const char* what;
        std::function<GameRecord()> record;
    } cases[] = {
        {"a record never written", [] { return GameRecord{}; }},
        {"an empty game, as a new player has it",
         [] {
             GameRecord g;
             g.PlayerCount = 2;
             g.GameOver = -1;
             g.GamePoints = 21;
             return g;
         }},
        {"the round just dealt, the human first", [] { return DealtRound(1); }},
        {"the round just dealt, the computer first", [] { return DealtRound(2); }},
        {"the other player to move after the first trail", [] { return AfterTheFirstTrail(); }},
        {"stored with the human's card in play, which the record leaves out",
         [] {
             GameRecord g = DealtRound(1);
             g.Hands[1][3] = 0;
             return g;
         }},
        {"builds owned by each player", [] { return WithBuilds(); }},
        {"a round's end: the play number past the last play",
         [] {
             GameRecord g = DealtRound(1);
             CaptureEverything(g);
             g.Turn = 0;
             g.PlayNumber = 5;
             g.RoundsPlayed = 3;
             g.GameScore[1] = 14;
             g.GameScore[2] = 9;
             g.LastCapturer = 2;
             return g;
         }},
        {"a game's end", [] {
             GameRecord g = DealtRound(2);
             CaptureEverything(g);
             g.Turn = 0;
             g.PlayNumber = 5;
             g.GameOver = -1;
             g.FirstPlayer = 0;
             g.GameScore[1] = 23;
             g.RoundsPlayed = 4;
             return g;
         }},
        {"a blocked round's end: cards left in the stock, the hands and on the table",
         [] {
             GameRecord g = DealtRound(1);
             g.Turn = 0;
             g.PlayNumber = 2;
             return g;
         }},
        {"saturated counters", [] {
             GameRecord g = DealtRound(1);
             g.RoundsPlayed = 32767;
             g.GameScore[1] = 32767;
             g.RoundTable[0][1] = 32767;
             g.GamePoints = 32767;
             return g;
         }},
        {"a clock of 23:59:59", [] {
             GameRecord g = DealtRound(1);
             g.Elapsed = 86399.0 / 86400.0;
             return g;
         }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameRecordProblem(c.record()).toStdString(), "") << c.what;
}

TEST(RecordCheck, AWholeGameHoldsEachCardInExactlyOnePlace)
{
    // With no card in play (the whole state the other copy sends) every one
    // of the 52 cards lies somewhere, and the hands are exactly the deal's.
    const struct {
        const char* what;
        std::function<GameRecord()> record;
        const char* problem;   // empty for a whole game
    } cases[] = {
        {"the round just dealt", [] { return DealtRound(2); }, ""},
        {"the other player to move after the first trail", [] { return AfterTheFirstTrail(); }, ""},
        {"builds owned by each player", [] { return WithBuilds(); }, ""},
        {"a record never written", [] { return GameRecord{}; }, "only 0 of the 52 cards (card 1 is missing)"},
        {"the human's card in play left out", [] {
             GameRecord g = DealtRound(1);
             g.Hands[1][3] = 0;
             return g;
         }, "only 51 of the 52 cards (card 25 is missing)"},
        {"a hand card moved among the captured cards", [] {
             GameRecord g = DealtRound(1);
             Capture(g, 1, g.Hands[1][3]);
             g.Hands[1][3] = 0;
             return g;
         }, "hands that do not agree with the deal"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WholeGameRecordProblem(c.record()).toStdString(), c.problem) << c.what;
}

TEST(RecordCheck, RecordsFromWhichPlayWouldGoWrongAreRefused)
{
    const auto midRound = [] { return AfterTheFirstTrail(); };
    const struct {
        const char* what;
        std::function<GameRecord()> base;
        std::function<void(GameRecord&)> damage;
        const char* named;   // a word of the answer
    } cases[] = {
        // What play would do with each: read and write past the hands and the
        // tallies; deal from stock place -1; capture into place 53; trail
        // into pile place 11; sort two equal tens for ever; turn NaN into a number.
        {"five players", midRound, [](GameRecord& g) { g.PlayerCount = 5; }, "players"},
        {"a stock the deal cannot leave", midRound, [](GameRecord& g) {
             g.Deck[0][g.StockCount] = 0;
             g.StockCount -= 1;
         }, "stock"},
        {"a captured count of 52 over eight cards", midRound, [](GameRecord& g) {
             for (int i = 0; i < 8; ++i) {
                 Capture(g, 1, g.Deck[0][g.StockCount]);
                 g.Deck[0][g.StockCount--] = 0;
             }
             g.CapturedCount[1] = 52;
         }, "captured"},
        {"ten cards counted at an empty table position", midRound, [](GameRecord& g) { g.PileCount[2] = 10; },
         "empty table position"},
        {"the ten of spades twice in a hand", midRound, [](GameRecord& g) {
             g.Hands[2][1] = 49;
             g.Hands[2][2] = 49;
         }, "two places"},
        {"a clock that is not a number", midRound,
         [](GameRecord& g) { g.Elapsed = std::numeric_limits<double>::quiet_NaN(); }, "clock"},
        {"an endless clock", midRound, [](GameRecord& g) { g.Elapsed = std::numeric_limits<double>::infinity(); },
         "clock"},
        {"a card in the stock and on the table", midRound, [](GameRecord& g) { g.Deck[0][1] = g.Centre[3][1]; },
         "two places"},
        {"a hole in the stock", midRound, [](GameRecord& g) { g.Deck[0][7] = 0; }, "stock"},
        {"a card above the stock's top", midRound, [](GameRecord& g) { g.Deck[0][45] = 52; }, "stock"},
        {"the human holding the card it trailed as well", midRound, [](GameRecord& g) {
             g.Hands[1][2] = g.Centre[1][1];
             g.Centre[1][0] = g.Centre[1][1] = g.PileCount[1] = 0;
         }, "deal"},
        {"hands that are not the deal's", midRound, [](GameRecord& g) {
             Capture(g, 2, g.Hands[2][1]);
             g.Hands[2][1] = 0;
             Capture(g, 2, g.Hands[2][2]);
             g.Hands[2][2] = 0;
         }, "deal"},
        {"play number 7", midRound, [](GameRecord& g) { g.PlayNumber = 7; }, "play number"},
        {"a round under way without a first player", midRound, [](GameRecord& g) { g.FirstPlayer = 0; },
         "first player"},
        {"turn 3", midRound, [](GameRecord& g) { g.Turn = 3; }, "turn"},
        {"cards of a third player", midRound, [](GameRecord& g) {
             g.Hands[3][1] = g.Hands[2][1];
             g.Hands[2][1] = 0;
         }, "not playing"},
        {"a card 53", midRound, [](GameRecord& g) { g.Centre[3][1] = 53; }, "table"},
        {"a table card of the wrong value", midRound, [](GameRecord& g) { g.Centre[3][0] = ValueOf(g.Centre[3][1]) % 13 + 1; },
         "value"},
        {"a plain card of two cards", midRound, [](GameRecord& g) {
             g.Centre[3][2] = g.Hands[2][1];
             g.Hands[2][1] = 0;
             g.PileCount[3] = 2;
         }, "value"},
        {"a single build whose cards make more than its value", [] { return WithBuilds(); },
         [](GameRecord& g) { g.Centre[6][0] = 4; }, "build"},
        {"a multiple build of 6 made of 2, 3 and 5", [] { return WithBuilds(); },
         [](GameRecord& g) { g.Centre[11][0] = 6; }, "build"},
        {"a face card in a build", [] { return WithBuilds(); }, [](GameRecord& g) {
             // A multiple build of 7 of the 3 and the jack of clubs (14): the
             // jack trades places with the 5 in a captured pile.
             for (int p = 1; p <= 2; ++p)
                 for (int i = 1; i <= g.CapturedCount[p]; ++i)
                     if (g.Captured[p][i] == 11)
                         g.Captured[p][i] = 5;
             g.Centre[6][2] = 11;
             g.Centre[6][0] = 7;
             g.BuildKind[6] = 2;
         }, "build"},
        {"a pile of eleven cards", [] { return WithBuilds(); }, [](GameRecord& g) { g.PileCount[11] = 11; },
         "cards in a pile"},
        {"a player owning a plain card", midRound, [](GameRecord& g) { g.Hands[1][0] = 3; }, "owning"},
        {"a build owned by both players", [] { return WithBuilds(); }, [](GameRecord& g) { g.Hands[1][0] = 6; },
         "both"},
        {"a build kind at an empty position", midRound, [](GameRecord& g) { g.BuildKind[5] = 1; },
         "empty table position"},
        {"a negative target", midRound, [](GameRecord& g) { g.GamePoints = -21; }, "target"},
        // The game is never played to fewer than 21 points; only a record
        // never written holds no target at all.
        {"a target of 20", midRound, [](GameRecord& g) { g.GamePoints = 20; }, "target"},
        {"no target in a game under way", midRound, [](GameRecord& g) { g.GamePoints = 0; }, "target"},
        {"no target in a new player's empty game", [] {
             GameRecord g;
             g.PlayerCount = 2;
             g.GameOver = -1;
             g.GamePoints = 21;
             return g;
         }, [](GameRecord& g) { g.GamePoints = 0; }, "target"},
        {"a target of 5 in a record otherwise never written", [] { return GameRecord{}; },
         [](GameRecord& g) { g.GamePoints = 5; }, "target"},
    };
    for (const auto& c : cases) {
        GameRecord g = c.base();
        ASSERT_EQ(GameRecordProblem(g).toStdString(), "") << c.what << ": the record before the damage is sound";
        c.damage(g);
        const QString problem = GameRecordProblem(g);
        EXPECT_TRUE(problem.contains(QString::fromLatin1(c.named))) << c.what << ": " << problem.toStdString();
    }
}

TEST(RecordCheck, TheRecordFuzzersSeedsPassAndTheInputsThatFailedPlayAreRefused)
{
    // The corpus of the record loaders' fuzz target: seeds as the game writes
    // them, and ("crash-...") the inputs that crashed or froze play before the
    // check refused them.
    const QDir corpus(QStringLiteral(VERRANO_SOURCE_DIR "/tests/fuzz/corpus/records"));
    int failed = 0;
    for (const QFileInfo& file : corpus.entryInfoList(QDir::Files)) {
        const GameRecord g = GameRecord::FromBytes(ReadFile(file.filePath()).left(GameRecord::kLength));
        const QString problem = GameRecordProblem(g);
        if (file.fileName().startsWith(QStringLiteral("crash-"))) {
            ++failed;
            EXPECT_FALSE(problem.isEmpty()) << file.fileName().toStdString();
        } else {
            EXPECT_EQ(problem.toStdString(), "") << file.fileName().toStdString();
        }
    }
    EXPECT_GT(failed, 0) << "the corpus was found";
}


// A player's current game whose figures are sound keeps them at the next
// start, whatever else of its record is damaged. A game state out of range is
// put right from the figures: a game runs on while rounds have been played and
// nobody has won (the target reached by one player alone); a first player out
// of range leaves the next round to a toss. Values in range stay as they are.
TEST(RecordCheck, AStandingIsKeptWithItsGameStateAndFirstPlayerPutRight)
{
    const struct {
        const char* what;
        int gameOver, firstPlayer, rounds, target, score1, score2;
        int gameOverKept, firstPlayerKept;
    } cases[] = {
        {"a match under way", 5, 2, 3, 21, 10, 12, 0, 2},
        {"a match won", 5, 1, 4, 21, 23, 15, -1, 1},
        {"a match won by the opponent", -7, 2, 4, 21, 15, 23, -1, 2},
        {"a tie above the target: another round", 5, 1, 5, 21, 22, 22, 0, 1},
        {"no round played", 5, 0, 0, 21, 0, 0, -1, 0},
        {"a higher target not reached", 3, 1, 3, 31, 23, 15, 0, 1},
        {"target 0, which stands for 21", 5, 1, 4, 0, 23, 15, -1, 1},
        {"first player 3", 0, 3, 3, 21, 10, 12, 0, 0},
        {"first player -1", 0, -1, 3, 21, 10, 12, 0, 0},
        {"both out of range", 9, 7, 3, 21, 10, 12, 0, 0},
        {"a finished game in range stays finished", -1, 2, 3, 21, 10, 12, -1, 2},
        {"a running game in range stays running", 0, 1, 0, 21, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameRecord g;
        g.PlayerCount = 2;
        g.GameOver = c.gameOver;
        g.FirstPlayer = c.firstPlayer;
        g.RoundsPlayed = c.rounds;
        g.GamePoints = c.target;
        g.GameScore[1] = c.score1;
        g.GameScore[2] = c.score2;
        const int won = c.rounds > 0 ? 1 : 0;
        g.RoundTable[0][1] = won;
        g.RoundTable[2][0] = 4;
        ASSERT_EQ(StandingProblem(g).toStdString(), "") << "the figures are sound";
        const GameRecord kept = StandingToKeep(g);
        EXPECT_EQ(kept.GameOver, c.gameOverKept);
        EXPECT_EQ(kept.FirstPlayer, c.firstPlayerKept);
        EXPECT_EQ(kept.RoundsPlayed, c.rounds);
        EXPECT_EQ(kept.GamePoints, c.target);
        EXPECT_EQ(kept.GameScore[1], c.score1);
        EXPECT_EQ(kept.GameScore[2], c.score2);
        EXPECT_EQ(kept.RoundTable[0][1], won);
        EXPECT_EQ(kept.RoundTable[2][0], 4);
    }
}

// A standing's own figures are the target and the two scores: only figures
// that no game can have make it worthless. At most 35 points a round (most
// cards 3, most spades 1, four aces, the ten of diamonds 2, the two of
// spades 1, a sweep with each of a player's 24 plays).
TEST(RecordCheck, AStandingIsWorthlessOnlyWhenItsFiguresCannotBeAGames)
{
    const struct {
        const char* what;
        int target, rounds, score1, score2;
        const char* problem;
    } cases[] = {
        {"a match under way", 21, 3, 10, 12, ""},
        {"the most three rounds can give", 21, 3, 105, 0, ""},
        {"a tie above the target", 21, 5, 25, 25, ""},
        {"target 0, which stands for 21", 0, 0, 0, 0, ""},
        {"rounds played out of range: the scores alone", 21, -1, 10, 12, ""},
        {"a target below 21", 20, 3, 10, 12, "an impossible game target (20)"},
        {"the player's score -1", 21, 3, -1, 12, "an impossible score (-1)"},
        {"the opponent's score -1", 21, 3, 10, -1, "an impossible score (-1)"},
        {"more than three rounds give", 21, 3, 10, 106, "an impossible score (106 after 3 rounds)"},
        {"points before any round", 21, 0, 0, 1, "an impossible score (1 after 0 rounds)"},
        {"32767", 21, 3, 32767, 0, "an impossible score (32767 after 3 rounds)"},
    };
    for (const auto& c : cases) {
        GameRecord g;
        g.GamePoints = c.target;
        g.RoundsPlayed = c.rounds;
        g.GameScore[1] = c.score1;
        g.GameScore[2] = c.score2;
        EXPECT_EQ(StandingProblem(g).toStdString(), c.problem) << c.what;
    }
}

// The rest of a standing is put right from the figures: tallies below 0 and
// figures of players who are not playing become 0, and the rounds played are
// at least the rounds won and as many as the scores need. A record the game
// writes needs nothing put right.
TEST(RecordCheck, TheRestOfAStandingIsPutRightFromItsFigures)
{
    const struct {
        const char* what;
        std::function<void(GameRecord&)> damage;
        const char* problem;
        int rounds, won1, won2, tally;   // kept
    } cases[] = {
        {"sound", [](GameRecord&) {}, "", 3, 1, 2, 4},
        {"rounds played -1", [](GameRecord& g) { g.RoundsPlayed = -1; }, "an impossible number of rounds (-1)", 3, 1,
         2, 4},
        {"rounds played -1, no rounds won",
         [](GameRecord& g) {
             g.RoundsPlayed = -1;
             g.RoundTable[0][1] = g.RoundTable[0][2] = 0;
             g.GameScore[1] = 40;
         },
         "an impossible number of rounds (-1)", 2, 0, 0, 4},
        {"more rounds won than played", [](GameRecord& g) { g.RoundTable[0][2] = 5; },
         "6 rounds won in 3 rounds played", 6, 1, 5, 4},
        {"rounds won -1", [](GameRecord& g) { g.RoundTable[0][1] = -1; }, "an impossible round tally (-1)", 3, 0, 2, 4},
        {"a round's points -4", [](GameRecord& g) { g.RoundTable[2][0] = -4; }, "an impossible round tally (-4)", 3, 1,
         2, 0},
        {"a third player's score", [](GameRecord& g) { g.GameScore[3] = 5; }, "figures of a player who is not playing",
         3, 1, 2, 4},
        {"a fourth player's round points", [](GameRecord& g) { g.RoundTable[4][6] = 2; },
         "figures of a player who is not playing", 3, 1, 2, 4},
        {"tied rounds, which the game does not keep", [](GameRecord& g) { g.RoundTable[0][0] = 1; },
         "figures of a player who is not playing", 3, 1, 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameRecord g;
        g.PlayerCount = 2;
        g.GamePoints = 21;
        g.RoundsPlayed = 3;
        g.GameScore[1] = 10;
        g.GameScore[2] = 12;
        g.RoundTable[0][1] = 1;
        g.RoundTable[0][2] = 2;
        g.RoundTable[2][0] = 4;
        c.damage(g);
        ASSERT_EQ(StandingProblem(g).toStdString(), "");
        EXPECT_EQ(StandingTallyProblem(g).toStdString(), c.problem);
        const GameRecord kept = StandingToKeep(g);
        EXPECT_EQ(StandingTallyProblem(kept).toStdString(), "");
        EXPECT_EQ(kept.RoundsPlayed, c.rounds);
        EXPECT_EQ(kept.RoundTable[0][1], c.won1);
        EXPECT_EQ(kept.RoundTable[0][2], c.won2);
        EXPECT_EQ(kept.RoundTable[2][0], c.tally);
        EXPECT_EQ(kept.GameScore[1], g.GameScore[1]);
        EXPECT_EQ(kept.GameScore[2], 12);
        EXPECT_EQ(kept.GameScore[3], 0);
        EXPECT_EQ(kept.RoundTable[4][6], 0);
        EXPECT_EQ(kept.RoundTable[0][0], 0);
    }
}
