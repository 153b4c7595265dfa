#pragma once
// The rules of a move: whether a capture or a build is allowed, the card
// arithmetic, and the numbered rule messages that tell the player why not.

#include <QString>

// Card numbers run 1..52, suit by suit (2 diamonds, 4 spades); 0 is no card.
int CardSuit(int card);
int CardValue(int card);   // 1 ace .. 11 jack, 12 queen, 13 king

// ---- The rules' decisions ---------------------------------------------------
// Each rule is a function of the table, the hand of the player to move and the
// card in play that only decides; the routines below show what it decides.
// Every move, the human's, the computer's and a peer's, passes these.

// The table and hand as the rules read them.
struct RuleTable {
    int Value[13] = {};   // (t) the value of pile t (a build's declared value); 0 a free position
    int Cards[13] = {};   // (t) the cards pile t holds
    int Kind[13] = {};    // (t) 0 a loose card, 1 a single build, 2 a multiple build
    int Hand[5] = {};     // slots 1..4: the hand of the player to move; 0 an empty slot
    int OwnBuild = 0;     // the table position of that player's build; 0 none
};

// The shared table and the hand of the player to move (gTurn), as they stand.
RuleTable TableNow();

// The numbered rule messages that tell the player why a move is refused.
enum RuleMessage : int {
    kRuleOneHandCard = 3,                 // one hand card cannot make a build
    kRuleTableCardAboveBuild = 4,         // a selected pile is above the declared build value
    kRuleFaceCardTakesOne = 6,            // a Jack, Queen or King captures one pile only
    kRuleCaptureDoesNotAddUp = 7,
    kRuleFaceCardTakesItsKind = 8,        // a face card is captured by the same face card only
    kRuleNoFaceCardBuild = 9,
    kRuleBuildDoesNotAddUp = 10,          // the selection does not make the declared value
    kRuleMultipleBuildKeepsItsValue = 11,
    kRuleBuildCapturedByItsValue = 12,    // a build is captured only by a card of its value
    kRuleNothingToBuildWith = 13,
    kRuleCardCannotBuild = 14,            // the card in play is above the declared value
    kRuleOwnBuildOnTable = 15,            // no trail while the player's own build stands
    kRuleTableFull = 16,
    kRuleCardAlreadyInPlay = 17,
    kRuleBuildTooBig = 18,                // a build holds at most 10 cards
};

// What a rule says of a move: allowed, or refused with the rule message that
// tells the player why (0: refused without a word, as when nothing is selected).
struct RuleVerdict {
    bool Allowed = false;
    int Message = 0;
    int BuildKind = 0;   // an allowed build selection: kSingleBuild or kMultipleBuild

    static RuleVerdict Allow(int buildKind = 0) { return {true, 0, buildKind}; }
    static RuleVerdict Refuse(int message = 0) { return {false, message, 0}; }
};

// The selected table positions: non-zero at each position 1..12 that is selected.
using Selection = int[13];

// A capture by a card of value played of the selected piles.
RuleVerdict CaptureVerdict(const RuleTable& table, int played, const Selection& selected);
// Whether the table offers some way to make a build of buildValue with a card
// of value playedValue (only that some combination exists).
RuleVerdict CreateBuildVerdict(const RuleTable& table, int buildValue, int playedValue);
// A build's value is that of the hand card that will take it: 1 to 10, as a
// face card cannot be built for.
RuleVerdict BuildValueVerdict(int buildValue);
// The declaration of a build of buildValue with a card of value playedValue:
// BuildValueVerdict, then CreateBuildVerdict.
RuleVerdict DeclareBuildVerdict(const RuleTable& table, int buildValue, int playedValue);
// A build of buildValue made of a card of value played and the selected piles.
RuleVerdict BuildSelectionVerdict(const RuleTable& table, int played, int buildValue, const Selection& selected);
// A build may hold no more than kPileCapacity cards: the card in play and
// every card of the selected piles.
RuleVerdict BuildSizeVerdict(const RuleTable& table, const Selection& selected);
// Starting a build needs more than one hand card.
RuleVerdict HandForBuildVerdict(const RuleTable& table);
// A trail of card: refused while the player owns a build and holds a card of
// its value (card included), and when every table position is taken.
RuleVerdict TrailVerdict(const RuleTable& table, int card);

// ---- The routines that show the rules' decisions ------------------------------
// Each returns -1 when the move is allowed and 0, after its rule message, when
// it is not. They read the card in play (gLastPile), the selection (gSelected)
// and gBuildValue.
int CheckCapture();
int CanCreateBuild(int buildValue, int playedValue);
int CheckBuildSelection();   // also sets gBuildKind(0): 1 single, 2 multiple build
int CheckHandForBuild();
// Shows a verdict's message when it refuses; -1 when it allows, else 0.
int ShowVerdict(const RuleVerdict& verdict);

// The rule message numbered n, or "" for a number that has none.
QString RuleMessageText(int n);
void ShowRuleMessage(int n);
QString ScoringRulesText();
void ShowScoringRules();
