// The rules of capturing and building: their verdicts on laid-out positions
// (no window), and the routines that show those verdicts in the window.

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGlobals.h"
#include "game/modPlay.h"
#include "game/modRules.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>
#include <ostream>
#include <sstream>

namespace {

// What a rule is expected to say: allowed, or refused with message (0 none).
struct Expected {
    bool allowed;
    // A refusal may carry message 0 as well: with nothing selected the rules refuse without a
    // word.
    int message;
};
constexpr Expected kAllowed{true, 0};
constexpr Expected Refused(int message = 0) { return {false, message}; }

void PrintTo(const RuleVerdict& v, std::ostream* os)
{
    *os << (v.Allowed ? "allowed" : "refused") << " message " << v.Message << " kind " << v.BuildKind;
}

::testing::AssertionResult Says(const RuleVerdict& v, Expected e)
{
    // The build kind is not compared here, though a failure prints it. A test that cares about the
    // kind checks it separately, as BuildSelections does.
    if (v.Allowed == e.allowed && v.Message == e.message)
        return ::testing::AssertionSuccess();
    std::ostringstream got;
    PrintTo(v, &got);
    return ::testing::AssertionFailure() << got.str() << ", expected " << (e.allowed ? "allowed" : "refused")
                                         << " message " << e.message;
}

// A hand of two cards for the player to move, so that a build can be started.
Position On(std::vector<Pile> table, std::vector<int> hand = {Heart(1), Heart(2)})
{
    // The fields not set here keep the defaults of Position; Lay overrides some of them for the
    // human's turn.
    Position p;
    p.table = std::move(table);
    p.hand = std::move(hand);
    return p;
}

// A loose card of that value at pos (clubs, then diamonds from position 7 on,
// so that two positions may hold the same value).
Pile Loose(int pos, int value) { return {pos, {pos <= 6 ? Club(value) : Diamond(value)}}; }
// The same card as Loose gives, but selected. The zeros stand for no build kind, no build value
// and no owner.
Pile Taken(int pos, int value) { return {pos, {pos <= 6 ? Club(value) : Diamond(value)}, 0, 0, 0, true}; }
// A build of value at pos made of cards, selected or not.
Pile Build(int pos, int kind, int value, std::vector<int> cards, bool selected, int owner = 0)
{
    // Kind 1 is a single build, whose cards add up to value once; kind 2 is a multiple build, such
    // as two nines for 9. Owner 0 means that neither player holds it. The value is taken as given
    // and not worked out from the cards.
    return {pos, std::move(cards), kind, value, owner, selected};
}

} // namespace

// Tests of the verdicts without a window. A position is laid into the game's global state and read
// back through TableNow() and gSelected, so that state is reset before and after each test to keep
// one test's table out of the next.
class Rules : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }
};

