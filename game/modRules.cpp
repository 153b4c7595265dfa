/*
 * Decides whether a capture, build or trail is allowed and tells the player why not. The verdict
 * functions read a RuleTable snapshot and their arguments and change no shared state. The Check
 * routines and CanCreateBuild take a fresh snapshot with TableNow, add the card in play and the
 * shared selection or build value where needed, and pass the verdict to ShowVerdict, which turns
 * it into -1 or 0 and puts refusals on the main window. The tests inside a verdict run in a fixed
 * order, and the first that fails picks the message.
 */
#include "game/modRules.h"

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGlobals.h"
#include "game/modPlay.h"
#include "platform/Sound.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kCannotCapture = QStringLiteral("That card cannot be captured.");

bool IsTableCard(const RuleTable& table, int t) { return table.Value[t] != 0; }

// Whether a run of table cards reaches target: starting from start, the other
// cards are added in position order (or backwards) whenever they still fit.
bool RunMakes(const RuleTable& table, int start, int excluded, int target, bool downwards)
{
    // s stays below target as long as start is below it, which the callers check first. A value
    // once added is kept, so the direction matters: from 3 to 9 with piles 2 then 6, forwards
    // reaches 5 and passes over the 6, while backwards adds the 6 at once and succeeds.
    int s = start;
    for (int k = 1; k <= 12; ++k) {
        const int j = downwards ? 13 - k : k;
        if (j == excluded || !IsTableCard(table, j))
            continue;
        const int v = table.Value[j];
        if (s + v == target)
            return true;
        if (s + v < target)
            s += v;
    }
    return false;
}

// The value of the card in play.
int PlayedValue() { return gCenter[gLastPile][0]; }

} // namespace

// Card 13 gives 12 / 13 + 1 = 1 and card 14 gives 2. Without the test for 0, the division would
// put no card into suit 1.
int CardSuit(int card) { return card == 0 ? 0 : (card - 1) / 13 + 1; }

int CardValue(int card)
{
    if (card == 0)
        return 0;
    // The last card of a suit leaves no remainder: 26 % 13 is 0 and counts as 13, a king, while 23
    // gives 10. No card has to be caught before this, or it would become a king too.
    const int v = card % 13;
    return v == 0 ? 13 : v;
}

RuleTable TableNow()
{
    RuleTable table;
    for (int t = 1; t <= 12; ++t) {
        table.Value[t] = gCenter[t][0];
        table.Cards[t] = gPileCount[t];
        table.Kind[t] = gBuildKind[t];
    }
    // EndRound sets gTurn to 0. Outside 1 to 4 the hand and OwnBuild stay 0, so
    // HandForBuildVerdict then refuses and TrailVerdict looks only for a free position.
    if (gTurn >= 1 && gTurn <= 4) {
        for (int s = 1; s <= 4; ++s)
            table.Hand[s] = gHands[gTurn][s];
        // Slot 0 of a hand holds no card but the table position of that player's build.
        table.OwnBuild = gHands[gTurn][0];
    }
    return table;
}

RuleVerdict CaptureVerdict(const RuleTable& table, int played, const Selection& selected)
{
    const int v = played;
    int same = 0;
    int count = 0;
    int sum = 0;
    for (int t = 1; t <= 12; ++t) {
        if (selected[t] == 0)
            continue;
        const int value = table.Value[t];
        if (value == 0)
            return RuleVerdict::Refuse();   // nothing lies there to take
        // With no selected value above v, a pile either matches the card or is a smaller part of a
        // sum.
        if (value > v)
            return RuleVerdict::Refuse(kRuleCaptureDoesNotAddUp);
        if (value == v)
            ++same;
        // For a face card the first selected pile must already match, so a queen on a 7 stops
        // here. A second pile reaches the count test below, whatever its value.
        if (v > 10 && same == 0)
            return RuleVerdict::Refuse(kRuleFaceCardTakesItsKind);
        sum += value;
        ++count;
        if (v > 10 && count == 2)
            return RuleVerdict::Refuse(kRuleFaceCardTakesOne);
        // A build cannot serve as part of a sum: a build of 5 and a loose 3 are refused to an 8,
        // though they add up.
        if (table.Kind[t] != 0 && value != v)
            return RuleVerdict::Refuse(kRuleBuildCapturedByItsValue);
    }
    // Leaving here with v at 0 also keeps the remainder below from dividing by zero.
    if (count == 0 || v == 0)
        return RuleVerdict::Refuse();
    if (count == 1)
        return sum == v ? RuleVerdict::Allow() : RuleVerdict::Refuse(kRuleCaptureDoesNotAddUp);
    // Several groups can be taken at once: an 8 on piles 5, 3 and 8 has a sum of 16, and 16 % 8 is
    // 0.
    return sum % v == 0 ? RuleVerdict::Allow() : RuleVerdict::Refuse(kRuleCaptureDoesNotAddUp);
}

