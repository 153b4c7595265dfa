#include "game/modComputer.h"

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modGlobals.h"
#include "game/modPlay.h"
#include "game/modRules.h"
#include "game/modScore.h"
#include "game/modUtil.h"

#include <algorithm>

namespace {

constexpr int kTenOfDiamonds = 23;
constexpr int kTwoOfSpades = 41;
constexpr int kSpades = 4;

int Value(int card) { return CardValue(card); }
int PileValue(int t) { return gCenter[t][0]; }
bool IsEmpty(int t) { return gCenter[t][0] == 0; }
int BottomCard(int t) { return gCenter[t][1]; }
int TopCard(int t) { return gCenter[t][gPileCount[t]]; }
bool IsFace(int card) { return Value(card) > 10; }

// The value of the build the player to move owns; 0 when it owns none.
int OwnBuildValue()
{
    const int own = gHands[gTurn][0];
    return own != 0 ? PileValue(own) : 0;
}

// Appends a pile to a slot's capture list; false when the list is full.
bool Append(ComputerState& st, int slot, int pile)
{
    int& length = st.CompCapture[slot][0];
    if (length >= kCaptureListSize)
        return false;
    st.CompCapture[slot][++length] = pile;
    return true;
}

void ClearSelection(ComputerState& st) { std::fill(std::begin(st.Selected), std::end(st.Selected), 0); }

void Select(ComputerState& st, int pile)
{
    if (pile != 0)
        st.Selected[pile] = pile;
}

// Selects every pile in a slot's capture list.
void SelectList(ComputerState& st, int slot)
{
    for (int i = 1; i <= kCaptureListSize; ++i)
        Select(st, st.CompCapture[slot][i]);
}

// A loose card counts as valuable when it is the ten of diamonds or a spade
// other than the ten.
bool IsValuable(int t)
{
    const int card = BottomCard(t);
    return card == kTenOfDiamonds || (CardSuit(card) == kSpades && Value(card) != 10);
}

// The first row whose value added to played makes w, passing over multiple builds.
int SinglePileRow(const ComputerState& st, int w, int played)
{
    for (int r = 1; r <= st.TestCount; ++r)
        if (st.TestArray[r].Value + played == w && gBuildKind[st.TestArray[r].Pile] != 2)
            return r;
    return 0;
}

// Several piles making up w with the played card, taken greedily in row order.
bool SeveralPiles(ComputerState& st, int b, int c, int w, int played)
{
    CompCreateTestArray(st, w);
    int sum = 0;
    for (int r = 1; r <= st.TestCount; ++r) {
        TestRow& row = st.TestArray[r];
        if (row.Used != 0 || gBuildKind[row.Pile] == kMultipleBuild || sum + row.Value + played > w)
            continue;
        row.Used = -1;
        sum += row.Value;
        if (played + sum == w) {
            SetBuildValues(st, b, c, false);
            for (int k = 1; k <= st.TestCount; ++k)
                if (st.TestArray[k].Used != 0)
                    Select(st, st.TestArray[k].Pile);
            st.PilesClaimed = -1;
            return true;
        }
    }
    return false;
}

// Once a build is planned: its noted pile, and every other pile of the build
// value, join it.
void SelectBuildPiles(ComputerState& st, int noted)
{
    Select(st, noted);
    for (int r = 1; r <= st.TestCount; ++r)
        if (st.TestArray[r].Used == 0 && st.TestArray[r].Value == st.BuildPlan.BuildValue)
            Select(st, st.TestArray[r].Pile);
}

ComputerMove MoveOf(const ComputerState& st, ComputerMove::Kind kind, int slot, const int (&piles)[13])
{
    ComputerMove m;
    m.kind = kind;
    m.Slot = slot;
    if (kind == ComputerMove::Build)
        m.BuildValue = st.BuildPlan.BuildValue;
    for (int t = 1; t <= 12; ++t)
        m.Piles[t] = piles[t] != 0 ? -1 : 0;
    return m;
}

// A card's weight in a capture's score.
int CaptureWeight(const ComputerState& st, int card)
{
    int weight = 0;
    if (CardSuit(card) == kSpades)
        weight += 1;
    if (Value(card) == 1)
        weight += 3;
    if (card == kTenOfDiamonds && st.TenBonus != 0)
        weight += 4;
    if (card == kTwoOfSpades)
        weight += 2;
    return weight;
}

int CaptureScore(const ComputerState& st, const ComputerMove& m)
{
    int score = CaptureWeight(st, st.SortedHand[m.Slot]);
    for (int t = 1; t <= 12; ++t)
        if (m.Piles[t] != 0)
            score += 1 + CaptureWeight(st, BottomCard(t));
    return score;
}

// Every non-empty set of the candidate piles, as the move base with those
// piles taken; f returns true to stop.
template <class F>
void ForEachPileSet(const ComputerMove& base, const int* candidates, int n, F f)
{
    for (unsigned mask = 1; mask < (1U << n); ++mask) {
        ComputerMove m = base;
        for (int i = 0; i < n; ++i)
            if ((mask & (1U << i)) != 0)
                m.Piles[candidates[i]] = -1;
        if (f(m))
            return;
    }
}

// The best-scoring capture of one card among all the engine allows; the
// kind is None when the card takes nothing.
ComputerMove BestCapture(const ComputerState& st, int slot)
{
    // Only piles that can be part of a capture by this card: its own value,
    // or loose cards below it.
    const int v = Value(st.SortedHand[slot]);
    int candidates[12];
    int n = 0;
    for (int t = 1; t <= 12; ++t)
        if (!IsEmpty(t) && (PileValue(t) == v || (v <= 10 && PileValue(t) < v && gBuildKind[t] == kPlainCard)))
            candidates[n++] = t;
    ComputerMove capture;
    capture.kind = ComputerMove::Capture;
    capture.Slot = slot;
    ComputerMove best;
    int bestScore = -1;
    ForEachPileSet(capture, candidates, n, [&](const ComputerMove& m) {
        if (IsLegalMove(st, m) && CaptureScore(st, m) > bestScore) {
            best = m;
            bestScore = CaptureScore(st, m);
        }
        return false;
    });
    return best;
}

// Selects the move's piles, settles a build, and ends the turn with the card
// already in play.
void FinishMove(const ComputerMove& move)
{
    for (int t = 1; t <= 12; ++t) {
        if (move.Piles[t] == 0)
            continue;
        SelectCenterCard(t);
        Pause(gThinkDelay);
    }
    gBuildCard = move.kind == ComputerMove::Build ? 1 : 0;
    gBuildValue = move.BuildValue;
    EndTurn();
}

// The player who moved has passed the turn on, or the round is over.
bool TurnOver(int player) { return gRoundOver != 0 || gTurn != player; }

// The builds the card in slot c can make, declared as the value of another
// hand card: every set of table piles the rules allow, fewest and lowest piles
// first. With firstOnly, the first one found; with declarable, only the values
// the table lets a player declare for that card.
void AddBuildsOf(const ComputerState& st, int c, bool firstOnly, std::vector<ComputerMove>& builds,
                 bool declarable = false)
{
    const int* h = st.SortedHand;
    if (h[c] == 0 || Value(h[c]) > 10)
        return;
    RuleTable table = TableNow();
    for (int s = 1; s <= 4; ++s)
        table.Hand[s] = h[s];
    bool declared[11] = {};
    for (int b = 1; b <= 4; ++b) {
        const int w = Value(h[b]);
        if (b == c || h[b] == 0 || w > 10 || w < Value(h[c]) || declared[w])
            continue;
        declared[w] = true;
        if (declarable && !DeclareBuildVerdict(table, w, Value(h[c])).Allowed)
            continue;
        int candidates[12];
        int n = 0;
        for (int t = 1; t <= 12; ++t)
            if (!IsEmpty(t) && PileValue(t) <= w && (gBuildKind[t] != kMultipleBuild || PileValue(t) == w))
                candidates[n++] = t;
        ComputerMove build;
        build.kind = ComputerMove::Build;
        build.Slot = c;
        build.BuildValue = w;
        bool found = false;
        ForEachPileSet(build, candidates, n, [&](const ComputerMove& m) {
            if (!IsLegalMove(st, m))
                return false;
            builds.push_back(m);
            found = true;
            return firstOnly;
        });
        if (found && firstOnly)
            return;
    }
}

// Lists, for each hand card, the first build of its value; the slot that
// takes the opponent's build also lists its other captures. Returns that slot
// (0 none) and notes the build matched.
int ListBuildCaptures(ComputerState& st, int opponentBuild, int& matchedBuild)
{
    const int* h = st.SortedHand;
    int opponentBuildSlot = 0;
    for (int s = 1; s <= 4; ++s) {
        const int v = Value(h[s]);
        if (h[s] == 0)
            continue;
        for (int t = 1; t <= 12; ++t) {
            if (IsEmpty(t))
                continue;
            if (PileValue(t) == v && st.TablePileCount == 2 && opponentBuild != 0)
                st.PairValue = v;
            if (gBuildKind[t] == kPlainCard || PileValue(t) != v)
                continue;
            st.CompCapture[s][0] = std::min(gPileCount[t], kCaptureListSize);
            st.CompCapture[s][1] = t;
            gCanCapture = -1;
            matchedBuild = t;
            if (t == gHands[gTurn][0]) {
                st.OwnBuildSlot = s;
            } else {
                opponentBuildSlot = s;
                if (MoveCkforCapture(st, s, h[s]))
                    gCanCapture = -1;
                if (MoveCkCenterForSame(st, s, h[s]))
                    gCanCapture = -1;
            }
            break;
        }
    }
    return opponentBuildSlot;
}

// The ten of diamonds: what it takes from the hand, or the ten that takes it
// from the table. True when it decides the move.
bool ListTenOfDiamonds(ComputerState& st)
{
    const int* h = st.SortedHand;
    const int d = static_cast<int>(std::find(h + 1, h + 5, kTenOfDiamonds) - h);
    if (d <= 4) {
        int tenSlot = 0;
        if (MoveCkCenterForSame(st, d, kTenOfDiamonds)) {
            gCanCapture = -1;
            tenSlot = d;
            st.TenBonus = 0;
        }
        if (MoveCkforCapture(st, d, kTenOfDiamonds)) {
            gCanCapture = -1;
            tenSlot = d;
        }
        if (tenSlot != 0) {
            // Once every ten is seen or held, the ten of diamonds is in no danger.
            int tens = 0;
            for (int suit = 1; suit <= 4; ++suit)
                tens += IsCardSeen(10, suit) != 0 ? 1 : 0;
            tens += static_cast<int>(std::count_if(h + 1, h + 5, [](int c) { return Value(c) == 10; }));
            if (tens != 4) {
                st.TenBonus = -1;
                return true;
            }
        }
    }
    int tenPile = 0;
    for (int t = 1; t <= 12 && tenPile == 0; ++t)
        if (BottomCard(t) == kTenOfDiamonds)
            tenPile = t;
    const int ten = static_cast<int>(std::find_if(h + 1, h + 5, [](int c) { return Value(c) == 10; }) - h);
    if (tenPile == 0 || ten > 4)
        return false;
    if (MoveCkCenterForSame(st, ten, h[ten]))
        gCanCapture = -1;
    if (MoveCkforCapture(st, ten, h[ten]))
        gCanCapture = -1;
    return true;
}

// The capture search, card by card in slot order; a pair, or a set beside a
// card of the same value, plans a build instead.
void GeneralSearch(ComputerState& st)
{
    const int* h = st.SortedHand;
    for (int s = 1; s <= 4; ++s) {
        const int c = h[s];
        const int v = Value(c);
        if (c == 0)
            continue;
        st.PilesClaimed = 0;
        if (MoveCkCenterForSame(st, s, c)) {
            st.PilesClaimed = -1;
            gCanCapture = -1;
            const bool longList = st.CompCapture[s][0] >= 2;
            int twin = 0;
            for (int t = 1; t <= 4 && twin == 0; ++t)
                if (t != s && h[t] != 0 && Value(h[t]) == v)
                    twin = t;
            if (v <= 10 && twin != 0) {
                // A pair: build on the pile with one card, capture with the other later.
                BuildTestManual(st, s);
                if (st.BuildChosen == 0)
                    SetBuildValues(st, s, twin, true);
                gCanCapture = 0;
                return;
            }
            if (v <= 10 && st.HandCount > 1) {
                const bool sums = MoveCkforCapture(st, s, c);
                if ((longList && v != OwnBuildValue()) || (sums && st.CompCapture[s][0] >= 4))
                    return;
            }
        }
        if (MoveCkforCapture(st, s, c)) {
            gCanCapture = -1;
            if (v <= 10 && s < 4 && st.HandCount > 1 && Value(h[s + 1]) == v) {
                SetBuildValues(st, s, s + 1, true);
                gCanCapture = 0;
                return;
            }
        }
        if (st.AceFound != 0)
            return;
    }
}

// Scores each capture list (its piles, the weights of their bottom cards and
// of the card itself) and returns the best slot; ties go to the lower slot.
int BestScoringSlot(ComputerState& st)
{
    const int* h = st.SortedHand;
    for (int s = 1; s <= 4; ++s) {
        int* list = st.CompCapture[s];
        const int n = list[0];
        if (n == 0)
            continue;
        int score = n + CaptureWeight(st, h[s]);
        for (int i = 1; i <= n; ++i)
            if (list[i] != 0)
                score += CaptureWeight(st, BottomCard(list[i]));
        list[0] = score;
    }
    if (st.OwnBuildSlot != 0)
        st.CompCapture[st.OwnBuildSlot][0] = 0;

    int best = 1;
    for (int s = 2; s <= 4; ++s) {
        if (st.CompCapture[s][0] <= st.CompCapture[best][0])
            continue;
        // On the last deal the only face card is kept back.
        if (s == 4 && IsFace(h[4]) && gStockCount == 0 && st.HandCount > 1 &&
            std::count_if(h + 1, h + 5, [](int c) { return c != 0 && IsFace(c); }) == 1) {
            st.CompCapture[4][0] = 0;
            continue;
        }
        best = s;
    }
    return best;
}

} // namespace

