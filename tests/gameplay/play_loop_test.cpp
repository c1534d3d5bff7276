// The play loop: lane choice, tiles from notes and their pools, the lead-in and
// scrolling, hits, holds and releases with their ratings, stars, run start and finish.
//
// Sections: Lane choice · Tiles from notes · Lead-in and scrolling · Hits, holds
// and releases · Stars · Start, finish
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/ui/particle_emitter.h"
#include "platform/ui/tween_alpha.h"
#include "platform/ui/ui_animator.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_progress_bar.h"
#include "platform/ui/ui_sprite.h"
#include "platform/debug.h"
#include "platform/frame_time.h"
#include "play_fixture.h"
#include "support/case_names.h"

namespace tilefall {
namespace {
using testing::Chart;
using testing::EvenChart;
using testing::PlayTest;

// 120 bpm throughout unless a case says otherwise: 2 units per ms, the touch
// line at -474, a tile of note time t laid at y = 12 + 2t (lead-in 243 ms).

// --- Lane choice ---

class LaneSeedTest : public PlayTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    // Seeded after the base set-up, so the random sequence begins at the seed when the test body
    // starts, whatever the base did before.
    platform::Random::InitState(GetParam());
  }
};

TEST_P(LaneSeedTest, FourSimultaneousNotesFillFourLanesAndAFifthComesFromTheBuffer) {
  Begin(Chart(120, {{1000, 100}, {1000, 100}, {1000, 100}, {1000, 100}, {1000, 100}}));
  auto field = Field();
  ASSERT_GE(field.size(), 5u);
  std::set<int> lanes;
  for (int i = 0; i < 4; ++i) lanes.insert(LaneOf(field[i]));
  EXPECT_EQ(lanes, (std::set<int>{0, 1, 2, 3}));

  // The candidate buffer as the four placements leave it: each writes the lanes
  // still free (in order) from the front and keeps the rest.
  std::array<int, 4> expected{0, 1, 2, 3};
  // Example: if the tiles landed in lanes 2, 0, 3, 1, the free lanes written before each placement
  // give {0,1,2,3}, {0,1,3,3}, {1,3,3,3} and {1,3,3,3}. The tail keeps old values because only the
  // front is overwritten, so the fifth tile could then get lane 1 or 3.
  std::set<int> used;
  for (int i = 0; i < 4; ++i) {
    int j = 0;
    for (int k = 0; k < 4; ++k)
      if (!used.count(k)) expected[j++] = k;
    used.insert(LaneOf(field[i]));
  }
  EXPECT_EQ(m->runTiles().slots, expected);
  const int fifth = LaneOf(field[4]);
  // With all four lanes taken, no single answer is right for the fifth tile, so the check asks
  // only that its lane is one of those left in the buffer.
  EXPECT_NE(std::find(expected.begin(), expected.end(), fifth), expected.end());
  EXPECT_EQ(m->runTiles().iLastSlot, LaneOf(field.back()));
}

TEST_P(LaneSeedTest, NeverTheSameLaneTwiceWhileAnotherIsFree) {
  // Tiles one tile tall, 1000 units apart: every lane but the last one is free.
  Begin(EvenChart(120, 80, 500));
  // Keyed by note time: a tile read again on a later step overwrites its own entry, and the loop
  // below visits the notes in time order. This relies on no two notes sharing a time.
  std::map<float, int> laneByTime;
  // The bound ends the loop even if generation stalls. 80 tiles 1000 units apart span about 80,000
  // units, or 160 steps of 500, so 200 steps are enough.
  for (int step = 0; step < 200 && m->runTiles().iLastVisibleNote < m->noteCount(); ++step) {
    // The camera is moved by hand and the generator called directly, with no frame stepped, so the
    // run need not be started and untouched tiles cannot end it on the way.
    m->field().noteCamera->gameObject().SetLocalPosition({0, m->cameraY() + 500, 0});
    m->GenerateNextNotes();
    for (OnSNote* note : m->runTiles().notes) laneByTime[note->time] = LaneOf(note);
  }
  // A note that was never laid would make two tiles that are not neighbours look like neighbours
  // below, so the full count is required first.
  ASSERT_EQ(laneByTime.size(), 80u);
  // No lane has the number -1, so the first note passes the comparison.
  int previous = -1;
  std::set<int> seen;
  for (const auto& [time, lane] : laneByTime) {
    EXPECT_NE(lane, previous) << "note at " << time;
    previous = lane;
    seen.insert(lane);
  }
  // Switching between just two lanes would also satisfy the neighbour check; this one requires
  // that all four are used.
  EXPECT_EQ(seen.size(), 4u);
}