RuleVerdict CreateBuildVerdict(const RuleTable& table, int B, int P)
{
    // Tested before the face card rule, so a queen with 10 declared is told the card cannot build,
    // not that face cards make no builds.
    if (P > B)
        return RuleVerdict::Refuse(kRuleCardCannotBuild);
    if (B > 10 || P > 10)
        return RuleVerdict::Refuse(kRuleNoFaceCardBuild);
    const auto card = [&table](int t) { return IsTableCard(table, t); };
    const auto value = [&table](int t) { return table.Value[t]; };
    // A card equal to the build value is a full group by itself, so the table must supply another
    // one: a single pile, a pair or a run.
    if (P == B) {
        for (int t = 1; t <= 12; ++t)
            if (card(t) && value(t) == B)
                return RuleVerdict::Allow();
        // Pairs are searched apart from the runs because a run can take a wrong card first. With B
        // at 8 and piles 1, 5, 3, each run picks up the 1 or starts from it and misses, while the
        // pair 5 + 3 is found here. Starting j after i keeps a pile from pairing with itself.
        for (int i = 1; i <= 12; ++i)
            for (int j = i + 1; j <= 12; ++j)
                if (card(i) && card(j) && value(i) + value(j) == B)
                    return RuleVerdict::Allow();
        for (int i = 1; i <= 12; ++i)
            if (card(i) && value(i) < B && RunMakes(table, value(i), i, B, false))
                return RuleVerdict::Allow();
    } else {
        for (int t = 1; t <= 12; ++t)
            if (card(t) && value(t) <= B && value(t) + P == B)
                return RuleVerdict::Allow();
        // The played card goes into the starting sum: P 2, B 9 and piles 3 and 4 start at 5 and
        // reach 9.
        for (int i = 1; i <= 12; ++i)
            if (card(i) && value(i) + P < B && RunMakes(table, value(i) + P, i, B, false))
                return RuleVerdict::Allow();
        // The second direction finds what the first misses. With P 1, B 9 and piles 1, 5, 3, no
        // forward run gets to 9, but starting from the 5 the sum is 6 and going backwards adds the
        // 3 first.
        for (int i = 1; i <= 12; ++i)
            if (card(i) && value(i) + P < B && RunMakes(table, value(i) + P, i, B, true))
                return RuleVerdict::Allow();
    }
    return RuleVerdict::Refuse(kRuleNothingToBuildWith);
}

RuleVerdict BuildValueVerdict(int buildValue)
{
    return buildValue >= 1 && buildValue <= 10 ? RuleVerdict::Allow() : RuleVerdict::Refuse(kRuleNoFaceCardBuild);
}

RuleVerdict DeclareBuildVerdict(const RuleTable& table, int buildValue, int playedValue)
{
    // The range comes first because CreateBuildVerdict has no lower limit of its own. It also
    // decides the message: a king with 11 declared gets the face card text.
    const RuleVerdict value = BuildValueVerdict(buildValue);
    return value.Allowed ? CreateBuildVerdict(table, buildValue, playedValue) : value;
}

RuleVerdict BuildSelectionVerdict(const RuleTable& table, int played, int buildValue, const Selection& selected)
{
    // The card in play is part of the build's total, so it can never be
    // worth more than the build (the hand-card click checks this too).
    if (played <= 10 && played > buildValue && buildValue != 0)
        return RuleVerdict::Refuse(kRuleCardCannotBuild);
    int total = played;
    int count = 0;
    for (int t = 1; t <= 12; ++t) {
        if (selected[t] == 0)
            continue;
        const int value = table.Value[t];
        if (value == 0)
            return RuleVerdict::Refuse();   // nothing lies there to build on
        if (played > 10)
            return RuleVerdict::Refuse(kRuleNoFaceCardBuild);
        if (value > buildValue)
            return RuleVerdict::Refuse(kRuleTableCardAboveBuild);
        // A single build (kind 1) passes and may be raised, such as a 6 with a played 2 for a
        // build of 8. A multiple build can only be joined at its own value.
        if (table.Kind[t] == 2 && value != buildValue)
            return RuleVerdict::Refuse(kRuleMultipleBuildKeepsItsValue);
        total += value;
        ++count;
    }
    // This return also guards the remainder below against a build value of 0.
    if (count == 0 || buildValue == 0)
        return RuleVerdict::Refuse();
    if (total == buildValue)
        return RuleVerdict::Allow(kSingleBuild);
    // A played 3 with piles 5 and 8 for a build of 8 totals 16, two groups of 8, hence a multiple
    // build. A total of exactly 8 has already returned as a single one.
    if (total % buildValue == 0)
        return RuleVerdict::Allow(kMultipleBuild);
    return RuleVerdict::Refuse(kRuleBuildDoesNotAddUp);
}

RuleVerdict BuildSizeVerdict(const RuleTable& table, const Selection& selected)
{
    // Starts at 1 for the card in play. Piles count by their cards, so a build of three and a
    // loose card make 5.
    int cards = 1;
    for (int t = 1; t <= 12; ++t)
        if (selected[t] != 0)
            cards += table.Cards[t];
    return cards <= kPileCapacity ? RuleVerdict::Allow() : RuleVerdict::Refuse(kRuleBuildTooBig);
}