void ReadHandAndTable(ComputerState& st)
{
    st = ComputerState{};
    gCanCapture = 0;
    st.HandPicBase = (gTurn - 1) * 4;
    for (int t = 1; t <= 12; ++t)
        if (!IsEmpty(t))
            ++st.TablePileCount;
    for (int s = 1; s <= 4; ++s) {
        if (gHands[gTurn][s] != 0)
            ++st.HandCount;
        st.SavedHand[s] = gHands[gTurn][s];
        st.SortedHand[s] = gHands[gTurn][s];
    }
    CompSortHand(st);
}

// Values ascend (empty slots first); equal values go spades first; among the
// tens the ten of diamonds comes first, then the ten of spades.
void CompSortHand(ComputerState& st)
{
    constexpr int kTenOfSpades = 49;
    int* h = st.SortedHand;
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (int i = 1; i <= 3; ++i) {
            const int a = h[i];
            const int b = h[i + 1];
            const int va = Value(a);
            const int vb = Value(b);
            const bool tens = va == 10 && vb == 10;
            if (va > vb || (va == vb && va != 10 && CardSuit(a) < CardSuit(b)) || (tens && b == kTenOfDiamonds) ||
                (tens && b == kTenOfSpades && a != kTenOfDiamonds)) {
                std::swap(h[i], h[i + 1]);
                exchanged = true;
            }
        }
    }
}

