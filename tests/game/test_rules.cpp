// The rules of capturing and building, checked on set tables.

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGlobals.h"
#include "game/modPlay.h"
#include "game/modRules.h"
#include "tests/game/GameFixture.h"

#include <gtest/gtest.h>

namespace {

struct Pile {
    int position;
    int value;
    int kind = 0;     // 0 plain card, 1 single build, 2 multiple build
    bool selected = false;
};

// Puts a card of value `played` in play and the piles on the table.
void SetTable(int played, const std::vector<Pile>& piles)
{
    for (int t = 0; t <= 12; ++t) {
        gCenter[t][0] = 0;
        gSelected[t] = 0;
        gBuildKind[t] = 0;
    }
    gLastPile = 0;
    gCenter[0][0] = played;
    for (const Pile& p : piles) {
        gCenter[p.position][0] = p.value;
        gBuildKind[p.position] = p.kind;
        gSelected[p.position] = p.selected ? p.value : 0;
    }
}

} // namespace

class RulesTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        Install();
        StartProgram();
        ASSERT_TRUE(frmVorano.IsLoaded());
        gTurn = 1;
    }
    // The rule message shown, as its number (0 for none).
    int ShownMessage() const
    {
        const QString shown = frmVorano->lblMessage->text();
        for (int n = 3; n <= 18; ++n)
            if (!RuleMessageText(n).isEmpty() && shown == RuleMessageText(n))
                return n;
        return 0;
    }
};

TEST_F(RulesTest, Captures)
{
    const struct {
        const char* what;
        int played;
        std::vector<Pile> piles;
        int allowed;
        int message;
    } cases[] = {
        {"5 takes 2 and 3", 5, {{1, 2, 0, true}, {2, 3, 0, true}}, -1, 0},
        {"5 takes 5 and 5", 5, {{1, 5, 0, true}, {7, 5, 0, true}}, -1, 0},
        {"5 takes 1, 4 and 5", 5, {{1, 1, 0, true}, {2, 4, 0, true}, {3, 5, 0, true}}, -1, 0},
        {"5 takes 3, 3 and 4: 10 is a multiple of 5", 5, {{1, 3, 0, true}, {2, 3, 0, true}, {3, 4, 0, true}}, -1, 0},
        {"5 with 2 and 2", 5, {{1, 2, 0, true}, {2, 2, 0, true}}, 0, 7},
        {"5 with a 6", 5, {{4, 6, 0, true}}, 0, 7},
        {"jack takes a jack", 11, {{3, 11, 0, true}}, -1, 0},
        {"jack with two jacks", 11, {{3, 11, 0, true}, {5, 11, 0, true}}, 0, 6},
        {"jack with a queen", 11, {{3, 12, 0, true}}, 0, 7},
        {"jack with a 5 before a jack", 11, {{2, 5, 0, true}, {4, 11, 0, true}}, 0, 8},
        {"jack with a jack before a 5", 11, {{2, 11, 0, true}, {4, 5, 0, true}}, 0, 6},
        {"9 with a build of 4 and a loose 5", 9, {{2, 4, 1, true}, {6, 5, 0, true}}, 0, 12},
        {"9 takes a build of 9", 9, {{2, 9, 2, true}}, -1, 0},
        {"nothing selected", 7, {{2, 7, 0, false}}, 0, 0},
    };
    for (const auto& c : cases) {
        frmVorano->lblMessage->clear();
        SetTable(c.played, c.piles);
        EXPECT_EQ(CheckCapture(), c.allowed) << c.what;
        EXPECT_EQ(ShownMessage(), c.message) << c.what;
    }
}

