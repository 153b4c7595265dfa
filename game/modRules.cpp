#include "game/modRules.h"

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGlobals.h"
#include "game/modPlay.h"
#include "platform/Sound.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kCannotCapture = QStringLiteral("That card cannot be captured.");

// The value of the card in play.
int PlayedValue() { return gCenter[gLastPile][0]; }

bool IsTableCard(int t) { return gCenter[t][0] != 0; }

// Shows the rule message and refuses the move.
int Refuse(int message)
{
    ShowRuleMessage(message);
    return 0;
}

// Whether a run of table cards reaches target: starting from start, the other
// cards are added in position order (or backwards) whenever they still fit.
bool RunMakes(int start, int excluded, int target, bool downwards)
{
    int s = start;
    for (int k = 1; k <= 12; ++k) {
        const int j = downwards ? 13 - k : k;
        if (j == excluded || !IsTableCard(j))
            continue;
        const int v = gCenter[j][0];
        if (s + v == target)
            return true;
        if (s + v < target)
            s += v;
    }
    return false;
}

int CanCreate(int B, int P)
{
    if (P > B)
        return Refuse(14);
    if (B > 10 || P > 10)
        return Refuse(9);
    if (P == B) {
        for (int t = 1; t <= 12; ++t)
            if (IsTableCard(t) && gCenter[t][0] == B)
                return -1;
        for (int i = 1; i <= 12; ++i)
            for (int j = i + 1; j <= 12; ++j)
                if (IsTableCard(i) && IsTableCard(j) && gCenter[i][0] + gCenter[j][0] == B)
                    return -1;
        for (int i = 1; i <= 12; ++i)
            if (IsTableCard(i) && gCenter[i][0] < B && RunMakes(gCenter[i][0], i, B, false))
                return -1;
    } else {
        for (int t = 1; t <= 12; ++t)
            if (IsTableCard(t) && gCenter[t][0] <= B && gCenter[t][0] + P == B)
                return -1;
        for (int i = 1; i <= 12; ++i)
            if (IsTableCard(i) && gCenter[i][0] + P < B && RunMakes(gCenter[i][0] + P, i, B, false))
                return -1;
        for (int i = 1; i <= 12; ++i)
            if (IsTableCard(i) && gCenter[i][0] + P < B && RunMakes(gCenter[i][0] + P, i, B, true))
                return -1;
    }
    return Refuse(13);
}

} // namespace

int CardSuit(int card) { return card == 0 ? 0 : (card - 1) / 13 + 1; }

int CardValue(int card)
{
    if (card == 0)
        return 0;
    const int v = card % 13;
    return v == 0 ? 13 : v;
}

int CheckCapture()
{
    const int v = PlayedValue();
    int same = 0;
    int count = 0;
    int sum = 0;
    for (int t = 1; t <= 12; ++t) {
        if (gSelected[t] == 0)
            continue;
        const int value = gCenter[t][0];
        if (value > v)
            return Refuse(7);
        if (value == v)
            ++same;
        if (v > 10 && same == 0)
            return Refuse(8);
        sum += value;
        ++count;
        if (v > 10 && count == 2)
            return Refuse(6);
        if (gBuildKind[t] != 0 && value != v)
            return Refuse(12);
    }
    if (count == 0 || v == 0)
        return 0;
    if (count == 1)
        return sum == v ? -1 : Refuse(7);
    return sum % v == 0 ? -1 : Refuse(7);
}

int CanCreateBuild(int buildValue, int playedValue) { return CanCreate(buildValue, playedValue); }

