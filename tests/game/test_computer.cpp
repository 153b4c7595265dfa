// The computer opponent: the move it chooses for a given table and hand, and
// its whole turn played through the real window.

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modComputer.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modPlay.h"
#include "game/modRecords.h"
#include "game/modRules.h"
#include "platform/Wait.h"
#include "tests/game/GameFixture.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>

namespace {

// Reduces a move's pile marks to the set of marked table positions, so that expected piles can be
// written as a plain set. Any non-zero mark counts, whatever its value, and index 0 is left out
// because the table runs from 1 to 12.
std::set<int> PilesOf(const ComputerMove& m)
{
    std::set<int> piles;
    for (int t = 1; t <= 12; ++t)
        if (m.Piles[t] != 0)
            piles.insert(t);
    return piles;
}

// One position and the move expected for it. The piles set is empty for a trail, and buildValue
// stays 0 unless the move is a build, so a capture or trail that carries a build value fails as
// well.
struct ChoiceCase {
    const char* name;
    Position position;
    ComputerMove::Kind kind;
    int card;                  // the card played
    std::set<int> piles;       // taken or built on
    int buildValue = 0;
};

// Lays each position afresh and gives it a new ComputerState, so no case sees what an earlier one
// left in the state. The chosen move must also pass IsLegalMove, which keeps the expected choices
// and the rules in step.
void ExpectChoices(const std::vector<ChoiceCase>& cases)
{
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        LayPosition(c.position);
        ComputerState st;
        ReadHandAndTable(st);
        const ComputerMove m = ChooseComputerMove(st);
        EXPECT_EQ(m.kind, c.kind);
        // Slot is an index into the sorted hand, which puts empty places first, and not into
        // gHands. The card is compared rather than the slot, so a case need not work out where
        // sorting puts it.
        EXPECT_EQ(st.SortedHand[m.Slot], c.card);
        EXPECT_EQ(PilesOf(m), c.piles);
        EXPECT_EQ(m.BuildValue, c.buildValue);
        EXPECT_TRUE(IsLegalMove(st, m));
    }
}

// The fields are the position, the cards, the kind of build (1 single, 2 multiple), its value and
// its owner. This is a single build of 3 + 5 = 8 at position 3, owned by player 1, the human.
const Pile kHumanBuildOf8{3, {Club(3), Diamond(5)}, 1, 8, 1};

// Twelve piles: two threes, a four and nine face cards.
std::vector<Pile> FullTable(std::vector<int> low)
{
    // There are as many face cards here as table positions, so the table can be filled even when
    // low is empty.
    const int faces[] = {Club(11), Diamond(11), Heart(11), Spade(11), Club(12), Diamond(12),
                         Heart(12), Spade(12), Club(13), Diamond(13), Heart(13), Spade(13)};
    std::vector<Pile> table;
    int f = 0;
    // The low cards take the first positions and the faces follow in order; f moves on only when a
    // face is laid. FullTable({Club(9)}) puts the nine at 1, Club(11) at 2 and uses eleven faces,
    // while three low cards leave room for nine.
    for (int t = 1; t <= 12; ++t)
        table.push_back({t, {t <= static_cast<int>(low.size()) ? low[t - 1] : faces[f++]}});
    return table;
}

} // namespace

// These tests work on the shared game state without starting the program. The state is cleared
// before and after each test, so a laid table cannot leak into the next one.
class ComputerChoiceTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }
};

// The number after the hand in a position is the count of cards still to come, where 0 makes it
// the last deal; the list after it holds cards already seen. Both change the choice for an
// otherwise equal table and hand.
TEST_F(ComputerChoiceTest, Captures)
{
    // In the third case Heart(10) and Spade(10) are seen, Club(10) lies on the table and
    // Diamond(10) is held, which accounts for all four tens. The choice then falls on the 6, which
    // takes 4 + 2 from positions 4 and 9. The second case has the same table and hand without the
    // seen tens, and there the ten captures.
    ExpectChoices({
        {"the ten of diamonds on the table is taken with a ten, though the nine would score more",
         {{{3, {Diamond(10)}}, {4, {Spade(5)}}, {9, {Spade(4)}}, {10, {Spade(9)}}}, {Heart(9), Club(10)}},
         ComputerMove::Capture, Club(10), {3}},
        {"the ten of diamonds takes a table ten while tens are still out",
         {{{3, {Club(10)}}, {4, {Club(4)}}, {9, {Club(2)}}}, {Club(6), Diamond(10)}},
         ComputerMove::Capture, Diamond(10), {3}},
        {"with all four tens seen or held the ten of diamonds is not forced and weighs nothing: "
         "equal scores go to the lower card",
         {{{3, {Club(10)}}, {4, {Club(4)}}, {9, {Club(2)}}}, {Club(6), Diamond(10)}, 10, {Heart(10), Spade(10)}},
         ComputerMove::Capture, Club(6), {4, 9}},
        {"equal scores: the lower card captures",
         {{{3, {Club(5)}}, {4, {Club(7)}}}, {Heart(7), Heart(5)}},
         ComputerMove::Capture, Heart(5), {3}},
        {"the king of spades takes a king",
         {{{3, {Club(13)}}, {4, {Club(5)}}}, {Spade(13), Heart(5)}, 8},
         ComputerMove::Capture, Spade(13), {3}},
        {"last deal: the only face card is kept back when it would win",
         {{{3, {Club(13)}}, {4, {Club(5)}}}, {Spade(13), Heart(5)}, 0},
         ComputerMove::Capture, Heart(5), {4}},
        {"two face cards of a kind take the loose pile beside the opponent's build",
         {{kHumanBuildOf8, {4, {Club(13)}}}, {Diamond(13), Heart(13)}},
         ComputerMove::Capture, Heart(13), {4}},
        {"a set of loose cards takes a loose spade in place of a plain card of the same value",
         {{{3, {Club(5)}}, {4, {Club(3)}}, {9, {Spade(5)}}}, {Heart(8), Diamond(13)}},
         ComputerMove::Capture, Heart(8), {4, 9}},
        {"a face card takes one pile, the one topped by a spade",
         {{{3, {Club(12)}}, {4, {Spade(12)}}}, {Diamond(12), Club(2)}},
         ComputerMove::Capture, Diamond(12), {4}},
        {"the opponent's build is taken before a richer capture elsewhere",
         {{{3, {Club(4), Diamond(5)}, 1, 9, 1}, {4, {Spade(9)}}, {9, {Spade(1)}}, {10, {Diamond(1)}}},
          {Heart(9), Club(2)}},
         ComputerMove::Capture, Heart(9), {3, 4}},
        {"in the tutorial the only capturing card captures at once",
         {{{3, {Heart(5)}}, {4, {Diamond(8)}}}, {Club(3), Club(8)}, 10, {}, {}, -1},
         ComputerMove::Capture, Club(8), {4}},
        {"a capture list stops at twelve entries: the big build and one set of ten",
         {{{1, {Club(1), Club(9), Club(2), Club(8), Club(3), Club(7), Club(4), Club(6), Club(5), Diamond(5)}, 2, 10, 1},
           {3, {Diamond(2)}}, {4, {Diamond(8)}}, {5, {Diamond(3)}}, {6, {Diamond(7)}}, {9, {Diamond(4)}},
           {10, {Diamond(6)}}},
          {Club(10), Spade(2)}},
         ComputerMove::Capture, Club(10), {1, 3, 4}},
    });
}