TEST_F(RulesTest, WhetherABuildCanBeMade)
{
    const struct {
        const char* what;
        int buildValue, played;
        std::vector<Pile> piles;
        int allowed;
        int message;
    } cases[] = {
        {"7 declared with a played 9", 7, 9, {{1, 7}}, 0, 14},
        {"7 declared with a played queen", 7, 12, {{1, 7}}, 0, 14},
        {"12 declared with a played 5", 12, 5, {{1, 7}}, 0, 9},
        {"7 with a 3 and nothing making 4", 7, 3, {{1, 5}, {2, 6}, {3, 2}}, 0, 13},
        {"7 with a 3 and a 4 on the table", 7, 3, {{5, 4}}, -1, 0},
        {"7 with a 3 and 1 + 3 on the table", 7, 3, {{2, 1}, {8, 3}}, -1, 0},
        {"7 with a 3 and 2 + 2 found backwards", 7, 3, {{2, 6}, {4, 2}, {9, 2}}, -1, 0},
        {"8 with an 8: an 8 on the table", 8, 8, {{3, 8}}, -1, 0},
        {"8 with an 8: 5 + 3 on the table", 8, 8, {{3, 5}, {11, 3}}, -1, 0},
        {"8 with an 8: 2 + 2 + 4 as a run", 8, 8, {{1, 2}, {2, 2}, {3, 4}}, -1, 0},
        {"8 with an 8: nothing makes 8", 8, 8, {{1, 9}, {2, 1}}, 0, 13},
    };
    for (const auto& c : cases) {
        frmVorano->lblMessage->clear();
        SetTable(0, c.piles);
        EXPECT_EQ(CanCreateBuild(c.buildValue, c.played), c.allowed) << c.what;
        EXPECT_EQ(ShownMessage(), c.message) << c.what;
    }
}

TEST_F(RulesTest, BuildSelections)
{
    const struct {
        const char* what;
        int played, declared;
        std::vector<Pile> piles;
        int allowed, kind, message;
    } cases[] = {
        {"2 and 4 make a single 6", 2, 6, {{1, 4, 0, true}}, -1, 1, 0},
        {"3 and 3 make a multiple 3", 3, 3, {{1, 3, 0, true}}, -1, 2, 0},
        {"a 7 selected for a 6", 2, 6, {{1, 7, 0, true}}, 0, 0, 4},
        {"a multiple 4 cannot become 8", 4, 8, {{1, 4, 2, true}}, 0, 0, 11},
        {"a multiple 8 grows", 3, 8, {{1, 8, 2, true}, {2, 5, 0, true}}, -1, 2, 0},
        {"2 and 3 do not make 6", 2, 6, {{1, 3, 0, true}}, 0, 0, 10},
        {"a jack in play", 11, 6, {{1, 3, 0, true}}, 0, 0, 9},
        {"a played 7 cannot build 5", 7, 5, {{1, 3, 0, true}}, 0, 0, 14},
        {"nothing selected", 2, 6, {{1, 4, 0, false}}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        frmVorano->lblMessage->clear();
        SetTable(c.played, c.piles);
        gBuildValue = c.declared;
        gBuildKind[0] = 0;
        EXPECT_EQ(CheckBuildSelection(), c.allowed) << c.what;
        EXPECT_EQ(gBuildKind[0], c.kind) << c.what;
        EXPECT_EQ(ShownMessage(), c.message) << c.what;
    }
    EXPECT_EQ(RuleMessageText(10).right(2), QStringLiteral(" 6")) << "the declared value ends message 10";
}

TEST_F(RulesTest, OneCardInHandCannotBuild)
{
    gHands[1][1] = 0;
    gHands[1][2] = 5;
    gHands[1][3] = 0;
    gHands[1][4] = 0;
    EXPECT_EQ(CheckHandForBuild(), 0);
    EXPECT_EQ(ShownMessage(), 3);
    gHands[1][4] = 9;
    EXPECT_EQ(CheckHandForBuild(), -1);
}

TEST(Rules, CardArithmetic)
{
    const struct {
        int card, suit, value;
    } cases[] = {{13, 1, 13}, {14, 2, 1}, {23, 2, 10}, {41, 4, 2}, {52, 4, 13}, {1, 1, 1}, {0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(CardSuit(c.card), c.suit) << c.card;
        EXPECT_EQ(CardValue(c.card), c.value) << c.card;
    }
}

TEST_F(RulesTest, TheRuleMessagesWordForWord)
{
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
    for (const auto& [n, text] : messages) {
        gTurn = 1;
        ShowRuleMessage(n);
        EXPECT_EQ(frmVorano->lblMessage->text(), text) << n;
    }
}

TEST_F(RulesTest, MessagesOutOfTurnAndTheScoringSummary)
{
    gTurn = 3;
    ShowRuleMessage(7);
    EXPECT_EQ(frmVorano->lblMessage->text(), QStringLiteral("It's NOT your turn!"));
    ShowScoringRules();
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
    ASSERT_EQ(lines.size(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i;
    EXPECT_TRUE(frmVorano->lblScoring->isVisibleTo(frmVorano.get()));
}