TEST_F(Rules, Captures)
{
    // Number cards may be taken when they add up to a multiple of the played value: 1 + 4 + 5 = 10
    // is twice 5, while 2 + 2 = 4 is refused with 7. A face card takes one card of its own value.
    // A selected build must itself be worth the played value, so a build of 4 with a loose 5 is
    // refused with 12 although the sum is 9.
    const struct {
        const char* what;
        // This is a value from 1 to 13, not a card number from 1 to 52. For face cards the order
        // of the positions decides the message: a jack before a 5 gives 6, a 5 before a jack gives
        // 8.
        int played;   // the value of the card in play
        std::vector<Pile> table;
        Expected expected;
    } cases[] = {
        {"5 takes 2 and 3", 5, {Taken(1, 2), Taken(2, 3)}, kAllowed},
        {"5 takes 5 and 5", 5, {Taken(1, 5), Taken(7, 5)}, kAllowed},
        {"5 takes 1, 4 and 5", 5, {Taken(1, 1), Taken(2, 4), Taken(3, 5)}, kAllowed},
        {"5 takes 3, 3 and 4: 10 is a multiple of 5", 5, {Taken(1, 3), Taken(7, 3), Taken(3, 4)}, kAllowed},
        {"5 with 2 and 2", 5, {Taken(1, 2), Taken(7, 2)}, Refused(7)},
        {"5 with a 6", 5, {Taken(4, 6)}, Refused(7)},
        {"5 with a 4 alone", 5, {Taken(4, 4), Loose(5, 1)}, Refused(7)},
        {"jack takes a jack", kJack, {Taken(3, kJack)}, kAllowed},
        {"queen takes a queen", kQueen, {Taken(3, kQueen), Loose(9, kQueen)}, kAllowed},
        {"king takes a king", kKing, {Taken(12, kKing)}, kAllowed},
        {"jack with two jacks", kJack, {Taken(3, kJack), Taken(8, kJack)}, Refused(6)},
        {"jack with a queen", kJack, {Taken(3, kQueen)}, Refused(7)},
        {"queen with a jack", kQueen, {Taken(3, kJack)}, Refused(8)},
        {"jack with a 5 before a jack", kJack, {Taken(2, 5), Taken(4, kJack)}, Refused(8)},
        {"jack with a jack before a 5", kJack, {Taken(2, kJack), Taken(4, 5)}, Refused(6)},
        {"9 with a build of 4 and a loose 5", 9, {Build(2, 1, 4, {Club(1), Club(3)}, true), Taken(6, 5)}, Refused(12)},
        {"9 takes a multiple build of 9", 9, {Build(2, 2, 9, {Club(9), Heart(9)}, true)}, kAllowed},
        {"9 takes a single build of 9 and a loose 9", 9,
         {Build(2, 1, 9, {Club(4), Club(5)}, true), Taken(7, 9)}, kAllowed},
        {"9 takes a build of 9 and 4 + 5", 9, {Build(2, 1, 9, {Club(4), Club(5)}, true), Taken(7, 4), Taken(8, 5)},
         kAllowed},
        {"10 with a build of 7 and a loose 3", 10, {Build(1, 1, 7, {Club(3), Club(4)}, true), Taken(8, 3)},
         Refused(12)},
        {"nothing selected", 7, {Loose(2, 7)}, Refused()},
    };
    for (const auto& c : cases) {
        // The position has to be laid first, because both TableNow() and gSelected are read from
        // the state it leaves.
        LayPosition(On(c.table));
        EXPECT_TRUE(Says(CaptureVerdict(TableNow(), c.played, gSelected), c.expected)) << c.what;
    }
}

TEST_F(Rules, WhetherABuildCanBeMade)
{
    // No selection is involved: the question is whether any table cards could supply what the
    // played card lacks. For 7 with a 3 that is 4, which 1 + 3 or 2 + 2 makes but 5, 6 and 2 do
    // not. When the played card already equals the value, nothing is lacking, and the table must
    // make the whole value again, as 5 + 3 does for 8.
    const struct {
        const char* what;
        // A played value above the build value gives message 14, even for a queen; message 9 is
        // for a build value that is itself a face card's.
        int buildValue, played;
        std::vector<Pile> table;
        Expected expected;
    } cases[] = {
        {"7 declared with a played 9", 7, 9, {Loose(1, 7)}, Refused(14)},
        {"7 declared with a played queen", 7, kQueen, {Loose(1, 7)}, Refused(14)},
        {"12 declared with a played 5", kQueen, 5, {Loose(1, 7)}, Refused(9)},
        {"7 with a 3 and nothing making 4", 7, 3, {Loose(1, 5), Loose(2, 6), Loose(3, 2)}, Refused(13)},
        {"7 with a 3 and a 4 on the table", 7, 3, {Loose(5, 4)}, kAllowed},
        {"7 with a 3 and 1 + 3 on the table", 7, 3, {Loose(2, 1), Loose(8, 3)}, kAllowed},
        {"7 with a 3 and 2 + 2 found backwards", 7, 3, {Loose(2, 6), Loose(4, 2), Loose(9, 2)}, kAllowed},
        {"7 with a 3: a build of 4 counts as a 4", 7, 3, {Build(4, 1, 4, {Club(1), Club(3)}, false)}, kAllowed},
        {"8 with an 8: an 8 on the table", 8, 8, {Loose(3, 8)}, kAllowed},
        {"8 with an 8: 5 + 3 on the table", 8, 8, {Loose(3, 5), Loose(11, 3)}, kAllowed},
        {"8 with an 8: 2 + 2 + 4 as a run", 8, 8, {Loose(1, 2), Loose(7, 2), Loose(3, 4)}, kAllowed},
        {"8 with an 8: nothing makes 8", 8, 8, {Loose(1, 9), Loose(2, 1)}, Refused(13)},
        {"10 with a 4 on an empty table", 10, 4, {}, Refused(13)},
    };
    for (const auto& c : cases) {
        LayPosition(On(c.table));
        EXPECT_TRUE(Says(CreateBuildVerdict(TableNow(), c.buildValue, c.played), c.expected)) << c.what;
    }
}