// Checks the layout of the capture list itself. Entry 0 holds the index of the last entry in use,
// and a build takes as many entries as it has cards: its position first, then zeros.
TEST_F(ComputerChoiceTest, ACaptureListHoldsTwelvePilesAndOnlyWholeSets)
{
    // A multiple build of ten cards, and two sets of ten among the loose cards.
    const std::vector<int> tenCards = {Club(1), Club(9), Club(2), Club(8), Club(3),
                                       Club(7), Club(4), Club(6), Club(5), Diamond(5)};
    // The ten cards pair up into five tens, so the kind is 2. The loose cards offer 2 + 8 at
    // positions 3 and 4, and 3 + 7 at positions 5 and 6.
    LayPosition({{{1, tenCards, 2, 10, 1}, {3, {Diamond(2)}}, {4, {Diamond(8)}}, {5, {Diamond(3)}}, {6, {Diamond(7)}}},
                 {Club(10), Spade(2)}});
    ComputerState st;
    ReadHandAndTable(st);   // sorted: empty, empty, 2, 10
    // The build of ten cards fills entries 1 to 10, so just two entries are left free before the
    // loose sets are looked at.
    st.CompCapture[4][0] = 10;   // the build listed the way a build a hand card captures is
    st.CompCapture[4][1] = 1;
    // The set 2 + 8 fills entries 11 and 12. The set 3 + 7 would need two more, so it is left out
    // whole rather than cut in half.
    EXPECT_TRUE(MoveCkforCapture(st, 4, Club(10)));
    EXPECT_FALSE(MoveCkCenterForSame(st, 4, Club(10))) << "no room to list the build again";
    // Thirteen values are compared: the index of the last entry, then the twelve entries. Position
    // 1 is followed by nine zeros for the build's other cards, and positions 3 and 4 come last.
    EXPECT_EQ(std::vector<int>(st.CompCapture[4], st.CompCapture[4] + 13),
              (std::vector<int>{12, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 4}));
    EXPECT_EQ(st.OwnBuildSlot, 0);
    EXPECT_EQ(st.PairValue, 0);
}

// In each of these cases the hand keeps a card of the build's value, which is what can take the
// build later: the 3 goes onto a 5 to make 8 while the 8 stays behind.
TEST_F(ComputerChoiceTest, Builds)
{
    // The last case has the table and hand of the tutorial case among the captures. There the 8
    // takes the loose 8 at once; here the 3 first joins the 5 to make 8 and gathers in the loose
    // 8, so that one card can later take more.
    ExpectChoices({
        {"two sevens and a seven on the table: one seven builds, the other waits",
         {{{3, {Diamond(7)}}, {4, {Club(12)}}}, {Club(7), Heart(7), Diamond(13)}},
         ComputerMove::Build, Club(7), {3}, 7},
        {"a 3 and an 8 with a loose 5: the 3 builds 8",
         {{{3, {Heart(5)}}}, {Club(3), Club(8)}},
         ComputerMove::Build, Club(3), {3}, 8},
        {"the opponent's single build of 5 is raised to 8",
         {{{3, {Club(2), Diamond(3)}, 1, 5, 1}}, {Club(3), Club(8)}},
         ComputerMove::Build, Club(3), {3}, 8},
        {"raising a build also takes in a loose card of the new value",
         {{{3, {Club(2), Diamond(3)}, 1, 5, 1}, {4, {Diamond(8)}}}, {Club(3), Club(8)}},
         ComputerMove::Build, Club(3), {3, 4}, 8},
        {"a loose 5 before a multiple build of 5: the loose one",
         {{{3, {Heart(5)}}, {4, {Club(5), Diamond(2), Diamond(3)}, 2, 5}}, {Club(3), Club(8)}},
         ComputerMove::Build, Club(3), {3}, 8},
        {"a loose 5 after a multiple build of 5: still the loose one",
         {{{3, {Club(5), Diamond(2), Diamond(3)}, 2, 5}, {4, {Heart(5)}}}, {Club(3), Club(8)}},
         ComputerMove::Build, Club(3), {4}, 8},
        {"the only capturing card builds more for itself first",
         {{{3, {Heart(5)}}, {4, {Diamond(8)}}}, {Club(3), Club(8)}},
         ComputerMove::Build, Club(3), {3, 4}, 8},
    });
}