bool MoveCkCenterForSame(ComputerState& st, int HandPos, int HandVal)
{
    const int v = Value(HandVal);
    bool found = false;
    for (int t = 1; t <= 12; ++t) {
        if (IsEmpty(t) || PileValue(t) != v || !Append(st, HandPos, t))
            continue;
        found = true;
        if (v == 1)
            st.AceFound = -1;
        if (v > 10) {
            // A face card takes one pile: one topped by a spade if it is not one itself.
            if (CardSuit(HandVal) != kSpades) {
                for (int k = 1; k <= 12; ++k) {
                    if (k != t && !IsEmpty(k) && PileValue(k) == v && CardSuit(TopCard(k)) == kSpades) {
                        st.CompCapture[HandPos][st.CompCapture[HandPos][0]] = k;
                        break;
                    }
                }
            }
            return true;
        }
    }
    return found;
}

bool MoveCkforCapture(ComputerState& st, int HandPos, int HandVal)
{
    const int v = Value(HandVal);
    if (v > 10)
        return false;
    int used[13] = {};
    int* list = st.CompCapture[HandPos];
    if (st.BuildChosen != 0 && st.PilesClaimed != 0) {
        for (int t = 1; t <= 12; ++t)
            used[t] = st.Selected[t] != 0 ? -1 : 0;
    } else if (st.BuildChosen != 0 || st.PilesClaimed != 0) {
        for (int i = 1; i <= kCaptureListSize; ++i) {
            if (list[i] == 0)
                continue;
            used[list[i]] = -1;
            if (st.BuildChosen != 0)
                Select(st, list[i]);
        }
    }

    const auto free = [&](int t) { return !IsEmpty(t) && gBuildKind[t] == kPlainCard && used[t] == 0; };
    const int firstNew = list[0] + 1;
    bool found = false;
    for (int i = 1; i <= 12; ++i) {
        if (!free(i) || PileValue(i) >= v)
            continue;
        // Greedy: the other piles, in order, join while they keep the sum below v.
        int set[12] = {i};
        int size = 1;
        int sum = PileValue(i);
        int last = 0;
        for (int j = 1; j <= 12 && last == 0; ++j) {
            if (j == i || !free(j))
                continue;
            if (sum + PileValue(j) == v)
                last = j;
            else if (sum + PileValue(j) < v) {
                set[size++] = j;
                sum += PileValue(j);
            }
        }
        if (last == 0) {
            // Else the first pile that makes v with i alone.
            size = 1;
            for (int j = 1; j <= 12 && last == 0; ++j)
                if (j != i && free(j) && PileValue(i) + PileValue(j) == v)
                    last = j;
        }
        if (last == 0 || list[0] + size + 1 > kCaptureListSize)
            continue;
        // In list order: i, the pile that completed the set, then the rest.
        Append(st, HandPos, i);
        Append(st, HandPos, last);
        for (int k = 1; k < size; ++k)
            Append(st, HandPos, set[k]);
        used[last] = -1;
        for (int k = 0; k < size; ++k)
            used[set[k]] = -1;
        found = true;
    }

    // A plain card of the same value that is worth more takes the place of one that is not.
    if (found && st.BuildChosen == 0) {
        for (int t = 1; t <= 12; ++t) {
            int index = 0;
            for (int i = firstNew; i <= list[0]; ++i)
                if (list[i] == t)
                    index = i;
            if (index == 0 || IsValuable(t))
                continue;
            for (int k = 1; k <= 12; ++k) {
                if (k != t && free(k) && PileValue(k) == PileValue(t) && IsValuable(k)) {
                    list[index] = k;
                    used[k] = -1;
                    used[t] = 0;
                    break;
                }
            }
        }
    }
    return found;
}