TEST_F(Rules, DeclaringABuildNeedsAValueACardCanTake)
{
    LayPosition(On({Loose(1, 4), Loose(2, 2)}));
    // One reading serves all the calls below, since the table does not change between them.
    const RuleTable table = TableNow();
    EXPECT_TRUE(Says(DeclareBuildVerdict(table, 0, 2), Refused(9))) << "no value";
    EXPECT_TRUE(Says(DeclareBuildVerdict(table, kJack, 2), Refused(9))) << "a jack cannot take a build";
    EXPECT_TRUE(Says(DeclareBuildVerdict(table, 6, 2), kAllowed)) << "2 + 4";
    // With a 2 in play a build of 9 lacks 7, and the table's 4 + 2 reaches no more than 6.
    EXPECT_TRUE(Says(DeclareBuildVerdict(table, 9, 2), Refused(13))) << "nothing makes 7";
    // 1 and 10 are the two ends of the range of values a build may have.
    EXPECT_TRUE(Says(BuildValueVerdict(10), kAllowed));
    EXPECT_TRUE(Says(BuildValueVerdict(1), kAllowed));
}

TEST_F(Rules, BuildSelections)
{
    // The played card counts with the selection. A sum equal to the declared value makes a single
    // build (2 + 4 = 6); a larger multiple makes a multiple one (2 + 4 + 2 + 4 = 12, twice 6). A
    // single build may be raised, as 5 + 2 = 7 shows, but a multiple build keeps its value: 4 on a
    // multiple 4 does not become 8.
    const struct {
        const char* what;
        int played, declared;
        std::vector<Pile> table;
        Expected expected;
        // A refused selection must report kind 0, so that no kind is left over from it.
        int kind;
    } cases[] = {
        {"2 and 4 make a single 6", 2, 6, {Taken(1, 4)}, kAllowed, 1},
        {"3 and 3 make a multiple 3", 3, 3, {Taken(1, 3)}, kAllowed, 2},
        {"2 with 4 and 2 + 4 make a multiple 6", 2, 6, {Taken(1, 4), Taken(2, 2), Taken(8, 4)}, kAllowed, 2},
        {"a 7 selected for a 6", 2, 6, {Taken(1, 7)}, Refused(4), 0},
        {"a multiple 4 cannot become 8", 4, 8, {Build(1, 2, 4, {Club(2), Spade(2)}, true)}, Refused(11), 0},
        {"a multiple 8 grows", 3, 8, {Build(1, 2, 8, {Club(8), Heart(8)}, true), Taken(2, 5)}, kAllowed, 2},
        {"the opponent's single 5 raised to 7", 2, 7, {Build(1, 1, 5, {Club(1), Club(4)}, true, 1)}, kAllowed, 1},
        {"a single 5 merged with a loose 5 into a multiple 5", 5, 5,
         {Build(1, 1, 5, {Club(1), Club(4)}, true), Taken(2, 5)}, kAllowed, 2},
        {"2 and 3 do not make 6", 2, 6, {Taken(1, 3)}, Refused(10), 0},
        {"a jack in play", kJack, 6, {Taken(1, 3)}, Refused(9), 0},
        {"a played 7 cannot build 5", 7, 5, {Taken(1, 3)}, Refused(14), 0},
        {"nothing selected", 2, 6, {Loose(1, 4)}, Refused(), 0},
        {"no value declared: every pile is worth more", 2, 0, {Taken(1, 4)}, Refused(4), 0},
    };
    for (const auto& c : cases) {
        LayPosition(On(c.table));
        // The verdict is kept because Says leaves out its kind, which is compared on its own
        // below.
        const RuleVerdict v = BuildSelectionVerdict(TableNow(), c.played, c.declared, gSelected);
        EXPECT_TRUE(Says(v, c.expected)) << c.what;
        EXPECT_EQ(v.BuildKind, c.kind) << c.what;
    }
}