TEST_P(LaneSeedTest, ALaneStaysClosedWhileItsTileCoversTheNewOne) {
  // A long tile from y = 2012 to 6012 (t = 1000, 2000 ms), then short notes every 250 ms.
  std::vector<OnSSong::Note> notes{{1000, 2000}};
  for (int i = 0; i < 12; ++i) notes.push_back({1250.0f + 250 * i, 100});
  Begin(Chart(120, notes));
  for (int step = 0; step < 10; ++step) {
    m->field().noteCamera->gameObject().SetLocalPosition({0, m->cameraY() + 500, 0});
    m->GenerateNextNotes();
  }
  auto field = Field();
  // All 13 tiles must still be on the field together, since the loop compares each short tile with
  // the long one at index 0.
  ASSERT_EQ(field.size(), 13u);
  const int longLane = LaneOf(field[0]);
  // The long note runs from 1000 to 3000 ms, so the eight short notes at 1250 to 3000 ms are
  // checked. The one at 3000 ms starts exactly at the long tile's top and still counts as covered
  // because of the <=. The four later ones may take any lane.
  for (size_t i = 1; i < field.size(); ++i)
    if (field[i]->Bottom() <= field[0]->Top()) {
      EXPECT_NE(LaneOf(field[i]), longLane) << "tile " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, LaneSeedTest, ::testing::Values(1, 2, 3, 7, 42, 1234, 99991),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return testing::CaseNameOf("seed", info.param);
                         });

// --- Tiles from notes ---

struct KindCase {
  float bpm;
  float beats;  // note length in beats; 1 exactly is the threshold
  bool isLong;
};

