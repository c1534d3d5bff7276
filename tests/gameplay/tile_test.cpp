/*
 * Checks how note tiles are laid out, touched, held and scored, with times in ms and lengths in
 * units. A test creates a tile under a shared parent, calls Setup to size and clear it, then
 * drives it with TouchDown, UpdateActions and TouchUp as a finger would. TouchDown turns the touch
 * height into starting progress and UpdateActions adds to it in timeMs; a long tile's score, head
 * and tail follow from that value. Calling Setup again on the same tile stands for reuse from the
 * pool.
 */
#include <gtest/gtest.h>

#include <limits>

#include "gameplay/on_long.h"
#include "gameplay/on_simp.h"
#include "gameplay/sprite_metrics.h"
#include "gameplay/tile_templates.h"
#include "support/world_fixture.h"
#include "support/case_names.h"

namespace tilefall {
namespace {
using platform::GameObject;
using platform::Vector2;

class TileTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    field_ = engine().CreateObject("field");
  }
  // Puts the tile's bottom edge at y before any touch, so tests can give touch points as y plus a
  // distance. The height comes out as durationMs * unitsPerMs, e.g. 750 * 2 = 1500 units.
  OnLong* LongTile(float durationMs, float unitsPerMs, float y = 0) {
    auto* tile = CreateLongNoteObject(field_);
    tile->gameObject().SetActive(true);
    tile->gameObject().SetLocalPosition({135, y, 0});
    tile->Setup(1000, durationMs, unitsPerMs);
    return tile;
  }
  GameObject* field_ = nullptr;
};

TEST_F(TileTest, ShortTileIsOneTileTallWhateverItsDuration) {
  auto* tile = CreateSimpleNoteObject(field_);
  tile->gameObject().SetActive(true);
  // If the duration counted, the tile would be 30 * 2 = 60 units tall. It stays at 486, and the
  // background lies at 243 because it is placed by its centre.
  tile->Setup(250, 30, 2);
  EXPECT_EQ(tile->height, 486);
  EXPECT_EQ(tile->Top(), 486);
  EXPECT_EQ(tile->noteBg->gameObject().localPosition().y, 243);
  EXPECT_EQ(tile->noteBg2->color(), (platform::Color{1, 1, 1, 1}));
  EXPECT_EQ(tile->time, 250);
  EXPECT_EQ(tile->duration, 30);

  tile->TouchDown(3, {0, 100});
  EXPECT_EQ(tile->noteBg2->color(), OnSimp::PRESSED_COLOR);
  EXPECT_EQ(tile->score(), 1);
  tile->TouchUp(3);
  tile->Setup(500, 30, 2);  // reused from the pool
  EXPECT_FALSE(tile->touched);
  EXPECT_EQ(tile->touchId, -1);
  EXPECT_EQ(tile->noteBg2->color(), (platform::Color{1, 1, 1, 1}));
}

TEST_F(TileTest, LongTileStretchesItsPartsToItsLength) {
  // 1.5 beats at 120 bpm: 750 ms at 2 units/ms.
  auto* tile = LongTile(750, 2);
  EXPECT_EQ(tile->height, 1500);
  EXPECT_FLOAT_EQ(DrawnSize(*tile->noteBg).y, 1500);
  EXPECT_EQ(tile->noteBg->gameObject().localPosition().y, 750);
  // The line leaves out the lowest 120 units: it is 1380 long and centred at 690 + 120 = 810, so
  // its upper end meets the tile's top at 1500.
  EXPECT_FLOAT_EQ(DrawnSize(*tile->line).y, 1500 - 120);
  EXPECT_EQ(tile->line->gameObject().localPosition().y, (1500 - 120) / 2.0f + 120);
  EXPECT_EQ(tile->noteTail->gameObject().localScale().y, 0);
  EXPECT_FLOAT_EQ(tile->sy, tile->noteBg->gameObject().localScale().y);
  EXPECT_FALSE(tile->noteTail->gameObject().activeSelf());
  EXPECT_FALSE(tile->noteHead->activeSelf());
  EXPECT_FALSE(tile->blinkAnimation->activeSelf());

  // Reused for a shorter note: the stretch follows.
  tile->Setup(0, 500, 2);
  EXPECT_FLOAT_EQ(DrawnSize(*tile->noteBg).y, 1000);
  EXPECT_FLOAT_EQ(DrawnSize(*tile->line).y, 880);
}