TEST_F(Rules, ABuildHoldsNoMoreThanTenCards)
{
    // These nine add up to 45, which is no multiple of 10. That does not matter here, because this
    // verdict looks at the number of cards and not at their sum.
    const std::vector<int> nine = {Club(1), Club(2), Club(3), Club(4), Club(5), Club(6), Club(7), Club(8), Club(9)};
    const struct {
        const char* what;
        // The card in play counts as one: 9 + 1 = 10 still fits, 9 + 1 + 1 = 11 is refused with
        // 18. A build that is not selected adds nothing, so the last case comes to 2 cards.
        std::vector<Pile> table;
        Expected expected;
    } cases[] = {
        {"nine cards and the card in play", {Build(1, 2, 10, nine, true)}, kAllowed},
        {"nine cards, a loose card and the card in play", {Build(1, 2, 10, nine, true), Taken(7, 10)}, Refused(18)},
        {"nine cards not selected and a loose card", {Build(1, 2, 10, nine, false), Taken(7, 10)}, kAllowed},
    };
    for (const auto& c : cases) {
        LayPosition(On(c.table));
        EXPECT_TRUE(Says(BuildSizeVerdict(TableNow(), gSelected), c.expected)) << c.what;
    }
}

TEST_F(Rules, StartingABuildNeedsTwoHandCards)
{
    const struct {
        // A 0 is an empty place in the hand. Cards count wherever they lie, so gaps before or
        // between them make no difference.
        std::vector<int> hand;
        Expected expected;
    } cases[] = {
        {{0, Club(5), 0, 0}, Refused(3)},
        {{0, 0, 0, 0}, Refused(3)},
        {{0, Club(5), 0, Club(9)}, kAllowed},
        {{Club(1), Club(5), Club(7), Club(9)}, kAllowed},
    };
    for (const auto& c : cases) {
        LayPosition(On({}, c.hand));
        EXPECT_TRUE(Says(HandForBuildVerdict(TableNow()), c.expected)) << c.hand[0] << c.hand[1];
    }
}

TEST_F(Rules, Trails)
{
    // The computer (player 2) is to move.
    std::vector<Pile> full;
    // The values 1 to 6 come twice, as clubs at positions 1 to 6 and as diamonds at 7 to 12, which
    // fills the table without repeating a card.
    for (int t = 1; t <= 12; ++t)
        full.push_back(Loose(t, t <= 6 ? t : t - 6));
    std::vector<Pile> fullWithOwnBuild = full;
    // Position 1 becomes the computer's own build, 1 + 6 = 7. The table stays full, so both
    // reasons for a refusal hold at once, and the case expects 15 to win over 16.
    fullWithOwnBuild[0] = Build(1, 1, 7, {Club(1), Heart(6)}, false, 2);
    const struct {
        const char* what;
        std::vector<Pile> table;
        std::vector<int> hand;
        // This card counts as well as the hand: with the 7 trailed and no longer in the hand, the
        // computer's build of 7 still forbids the trail. The opponent's build forbids nothing.
        int card;   // the card trailed
        Expected expected;
    } cases[] = {
        {"a free position", {Loose(1, 5)}, {Heart(3), Heart(9)}, Heart(3), kAllowed},
        {"its own build of 7 and a 7 in hand", {Build(4, 1, 7, {Club(3), Club(4)}, false, 2)},
         {Heart(3), Heart(7)}, Heart(3), Refused(15)},
        {"its own build of 7 and the 7 trailed", {Build(4, 1, 7, {Club(3), Club(4)}, false, 2)},
         {Heart(3), 0}, Heart(7), Refused(15)},
        {"its own build of 7 and no 7", {Build(4, 1, 7, {Club(3), Club(4)}, false, 2)},
         {Heart(3), Heart(9)}, Heart(3), kAllowed},
        {"the opponent's build of 7 and a 7 in hand", {Build(4, 1, 7, {Club(3), Club(4)}, false, 1)},
         {Heart(3), Heart(7)}, Heart(3), kAllowed},
        {"a full table", full, {Heart(3), Heart(9)}, Heart(3), Refused(16)},
        {"a full table with its own build held", fullWithOwnBuild, {Heart(3), Heart(7)}, Heart(3), Refused(15)},
    };
    for (const auto& c : cases) {
        LayPosition(On(c.table, c.hand));
        EXPECT_TRUE(Says(TrailVerdict(TableNow(), c.card), c.expected)) << c.what;
    }
}

// ---- The routines that show the verdicts, in the window ------------------------