class TileKindTest : public PlayTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TileKindTest, ShortBelowOneBeatLongFromOneBeat) {
  const auto c = GetParam();
  const float beatMs = 60000.0f / c.bpm;
  // A length of one beat has to reach the chart as the same float as 60000 / bpm. At 97 bpm that
  // is about 618.557 ms, where a difference in the last digit could drop the note below the
  // threshold and make it short.
  const float duration = c.beats == 1 ? beatMs : beatMs * c.beats;
  Begin(Chart(c.bpm, {{5000, duration}}));
  ASSERT_EQ(m->runTiles().notes.size(), 1u);
  OnSNote* tile = m->runTiles().notes.front();
  EXPECT_EQ(dynamic_cast<OnLong*>(tile) != nullptr, c.isLong);
  if (c.isLong) {
    // The height per beat does not depend on the tempo: bpm / 60 units per ms times 60000 / bpm ms
    // is 1000 units. So 2.5 beats at 183 bpm give 2500.
    EXPECT_NEAR(tile->height, 1000 * c.beats, 0.01f);
  } else {
    // A short tile has a fixed height whatever its length: the 0.999-beat note is 486 units tall,
    // not 999.
    EXPECT_EQ(tile->height, 486);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TileKindTest,
                         ::testing::Values(KindCase{120, 0.999f, false}, KindCase{120, 1, true},
                                           KindCase{120, 1.5f, true}, KindCase{97, 1, true},
                                           KindCase{97, 0.99f, false}, KindCase{60, 1, true},
                                           KindCase{183, 1, true}, KindCase{183, 2.5f, true},
                                           KindCase{72, 0.5f, false}),
                         [](const ::testing::TestParamInfo<KindCase>& info) {
                           return testing::CaseNameOf(info.param.bpm, "bpm", info.param.beats, "beats");
                         });

// Every tile object under the controller, shown or pooled.
size_t TileObjects(const OnManager& m) {
  size_t count = 0;
  // Looks at direct children only, so a tile parented anywhere else would not be counted.
  for (const auto& child : m.gameObject().children())
    if (child->GetComponent<OnSNote>()) ++count;
  return count;
}

TEST_F(PlayTest, PoolsGrowOnceAtRunStartToTheDensestStretchAndTheSongMakesNoTile) {
  // 50 units apart with a stretch of one-beat tiles in the middle: a crowded field.
  std::vector<OnSSong::Note> notes;
  for (int i = 0; i < 400; ++i) notes.push_back({25.0f * i, 100});
  for (int i = 0; i < 40; ++i) notes.push_back({10000 + 25.0f * i, 500});
  for (int i = 0; i < 400; ++i) notes.push_back({11000 + 25.0f * i, 100});
  // Init, the first frame and the loading wait are done one by one here instead of through Begin,
  // because the tiles must be counted after Init has filled the pools and before a frame lays any
  // of them.
  ASSERT_TRUE(m->Init(Chart(120, notes)));
  const size_t prepared = TileObjects(*m);
  // The starting sizes are 20 short and 5 long tiles, as the sparse chart below shows, so anything
  // above them is growth made for this chart.
  EXPECT_GT(m->runTiles().simpleNotePool.size(), 20u);
  EXPECT_GT(m->runTiles().longNotePool.size(), 5u);
  EXPECT_EQ(prepared, m->runTiles().simpleNotePool.size() + m->runTiles().longNotePool.size());
  StepFrames(1);
  // The run counts as loaded 1.2 s after Init, when the overlay has gone; the start tap is ignored
  // before that.
  StepSeconds(1.25);
  StartRun();
  size_t most = 0;
  for (int frame = 0; frame < 600 && !m->runState().dead; ++frame) {
    for (OnSNote* note : m->runTiles().notes) note->touched = true;  // nothing is missed
    StepFrames(1);
    most = std::max(most, m->runTiles().notes.size());
  }
  // Shows that the field really held more tiles than an ungrown short pool has. Without this, the
  // unchanged count below could pass on a field that never got crowded.
  EXPECT_GT(most, 20u);
  EXPECT_EQ(TileObjects(*m), prepared);  // the song made no tile of its own
  // Tiles on the field must stay children of the controller, or TileObjects would miss them and
  // the count above would prove nothing.
  for (OnSNote* note : m->runTiles().notes) EXPECT_EQ(note->gameObject().parent(), root_);
}

TEST_F(PlayTest, ASparseChartKeepsThePoolsAtTheirStartingSizes) {
  Begin(EvenChart(120, 40, 1000));
  // Begin has already moved some short tiles from the pool to the field, so the two are added to
  // get back the starting 20. The long pool is untouched because the chart has no long note.
  EXPECT_EQ(m->runTiles().simpleNotePool.size() + m->runTiles().notes.size(), 20u);
  EXPECT_EQ(m->runTiles().longNotePool.size(), 5u);
}

// --- Lead-in and scrolling ---

struct LeadInCase {
  float bpm;
  float firstMs;
  // The time a tile height of 486 units takes to scroll, less the first note's time, and not below
  // 0. At 120 bpm (2 units per ms) that is 243 ms for a note at 0, 143 ms for one at 100 ms and
  // nothing from 243 ms on.
  float waitSeconds;
};

class LeadInTest : public PlayTest, public ::testing::WithParamInterface<LeadInCase> {};

TEST_P(LeadInTest, AudioStartsAfterTheLeadIn) {
  const auto c = GetParam();
  Begin(Chart(c.bpm, {{c.firstMs, 100}, {c.firstMs + 20000, 100}, {c.firstMs + 40000, 100}}));
  EXPECT_NEAR(m->runState().waitDuration, c.waitSeconds, 1e-6);
  EXPECT_EQ(m->runState().waitTime, m->runState().waitDuration);
  const float units = c.bpm / 60;
  const OnSNote* first = m->runTiles().notes.front();
  // With a lead-in the first tile always starts one tile height above the touch line. Without one
  // it starts higher or level with that, by its own note time alone: 2000 units above the line for
  // 1000 ms at 120 bpm.
  if (c.waitSeconds > 0) {
    EXPECT_NEAR(first->Bottom(), OnManagerAccess::View(*m).touchPos + 486, 1e-3);
  }
  EXPECT_NEAR(first->Bottom(), OnManagerAccess::View(*m).touchPos + units * (c.firstMs + c.waitSeconds * 1000), 1e-2);

  StartRun();
  double elapsed = 0;
  // The two-second limit ends the loop if the audio never starts; the play count below then fails
  // instead of the test hanging.
  while (audio.plays == 0 && elapsed < 2) {
    engine().Step(1.0 / 60);
    // Sums the smoothed frame time, the same clock the scrolling runs on, and not the raw 1/60
    // passed to Step.
    elapsed += platform::Time::smoothDeltaTime();
  }
  EXPECT_EQ(audio.plays, 1);
  // The audio can only start on a frame, so it may come up to one frame after the wait ends. A
  // wait of 0 still takes one frame.
  EXPECT_NEAR(elapsed, c.waitSeconds, 1.0 / 60 + 1e-6);
  // Audio and view agree: when the audio starts, the first tile is its note time
  // above the touch line (on it for a note at 0 ms), give or take a frame.
  EXPECT_NEAR(first->Bottom() - m->touchLineY(), units * c.firstMs, units * 1000 / 60 + 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeadInTest,
                         ::testing::Values(LeadInCase{120, 0, 0.243f}, LeadInCase{60, 0, 0.486f},
                                           LeadInCase{240, 0, 0.1215f}, LeadInCase{120, 100, 0.143f},
                                           LeadInCase{120, 243, 0}, LeadInCase{120, 1000, 0}),
                         [](const ::testing::TestParamInfo<LeadInCase>& info) {
                           return testing::CaseNameOf(info.param.bpm, "bpm first note at", info.param.firstMs, "ms");
                         });

TEST_F(PlayTest, CameraScrollsBySmoothedTimeFromTheStartTap) {
  Begin(EvenChart(120, 20, 500, 3000));
  StepFrames(30);
  EXPECT_EQ(m->cameraY(), 0);  // nothing moves before the start tap
  StartRun();
  // Frames from 2 to 100 ms make the raw and the smoothed frame time differ, so a camera that
  // scrolled by the raw time would drift from the sum. Three rounds let small errors add up.
  const double frames[] = {1 / 60.0, 1 / 30.0, 1 / 120.0, 0.05, 1 / 60.0, 0.002, 1 / 45.0, 1 / 60.0, 0.1, 1 / 60.0};
  double smoothed = 0;
  for (int round = 0; round < 3; ++round)
    for (double dt : frames) {
      engine().Step(dt);
      smoothed += platform::Time::smoothDeltaTime();
    }
  ASSERT_FALSE(m->runState().dead);
  EXPECT_NEAR(m->cameraY(), 2 * 1000 * smoothed, 0.05);
}

// --- Hits, holds and releases ---

struct RatingCase {
  // Height on the screen, from 0 at the bottom edge to 1 at the top.
  float v;
  const char* rating;
};

class RatingTest : public PlayTest, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(RatingTest, HitAnywhereOnTheNextTileCountsAndTheHeightPicksTheRating) {
  // A tile 8000 units tall covering the whole screen once the view has scrolled.
  Begin(Chart(120, {{0, 4000}, {20000, 100}}));
  StartRun();
  // The tile's bottom, at y = 12, leaves the screen once the camera passes 972, after about 0.49
  // s. At 0.6 s the camera is near 1200 and the screen bottom near 240, so even a tap at v = 0.02
  // lands on the tile.
  StepSeconds(0.6);
  OnSNote* tile = m->runTiles().notes.front();
  ASSERT_LT(tile->Bottom(), m->screenBottom());
  // The camera's y is the middle of a screen 1920 units tall, so v = 0.25 gives a point 480 units
  // below the camera, close to the touch line at 474 below.
  const float y = m->cameraY() + (GetParam().v - 0.5f) * 1920;
  TouchAt(1, tile->gameObject().localPosition().x, y);
  EXPECT_EQ(m->Outcome().nTiles, 1);
  EXPECT_TRUE(tile->touched);
  const std::string r = GetParam().rating;
  EXPECT_EQ(m->field().vfxTextPerfect->isPlaying(), r == "perfect");
  EXPECT_EQ(m->field().vfxPerfect->isPlaying(), r == "perfect");
  EXPECT_EQ(m->field().vfxTextGreat->isPlaying(), r == "great");
  EXPECT_EQ(m->field().vfxGreat->isPlaying(), r == "great");
  // Cool has only its text to check; perfect and great each have a text and a second effect that
  // must play together.
  EXPECT_EQ(m->field().vfxTextCool->isPlaying(), r == "cool");
  EXPECT_EQ(m->field().vfxTextCool->gameObject().activeSelf(), r == "cool");
}

// The values sit in pairs on either side of each boundary, near 0.13, 0.38 and 0.45. Great appears
// on both sides of the perfect band. Move these pairs together with the boundaries.
INSTANTIATE_TEST_SUITE_P(Cases, RatingTest,
                         ::testing::Values(RatingCase{0.02f, "great"}, RatingCase{0.128f, "great"},
                                           RatingCase{0.132f, "perfect"}, RatingCase{0.25f, "perfect"},
                                           RatingCase{0.378f, "perfect"}, RatingCase{0.382f, "great"},
                                           RatingCase{0.448f, "great"}, RatingCase{0.452f, "cool"},
                                           RatingCase{0.95f, "cool"}),
                         [](const ::testing::TestParamInfo<RatingCase>& info) {
                           return testing::CaseNameOf(info.param.rating, "at", info.param.v);
                         });

TEST_F(PlayTest, ANewRatingStopsAndHidesTheOldOne) {
  Begin(EvenChart(120, 10, 500));
  StartRun();
  // The camera is then near 600 and the screen bottom near -360. The first tap, at y = 22, is at
  // 382 / 1920, about 0.2, which is perfect; the second, at y = 1022, is at about 0.72, which is
  // cool.
  StepSeconds(0.3);
  OnSNote* first = m->runTiles().noteToTouch;
  TouchAt(1, first->gameObject().localPosition().x, first->Bottom() + 10);  // a fifth up the screen
  ASSERT_TRUE(m->field().vfxTextPerfect->isPlaying());
  OnSNote* second = m->runTiles().noteToTouch;
  TouchAt(2, second->gameObject().localPosition().x, second->Bottom() + 10);  // high up: cool
  EXPECT_TRUE(m->field().vfxTextCool->isPlaying());
  EXPECT_FALSE(m->field().vfxTextPerfect->isPlaying());
  // Stopping the old effects is not enough: their objects must be switched off too.
  EXPECT_FALSE(m->field().vfxTextPerfect->gameObject().activeSelf());
  EXPECT_FALSE(m->field().vfxPerfect->gameObject().activeSelf());
  EXPECT_EQ(m->Outcome().nTiles, 2);
}

TEST_F(PlayTest, TapsOnLaterOrTouchedTilesAreIgnored) {
  Begin(EvenChart(120, 10, 500));
  StartRun();
  auto field = Field();
  OnSNote* first = field[0];
  OnSNote* second = field[1];
  // This tap is at y = 1112, above the first tile's top at 498, so it is neither a hit on the next
  // tile nor a wrong tap beside it.
  TouchAt(1, second->gameObject().localPosition().x, second->Bottom() + 100);
  EXPECT_EQ(m->Outcome().nTiles, 0);
  EXPECT_FALSE(second->touched);
  EXPECT_FALSE(m->runState().dead);
  TouchAt(2, first->gameObject().localPosition().x, first->Bottom() + 100);
  EXPECT_EQ(m->Outcome().nTiles, 1);
  EXPECT_EQ(m->runTiles().noteToTouch, second);
  Release(2);
  // The second tile is next by now and begins at y = 1012, so a tap at y = 112 is below it and
  // does not count as a wrong tap either.
  TouchAt(3, first->gameObject().localPosition().x, first->Bottom() + 100);  // already touched
  EXPECT_EQ(m->Outcome().nTiles, 1);
  EXPECT_FALSE(m->runState().dead);
  EXPECT_EQ(m->HeldBy(3), nullptr);
}

struct WrongTapCase {
  const char* what;
  // Runs from 1 to 3; an offset of 0 would tap the next tile itself.
  int laneOffset;  // lanes right of the next tile (wrapping)
  float yAboveBottom;
  bool dies;
};

class WrongTapTest : public PlayTest, public ::testing::WithParamInterface<WrongTapCase> {};

TEST_P(WrongTapTest, OnlyATapBesideTheNextTileAtItsHeightDies) {
  const auto c = GetParam();
  Begin(EvenChart(120, 10, 500));  // tiles at y = 12, 1012, ...: gaps of 514 between them
  StartRun();
  OnSNote* next = m->runTiles().noteToTouch;
  // Wraps past the last lane: a tile in lane 3 with an offset of 2 is tapped in lane 1.
  const int lane = (LaneOf(next) + c.laneOffset) % 4;
  TouchAt(1, LaneX(lane), next->Bottom() + c.yAboveBottom);
  EXPECT_EQ(m->runState().dead, c.dies) << c.what;
  EXPECT_EQ(m->runDeath().missedTap, c.dies) << c.what;
  EXPECT_EQ(m->Outcome().nTiles, 0);
  if (c.dies) {
    EXPECT_EQ(m->runDeath().lineMissed, lane - 2);
  }
}

// The deadly range is the next tile's height with both edges included, 0 to 486 above its bottom.
// 700 falls in the gap that reaches up to 1000, and -200 is below the tile.
INSTANTIATE_TEST_SUITE_P(Cases, WrongTapTest,
                         ::testing::Values(WrongTapCase{"beside, at the bottom edge", 1, 0, true},
                                           WrongTapCase{"beside, in the middle", 2, 243, true},
                                           WrongTapCase{"beside, at the top edge", 3, 486, true},
                                           WrongTapCase{"above, in the gap", 1, 700, false},
                                           WrongTapCase{"below the next tile", 2, -200, false}),
                         testing::CaseNameFrom(&WrongTapCase::what));

TEST_F(PlayTest, WrongTapLanesRunFromMinusTwoToOne) {
  for (int lane = 0; lane < 4; ++lane) {
    Begin(Chart(120, {{0, 4000}, {20000, 100}}));
    OnManagerAccess::Tiles(*m).noteToTouch = m->runTiles().notes.front();
    // The lane is drawn at random, so the tile is moved one lane to the right of the lane to be
    // tapped. This makes each tap a wrong one and lets the loop cover all four lanes.
    m->runTiles().noteToTouch->gameObject().SetLocalPosition({LaneX((lane + 1) % 4), 12, 0});
    StartRun();
    // 100 units off the lane's centre, so the lane has to be worked out from the position and not
    // from an exact match.
    TouchAt(1, LaneX(lane) + 100, 100);
    ASSERT_TRUE(m->runState().dead);
    EXPECT_EQ(m->runDeath().lineMissed, lane - 2);
    // This count is static and outlives the run, so it is cleared for the next pass to start like
    // the first.
    Static::countPSContinuePopup = 0;
  }
}

TEST_F(PlayTest, ReleaseAddsTheTileScoreToTheLabel) {
  Begin(EvenChart(120, 10, 500));
  StartRun();
  HitNext(1);
  EXPECT_EQ(m->Outcome().score, 0);  // points come on release
  Release(1);
  EXPECT_EQ(m->Outcome().score, 1);
  EXPECT_EQ(m->field().scoreLabel->text(), "1");
  EXPECT_TRUE(m->field().scoreAnimation->IsPlaying());
  EXPECT_EQ(m->field().scoreAnimation->currentClip(), OnManager::kScoreClip);
  // Lets the score animation run out first, so that it standing still after the next release shows
  // that an empty release does not start it again.
  StepSeconds(0.5);
  Release(1);  // a finger that holds nothing
  EXPECT_EQ(m->Outcome().score, 1);
  EXPECT_FALSE(m->field().scoreAnimation->IsPlaying());
}

TEST_F(PlayTest, LongTileHeldThroughTheLoopScoresByHeldLength) {
  Begin(Chart(120, {{0, 2000}, {9000, 100}}));  // 4000 units tall
  StartRun();
  OnSNote* tile = m->runTiles().noteToTouch;
  TouchAt(1, tile->gameObject().localPosition().x, tile->Bottom() + 5);
  double heldMs = 0;
  for (int i = 0; i < 30; ++i) {
    engine().Step(1.0 / 60);
    heldMs += platform::Time::smoothDeltaTime() * 1000.0;
  }
  EXPECT_NEAR(tile->timeMs, heldMs, 0.01);
  Release(1);
  // The score is the held length plus one tile height for the head, in tile heights, rounded up.
  // Held for 500 ms: (1000 + 486) / 486 is about 3.06, so 4 points. The 1e-6 keeps a rounding
  // error on an exact multiple from adding a point.
  EXPECT_EQ(m->Outcome().score, static_cast<int>(std::ceil((2 * heldMs + 486) / 486 - 1e-6)));
}

TEST_F(PlayTest, ATileHeldOffTheScreenScoresNothing) {
  Begin(Chart(120, {{0, 2000}, {9000, 100}}));
  StartRun();
  OnSNote* tile = m->runTiles().noteToTouch;
  TouchAt(1, tile->gameObject().localPosition().x, tile->Bottom() + 5);
  StepSeconds(3);  // its top passes the screen bottom after about 2.5 s
  EXPECT_FALSE(m->runState().dead);
  // The hold ends by itself when the tile leaves the field, so the later release finds nothing to
  // score.
  EXPECT_TRUE(m->holdNotes().empty());
  EXPECT_EQ(std::count(m->runTiles().notes.begin(), m->runTiles().notes.end(), tile), 0);
  Release(1);
  EXPECT_EQ(m->Outcome().score, 0);
}

TEST_F(PlayTest, ATileLaidBelowAnEarlierOneEndsTheRunWhenItLeavesTheScreenUntouched) {
  // Out of time order: the tile at 0 ms is laid after, and below, the one at 1000 ms.
  Begin(Chart(120, {{1000, 100}, {0, 100}, {9000, 100}}));
  StartRun();
  const std::vector<OnSNote*> field = Field();
  ASSERT_GE(field.size(), 2u);
  ASSERT_LT(field[1]->Bottom(), field[0]->Bottom());
  StepSeconds(1.2);  // the lower tile's top passes the screen bottom after about 0.75 s, the upper's after 1.7 s
  EXPECT_TRUE(m->runState().dead);
  EXPECT_FALSE(m->runDeath().missedTap);
  // The upper tile is still on the field, so it was the lower one leaving the screen that ended
  // the run.
  EXPECT_EQ(std::count(m->runTiles().notes.begin(), m->runTiles().notes.end(), field[0]), 1);
}

TEST_F(PlayTest, ASecondFingerHitsTheNextTileWhileTheFirstHolds) {
  Begin(Chart(120, {{0, 2000}, {500, 100}, {9000, 100}}));
  StartRun();
  OnSNote* longTile = m->runTiles().noteToTouch;
  TouchAt(1, longTile->gameObject().localPosition().x, longTile->Bottom() + 5);
  OnSNote* shortTile = m->runTiles().noteToTouch;
  ASSERT_NE(shortTile, longTile);
  // The long tile covers the height of the short one, which must therefore lie in another lane,
  // where a second finger can reach it.
  ASSERT_NE(LaneOf(shortTile), LaneOf(longTile));
  TouchAt(2, shortTile->gameObject().localPosition().x, shortTile->Bottom() + 5);
  EXPECT_EQ(m->Outcome().nTiles, 2);
  EXPECT_EQ(m->HeldBy(1), longTile);
  EXPECT_EQ(m->HeldBy(2), shortTile);
  Release(2);
  EXPECT_EQ(m->Outcome().score, 1);
  // Lifting the second finger must end only its own hold.
  EXPECT_TRUE(longTile->Hold());
  Release(1);
  EXPECT_EQ(m->Outcome().score, 2);  // released at once: the head alone
}

// --- Stars ---

struct StarCase {
  int notes;
  // May be shorter than the number of notes but not longer, since the test would wait forever for
  // a tile that does not exist.
  std::vector<int> starAtHit;  // nStars after each hit
};

class StarTest : public PlayTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarTest, OneStarPerThirdOfTheNotes) {
  const auto& c = GetParam();
  Begin(EvenChart(120, c.notes, 200, 2000));
  StartRun();
  for (size_t i = 0; i < c.starAtHit.size(); ++i) {
    // The next tile may not be laid yet, so the camera is moved up until the generator supplies
    // one.
    while (!m->runTiles().noteToTouch) {
      m->field().noteCamera->gameObject().SetLocalPosition({0, m->cameraY() + 200, 0});
      m->GenerateNextNotes();
    }
    // Each hit uses a new finger because the earlier ones are never released. Stars and progress
    // therefore depend on hits alone, not on the points given at release.
    HitNext(static_cast<int>(i) + 1);
    EXPECT_EQ(m->Outcome().nStars, c.starAtHit[i]) << "after hit " << i + 1;
    EXPECT_FLOAT_EQ(m->field().progressBar->value(), static_cast<float>(i + 1) / c.notes);
  }
}

// The expected stars equal hits / max(1, notes / 3) in whole numbers. With 11 notes a star comes
// every 3 hits, and hits 10 and 11 add none; with 2 notes the step is held at 1. Four notes give a
// fourth star, so the count does not stop at three.
INSTANTIATE_TEST_SUITE_P(Cases, StarTest,
                         ::testing::Values(StarCase{9, {0, 0, 1, 1, 1, 2, 2, 2, 3}},
                                           StarCase{11, {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}},
                                           StarCase{2, {1, 2}}, StarCase{1, {1}},
                                           StarCase{4, {1, 2, 3, 4}}),
                         [](const ::testing::TestParamInfo<StarCase>& info) {
                           return testing::CaseNameOf(info.param.notes, "notes");
                         });

TEST_F(PlayTest, StarsLightTheBackgroundAndTheIndicators) {
  // With three notes the step is one, so each hit brings a star.
  Begin(EvenChart(120, 3, 200, 2000));
  StartRun();
  HitNext(1);
  ASSERT_EQ(m->Outcome().nStars, 1);
  EXPECT_TRUE(m->field().bubbleParticles->gameObject().activeSelf());
  EXPECT_TRUE(m->field().bubbleParticles->isPlaying());
  EXPECT_EQ(m->field().bubbleParticles->maxParticles(), 30);
  EXPECT_TRUE(m->field().listStarActive[0]->activeSelf());
  EXPECT_TRUE(m->field().sprStar1->enabled());
  EXPECT_TRUE(m->field().tweenStar1->enabled() && m->field().tweenStar1->playsForward());
  EXPECT_TRUE(m->field().star[0]->gameObject().activeSelf());
  EXPECT_TRUE(m->field().star[0]->enabled() && m->field().star[0]->playsForward());
  // This wait and the next lie on either side of four seconds after the hit, when the main
  // background is switched off.
  StepSeconds(3.9);
  EXPECT_TRUE(m->field().sprMain->enabled());
  StepSeconds(0.2);
  EXPECT_FALSE(m->field().sprMain->enabled());
  EXPECT_FALSE(m->field().star[0]->playsForward());
  // The star's tween is now running backwards, so its object has to stay on until that is over; it
  // is off a second later.
  EXPECT_TRUE(m->field().star[0]->gameObject().activeSelf());
  StepSeconds(1);
  EXPECT_FALSE(m->field().star[0]->gameObject().activeSelf());

  // Puts the next tile's bottom at the middle of the screen, so the hit lands in view wherever the
  // waiting above left the camera.
  m->field().noteCamera->gameObject().SetLocalPosition({0, m->runTiles().noteToTouch->Bottom(), 0});
  HitNext(2);
  ASSERT_EQ(m->Outcome().nStars, 2);
  EXPECT_TRUE(m->field().snowParticles->isPlaying());
  EXPECT_EQ(m->field().snowParticles->maxParticles(), 20);
  // The second star adds snow and also raises the bubble limit from 30 to 40; it does not replace
  // the bubbles.
  EXPECT_EQ(m->field().bubbleParticles->maxParticles(), 40);
  EXPECT_TRUE(m->field().listStarActive[1]->activeSelf());
  EXPECT_TRUE(m->field().sprStar2->enabled());
  EXPECT_TRUE(m->field().star[1]->gameObject().activeSelf());
  EXPECT_FALSE(m->field().star[0]->gameObject().activeSelf());
  StepSeconds(4.1);
  EXPECT_FALSE(m->field().sprStar1->enabled());

  m->field().noteCamera->gameObject().SetLocalPosition({0, m->runTiles().noteToTouch->Bottom(), 0});
  HitNext(3);
  ASSERT_EQ(m->Outcome().nStars, 3);
  EXPECT_TRUE(m->field().listStarActive[2]->activeSelf());
  EXPECT_TRUE(m->field().star[2]->gameObject().activeSelf());
}

// --- Start, finish ---

TEST_F(PlayTest, TheStartTileStartsTheRunOnlyOnceLoaded) {
  ASSERT_TRUE(m->Init(EvenChart(120, 10, 500)));
  EXPECT_TRUE(m->field().startNote->activeSelf());
  EXPECT_TRUE(m->field().startBanner->activeSelf());
  EXPECT_EQ(m->field().startNote->localPosition().y, OnManagerAccess::View(*m).touchPos);
  EXPECT_EQ(m->field().touchLine->localPosition().y, -474);
  const auto p = m->field().startNote->position();
  // Touches are given in screen coordinates, so the point 100 units above the tile's origin is
  // converted through the camera that shows it.
  const auto s = m->field().bgCamera->WorldToScreenPoint({p.x, p.y + 100, 0});
  platform::Input::Tap(0, {s.x, s.y});
  StepFrames(2);
  EXPECT_FALSE(m->runState().started);  // the overlay is still fading
  // Loading ends 1.2 s after Init: this wait stops just short of it and the next one passes it.
  StepSeconds(1.1);
  EXPECT_FALSE(m->runState().loadedData);
  StepSeconds(0.15);
  EXPECT_TRUE(m->runState().loadedData);
  EXPECT_FALSE(m->field().loadingOverlay->activeSelf());
  // A tap beside the start tile does nothing; any phase on it starts.
  const auto beside = m->field().bgCamera->WorldToScreenPoint({p.x + 300, p.y + 100, 0});
  platform::Input::BeginTouch(0, {beside.x, beside.y});
  StepFrames(1);
  // Also shows that the tap made during loading was not kept and acted on later.
  EXPECT_FALSE(m->runState().started);
  // Any phase counts: the finger slides onto the start tile.
  platform::Input::MoveTouch(0, {s.x, s.y});
  StepFrames(1);
  EXPECT_EQ(platform::Input::GetTouch(0).phase, platform::TouchPhase::Moved);
  EXPECT_TRUE(m->runState().started);
  EXPECT_FALSE(m->field().startNote->activeSelf());
  EXPECT_FALSE(m->field().startBanner->activeSelf());
}

TEST_F(PlayTest, AChartPlayedWithinItsLeadInStillHearsItsSongBeforeTheFinish) {
  Begin(Chart(120, {{0, 100}}));
  // Already true before the start tap, with the only tile laid but not played; finishing follows
  // once that tile has been hit and released.
  EXPECT_TRUE(m->runState().finished);
  StartRun();
  HitNext(1);
  Release(1);
  StepFrames(1);
  EXPECT_TRUE(m->runState().finishing);
  // The rest of the lead-in, then five seconds.
  const float toFinish = m->runState().waitTime;
  EXPECT_GT(toFinish, 5);
  // Stops 0.05 s before the finish and the next wait ends 0.05 s after it. By now the audio must
  // have started, although the last tile was played before the song began.
  StepSeconds(toFinish - 0.05);
  EXPECT_EQ(navigator.results, 0);
  EXPECT_EQ(audio.plays, 1);
  StepSeconds(0.1);
  EXPECT_EQ(navigator.results, 1);
  EXPECT_EQ(m->Outcome().nTiles, 1);
}

TEST_F(PlayTest, InitRefusesAChartItCannotPlay) {
  platform::LogCapture capture;
  EXPECT_FALSE(m->Init(nullptr));
  EXPECT_TRUE(capture.Contains("OnManager - Init without a chart: the run cannot start"));
  EXPECT_FALSE(m->Init(Chart(120, {})));
  EXPECT_TRUE(capture.Contains("OnManager - the chart has no notes: the run cannot start"));
  // NaN and infinity need cases of their own: a plain test for bpm <= 0 is false for both and
  // would let them through.
  for (float bpm : {0.0f, -60.0f, std::nanf(""), INFINITY}) {
    EXPECT_FALSE(m->Init(Chart(bpm, {{0, 100}}))) << bpm;
  }
  EXPECT_TRUE(capture.Contains("OnManager - the chart's tempo is not a positive number: the run cannot start"));
  EXPECT_FALSE(m->runState().isInit);
  StepFrames(5);  // nothing runs without a run
  EXPECT_TRUE(m->runTiles().notes.empty());
  // A refused chart also stops a run that was going.
  ASSERT_TRUE(m->Init(EvenChart(120, 10, 500)));
  StepFrames(1);
  ASSERT_FALSE(m->runTiles().notes.empty());
  EXPECT_FALSE(m->Init(Chart(120, {})));
  EXPECT_FALSE(m->runState().isInit);
  // Counted after the refusal, so the frames that follow must neither lay nor remove a tile.
  const size_t laid = m->runTiles().notes.size();
  StepFrames(5);
  EXPECT_EQ(m->runTiles().notes.size(), laid);  // the old field stands still
}

TEST_F(PlayTest, InitAgainClearsTheFieldIntoThePools) {
  Begin(Chart(120, {{0, 2000}, {500, 100}, {1000, 100}, {9000, 100}}));
  StartRun();
  HitNext(1);
  Release(1);
  const size_t tiles = m->runTiles().notes.size() + m->runTiles().simpleNotePool.size() + m->runTiles().longNotePool.size();
  ASSERT_TRUE(m->Init(m->chart()));
  EXPECT_TRUE(m->runTiles().notes.empty());
  // The total must not change: Init moves the laid tiles back into the pools without losing any,
  // and the same chart needs no new ones.
  EXPECT_EQ(m->runTiles().simpleNotePool.size() + m->runTiles().longNotePool.size(), tiles);
  for (auto* note : m->runTiles().simpleNotePool) EXPECT_FALSE(note->gameObject().activeSelf());
  EXPECT_EQ(m->Outcome().nTiles, 0);
  EXPECT_EQ(m->Outcome().score, 0);
  EXPECT_EQ(m->field().scoreLabel->text(), "0");
  EXPECT_EQ(m->field().progressBar->value(), 0);
  EXPECT_FALSE(m->runState().started);
  EXPECT_EQ(m->cameraY(), 0);
  // Init lays no tile, so there is nothing to touch until the first frame, and no pointer to a
  // tile of the old run is left behind.
  EXPECT_EQ(m->runTiles().noteToTouch, nullptr);
}

}  // namespace
}  // namespace tilefall
