/*
 * Checks three small groups of helpers: calling a std::function that may be empty, writing seconds
 * as hours, minutes and seconds, and reading the time in whole seconds. The time source is state
 * shared by the whole program, so the last test replaces it and then relies on a world reset to
 * bring the real clock back.
 */
#include "core/helpers.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "core/time_helpers.h"
#include "platform/engine.h"

namespace tilefall {
namespace {

TEST(HelpersTest, CallbacksRunOnlyWhenSet) {
  int calls = 0;
  Helpers::Callback(std::function<void()>{});
  Helpers::Callback(std::function<void()>([&] { ++calls; }));
  EXPECT_EQ(calls, 1);

  std::string seen;
  Helpers::CallbackWithValue(std::function<void(int)>{}, 3);
  Helpers::CallbackWithValue(std::function<void(const std::string&)>([&](const std::string& s) { seen = s; }), "one");
  EXPECT_EQ(seen, "one");
  Helpers::CallbackWithValue(std::function<void(int, float, bool, std::string)>(
                                 [&](int a, float b, bool c, std::string d) {
                                   // std::to_string writes a float with six decimals, hence
                                   // "0.500000" for 0.5f below.
                                   seen = std::to_string(a) + "/" + std::to_string(b) + "/" + (c ? "t" : "f") + "/" + d;
                                 }),
                             7, 0.5f, true, std::string("four"));
  EXPECT_EQ(seen, "7/0.500000/t/four");

  // Values are passed through unchanged: references stay references.
  int target = 0;
  // A copy made on the way would leave `target` at 0.
  Helpers::CallbackWithValue(std::function<void(int&)>([](int& r) { r = 42; }), target);
  EXPECT_EQ(target, 42);
  auto owned = std::make_unique<int>(5);
  int received = 0;
  // unique_ptr cannot be copied, so this compiles only if the argument is moved all the way
  // through.
  Helpers::CallbackWithValue(std::function<void(std::unique_ptr<int>)>([&](std::unique_ptr<int> p) { received = *p; }),
                             std::move(owned));
  EXPECT_EQ(received, 5);
}

TEST(HelpersTest, FormatHHMMSS) {
  const struct {
    int64_t seconds;
    // Hours are not wrapped into days and grow past two digits: 360000 / 3600 = 100. Negative
    // input is shown as zero.
    const char* text;
  } table[] = {{0, "00:00:00"},       {59, "00:00:59"},      {60, "00:01:00"},  {3599, "00:59:59"},
               {3600, "01:00:00"},    {7322, "02:02:02"},    {86399, "23:59:59"}, {86400, "24:00:00"},
               {360000, "100:00:00"}, {-5, "00:00:00"}};
  for (const auto& row : table) EXPECT_EQ(FormatHHMMSS(row.seconds), row.text) << row.seconds;
}

TEST(HelpersTest, SecondsSinceEpochIsTheWallClockUnlessReplaced) {
  const auto before = static_cast<int32_t>(std::time(nullptr));
  const int32_t now = SecondsSinceEpoch();
  EXPECT_GE(now, before);
  // Two seconds of slack, since the clock can tick between the two reads.
  EXPECT_LE(now, before + 2);

  int32_t fake = 1700000000;
  // The source holds `fake` by reference, so later changes show at once; it must be gone before
  // `fake` goes out of scope.
  SetSecondsSinceEpochSource([&] { return fake; });
  EXPECT_EQ(SecondsSinceEpoch(), 1700000000);
  fake += 300;
  EXPECT_EQ(SecondsSinceEpoch(), 1700000300);
  platform::Engine::ResetWorld();  // a fresh world has the real clock again
  EXPECT_GE(SecondsSinceEpoch(), before);
  EXPECT_LE(SecondsSinceEpoch(), before + 2);
}

}  // namespace
}  // namespace tilefall