void SetBuildValues(ComputerState& st, int BuildCardPos, int CombineHandCardPos, bool MarkCaptured)
{
    st.BuildPlan = {Value(st.SortedHand[BuildCardPos]), BuildCardPos, CombineHandCardPos};
    st.BuildChosen = -1;
    if (MarkCaptured)
        Select(st, st.CompCapture[BuildCardPos][std::clamp(st.CompCapture[BuildCardPos][0], 0, kCaptureListSize)]);
}

void CompCreateTestArray(ComputerState& st, int FromValue)
{
    st.TestCount = 0;
    for (int t = 1; t <= 12; ++t)
        if (!IsEmpty(t) && PileValue(t) <= FromValue)
            st.TestArray[++st.TestCount] = {t, PileValue(t), 0};
}

void MoveCkForBuild(ComputerState& st)
{
    st.BuildChosen = 0;
    const int* h = st.SortedHand;
    for (int b = 1; b <= 4; ++b) {
        const int w = Value(h[b]);
        if (h[b] == 0 || w > 10)
            continue;
        for (int c = 1; c <= 4; ++c) {
            const int o = Value(h[c]);
            if (h[c] == 0 || c == b || c == st.OwnBuildSlot || o > 10)
                continue;
            CompCreateTestArray(st, w);
            int r = SinglePileRow(st, w, o);
            if (r != 0) {
                // Not a spade: the last later pile of that value instead.
                if (CardSuit(BottomCard(st.TestArray[r].Pile)) != kSpades) {
                    for (int k = st.TestCount; k > r; --k) {
                        if (st.TestArray[k].Value == st.TestArray[r].Value && gBuildKind[st.TestArray[k].Pile] != 2) {
                            r = k;
                            break;
                        }
                    }
                }
                st.TestArray[r].Used = -1;
                SetBuildValues(st, b, c, false);
                SelectBuildPiles(st, st.TestArray[r].Pile);
                return;
            }
            if (SeveralPiles(st, b, c, w, o)) {
                SelectBuildPiles(st, 0);
                return;
            }
        }
    }
}