int CheckBuildSelection()
{
    // The card in play is part of the build's total, so it can never be
    // worth more than the build (the hand-card click checks this too).
    if (PlayedValue() <= 10 && PlayedValue() > gBuildValue && gBuildValue != 0)
        return Refuse(14);
    int total = PlayedValue();
    int count = 0;
    for (int t = 1; t <= 12; ++t) {
        if (gSelected[t] == 0)
            continue;
        if (PlayedValue() > 10)
            return Refuse(9);
        if (gCenter[t][0] > gBuildValue)
            return Refuse(4);
        if (gBuildKind[t] == 2 && gCenter[t][0] != gBuildValue) {
            gBuildKind[0] = 0;
            return Refuse(11);
        }
        total += gCenter[t][0];
        ++count;
    }
    if (count == 0 || gBuildValue == 0)
        return 0;
    if (total == gBuildValue) {
        gBuildKind[0] = 1;
        return -1;
    }
    if (total % gBuildValue == 0) {
        gBuildKind[0] = 2;
        return -1;
    }
    gBuildKind[0] = 0;
    return Refuse(10);
}

int CheckHandForBuild()
{
    int cards = 0;
    for (int s = 1; s <= 4; ++s)
        if (gHands[gTurn][s] != 0)
            ++cards;
    return cards > 1 ? -1 : Refuse(3);
}

QString RuleMessageText(int n)
{
    switch (n) {
    case 3: return QStringLiteral("You only have one hand card so it is impossible to create a Build.");
    case 4:
        return kCannotCapture + kCrLf +
               QStringLiteral("A table card you selected has a greater value than your declared build value, so "
                              "you cannot include it in your build.");
    case 6: return kCannotCapture + kCrLf + QStringLiteral("You can only capture one card with a Jack, Queen or King.");
    case 7:
        return kCannotCapture + kCrLf + QStringLiteral("The card(s) you captured don't add up to the card you played.");
    case 8: return QStringLiteral("You can only capture a Jack, Queen or King with the same card (J, Q or K).");
    case 9: return QStringLiteral("You cannot create a BUILD with a Jack, Queen or King.");
    case 10:
        return QStringLiteral("The cards you have selected, when added to your card in play, do not add up to your "
                              "declared build value of ") +
               QString::number(gBuildValue);
    case 11: return QStringLiteral("You cannot change the value of an existing Multiple Build.");
    case 12:
        return QStringLiteral(
            "You cannot combine a build with other cards to create a capture that doesn't equal the build's value.");
    case 13:
        return QStringLiteral("There are no cards on the table that you could combine with the card you selected to "
                              "create the build value.");
    case 14: return QStringLiteral("It's not possible to create a build with the card you selected.");
    case 15:
        return QStringLiteral("You can not just Trail a card and end you turn because you have created a Build that "
                              "is still on the table. You must capture that build, add to it or capture other cards.");
    case 16: return QStringLiteral("The Centers are all full. Capture card(s), undo your move or start a new game.");
    case 18:
        return QStringLiteral("A build can hold no more than 10 cards. Select fewer table cards for this build, or "
                              "capture them instead.");
    case 17:
        return QStringLiteral("You already have a card in play. Click the Table cards you want to capture, or click "
                              "the End Turn button to Trail that card, or use the Undo button above your Hand cards "
                              "if you wish to play a different card.");
    default: return QString();
    }
}

void ShowRuleMessage(int n)
{
    QLabel* label = frmVorano->lblMessage;
    label->clear();
    const QString text = gTurn > 2 ? QStringLiteral("It's NOT your turn!") : RuleMessageText(n);
    if (gSoundOff != 2)
        PlaySoundFile(gDataPath + QStringLiteral("~109.tmp"));
    label->setText(text);
}

QString ScoringRulesText()
{
    return QStringList{
        QStringLiteral(" Scoring:"),
        QStringLiteral("  Most cards captured:       3 points"),
        QStringLiteral("  Most SPADES captured: 1 point"),
        QString(),
        QStringLiteral("  Big Verrano- 10 of Diamonds:  2 points"),
        QStringLiteral("  Little Verrano- 2 of Spades:     1 point"),
        QStringLiteral("  Each ACE captured:               1 point"),
        QStringLiteral("  Each Sweep:                          1 point"),
    }.join(kCrLf);
}

void ShowScoringRules()
{
    frmVorano->lblScoring->setText(ScoringRulesText());
    frmVorano->lblScoring->show();
    frmVorano->lblScoring->raise();
}