struct HoldCase {
  const char* what;
  float touchAboveBottom;  // where the finger lands, units above the tile's bottom
  float heldMs;
  int score;
};

class LongScoreTest : public TileTest, public ::testing::WithParamInterface<HoldCase> {};

// The score is 1 for the touch plus the held units divided by 486, rounded up: 243.5 ms give 487
// units and 1 + 2 = 3, the full 2000 units give 1 + 5 = 6. A touch more than 486 above the bottom
// counts the excess as already held, so one at 973 starts 487 in and also scores 3.
TEST_P(LongScoreTest, ScoresTheHeadPlusEveryStartedTile) {
  const auto& c = GetParam();
  // 120 bpm: 2 units per ms; a 1000 ms note is 2000 units tall, laid at y = 300.
  auto* tile = LongTile(1000, 2, 300);
  tile->TouchDown(0, {135, 300 + c.touchAboveBottom});
  tile->UpdateActions(c.heldMs);
  EXPECT_EQ(tile->score(), c.score) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, LongScoreTest,
                         ::testing::Values(HoldCase{"from the bottom, not held", 0, 0, 1},
                                           HoldCase{"from the bottom, 1 unit", 0, 0.5f, 2},
                                           HoldCase{"from the bottom, 486 units", 0, 243, 2},
                                           HoldCase{"from the bottom, 487 units", 0, 243.5f, 3},
                                           HoldCase{"touched within the head", 400, 0, 1},
                                           HoldCase{"touched 486 above the bottom", 486, 0, 1},
                                           HoldCase{"touched 972 above: starts 486 in", 972, 0, 2},
                                           HoldCase{"touched 973 above", 973, 0, 3},
                                           HoldCase{"held right through", 0, 1000, 6}),
                         testing::CaseNameFrom(&HoldCase::what));

TEST_F(TileTest, HoldStartingAboveTheBottomStartsWithProgress) {
  auto* tile = LongTile(1000, 2, 300);
  // The finger lands 986 above the bottom; taking off 486 leaves 500 of 2000 units, so progress
  // starts at 0.25, which is 250 ms. The head then sits at 986 and the tail reaches up to 866.
  tile->TouchDown(0, {135, 300 + 486 + 500});
  EXPECT_FLOAT_EQ(tile->timeMs, 1000 * 500 / 2000.0f);
  EXPECT_TRUE(tile->noteHead->activeSelf());
  EXPECT_TRUE(tile->noteTail->gameObject().activeSelf());
  EXPECT_TRUE(tile->blinkAnimation->activeSelf());
  // Head 486 above the hold point, tail filled to 366 above it.
  EXPECT_FLOAT_EQ(tile->noteHead->localPosition().y, 2000 * (0.25f + 486 / 2000.0f));
  EXPECT_FLOAT_EQ(tile->noteTail->gameObject().localScale().y, (0.25f + 366 / 2000.0f) * tile->sy);
  EXPECT_FLOAT_EQ(tile->noteTail->gameObject().localPosition().y, (0.25f + 366 / 2000.0f) * 1000);
}

TEST_F(TileTest, HoldCompletesWithinOneTileOfTheTop) {
  auto* tile = LongTile(1000, 2);
  tile->TouchDown(0, {135, 0});
  // fill = p + 366/2000 passes (2000-120)/2000 once p > 0.757, i.e. after 757 ms.
  tile->UpdateActions(756);
  EXPECT_TRUE(tile->noteHead->activeSelf());
  // At 756 ms the fill is 0.939, just under the limit of 0.94; 2 ms more make it 0.941. The tail
  // then jumps to its full stretch, centred at 1000, instead of growing on.
  tile->UpdateActions(2);
  EXPECT_FALSE(tile->noteHead->activeSelf());
  EXPECT_FALSE(tile->blinkAnimation->activeSelf());
  EXPECT_FLOAT_EQ(tile->noteTail->gameObject().localScale().y, tile->sy);
  EXPECT_FLOAT_EQ(tile->noteTail->gameObject().localPosition().y, 1000);
}