void BuildTestManual(ComputerState& st, int cenB)
{
    const int w = Value(st.SortedHand[cenB]);
    if (w == 0 || w > 10)
        return;
    int noted = 0;
    for (int c = 1; c <= 4; ++c) {
        const int o = Value(st.SortedHand[c]);
        if (st.SortedHand[c] == 0 || c == cenB || c == st.OwnBuildSlot || o > 10)
            continue;
        CompCreateTestArray(st, w);
        const int r = SinglePileRow(st, w, o);
        if (r != 0) {
            st.TestArray[r].Used = -1;
            SetBuildValues(st, cenB, c, false);
            noted = st.TestArray[r].Pile;
            // An ace or a spade is worth building on at once.
            if (PileValue(noted) == 1 || CardSuit(BottomCard(noted)) == kSpades)
                break;
            continue;
        }
        if (st.BuildChosen == 0)
            SeveralPiles(st, cenB, c, w, o);
        if (st.PilesClaimed != 0)
            break;
    }
    if (st.BuildChosen != 0)
        SelectBuildPiles(st, noted);
}

bool TrailBuildCk(const ComputerState& st, int handCardPos)
{
    const int v = Value(st.SortedHand[handCardPos]);
    if (v > 10)
        return false;
    const auto usable = [](int t) { return !IsEmpty(t) && gBuildKind[t] != kMultipleBuild && PileValue(t) <= 10; };
    for (int p = 1; p <= gPlayerCount; ++p) {
        const int build = gHands[p][0];
        if (p == gTurn || build == 0)
            continue;
        const int B = PileValue(build);
        for (int t = 1; t <= 12; ++t)
            if (usable(t) && PileValue(t) + v == B)
                return true;
        if (st.TablePileCount == 2)
            return false;
        for (int s = 1; s <= 12; ++s) {
            if (s == build || !usable(s))
                continue;
            int sum = 0;
            for (int i = 1; i <= 12; ++i) {
                if (i == s || i == build || !usable(i) || sum + PileValue(i) + v > B)
                    continue;
                sum += PileValue(i);
                if (v + sum == B)
                    return true;
            }
        }
    }
    return false;
}