// A trail takes no piles and has no build value, so these cases compare an empty set and 0. What
// they pin down is which card is given up.
TEST_F(ComputerChoiceTest, Trails)
{
    // In the first case the 6 could take the loose 6, but the opponent's build of 8 would then be
    // the last pile on the table, open to a sweep. In the fourth, a trailed 4 beside the loose 5
    // would add up to 9, the value of the opponent's build.
    ExpectChoices({
        {"two piles and the opponent's build out of reach: trail rather than leave a sweep",
         {{kHumanBuildOf8, {4, {Club(6)}}}, {Heart(6), Diamond(13)}},
         ComputerMove::Trail, Diamond(13), {}},
        {"two kings and nothing to take: a king goes",
         {{{3, {Club(5)}}, {4, {Diamond(9)}}}, {Club(13), Diamond(13)}},
         ComputerMove::Trail, Club(13), {}},
        {"a pair of aces: the weights decide",
         {{{3, {Club(9)}}, {4, {Club(12)}}}, {Club(1), Diamond(1), Heart(5)}},
         ComputerMove::Trail, Heart(5), {}},
        {"a 4 would make up the opponent's build of 9 with the loose 5: the 7 goes",
         {{{3, {Club(4), Diamond(5)}, 1, 9, 1}, {4, {Heart(5)}}}, {Diamond(4), Heart(7)}},
         ComputerMove::Trail, Heart(7), {}},
        {"the same build owned by nobody: the lower card goes",
         {{{3, {Club(4), Diamond(5)}, 1, 9}, {4, {Heart(5)}}}, {Diamond(4), Heart(7)}},
         ComputerMove::Trail, Diamond(4), {}},
        {"with cards still to come the king goes before the ace",
         {{{3, {Club(5)}}, {4, {Diamond(9)}}}, {Heart(1), Club(13)}, 8},
         ComputerMove::Trail, Club(13), {}},
        {"last deal: the king is kept and the ace goes",
         {{{3, {Club(5)}}, {4, {Diamond(9)}}}, {Heart(1), Club(13)}, 0},
         ComputerMove::Trail, Heart(1), {}},
        {"one card left",
         {{{3, {Club(5)}}}, {Club(9)}},
         ComputerMove::Trail, Club(9), {}},
    });
}

// The sorted order matters beyond looks, because a move names its card by its place in the sorted
// hand.
TEST_F(ComputerChoiceTest, TheHandIsSortedByValueSpadesFirstAndTheTenOfDiamondsFirstAmongTens)
{
    // Empty places sort to the front as zeros. The order among the remaining suits is fixed here
    // too and is not simply the order in the hand: the club leads the four sevens and ends up
    // last.
    const struct {
        std::vector<int> hand;
        std::vector<int> sorted;
    } cases[] = {
        {{Club(9), Heart(2), 0, Spade(5)}, {0, Heart(2), Spade(5), Club(9)}},
        {{Club(7), Spade(7), Heart(7), Diamond(7)}, {Spade(7), Heart(7), Diamond(7), Club(7)}},
        {{Club(10), Spade(10), Diamond(10), Heart(10)}, {Diamond(10), Spade(10), Club(10), Heart(10)}},
        {{Heart(10), Club(10), Spade(10), Diamond(10)}, {Diamond(10), Spade(10), Heart(10), Club(10)}},
        {{Club(13), Club(1), Spade(11), Diamond(12)}, {Club(1), Spade(11), Diamond(12), Club(13)}},
    };
    for (const auto& c : cases) {
        ComputerState st;
        // Slots are numbered from 1, so the copy starts one past the beginning. Each hand lists
        // four values, with 0 for an empty place, to fill slots 1 to 4.
        std::copy(c.hand.begin(), c.hand.end(), st.SortedHand + 1);
        CompSortHand(st);
        EXPECT_EQ(std::vector<int>(st.SortedHand + 1, st.SortedHand + 5), c.sorted);
    }
}