TEST_F(TileTest, ShortLongTileIsCompleteAtOnce) {
  auto* tile = LongTile(200, 2);  // 400 units: not taller than one tile
  // With 400 units the fill starts at 366 / 400 = 0.915, already past (400 - 120) / 400 = 0.7, so
  // TouchDown itself has to finish the tile before an UpdateActions call.
  tile->TouchDown(0, {135, 0});
  EXPECT_FALSE(tile->noteHead->activeSelf());
  EXPECT_FLOAT_EQ(tile->noteTail->gameObject().localScale().y, tile->sy);
}

TEST_F(TileTest, OnlyTheHoldingFingerCounts) {
  auto* tile = LongTile(1000, 2);
  tile->TouchDown(4, {135, 0});
  // Had this touch been accepted, it would have moved timeMs to (1500 - 486) / 2 = 507 and
  // replaced the finger id.
  tile->TouchDown(5, {135, 1500});  // a second finger changes nothing
  EXPECT_EQ(tile->touchId, 4);
  EXPECT_EQ(tile->timeMs, 0);
  tile->TouchUp(5);
  EXPECT_TRUE(tile->Hold());
  tile->UpdateActions(100);
  EXPECT_EQ(tile->timeMs, 100);
  tile->TouchUp(4);
  EXPECT_FALSE(tile->Hold());
  EXPECT_TRUE(tile->touched);
  EXPECT_FALSE(tile->blinkAnimation->activeSelf());
  EXPECT_TRUE(tile->noteTail->gameObject().activeSelf());  // the filled part stays
  tile->UpdateActions(100);  // released: no more progress
  EXPECT_EQ(tile->timeMs, 100);
  tile->TouchDown(6, {135, 0});  // touched tiles may be held again only by Setup's reset
  EXPECT_EQ(tile->touchId, 6);
}

// Heights that are not exact in binary, over many tempos: a tap released at once
// scores 1, and a hold of exactly k tiles scores k + 1, one more unit k + 2.
TEST_F(TileTest, LongScoresAreExactForLengthsAndTemposNotExactInBinary) {
  int tried = 0;
  auto* tile = LongTile(1000, 1);
  for (const int bpm : {60, 72, 75, 87, 90, 99, 100, 110, 117, 120, 128, 133, 140, 150, 175}) {
    const float unitsPerMs = bpm / 60.0f;
    for (float durationMs = 300; durationMs < 4000; durationMs += 7.3f) {
      tile->Setup(1000, durationMs, unitsPerMs);
      tile->TouchDown(0, {135, 0});
      ASSERT_EQ(tile->score(), 1) << bpm << " bpm, " << durationMs << " ms";
      for (int k = 1; k * OnSNote::kTileSize <= tile->height; ++k) {
        // Writing timeMs directly puts the progress on a tile edge without summing frame steps. A
        // rounding error just above the edge would round up to one tile too many.
        tile->timeMs = durationMs * (k * OnSNote::kTileSize / tile->height);
        ASSERT_EQ(tile->score(), k + 1) << bpm << " bpm, " << durationMs << " ms, " << k << " tiles";
        tile->timeMs = durationMs * ((k * OnSNote::kTileSize + 1) / tile->height);
        if (k * OnSNote::kTileSize + 1 <= tile->height) {
          ASSERT_EQ(tile->score(), k + 2);
        }
      }
      ++tried;
    }
  }
  EXPECT_GT(tried, 7000);
  tile->Setup(1000, 1104, 1);  // 60 bpm, 1104 ms: scored 2 when computed in float
  tile->TouchDown(0, {135, 0});
  EXPECT_EQ(tile->score(), 1);
}

TEST_F(TileTest, ScoreOutOfIntRangeIsTheSmallestInt) {
  auto* tile = LongTile(1000, 2);
  tile->TouchDown(0, {135, 0});
  // C++ leaves the conversion of an out of range float to int undefined, so this pins one definite
  // result for such a progress value.
  tile->timeMs = 1e30f;
  EXPECT_EQ(tile->score(), std::numeric_limits<int>::min());
}

}  // namespace
}  // namespace tilefall