bool CompDupFaceCk(const ComputerState& st)
{
    if (st.HandCount != 2)
        return false;
    for (int i = 1; i <= 3; ++i) {
        const int v = Value(st.SortedHand[i]);
        if (v > 10 && Value(st.SortedHand[i + 1]) == v)
            return true;
    }
    return false;
}

ComputerMove MoveBuilding(ComputerState& st)
{
    const int b = st.BuildPlan.BuildCardPos;
    // Further sets of the build value join the build.
    if (MoveCkforCapture(st, b, st.SortedHand[b]))
        SelectList(st, b);
    return MoveOf(st, ComputerMove::Build, st.BuildPlan.CombineHandCardPos, st.Selected);
}

ComputerMove TrailCard(const ComputerState& st)
{
    const int* h = st.SortedHand;
    ComputerMove move;
    move.kind = ComputerMove::Trail;
    if (st.HandCount == 1) {
        move.Slot = static_cast<int>(std::find_if(h + 1, h + 5, [](int c) { return c != 0; }) - h);
        return move;
    }

    // A pair: its second card goes, unless it feeds the opponent's build.
    int candidate = 0;
    int firstUnsafe = 0;
    for (int i = 1; i <= 3 && candidate == 0; ++i) {
        if (h[i] == 0 || Value(h[i]) != Value(h[i + 1]))
            continue;
        if (!TrailBuildCk(st, i))
            candidate = i + 1;
        else if (firstUnsafe == 0)
            firstUnsafe = i;
    }
    if (candidate != 0 && Value(h[candidate]) != st.PairValue && Value(h[candidate]) != 1) {
        move.Slot = candidate;
        return move;
    }

    int W[5] = {};
    int marked = 0;
    for (int s = 1; s <= 4; ++s) {
        if (h[s] == 0)
            continue;
        if (st.TablePileCount == 2 && Value(h[s]) == st.PairValue) {
            W[s] = 20;
            marked = s;
        }
        if (TrailBuildCk(st, s)) {
            W[s] = s == firstUnsafe ? 14 : 11;
            marked = s;
        }
    }
    for (int s = 4; s >= 1; --s) {
        const int card = h[s];
        const int v = Value(card);
        if (card == 0)
            continue;
        if (CardSuit(card) == kSpades)
            W[s] += 1;
        if (v == 10)
            W[s] += 2;
        if (card == kTenOfDiamonds)
            W[s] += 3;
        if (v == 1)
            W[s] += 4;
        if (card == kTwoOfSpades)
            W[s] += 2;
        else if (v == 2 && IsCardSeen(2, kSpades) == 0)
            W[s] += 2;
        if (v > 10 && IsCardSeen(v, kSpades) != 0)
            W[s] -= 1;
        if (s == marked)
            W[s] += 2;
        if (st.TablePileCount == 2 && v == st.PairValue)
            W[s] += 4;
        if (gStockCount == 0 && v > 10) {
            W[s] += 10;
            for (int t = 1; t <= 12; ++t)
                if (!IsEmpty(t) && PileValue(t) == v)
                    W[s] += 10;
        }
    }
    for (int s = 1; s <= 4; ++s)
        if (h[s] != 0 && (move.Slot == 0 || W[s] < W[move.Slot]))
            move.Slot = s;
    return move;
}