// ChooseComputerMove may settle on a move that the rules refuse. FallbackMoves then has to list
// moves that can be made, the best one first, or none at all.
TEST_F(ComputerChoiceTest, AMoveThatCannotBeMadeGivesWayToTheBestLegalOne)
{
    // In the first case the 3 would raise 2 + 3 to 8 and gather in the multiple build of eight
    // cards: 1 + 2 + 8 = 11 cards, one more than the largest pile laid in these tests. In the
    // second, no position is free for a trail and neither low card can take or build anything.
    const struct {
        const char* name;
        Position position;
        ComputerMove::Kind fallback;   // None: no move at all
        int card;
        std::set<int> piles;
    } cases[] = {
        {"raising a build to eleven cards is refused: the 8 takes the multiple build",
         {{{3, {Diamond(1), Diamond(7), Heart(2), Heart(6), Heart(3), Heart(5), Heart(4), Spade(4)}, 2, 8},
           {4, {Club(2), Diamond(3)}, 1, 5, 1}},
          {Club(3), Club(8)}},
         ComputerMove::Capture, Club(8), {3}},
        {"a full table of face cards and low cards in hand: nothing at all",
         {FullTable({Club(9)}), {Club(2), Club(3)}},
         ComputerMove::None, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LayPosition(c.position);
        ComputerState st;
        ReadHandAndTable(st);
        EXPECT_FALSE(IsLegalMove(st, ChooseComputerMove(st))) << "the chosen move cannot be made";
        // The hand and table are read again, so the fallback list does not start from anything the
        // choice left in the state.
        ReadHandAndTable(st);
        const std::vector<ComputerMove> moves = FallbackMoves(st, 0);
        if (c.fallback == ComputerMove::None) {
            EXPECT_TRUE(moves.empty());
            // With an empty list there is no first move to look at, so the checks below must be
            // skipped.
            continue;
        }
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves.front().kind, c.fallback);
        EXPECT_EQ(st.SortedHand[moves.front().Slot], c.card);
        EXPECT_EQ(PilesOf(moves.front()), c.piles);
        for (const ComputerMove& m : moves)
            EXPECT_TRUE(IsLegalMove(st, m));
    }
}

// Checks IsLegalMove on hand-made moves, one rule to a row, without asking which move the computer
// would prefer.
TEST_F(ComputerChoiceTest, LegalMovesFollowTheRules)
{
    // A 5 in hand, a 7 beside it; piles: 1 a 2, 2 a 3, 3 a 5, 4 a build of 5,
    // 5 a multiple build of 4, 6 a jack.
    LayPosition({{{1, {Club(2)}},
                  {2, {Club(3)}},
                  {3, {Diamond(5)}},
                  {4, {Heart(1), Heart(4)}, 1, 5, 1},
                  {5, {Spade(4), Diamond(4)}, 2, 4},
                  {6, {Club(11)}}},
                 {Club(5), Club(7), Spade(11)}});
    ComputerState st;
    ReadHandAndTable(st);   // sorted: empty, 5, 7, jack
    // Slots 2, 3 and 4 hold the 5, the 7 and the jack. A capture must split into whole sets of the
    // card's value: piles 1 to 4 give the 5 three sets, 2 + 3, the loose 5 and the build of 5. A
    // build may hold several sets of its value too, so 5 on 5 is a build of 5, while 5 + 2 = 7
    // fits a build of 7 and not one of 5.
    const struct {
        ComputerMove::Kind kind;
        int slot;
        std::set<int> piles;
        int buildValue;
        bool legal;
    } cases[] = {
        {ComputerMove::Capture, 2, {1, 2}, 0, true},        // 2 + 3
        {ComputerMove::Capture, 2, {1, 2, 3, 4}, 0, true},  // 2 + 3, a 5 and a build of 5
        {ComputerMove::Capture, 2, {1}, 0, false},          // 2 is not 5
        {ComputerMove::Capture, 2, {5}, 0, false},          // a build taken below its value
        {ComputerMove::Capture, 3, {1, 3}, 0, true},        // 2 + 5
        {ComputerMove::Capture, 2, {6}, 0, false},          // a jack is worth more than a 5
        {ComputerMove::Capture, 4, {6}, 0, true},
        {ComputerMove::Capture, 4, {3, 6}, 0, false},       // a jack takes one jack only
        {ComputerMove::Capture, 2, {}, 0, false},
        {ComputerMove::Build, 2, {1}, 7, true},             // 5 + 2 for the 7
        {ComputerMove::Build, 2, {1}, 5, false},            // 5 + 2 is not a multiple of 5
        {ComputerMove::Build, 2, {3}, 5, true},             // two fives: a multiple build
        {ComputerMove::Build, 2, {5}, 7, false},            // a multiple build keeps its value
        {ComputerMove::Build, 3, {1}, 5, false},            // a 7 cannot build 5
        {ComputerMove::Build, 4, {6}, 11, false},           // no builds of face cards
        {ComputerMove::Build, 2, {}, 7, false},
        {ComputerMove::Trail, 3, {}, 0, true},
        {ComputerMove::Trail, 3, {1}, 0, false},
    };
    for (const auto& c : cases) {
        ComputerMove m;
        m.kind = c.kind;
        m.Slot = c.slot;
        m.BuildValue = c.buildValue;
        for (int t : c.piles)
            m.Piles[t] = -1;
        EXPECT_EQ(IsLegalMove(st, m), c.legal) << c.kind << " slot " << c.slot << " value " << c.buildValue;
    }

    // Owning a build and holding its value: no trail.
    gHands[2][0] = 4;
    // Slot 0 of a hand holds the position of the build its player owns, here pile 4 with value 5.
    // The computer holds a 5, so it may not trail. The same trail of the 7 was legal in the table
    // above, so the ownership alone makes the difference.
    EXPECT_FALSE(IsLegalMove(st, [] {
        ComputerMove m;
        m.kind = ComputerMove::Trail;
        m.Slot = 3;
        return m;
    }()));
}

// ---- The whole turn, through the real window -------------------------------

