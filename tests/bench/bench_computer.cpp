// How long the computer takes to choose its move on a crowded table: twelve
// piles with builds of both players, four cards in hand.

#include "game/modCards.h"
#include "game/modComputer.h"
#include "game/modGlobals.h"
#include "game/modRules.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int Club(int v) { return v; }
constexpr int Diamond(int v) { return 13 + v; }
constexpr int Heart(int v) { return 26 + v; }
constexpr int Spade(int v) { return 39 + v; }

struct Pile {
    std::vector<int> cards;
    int kind;
    int value;
};

// Piles 1..12; the human owns the build of 7, the computer the build of 8.
void CrowdedTable(std::vector<int> hand)
{
    const Pile table[12] = {
        {{Club(3), Diamond(4)}, 1, 7}, {{Diamond(9), Heart(5), Heart(4)}, 2, 9}, {{Spade(2)}, 0, 0},
        {{Club(5)}, 0, 0},             {{Diamond(1)}, 0, 0},                    {{Heart(3)}, 0, 0},
        {{Spade(6)}, 0, 0},            {{Club(13)}, 0, 0},                      {{Heart(10)}, 0, 0},
        {{Spade(4)}, 0, 0},            {{Heart(2), Diamond(6)}, 1, 8},          {{Diamond(12)}, 0, 0},
    };
    for (int t = 1; t <= 12; ++t) {
        const Pile& p = table[t - 1];
        gPileCount[t] = static_cast<int>(p.cards.size());
        for (int k = 0; k < gPileCount[t]; ++k) {
            gCenter[t][k + 1] = p.cards[k];
            MarkCardSeen(p.cards[k]);
        }
        gBuildKind[t] = p.kind;
        gCenter[t][0] = p.kind != 0 ? p.value : CardValue(p.cards[0]);
    }
    gHands[1][0] = 1;
    gHands[2][0] = 11;
    for (int s = 1; s <= 4; ++s)
        gHands[2][s] = hand[s - 1];
    gTurn = 2;
    gStockCount = 8;
}

// The whole choice of a turn.
void BM_ChooseComputerMove(benchmark::State& state)
{
    CrowdedTable({Spade(7), Club(8), Club(9), Diamond(10)});
    for (auto _ : state) {
        ComputerState st;
        ReadHandAndTable(st);
        benchmark::DoNotOptimize(ChooseComputerMove(st));
    }
}
BENCHMARK(BM_ChooseComputerMove);

// The full search of every capture the rules allow, made when the chosen
// move cannot be carried out (a full table).
void BM_FallbackMoves(benchmark::State& state)
{
    CrowdedTable({Spade(7), Club(8), Club(9), Diamond(10)});
    ComputerState st;
    ReadHandAndTable(st);
    for (auto _ : state)
        benchmark::DoNotOptimize(FallbackMoves(st, 0));
}
BENCHMARK(BM_FallbackMoves);

} // namespace