ComputerMove ChooseComputerMove(ComputerState& st)
{
    if (st.HandCount == 0)
        return {};
    const int own = gHands[gTurn][0];
    int opponentBuild = 0;
    for (int t = 1; t <= 12; ++t)
        if (!IsEmpty(t) && gBuildKind[t] != kPlainCard && t != own)
            opponentBuild = t;

    // Raise the opponent's single build when a hand card can take it higher.
    if (opponentBuild != 0 && gBuildKind[opponentBuild] == kSingleBuild && PileValue(opponentBuild) < 10) {
        ClearSelection(st);
        MoveCkForBuild(st);
        if (st.BuildChosen != 0 && st.Selected[opponentBuild] != 0 &&
            st.BuildPlan.BuildValue != PileValue(opponentBuild))
            return MoveBuilding(st);
        st.BuildChosen = 0;
        st.PilesClaimed = 0;
        ClearSelection(st);
    }

    int matchedBuild = 0;
    const int opponentBuildSlot = ListBuildCaptures(st, opponentBuild, matchedBuild);
    if (opponentBuildSlot == 0 && !ListTenOfDiamonds(st)) {
        GeneralSearch(st);
        // Only one card can capture: build more for it first.
        if (gCanCapture != 0 && st.BuildChosen == 0 && gTutorialMode == 0 && st.HandCount > 1) {
            int capturing = 0;
            int count = 0;
            for (int s = 1; s <= 4; ++s) {
                if (st.CompCapture[s][0] != 0) {
                    capturing = s;
                    ++count;
                }
            }
            if (count == 1) {
                BuildTestManual(st, capturing);
                if (st.BuildChosen != 0)
                    return MoveBuilding(st);
            }
        }
        if (gCanCapture == 0 && st.HandCount > 1) {
            if (st.BuildChosen == 0)
                MoveCkForBuild(st);
            if (st.BuildChosen != 0)
                return MoveBuilding(st);
        }
    }
    if (gCanCapture == 0)
        return TrailCard(st);

    int best = BestScoringSlot(st);
    if (st.CompCapture[best][0] == 0) {
        if (st.OwnBuildSlot == 0) {
            ClearSelection(st);
            MoveCkForBuild(st);
            return st.BuildChosen != 0 ? MoveBuilding(st) : TrailCard(st);
        }
        best = st.OwnBuildSlot;
    }

    // Two piles, one the opponent's build out of reach: taking the other would leave a sweep.
    if (opponentBuild != 0 && opponentBuild != matchedBuild && st.TablePileCount == 2 && st.HandCount > 1 &&
        st.OwnBuildSlot == 0 && !CompDupFaceCk(st))
        return TrailCard(st);

    int piles[13] = {};
    for (int i = 1; i <= kCaptureListSize; ++i)
        piles[st.CompCapture[best][i]] = st.CompCapture[best][i];
    return MoveOf(st, ComputerMove::Capture, best, piles);
}

bool IsLegalMove(const ComputerState& st, const ComputerMove& move)
{
    if (move.Slot < 1 || move.Slot > 4 || st.SortedHand[move.Slot] == 0)
        return false;
    // The rules read the hand as it was when the move was chosen, the card
    // played included.
    RuleTable table = TableNow();
    for (int s = 1; s <= 4; ++s)
        table.Hand[s] = st.SortedHand[s];
    const int card = st.SortedHand[move.Slot];
    const int v = Value(card);
    switch (move.kind) {
    case ComputerMove::Capture: return CaptureVerdict(table, v, move.Piles).Allowed;
    case ComputerMove::Build:
        return HandForBuildVerdict(table).Allowed && BuildValueVerdict(move.BuildValue).Allowed &&
               BuildSizeVerdict(table, move.Piles).Allowed &&
               BuildSelectionVerdict(table, v, move.BuildValue, move.Piles).Allowed;
    case ComputerMove::Trail:
        for (int t = 1; t <= 12; ++t)
            if (move.Piles[t] != 0)
                return false;
        return TrailVerdict(table, card).Allowed;
    default: return false;
    }
}