class ComputerTurnTest : public RunningGameTest {
protected:
    // Lays a position under the running window. The redraw brings the window into line with the
    // new state, and the snapshot is saved last so that it holds this position. A test that
    // changes the turn afterwards has to save the snapshot again.
    void Lay(const Position& p)
    {
        LayPosition(p);
        RedrawTable();
        SaveTurnSnapshot();
    }

    // Runs the computer's turn, noting every message shown on the way.
    QStringList Turn()
    {
        QStringList shown;
        // A timer with interval 0 fires on passes of the event loop. No loop is run here, so
        // messages are noticed while ComputerTurn itself lets events through; one that is replaced
        // between two passes goes unseen.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const QString text = frmVorano->lblMessage->text();
            // The same text is met on many passes, so it is noted once, in order of first
            // appearance.
            if (!text.isEmpty() && !shown.contains(text))
                shown << text;
        });
        watch.start(0);
        ComputerTurn();
        return shown;
    }

    // Captured cards are stored from index 1 up to the player's count, so the range starts one
    // past the beginning and ends after the last card.
    static std::vector<int> Captured(int player)
    {
        return std::vector<int>(&gCaptured[player][1], &gCaptured[player][1] + gCapturedCount[player]);
    }
    // Returns slots 1 to 4, with 0 for a card that has been played. Slot 0 is left out because it
    // holds the position of an owned build and no card.
    static std::vector<int> Hand(int player) { return std::vector<int>(&gHands[player][1], &gHands[player][5]); }
};

// Follows 3 + 5 = 8 from the choice to the table, including the bookkeeping that later turns
// depend on.
TEST_F(ComputerTurnTest, ABuildIsPlayedOntoTheTableAndOwned)
{
    Lay({{{3, {Heart(5)}}}, {Club(8), Club(3)}, 10, {}, {Club(12), Heart(12)}});
    const QStringList shown = Turn();
    EXPECT_TRUE(shown.contains(QStringLiteral("*** BUILDING:  8")));
    // The 3 went to the first free position and the 5 joined it there.
    EXPECT_EQ(gCenter[1][0], 8);
    // A pile keeps its value in entry 0 and its cards from entry 1 on, so the two cards stand at 1
    // and 2, the played card first.
    EXPECT_EQ(gPileCount[1], 2);
    EXPECT_EQ(gCenter[1][1], Club(3));
    EXPECT_EQ(gCenter[1][2], Heart(5));
    EXPECT_EQ(gBuildKind[1], 1);
    // This is the position of the build, not a flag: the computer owns pile 1.
    EXPECT_EQ(gHands[2][0], 1);
    EXPECT_EQ(gCenter[3][0], 0);
    // A played card leaves a 0 in its slot, and the other cards do not move up.
    EXPECT_EQ(Hand(2), (std::vector<int>{Club(8), 0, 0, 0}));
    EXPECT_EQ(gTurn, 1);
    EXPECT_EQ(gBusy, 0);
    EXPECT_EQ(frmVorano->lblTurn->text(), QStringLiteral("\r\nYour turn"));
    EXPECT_CARDS_CONSERVED();
}

TEST_F(ComputerTurnTest, ACaptureGoesToTheComputersPile)
{
    Lay({{{3, {Diamond(10)}}, {4, {Spade(5)}}, {9, {Spade(4)}}, {10, {Spade(9)}}},
         {Heart(9), Club(10)}, 10, {}, {Club(12), Heart(12)}});
    // The size is taken before the turn, so the check counts what this capture adds and does not
    // assume that the captured pile starts out empty.
    const size_t before = Captured(2).size();
    Turn();
    const std::vector<int> captured = Captured(2);
    ASSERT_EQ(captured.size(), before + 2);
    // The taken table card is stored first and the card that took it after it.
    EXPECT_EQ(std::vector<int>(captured.end() - 2, captured.end()), (std::vector<int>{Diamond(10), Club(10)}));
    EXPECT_EQ(gLastCapturer, 2);
    EXPECT_EQ(gCenter[3][0], 0);
    EXPECT_EQ(gCenter[4][1], Spade(5));
    EXPECT_EQ(Hand(2), (std::vector<int>{Heart(9), 0, 0, 0}));
    EXPECT_EQ(gTurn, 1);
    EXPECT_CARDS_CONSERVED();
}

TEST_F(ComputerTurnTest, AFullTableStillTakesABuild)
{
    // Every position is taken; a build needs none free, as it takes the place
    // of the first pile it gathers up. The human's four then takes the four.
    Lay({FullTable({Club(3), Diamond(3), Club(4)}), {Club(2), Heart(5)}, 10, {}, {Diamond(4), Heart(6)}});
    Turn();
    EXPECT_EQ(gTurn, 1) << "the turn passed";
    int builds = 0;
    // The builds are counted over the whole table, because what matters is that one was made and
    // not which position it ended up on.
    for (int t = 1; t <= 12; ++t)
        builds += gBuildKind[t] != 0 ? 1 : 0;
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(gCenter[0][0], 0) << "no card is left in play";
    EXPECT_CARDS_CONSERVED();
}

