/*
 * Pins the random number generator to exact states and numbers, then checks that a seed or a
 * restored state repeats its sequence, that the numbers spread evenly over 0 up to but not
 * including 1, and that seeding from the clock varies. The generator has one state shared by the
 * whole program, so each test sets it before it draws.
 */
#include "platform/Random.h"

#include <algorithm>
#include <gtest/gtest.h>

// The first numbers of these seeds are pinned: the tutorial and the sample
// games are dealt from them. Worked out from x := 1664525 x + 1013904223
// (mod 2^32), each number x / 2^32.
TEST(Random, RepeatableSequencesAreGolden)
{
    const struct {
        int32_t seed;
        uint32_t states[3];
        double numbers[3];
    } cases[] = {
        {0, {1013904223u, 1196435762u, 3519870697u}, {0.23606797284446657, 0.278566908556968, 0.8195337599609047}},
        {1, {1015568748u, 1586005467u, 2165703038u}, {0.23645552527159452, 0.3692706737201661, 0.5042420323006809}},
        {2, {1017233273u, 1975575172u, 811535379u}, {0.23684307769872248, 0.4599744388833642, 0.18895030464045703}},
        {-1, {1012239698u, 806866057u, 579071060u}, {0.2356804204173386, 0.18786314339376986, 0.13482548762112856}},
    };
    for (const auto& c : cases) {
        RandomizeRepeatable(c.seed);
        // Seeding stores the seed's bits unchanged: -1 becomes 4294967295, and the first step from
        // it gives 1013904223 - 1664525 = 1012239698.
        EXPECT_EQ(RandomState(), static_cast<uint32_t>(c.seed));
        for (int i = 0; i < 3; ++i) {
            // Exact comparison holds because a 32-bit state divided by 2^32 fits a double without
            // rounding.
            EXPECT_EQ(Rnd(), c.numbers[i]) << "seed " << c.seed << " number " << i + 1;
            EXPECT_EQ(RandomState(), c.states[i]) << "seed " << c.seed << " number " << i + 1;
        }
    }
}

TEST(Random, TheSequenceDependsOnTheSeedAlone)
{
    RandomizeRepeatable(7);
    const double first = Rnd();
    for (int i = 0; i < 100; ++i)
        Rnd();
    RandomizeRepeatable(7);
    EXPECT_EQ(Rnd(), first);

    SetRandomState(12345u);
    const double a = Rnd();
    SetRandomState(12345u);
    EXPECT_EQ(Rnd(), a);
}

TEST(Random, NumbersLieInTheUnitInterval)
{
    Randomize();
    double low = 1, high = 0, sum = 0;
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        const double x = Rnd();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        low = std::min(low, x);
        high = std::max(high, x);
        sum += x;
    }
    // Of 100000 even draws about 100 fall below 0.001 and as many above 0.999, and the mean strays
    // from 0.5 by about 0.001, so these bounds leave ample room.
    EXPECT_LT(low, 0.001);
    EXPECT_GT(high, 0.999);
    EXPECT_NEAR(sum / draws, 0.5, 0.01);

    SetRandomState(634785765u);   // 1664525 * 634785765 + 1013904223 = 0 (mod 2^32)
    EXPECT_EQ(Rnd(), 0.0) << "0 can be drawn";
    EXPECT_EQ(RandomState(), 0u);
}

TEST(Random, RandomizeSeedsFromTheClock)
{
    Randomize();
    const uint32_t first = RandomState();
    Randomize();
    EXPECT_NE(RandomState(), first) << "two seedings in a row differ";
}