class RulesWindowTest : public RunningGameTest {
protected:
    // The turn is set after the base class has brought up the game, so that its setup cannot
    // replace it. Rule messages appear for player 1, while another turn may show a different text.
    void SetUp() override
    {
        RunningGameTest::SetUp();
        gTurn = 1;
    }
    // The rule message shown, as its number (0 for none).
    int ShownMessage() const
    {
        // The label is matched against the texts themselves. Message 10 contains the declared
        // build value, so gBuildValue must not change between showing it and asking here. Numbers
        // without a text are passed over, or a cleared label would match them.
        const QString shown = frmVorano->lblMessage->text();
        for (int n = 3; n <= 18; ++n)
            if (!RuleMessageText(n).isEmpty() && shown == RuleMessageText(n))
                return n;
        // This also covers a text that is no rule message, so a test that needs an empty label has
        // to look at the label itself.
        return 0;
    }
    // The human to move with a card in play.
    void Lay(std::vector<Pile> table, int inPlay, std::vector<int> human = {Heart(1), Heart(2)})
    {
        // The hand given to On is the computer's, and the human's is set apart from it. Both hold
        // two cards unless a test says otherwise.
        Position p = On(std::move(table), {Spade(1), Spade(2)});
        p.human = std::move(human);
        p.inPlay = inPlay;
        p.turn = 1;
        LayPosition(p);
        // Clearing the label keeps a message from an earlier position from passing for the answer
        // to this one.
        frmVorano->lblMessage->clear();
    }
};

TEST_F(RulesWindowTest, TheRoutinesShowWhatTheRulesSay)
{
    Lay({Taken(1, 2), Taken(7, 2)}, Club(5));
    // The routines answer 0 for refused and -1 for allowed, not 1, so the results are compared
    // with these exact numbers.
    EXPECT_EQ(CheckCapture(), 0);
    EXPECT_EQ(ShownMessage(), 7);

    Lay({Taken(1, 2), Taken(2, 3)}, Club(5));
    EXPECT_EQ(CheckCapture(), -1);
    EXPECT_EQ(ShownMessage(), 0);

    Lay({Loose(1, 2)}, Club(5));
    EXPECT_EQ(CheckCapture(), 0) << "nothing selected";
    EXPECT_EQ(frmVorano->lblMessage->text(), QString());

    // No card is in play, because CanCreateBuild is handed the value. A build of 7 with a 3 lacks
    // 4, which 5 and 6 cannot make; a build of 8 lacks 5, which lies at position 1.
    Lay({Loose(1, 5), Loose(2, 6)}, 0);
    EXPECT_EQ(CanCreateBuild(7, 3), 0);
    EXPECT_EQ(ShownMessage(), 13);
    EXPECT_EQ(CanCreateBuild(8, 3), -1);

    // The human holds one card while the computer holds two, so the refusal also shows that the
    // hand counted is that of the player to move.
    Lay({}, 0, {0, Heart(5), 0, 0});
    EXPECT_EQ(CheckHandForBuild(), 0);
    EXPECT_EQ(ShownMessage(), 3);
}

TEST_F(RulesWindowTest, TheBuildSelectionSetsTheKindOfTheBuild)
{
    const struct {
        std::vector<Pile> table;
        // Here played is a card number such as Club(2), unlike in the verdict tests, which pass
        // its value.
        int played, declared, allowed, kind, message;
    } cases[] = {
        {{Taken(1, 4)}, Club(2), 6, -1, 1, 0},
        {{Taken(1, 3)}, Diamond(3), 3, -1, 2, 0},
        {{Taken(1, 3)}, Club(2), 6, 0, 0, 10},
    };
    for (const auto& c : cases) {
        Lay(c.table, c.played);
        gBuildValue = c.declared;
        // 5 is a kind that no verdict gives. The refused case expects 0, which proves that the
        // routine writes the kind even when it refuses.
        gBuildKind[0] = 5;
        EXPECT_EQ(CheckBuildSelection(), c.allowed);
        EXPECT_EQ(gBuildKind[0], c.kind);
        EXPECT_EQ(ShownMessage(), c.message);
    }
    // The last case leaves gBuildValue at 6, and the text is made from the value at the time of
    // the call.
    EXPECT_EQ(RuleMessageText(10).right(2), QStringLiteral(" 6")) << "the declared value ends message 10";
}