// Plays out the position whose chosen move is refused in the choice tests, to show that a whole
// turn recovers from it and still passes on.
TEST_F(ComputerTurnTest, ABuildTooBigForAPileGivesWayToACapture)
{
    Lay({{{3, {Diamond(1), Diamond(7), Heart(2), Heart(6), Heart(3), Heart(5), Heart(4), Spade(4)}, 2, 8},
          {4, {Club(2), Diamond(3)}, 1, 5, 1}},
         {Club(3), Club(8)}, 10, {}, {Club(12), Heart(12)}});
    Turn();
    EXPECT_EQ(gTurn, 1);
    EXPECT_EQ(gCenter[3][0], 0) << "the 8 took the multiple build";
    EXPECT_EQ(gCenter[4][0], 5);
    // The human still owns the build of 5 at position 4, since the capture that replaced the
    // refused move did not touch it.
    EXPECT_EQ(gHands[1][0], 4);
    EXPECT_EQ(Hand(2), (std::vector<int>{Club(3), 0, 0, 0}));
    EXPECT_CARDS_CONSERVED();
}

// Hands PlayComputerMove a move that breaks the rules, which bypasses the computer's own choice
// and tests the recovery alone.
TEST_F(ComputerTurnTest, AMoveTheEngineRefusesFallsBackToAnotherMoveOfTheSameCard)
{
    Lay({{{3, {Club(5)}}, {4, {Diamond(2)}}}, {Club(7), Diamond(13)}, 10, {}, {Club(12), Heart(12)}});
    ComputerState st;
    ReadHandAndTable(st);   // sorted: empty, empty, 7, king
    ComputerMove wrong;
    wrong.kind = ComputerMove::Capture;
    // Slot 3 is the 7 in the sorted hand, though it lies in slot 1 of the real hand. That is why
    // slot 1 is the one found empty afterwards.
    wrong.Slot = 3;
    wrong.Piles[3] = -1;    // a 5 for a 7
    PlayComputerMove(st, wrong);
    EXPECT_EQ(gTurn, 1) << "the turn passed";
    EXPECT_EQ(gCenter[3][0], 0) << "the 7 took 5 + 2 instead";
    EXPECT_EQ(gCenter[4][0], 0);
    EXPECT_EQ(Hand(2), (std::vector<int>{0, Diamond(13), 0, 0}));
    // The refused attempt must leave no build card behind for the next move.
    EXPECT_EQ(gBuildCard, 0);
    EXPECT_CARDS_CONSERVED();
}

// The 3 has nothing to capture here. The test expects it to be trailed even though 3 + 5 would
// make the 8 that is held.
TEST_F(ComputerTurnTest, ABuildTheEngineRefusesEndsInATrailOfThatCard)
{
    Lay({{{3, {Club(5)}}, {4, {Diamond(9)}}}, {Club(3), Club(8), Diamond(13)}, 10, {}, {Club(12), Heart(12)}});
    ComputerState st;
    ReadHandAndTable(st);   // sorted: empty, 3, 8, king
    ComputerMove wrong;
    wrong.kind = ComputerMove::Build;
    wrong.Slot = 2;
    wrong.BuildValue = 8;
    wrong.Piles[4] = -1;    // 3 + 9 is no build of 8
    PlayComputerMove(st, wrong);
    EXPECT_EQ(gTurn, 1);
    EXPECT_EQ(gCenter[1][1], Club(3)) << "trailed onto the first free position";
    EXPECT_EQ(gBuildKind[1], 0);
    EXPECT_EQ(gHands[2][0], 0);
    EXPECT_CARDS_CONSERVED();
}

TEST_F(ComputerTurnTest, WithNoMoveAtAllTheRoundEnds)
{
    Lay({FullTable({Club(9)}), {Club(2), Club(3)}, 0, {}, {Club(4), Club(5)}});
    // Set after the position is laid, so that the cards left on the table have a taker when the
    // round ends.
    gLastCapturer = 1;
    Turn();
    // The flags of the game state use -1 for true, so the comparison is with -1 and not with 1.
    EXPECT_EQ(gRoundOver, -1);
    EXPECT_EQ(gTurn, 0);
    EXPECT_EQ(gBusy, 0);
    EXPECT_TRUE(frmVorano->cmdDeal->isVisible());
    EXPECT_EQ(Hand(2), (std::vector<int>{Club(2), Club(3), 0, 0})) << "no card was played";
    for (int t = 1; t <= 12; ++t)
        EXPECT_EQ(gCenter[t][0], 0) << "the last capturer took the table";
    EXPECT_CARDS_CONSERVED();
}

// The round has to end even though the human still holds a card, because the computer cannot give
// the turn back by playing.
TEST_F(ComputerTurnTest, AnEmptyHandHasNoMoveAndTheRoundEnds)
{
    Lay({{{3, {Club(5)}}}, {}, 10, {}, {Club(12)}});
    gLastCapturer = 1;
    Turn();
    EXPECT_EQ(gRoundOver, -1) << "the round ended";
    EXPECT_EQ(gTurn, 0);
    EXPECT_EQ(gBusy, 0) << "a close is not held up";
    EXPECT_TRUE(frmVorano->cmdDeal->isVisible()) << "the next round can be dealt";
    EXPECT_EQ(gCenter[3][0], 0) << "the last capturer took the table";
    EXPECT_EQ(Hand(1), (std::vector<int>{Club(12), 0, 0, 0})) << "the human's card stays in the hand";
    EXPECT_CARDS_CONSERVED();
}

