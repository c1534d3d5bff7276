// Lane keys play the field as fingers at the touch line do: they start the run,
// tap tiles as they cross the line, hold long tiles, and a key in the wrong lane
// while a tile is on the line is a miss.
#include <gtest/gtest.h>

#include "gameplay/lane_touch_point.h"
#include "platform/keyboard_lanes.h"
#include "play_fixture.h"

namespace tilefall {
namespace {
using platform::KeyboardLanes;
using testing::Chart;
using testing::PlayTest;

class KeyboardPlayTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    KeyboardLanes::GetSeams().lanePoint = TouchLinePoint;
  }
  // Steps until the next tile's bottom has reached the touch line.
  void StepUntilNextTileOnTheLine() {
    ASSERT_NE(m->runTiles().noteToTouch, nullptr);
    for (int i = 0; i < 600 && m->runTiles().noteToTouch->Bottom() > m->touchLineY(); ++i) StepFrames(1);
    StepFrames(2);  // well onto the line
  }
  void Tap(int lane) {
    KeyboardLanes::Press(lane);
    StepFrames(1);
    KeyboardLanes::Release(lane);
    StepFrames(1);
  }
};

TEST_F(KeyboardPlayTest, NoLaneIsPlayedBeforeARunIsLaidOut) {
  EXPECT_FALSE(TouchLinePoint(0).has_value());
}

TEST_F(KeyboardPlayTest, KeysStartTheRunTapShortTilesAndHoldLongOnes) {
  // 60 bpm: one beat is 1000 ms; the first note is a long tile of two beats.
  Begin(Chart(60, {{0, 2000}, {2500, 500}, {3500, 500}, {4500, 500}, {5500, 500}}));
  const auto point = TouchLinePoint(1);
  ASSERT_TRUE(point);
  EXPECT_NEAR(point->x, 405, 1) << "the middle of the second lane";

  Tap(1);  // the start tile sits in the second lane, on the touch line
  ASSERT_TRUE(m->runState().started);

  StepUntilNextTileOnTheLine();
  OnSNote* longTile = m->runTiles().noteToTouch;
  const int lane = LaneOf(longTile);
  KeyboardLanes::Press(lane);
  StepFrames(1);
  EXPECT_EQ(m->HeldBy(KeyboardLanes::kFirstFingerId + lane), longTile);
  StepSeconds(1.5);
  EXPECT_TRUE(longTile->Hold()) << "held as long as the key is";
  KeyboardLanes::Release(lane);
  StepFrames(1);
  EXPECT_FALSE(longTile->Hold());
  EXPECT_EQ(m->Outcome().nTiles, 1);
  EXPECT_GT(m->Outcome().score, 1) << "a held long tile scores more than a tap";

  StepUntilNextTileOnTheLine();
  const int scoreBefore = m->Outcome().score;
  Tap(LaneOf(m->runTiles().noteToTouch));
  EXPECT_EQ(m->Outcome().nTiles, 2);
  EXPECT_EQ(m->Outcome().score, scoreBefore + 1);
  EXPECT_FALSE(m->runState().dead);
}

TEST_F(KeyboardPlayTest, AKeyInTheWrongLaneWhileATileIsOnTheLineIsAMiss) {
  Begin(Chart(60, {{0, 500}, {1000, 500}, {2000, 500}}));
  Tap(1);
  ASSERT_TRUE(m->runState().started);
  StepUntilNextTileOnTheLine();
  Tap((LaneOf(m->runTiles().noteToTouch) + 1) % 4);
  EXPECT_TRUE(m->runState().dead);
  EXPECT_TRUE(m->runDeath().missedTap);
}

}  // namespace
}  // namespace tilefall
