#pragma once
// The rules of a move: whether a capture or a build is allowed, the card
// arithmetic, and the numbered rule messages that tell the player why not.

#include <QString>

// Card numbers run 1..52, suit by suit (2 diamonds, 4 spades); 0 is no card.
int CardSuit(int card);
int CardValue(int card);   // 1 ace .. 11 jack, 12 queen, 13 king

// Each returns -1 when the move is allowed and 0, after a rule message, when
// it is not.
int CheckCapture();
int CanCreateBuild(int buildValue, int playedValue);
int CheckBuildSelection();   // also sets gBuildKind(0): 1 single, 2 multiple build
int CheckHandForBuild();

// The rule message numbered n, or "" for a number that has none.
QString RuleMessageText(int n);
void ShowRuleMessage(int n);
QString ScoringRulesText();
void ShowScoringRules();