TEST_F(ComputerTurnTest, ATrailRefusedBecauseTheComputerOwnsABuildLeavesTheTurnWithItAndItMovesAgain)
{
    // The computer owns a build of 8 and holds the 8 that takes it: a trail of
    // its 2 is refused, the 2 goes back to the hand and the computer moves again.
    Lay({{{3, {Diamond(3), Diamond(5)}, 1, 8, 2}, {4, {Club(13)}}}, {Club(8), Heart(2)}, 10, {},
         {Club(12), Heart(12)}});
    ComputerState st;
    ReadHandAndTable(st);   // sorted: empty, empty, 2, 8
    // Makes sure slot 3 really is the 2 of hearts. With another card there the trail could be
    // refused, or allowed, for some other reason.
    ASSERT_EQ(st.SortedHand[3], Heart(2));
    ComputerMove trail;
    trail.kind = ComputerMove::Trail;
    trail.Slot = 3;
    // PlayComputerMove is called directly here, so the busy flag is raised by hand to show that
    // the end of the move clears it.
    gBusy = -1;
    PlayComputerMove(st, trail);
    EXPECT_EQ(gTurn, 1) << "the turn passed on after the computer's other move";
    EXPECT_EQ(gBusy, 0) << "the program takes clicks again";
    EXPECT_EQ(gCenter[3][0], 0) << "the 8 took the computer's own build";
    // Taking the build must also clear the ownership, or later trails would be refused for a build
    // that is gone.
    EXPECT_EQ(gHands[2][0], 0);
    EXPECT_EQ(Hand(2), (std::vector<int>{0, Heart(2), 0, 0}));
    EXPECT_EQ(gCenter[0][0], 0) << "no card is left in play";
    EXPECT_CARDS_CONSERVED();
}

TEST_F(ComputerTurnTest, ARefusedTrailOfTheSecondPlayerKeepsItsTurn)
{
    // As a move replayed for the second player arrives: its card is played and
    // End Turn is asked for; the trail is refused and the turn stays.
    Lay({{{3, {Diamond(3), Diamond(5)}, 1, 8, 2}}, {Club(8), Heart(2)}, 10, {}, {Club(12), Heart(12)}});
    // The second player's slots are numbered after the four of the first, so the second slot is 4
    // + 2 = 6.
    PlayHandCard(6);   // the 2 of hearts, in the second slot
    EndTurn();
    EXPECT_EQ(gTurn, 2);
    EXPECT_EQ(frmVorano->lblMessage->text(), RuleMessageText(15));
    EXPECT_EQ(gCenter[0][0], 0) << "the card went back to the hand";
    // std::find gives back the end of the range when the card is missing. Any of the four slots
    // will do, since it matters only that the card is back.
    EXPECT_NE(std::find(&gHands[2][1], &gHands[2][5], Heart(2)), &gHands[2][5]);
    EXPECT_CARDS_CONSERVED();
}

// ---- A close asked for while the computer moves ----------------------------

class ComputerCloseTest : public ComputerTurnTest {
protected:
    // Calls GameTest::SetUp directly instead of the parent's SetUp, and then starts the program
    // with a player. The player number is checked because SavedGame reads the record of player 1.
    void SetUp() override
    {
        GameTest::SetUp();
        StartWithPlayer();
        ASSERT_TRUE(frmVorano.IsLoaded());
        ASSERT_EQ(gPlayerNo, 1);
    }

    // Asks for a close as soon as the computer's turn has begun; the turn is
    // then played in real time, so that only the close can make it quick.
    void CloseDuringTheComputersTurn()
    {
        // Arms a watch and returns; the caller then starts the action that leads to the computer's
        // turn. The turn label tells when that turn has begun, and asked_ lets the close be
        // requested just once.
        QObject::connect(&watch_, &QTimer::timeout, [this] {
            if (frmVorano->lblTurn->text() != QStringLiteral("\r\nMy turn") || asked_)
                return;
            // Set before the close, so that a further pass of the timer during it cannot ask
            // again.
            asked_ = true;
            SetTimeScale(1);
            // The delay is raised so that a turn that was not hurried could not finish within the
            // 1000 ms the tests allow.
            gThinkDelay = 1.5F;
            // close() returns false when the window declines to close, which is expected while the
            // move is still being played.
            refused_ = !frmVorano->close();
            clock_.start();
        });
        watch_.start(0);
    }

    void TearDown() override
    {
        // The watch is stopped first so that it cannot reach for the window while it is being
        // taken down, and the time scale goes back to 0 before the parent's cleanup runs.
        watch_.stop();
        SetTimeScale(0);
        ComputerTurnTest::TearDown();
    }

    GameRecord SavedGame() const
    {
        // A player's current game is kept at record 40 plus the player's number, here 41.
        return GameRecord::FromBytes(GetRecord("backup.sav", 40 + 1, GameRecord::kLength));
    }

    // A member and not a local, because the timer must outlive the function that starts it: the
    // computer's turn comes after that function has returned.
    QTimer watch_;
    QElapsedTimer clock_;
    bool asked_ = false;
    bool refused_ = false;
};