RuleVerdict HandForBuildVerdict(const RuleTable& table)
{
    int cards = 0;
    for (int s = 1; s <= 4; ++s)
        if (table.Hand[s] != 0)
            ++cards;
    return cards > 1 ? RuleVerdict::Allow() : RuleVerdict::Refuse(kRuleOneHandCard);
}

RuleVerdict TrailVerdict(const RuleTable& table, int card)
{
    if (table.OwnBuild != 0) {
        const int buildValue = table.Value[table.OwnBuild];
        // The card to be trailed counts as held whether or not it still fills a hand slot.
        bool holdsIt = CardValue(card) == buildValue;
        for (int s = 1; s <= 4; ++s)
            holdsIt = holdsIt || (table.Hand[s] != 0 && CardValue(table.Hand[s]) == buildValue);
        if (holdsIt)
            return RuleVerdict::Refuse(kRuleOwnBuildOnTable);
    }
    // One free position is enough. A refusal over the player's own build has already returned, so
    // it takes precedence over a full table.
    for (int t = 1; t <= 12; ++t)
        if (!IsTableCard(table, t))
            return RuleVerdict::Allow();
    return RuleVerdict::Refuse(kRuleTableFull);
}

int ShowVerdict(const RuleVerdict& verdict)
{
    if (verdict.Allowed)
        return -1;
    // A refusal without a message leaves the label's present text alone.
    if (verdict.Message != 0)
        ShowRuleMessage(verdict.Message);
    return 0;
}

int CheckCapture() { return ShowVerdict(CaptureVerdict(TableNow(), PlayedValue(), gSelected)); }

int CanCreateBuild(int buildValue, int playedValue)
{
    return ShowVerdict(CreateBuildVerdict(TableNow(), buildValue, playedValue));
}

int CheckBuildSelection()
{
    const RuleVerdict verdict = BuildSelectionVerdict(TableNow(), PlayedValue(), gBuildValue, gSelected);
    // Written for refusals too, whose BuildKind is 0, so the kind from an earlier selection does
    // not linger. TableNow does not copy entry 0.
    gBuildKind[0] = verdict.BuildKind;
    return ShowVerdict(verdict);
}

int CheckHandForBuild() { return ShowVerdict(HandForBuildVerdict(TableNow())); }

QString RuleMessageText(int n)
{
    switch (n) {
    case kRuleOneHandCard: return QStringLiteral("You only have one hand card so it is impossible to create a Build.");
    case kRuleTableCardAboveBuild:
        return kCannotCapture + kCrLf +
               QStringLiteral("A table card you selected has a greater value than your declared build value, so "
                              "you cannot include it in your build.");
    case kRuleFaceCardTakesOne:
        return kCannotCapture + kCrLf + QStringLiteral("You can only capture one card with a Jack, Queen or King.");
    case kRuleCaptureDoesNotAddUp:
        return kCannotCapture + kCrLf + QStringLiteral("The card(s) you captured don't add up to the card you played.");
    case kRuleFaceCardTakesItsKind:
        return QStringLiteral("You can only capture a Jack, Queen or King with the same card (J, Q or K).");
    case kRuleNoFaceCardBuild: return QStringLiteral("You cannot create a BUILD with a Jack, Queen or King.");
    // The number shown is gBuildValue at the time of the call, not a value carried by the verdict.
    case kRuleBuildDoesNotAddUp:
        return QStringLiteral("The cards you have selected, when added to your card in play, do not add up to your "
                              "declared build value of ") +
               QString::number(gBuildValue);
    case kRuleMultipleBuildKeepsItsValue:
        return QStringLiteral("You cannot change the value of an existing Multiple Build.");
    case kRuleBuildCapturedByItsValue:
        return QStringLiteral(
            "You cannot combine a build with other cards to create a capture that doesn't equal the build's value.");
    case kRuleNothingToBuildWith:
        return QStringLiteral("There are no cards on the table that you could combine with the card you selected to "
                              "create the build value.");
    case kRuleCardCannotBuild: return QStringLiteral("It's not possible to create a build with the card you selected.");
    case kRuleOwnBuildOnTable:
        return QStringLiteral("You can not just Trail a card and end you turn because you have created a Build that "
                              "is still on the table. You must capture that build, add to it or capture other cards.");
    case kRuleTableFull:
        return QStringLiteral("The Centers are all full. Capture card(s), undo your move or start a new game.");
    case kRuleBuildTooBig:
        return QStringLiteral("A build can hold no more than 10 cards. Select fewer table cards for this build, or "
                              "capture them instead.");
    case kRuleCardAlreadyInPlay:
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
    // Above turn 2 this text replaces the rule's, whichever n was passed.
    const QString text = gTurn > 2 ? QStringLiteral("It's NOT your turn!") : RuleMessageText(n);
    if (gSoundOff != kSoundOff)
        PlaySoundFile(gDataPath + QStringLiteral("~109.tmp"));
    label->setText(text);
}

QString ScoringRulesText()
{
    // These figures are plain text. The points themselves are set in TallyRound and
    // AwardMajorities, so a change there has to be repeated here.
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
    // Showing a widget does not change its stacking order, so it is raised above its siblings as
    // well.
    frmVorano->lblScoring->raise();
}