TEST_F(Rules, CardArithmetic)
{
    // Cards are numbered suit by suit, 13 to a suit. So 23 = 13 + 10 is the ten of the second suit
    // and 41 = 39 + 2 the two of the fourth. The king, 13, 26 and so on, has remainder 0 and must
    // still give 13 and stay in its own suit. Card 0 is no card and has neither suit nor value.
    const struct {
        int card, suit, value;
    } cases[] = {{13, 1, 13}, {14, 2, 1}, {23, 2, 10}, {41, 4, 2}, {52, 4, 13}, {1, 1, 1}, {0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(CardSuit(c.card), c.suit) << c.card;
        EXPECT_EQ(CardValue(c.card), c.value) << c.card;
    }
}

TEST_F(RulesWindowTest, TheRuleMessagesWordForWord)
{
    // Message 10 ends with this value, so it must be set before the messages are shown.
    gBuildValue = 7;
    const QString cannot = QStringLiteral("That card cannot be captured.\r\n");
    const std::pair<int, QString> messages[] = {
        {3, "You only have one hand card so it is impossible to create a Build."},
        {4, cannot + "A table card you selected has a greater value than your declared build value, so you cannot "
                     "include it in your build."},
        {6, cannot + "You can only capture one card with a Jack, Queen or King."},
        {7, cannot + "The card(s) you captured don't add up to the card you played."},
        {8, "You can only capture a Jack, Queen or King with the same card (J, Q or K)."},
        {9, "You cannot create a BUILD with a Jack, Queen or King."},
        {10, "The cards you have selected, when added to your card in play, do not add up to your declared build "
             "value of 7"},
        {11, "You cannot change the value of an existing Multiple Build."},
        {12, "You cannot combine a build with other cards to create a capture that doesn't equal the build's value."},
        {13, "There are no cards on the table that you could combine with the card you selected to create the build "
             "value."},
        {14, "It's not possible to create a build with the card you selected."},
        {15, "You can not just Trail a card and end you turn because you have created a Build that is still on the "
             "table. You must capture that build, add to it or capture other cards."},
        {16, "The Centers are all full. Capture card(s), undo your move or start a new game."},
        {17, "You already have a card in play. Click the Table cards you want to capture, or click the End Turn "
             "button to Trail that card, or use the Undo button above your Hand cards if you wish to play a different "
             "card."},
        // The program's own: a build would pass the ten cards a pile holds.
        {18, "A build can hold no more than 10 cards. Select fewer table cards for this build, or capture them "
             "instead."},
        {5, ""},
        {19, ""},
    };
    // The label is not cleared between passes. The numbers without a text, 5 and 19, must
    // therefore empty it themselves, or the message before them would remain.
    for (const auto& [n, text] : messages) {
        gTurn = 1;
        ShowRuleMessage(n);
        EXPECT_EQ(frmVorano->lblMessage->text(), text) << n;
    }
}

TEST_F(RulesWindowTest, MessagesOutOfTurnAndTheScoringSummary)
{
    // Turn 3 belongs to neither player, and the notice replaces whichever rule message was asked
    // for.
    gTurn = 3;
    ShowRuleMessage(7);
    EXPECT_EQ(frmVorano->lblMessage->text(), QStringLiteral("It's NOT your turn!"));
    ShowScoringRules();
    // The summary is one text with CR LF between its lines. The empty fourth line counts too,
    // which makes eight.
    const QStringList lines = frmVorano->lblScoring->text().split("\r\n");
    const QString expected[] = {
        " Scoring:",
        "  Most cards captured:" + QString(7, ' ') + "3 points",
        "  Most SPADES captured: 1 point",
        "",
        "  Big Verrano- 10 of Diamonds:" + QString(2, ' ') + "2 points",
        "  Little Verrano- 2 of Spades:" + QString(5, ' ') + "1 point",
        "  Each ACE captured:" + QString(15, ' ') + "1 point",
        "  Each Sweep:" + QString(26, ' ') + "1 point",
    };
    // A wrong count ends the test here, before the loop reads lines that do not exist.
    ASSERT_EQ(lines.size(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i;
    // This asks whether the label would be seen once its window is, so the answer does not depend
    // on the window being on screen.
    EXPECT_TRUE(frmVorano->lblScoring->isVisibleTo(frmVorano.get()));
}