TEST_F(ComputerCloseTest, ACloseDuringTheComputersFirstTurnAfterTheDealWaitsForTheTurnThenSaves)
{
    // A game under way whose next round the computer begins.
    gGameOver = 0;
    // The deal passes the lead to the other player, so 1 here makes the computer begin, and the
    // saved record shows 2.
    gFirstPlayer = 1;
    CloseDuringTheComputersTurn();
    frmVorano->cmdDeal_Click();
    ASSERT_TRUE(asked_) << "the computer moved";
    EXPECT_TRUE(refused_) << "the close waited for the turn";
    EXPECT_LT(clock_.elapsed(), 1000) << "the turn hurried to its end";
    // The closed window is deleted later rather than at once, so pending deletions are carried out
    // before asking whether it is still loaded.
    FlushDeletes();
    EXPECT_FALSE(frmVorano.IsLoaded());

    const GameRecord game = SavedGame();
    EXPECT_EQ(game.Turn, 1) << "saved with the computer's move made";
    EXPECT_EQ(game.FirstPlayer, 2);
    int computerCards = 0;
    for (int s = 1; s <= 4; ++s)
        computerCards += game.Hands[2][s] != 0 ? 1 : 0;
    // Four cards were dealt to the computer and its first move used one, whether it captured,
    // built or trailed.
    EXPECT_EQ(computerCards, 3);
    // 52 cards less four for each player and four for the table leave 40.
    EXPECT_EQ(game.StockCount, 40);
    EXPECT_EQ(game.PileCount[0], 0) << "no card left in play";
}

TEST_F(ComputerCloseTest, ACloseDuringTheComputersTurnAfterEndTurnWaitsForTheTurnThenSaves)
{
    Lay({{{3, {Heart(5)}}}, {Club(8), Club(3)}, 10, {}, {Club(12), Heart(12)}});
    // The turn is given to the human after the position was laid, so the snapshot is saved again
    // below to match.
    gTurn = 1;
    gFirstPlayer = 1;
    SaveTurnSnapshot();
    HandBoxMouseDown(1, vbLeftButton);   // the queen of clubs, trailed
    // Must come before EndTurnClick, which plays the computer's answer before it returns.
    CloseDuringTheComputersTurn();
    EndTurnClick();
    ASSERT_TRUE(asked_);
    EXPECT_TRUE(refused_);
    EXPECT_LT(clock_.elapsed(), 1000);
    FlushDeletes();
    EXPECT_FALSE(frmVorano.IsLoaded());

    const GameRecord game = SavedGame();
    EXPECT_EQ(game.Turn, 1);
    EXPECT_EQ(game.Centre[1][1], Club(12)) << "the queen was trailed";
    // The queen took the first free position, so the computer's 3 went to position 2 and the 5
    // joined it there.
    EXPECT_EQ(game.Centre[2][0], 8) << "and the computer built 8";
    EXPECT_EQ(game.BuildKind[2], 1);
    EXPECT_EQ(game.Hands[2][1], Club(8));
}

TEST_F(ComputerCloseTest, ACloseAtAnyMomentOfAMoveWaitsForTheMoveAndStartsNothingAnew)
{
    // The close box is clicked at the n-th pass of the event loop after End
    // Turn, for every n until the move (the human's trail and the computer's
    // answer) is over; the program closes once the move is over, storing the
    // game as it then stands, and starts nothing anew.
    int tried = 0;
    // Each round tries one moment, counted in passes of the event loop. The 500 is just an upper
    // bound; the loop normally ends when the move finishes before the chosen moment.
    for (int moment = 1; moment < 500; ++moment) {
        SCOPED_TRACE(moment);
        // The round before closed the program, so it is started again from a cleared state.
        if (!frmVorano.IsLoaded()) {
            ResetGameState();   // a new run of the program
            StartProgram();
        }
        ASSERT_TRUE(frmVorano.IsLoaded());
        // Set anew in each round, since a restart resets the state. Fewer steps to a slide keep
        // down the number of moments to try.
        gMoveSteps = 1;
        Lay({{{3, {Heart(5)}}}, {Club(8), Club(3)}, 16, {}, {Club(12), Heart(12)}});
        gTurn = 1;
        gFirstPlayer = 1;
        gPlayNumber = 3;
        SaveTurnSnapshot();
        HandBoxMouseDown(1, vbLeftButton);   // the queen of clubs, to be trailed

        int passes = 0;
        bool asked = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // The exact comparison asks for the close on one pass only, although the timer goes on
            // firing.
            if (++passes == moment) {
                asked = true;
                frmVorano->close();
            }
        });
        watch.start(0);
        EndTurnClick();
        watch.stop();
        FlushDeletes();
        if (!asked) {
            ASSERT_TRUE(frmVorano.IsLoaded());
            break;   // the move was over before this moment: every moment was tried
        }
        ++tried;
        EXPECT_FALSE(frmVorano.IsLoaded()) << "the close was carried out when the move was over";
        const GameRecord game = SavedGame();
        EXPECT_EQ(game.Turn, 1) << "stored with the computer's answer made";
        EXPECT_EQ(game.Centre[1][1], Club(12)) << "the queen was trailed";
        // A played card leaves 0 in its slot, so the sum of the two slots equals the 8 only when
        // the 3 is gone, whichever slot the 8 is in.
        EXPECT_EQ(game.Hands[2][1] + game.Hands[2][2], Club(8)) << "the computer played its 3";
        // Record 14 holds the latest snapshot of a turn. The human's second card is still in its
        // slot there, ready for the next move.
        const GameRecord snapshot = GameRecord::FromBytes(GetRecord("backup.sav", 14, GameRecord::kLength));
        EXPECT_EQ(snapshot.Hands[1][2], Heart(12)) << "the latest snapshot is the human's next turn";
        // Stops at the first moment that fails, so that one fault is not reported again for every
        // later moment.
        if (HasFailure())
            break;
    }
    // Guards against a run that proves nothing: if the move let hardly any events through, the
    // loop would end at once with every check skipped.
    EXPECT_GT(tried, 3);
}

