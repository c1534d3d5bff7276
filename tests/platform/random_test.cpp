/*
 * Checks the random generator for repeatability, fixed output, range limits and recovery from a
 * bad state. The generator is one shared static state that every draw advances, so each test seeds
 * it first, and adding or reordering draws changes all later numbers.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <vector>

namespace tilefall {
namespace {

using platform::Random;

// Mixes the three kinds of draw, so a comparison also covers how they share the state. Draws(50)
// yields 150 numbers; the integers 0 to 3 convert to float exactly.
std::vector<float> Draws(int n) {
  std::vector<float> out;
  for (int i = 0; i < n; ++i) {
    out.push_back(static_cast<float>(Random::Range(0, 4)));
    out.push_back(Random::Range(-5.0f, 5.0f));
    out.push_back(Random::value());
  }
  return out;
}

TEST(RandomTest, ASeedMakesARunReproducible) {
  Random::InitState(1234);
  const auto first = Draws(50);
  Random::InitState(1234);
  EXPECT_EQ(Draws(50), first);
  Random::InitState(1235);
  EXPECT_NE(Draws(50), first);

  Random::InitState(7);
  // Moves past the seed, so the saved state is one from the middle of a run.
  Draws(3);
  const Random::State saved = Random::state();
  const auto next = Draws(10);
  Random::SetState(saved);
  EXPECT_EQ(Draws(10), next);
}

TEST(RandomTest, TheSameSeedGivesTheSameNumbersEverywhere) {
  // Fixed by the algorithm, not by the standard library: a change here changes
  // every recorded run.
  Random::InitState(42);
  std::array<int, 8> lanes{};
  for (int& lane : lanes) lane = Random::Range(0, 4);
  // Reseeding makes each result start from the same first draw. The expected values agree:
  // 1392083499 + 2^31 is about 0.8241 of 2^32, and 4 * 0.8241 = 3.3 gives the first lane, 3.
  Random::InitState(42);
  const int32_t big = Random::Range(INT_MIN, INT_MAX);
  Random::InitState(42);
  const float unit = Random::value();
  EXPECT_EQ(lanes, (std::array<int, 8>{3, 3, 3, 3, 3, 0, 0, 1}));
  EXPECT_EQ(big, 1392083499);
  EXPECT_FLOAT_EQ(unit, 0.824119747f);
}

TEST(RandomTest, IntegerRangesExcludeTheirMaximum) {
  Random::InitState(99);
  std::array<int, 4> counts{};
  for (int i = 0; i < 40000; ++i) {
    const int r = Random::Range(0, 4);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 4);
    ++counts[static_cast<size_t>(r)];
  }
  // With 40000 draws over 4 values, 500 is nearly six standard deviations (about 87 each).
  for (int c : counts) EXPECT_NEAR(c, 10000, 500);  // about uniform

  // An empty range returns its minimum instead of dividing by zero or failing.
  EXPECT_EQ(Random::Range(3, 3), 3);
  for (int i = 0; i < 200; ++i) {
    const int reversed = Random::Range(5, 2);  // (2, 5]
    EXPECT_GT(reversed, 2);
    EXPECT_LE(reversed, 5);
    // This span is 2^32 - 1, which overflows a 32-bit signed subtraction.
    const int32_t wide = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
    EXPECT_EQ(Random::Range(-1, 0), -1);
  }
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
  Random::InitState(5);
  // Starting at the opposite ends lets the first draw replace both.
  float lowest = 1, highest = 0;
  for (int i = 0; i < 100000; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    const float r = Random::Range(0.1f, 0.3f);
    ASSERT_GE(r, 0.1f);
    ASSERT_LE(r, 0.3f);
    const float back = Random::Range(2.0f, -2.0f);
    ASSERT_GE(back, -2.0f);
    ASSERT_LE(back, 2.0f);
  }
  // About 100 of 100000 uniform draws should fall this close to each end.
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
  EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

TEST(RandomTest, AnAllZeroStateIsRefused) {
  Random::InitState(11);
  const auto seeded = Draws(5);
  Random::SetState({0, 0, 0, 0});  // the one state that would stick: refused quietly
  // A stuck generator would repeat itself, so two differing draws are enough.
  const float a = Random::value(), b = Random::value();
  EXPECT_NE(a, b);
  Random::InitState(11);
  EXPECT_EQ(Draws(5), seeded);
}

}  // namespace
}  // namespace tilefall