bool HasLegalMove(const ComputerState& st)
{
    for (int s = 1; s <= 4; ++s) {
        if (st.SortedHand[s] == 0)
            continue;
        ComputerMove trail;
        trail.kind = ComputerMove::Trail;
        trail.Slot = s;
        if (IsLegalMove(st, trail) || BestCapture(st, s).kind != ComputerMove::None)
            return true;
    }
    // A build is a way out only when its value can be declared: a player
    // starts a build by declaring it, and the table must offer the value.
    std::vector<ComputerMove> builds;
    for (int s = 1; s <= 4 && builds.empty(); ++s)
        AddBuildsOf(st, s, true, builds, true);
    return !builds.empty();
}

std::vector<ComputerMove> FallbackMoves(const ComputerState& st, int onlySlot)
{
    std::vector<std::pair<int, ComputerMove>> captures;
    for (int s = 1; s <= 4; ++s) {
        if (onlySlot != 0 && s != onlySlot)
            continue;
        const ComputerMove m = BestCapture(st, s);
        if (m.kind != ComputerMove::None)
            captures.emplace_back(CaptureScore(st, m), m);
    }
    std::stable_sort(captures.begin(), captures.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<ComputerMove> moves;
    for (const auto& c : captures)
        moves.push_back(c.second);
    ComputerMove trail = TrailCard(st);
    if (onlySlot != 0)
        trail.Slot = onlySlot;
    if (IsLegalMove(st, trail))
        moves.push_back(trail);
    // A build is the last way out, on a full table where nothing can be taken.
    for (int s = 1; s <= 4; ++s)
        if (onlySlot == 0 || s == onlySlot)
            AddBuildsOf(st, s, true, moves);
    return moves;
}

void CompCapturing(const ComputerState& st, const ComputerMove& move)
{
    FrmVorano& w = *frmVorano;
    if (move.kind == ComputerMove::Build)
        w.lblMessage->setText(QStringLiteral("*** BUILDING: ") + Str(move.BuildValue));
    // The hand stays in dealt order; the card is played from its dealt slot.
    const int card = st.SortedHand[move.Slot];
    int dealt = 1;
    while (dealt < 4 && st.SavedHand[dealt] != card)
        ++dealt;
    PlayHandCard(st.HandPicBase + dealt);
    Pause(gThinkDelay);
    FinishMove(move);
}

void PlayComputerMove(const ComputerState& st, const ComputerMove& move)
{
    const int player = gTurn;
    ComputerState now = st;
    ComputerMove next = move;
    // Each refusal of the engine rules a move out; the rules never need more
    // than a second choice, so a few tries are plenty.
    for (int tries = 0; tries < 3 && next.kind != ComputerMove::None; ++tries) {
        CompCapturing(now, next);
        if (TurnOver(player))
            return;
        if (gCenter[0][0] != 0) {
            // The card stays in play: its other moves are tried.
            for (const ComputerMove& m : FallbackMoves(now, next.Slot)) {
                FinishMove(m);
                if (TurnOver(player))
                    return;
                if (gCenter[0][0] == 0)
                    break;
            }
            if (gCenter[0][0] != 0)
                break;
        }
        // The card went back to the hand (a trail refused while the player
        // owns a build it can take): the choice starts again.
        ReadHandAndTable(now);
        const std::vector<ComputerMove> moves = FallbackMoves(now, 0);
        next = moves.empty() ? ComputerMove{} : moves.front();
    }
    EndBlockedRound();
}

void ComputerTurn()
{
    // No move at all, an empty hand included: the round ends here.
    if (EndRoundIfBlocked())
        return;
    const MoveUnderWay underWay;
    FrmVorano& w = *frmVorano;
    std::fill(std::begin(gSelected), std::end(gSelected), 0);
    gBusy = -1;
    w.ImgTurn2->show();
    w.lblTurn->setText(QStringLiteral("\r\nMy turn"));
    Pause(1.0F);

    ComputerState st;
    ReadHandAndTable(st);
    ComputerMove move = ChooseComputerMove(st);
    if (!IsLegalMove(st, move)) {
        const std::vector<ComputerMove> moves = FallbackMoves(st, 0);
        move = moves.empty() ? ComputerMove{} : moves.front();
    }
    PlayComputerMove(st, move);
}
