// A run held still on the manual clock: paused by its button or by the window
// losing the focus, nothing of it moves (view, song, lead-in, death sequence);
// resumed, a count of 3-2-1 runs before the field moves again; a revived run's
// next tile pulses under a "tap to continue" hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/pause_controls.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"
#include "play_fixture.h"

namespace tilefall {
namespace {

using testing::EvenChart;

// These tests drive a whole play field through its pauses and read the result from the controller,
// the recording audio player and the navigator's counters. Begin lays out a chart and waits out
// the loading overlay, StartRun taps the start tile, and time then passes only in stepped frames,
// so values taken before a wait can be compared exactly after it. PauseNow, Shown and CountText
// serve both fixtures; the parameterised one runs its single test body once for each way of
// pausing.
enum class PauseBy { Button, FocusLoss };

class PauseTest : public testing::PlayTest {
 protected:
  // Both ways step one frame while the pause holds. For a focus loss the focus comes back only
  // after that frame, so the caller goes on with a focused window and a run that must still be
  // paused.
  void PauseNow(PauseBy by) {
    if (by == PauseBy::Button) ASSERT_TRUE(m->pauseControls().pauseButton->Click());
    else engine().SetApplicationPaused(true);
    StepFrames(1);
    if (by == PauseBy::FocusLoss) engine().SetApplicationPaused(false);  // back: the run still waits
  }
  // A null part counts as hidden, and so does a part whose parent is inactive.
  bool Shown(const platform::Component* part) const { return part && part->gameObject().activeInHierarchy(); }
  // An empty string stands for a hidden label, so comparing with "" checks that no count is on
  // screen, whatever text the label still holds.
  std::string CountText() const {
    const auto* label = m->pauseControls().countLabel;
    return Shown(label) ? label->text() : "";
  }
};

class PauseByTest : public PauseTest, public ::testing::WithParamInterface<PauseBy> {};

TEST_P(PauseByTest, TheFieldAndTheSongStandStillUntilResumedAndCountedIn) {
  // The first note is at 2000 ms, so no note is due yet when the pause comes one second in.
  Begin(EvenChart(120, 40, 500, 2000));  // no lead-in: the song starts at the start tap
  StartRun();
  StepSeconds(1);
  ASSERT_TRUE(audio.playing);
  PauseNow(GetParam());
  EXPECT_TRUE(m->isPaused());
  EXPECT_EQ(navigator.pausePanels, 1);
  EXPECT_FALSE(audio.playing);

  const float camera = m->cameraY();
  const double songMs = m->songTimeMs();
  const float waitTime = m->runState().waitTime;
  const size_t onField = m->runTiles().notes.size();
  StepSeconds(10);  // far longer than a tile takes to leave the screen
  EXPECT_EQ(m->cameraY(), camera);
  EXPECT_EQ(m->songTimeMs(), songMs);
  EXPECT_EQ(m->runState().waitTime, waitTime);
  EXPECT_EQ(m->runTiles().notes.size(), onField);
  EXPECT_FALSE(m->runState().dead);
  EXPECT_FALSE(audio.playing);
  EXPECT_EQ(navigator.pausePanels, 1);

  // Resumed: 3, 2, 1 with the field still, then it moves and the song goes on.
  m->ResumeRun();
  std::vector<std::string> counted;
  while (m->isPaused()) {
    // Only changes are recorded, so many frames of "3" make one entry. The first reading comes
    // before any frame is stepped: the "3" must be up as soon as ResumeRun returns, or an empty
    // entry would spoil the list.
    if (counted.empty() || counted.back() != CountText()) counted.push_back(CountText());
    StepFrames(1);
    // The frame that ends the pause must also hide the label.
    ASSERT_TRUE(m->isPaused() || !Shown(m->pauseControls().countLabel));
    if (m->isPaused()) {
      ASSERT_EQ(m->cameraY(), camera);
      ASSERT_FALSE(audio.playing);
    }
  }
  EXPECT_EQ(counted, (std::vector<std::string>{"3", "2", "1"}));
  // No frame was stepped since the loop ended, so the very frame that ended the pause must have
  // moved the view and restarted the song.
  EXPECT_GT(m->cameraY(), camera);
  EXPECT_TRUE(audio.playing);
  // The song must be sought to the run's own time, or tiles and music would drift apart after a
  // pause.
  EXPECT_NEAR(audio.lastSeekMs, m->songTimeMs(), 1);
  StepSeconds(0.5);
  EXPECT_GT(m->songTimeMs(), songMs + 400);
}

// The lambda's text ends each test's name, as in Ways/PauseByTest.<test>/FocusLoss; gtest allows
// only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Ways, PauseByTest, ::testing::Values(PauseBy::Button, PauseBy::FocusLoss),
                         [](const ::testing::TestParamInfo<PauseBy>& info) {
                           return std::string(info.param == PauseBy::Button ? "PauseButton" : "FocusLoss");
                         });

TEST_F(PauseTest, TheCountTakesThreeSecondsOfTheClock) {
  Begin(EvenChart(120, 40, 500));
  StartRun();
  StepSeconds(0.5);
  PauseNow(PauseBy::Button);
  m->ResumeRun();
  // 2.9 s and then 3.1 s bracket the end of the count, with a tenth of a second to spare on either
  // side.
  StepSeconds(2.9);
  EXPECT_TRUE(m->isPaused());
  EXPECT_EQ(CountText(), "1");
  StepSeconds(0.2);
  EXPECT_FALSE(m->isPaused());
  EXPECT_EQ(CountText(), "");
}

TEST_F(PauseTest, PausedAgainDuringTheCountTheRunWaitsForTheNextResume) {
  Begin(EvenChart(120, 40, 500));
  StartRun();
  StepSeconds(0.5);
  PauseNow(PauseBy::Button);
  m->ResumeRun();
  StepSeconds(1.5);
  PauseNow(PauseBy::FocusLoss);
  EXPECT_EQ(navigator.pausePanels, 2);
  EXPECT_EQ(CountText(), "");
  // Five seconds outlast the 1.5 s that were left of the broken-off count, so a count still
  // running unseen would end the pause here.
  StepSeconds(5);
  EXPECT_TRUE(m->isPaused());
  EXPECT_FALSE(audio.playing);
  m->ResumeRun();
  StepSeconds(3.1);
  EXPECT_FALSE(m->isPaused());
  EXPECT_TRUE(audio.playing);
}

TEST_F(PauseTest, AFingerOnALongTileIsLetGoAtThePauseAndScoresWhatItHeld) {
  Begin(testing::Chart(120, {{0, 2000}, {3000, 100}}));
  StartRun();
  while (m->runTiles().noteToTouch->Bottom() > m->touchLineY()) StepFrames(1);
  // Finger 1 is never released in this test, so letting go and scoring must both come from the
  // pause itself.
  HitNext(1);
  StepSeconds(0.5);
  ASSERT_FALSE(m->holdNotes().empty());
  PauseNow(PauseBy::Button);
  EXPECT_TRUE(m->holdNotes().empty());
  EXPECT_GT(m->Outcome().score, 0);
}

TEST_F(PauseTest, TheDeathSequenceWaitsToo) {
  Begin(EvenChart(120, 20, 1000));
  StartRun();
  while (!m->runState().dead) StepFrames(1);  // the first tile leaves the screen untouched
  StepSeconds(0.3);
  ASSERT_EQ(m->runDeath().deadStatus, DeadStatus::MOVING);
  const float deadTime = m->runDeath().deadTime;
  PauseNow(PauseBy::FocusLoss);
  StepSeconds(5);
  EXPECT_EQ(m->runDeath().deadStatus, DeadStatus::MOVING);
  EXPECT_EQ(m->runDeath().deadTime, deadTime);
  EXPECT_EQ(navigator.continues, 0);
  m->ResumeRun();
  // Three seconds of count, then 1.5 s of death sequence. With the 0.3 s before the pause that
  // makes 1.8 s, more than the 1.6 s after which the revival test below finds it IDLE.
  StepSeconds(3 + 1.5);
  EXPECT_EQ(m->runDeath().deadStatus, DeadStatus::IDLE);
  EXPECT_EQ(navigator.continues, 1);
  // While the offer is open the offer has the say: no pause over it.
  EXPECT_FALSE(m->CanPause());
  engine().SetApplicationPaused(true);
  engine().SetApplicationPaused(false);
  EXPECT_FALSE(m->isPaused());
}

TEST_F(PauseTest, BeforeTheStartTapFocusLossLeavesTheRunAndResumeNeedsNoCount) {
  Begin(EvenChart(120, 20, 1000));
  engine().SetApplicationPaused(true);
  engine().SetApplicationPaused(false);
  EXPECT_FALSE(m->isPaused());
  ASSERT_TRUE(m->PauseRun());
  StepFrames(1);
  EXPECT_EQ(navigator.pausePanels, 1);
  m->ResumeRun();
  // Checked without stepping a frame: before the start tap ResumeRun must end the pause at once.
  // The StartRun that follows asserts that the start tile still works.
  EXPECT_FALSE(m->isPaused());
  StartRun();
}

TEST_F(PauseTest, AFreshRunOnTheSameFieldStartsWithNothingOfTheLastPause) {
  Begin(EvenChart(120, 40, 500));
  StartRun();
  StepSeconds(0.5);
  PauseNow(PauseBy::Button);
  m->ResumeRun();
  StepFrames(1);
  ASSERT_EQ(CountText(), "3");
  // Init runs in the middle of the count, and no frame follows before the checks, so Init itself
  // has to clear the pause and hide the label.
  ASSERT_TRUE(m->Init(m->chart()));
  EXPECT_FALSE(m->isPaused());
  EXPECT_EQ(CountText(), "");
}

TEST_F(PauseTest, ALeftRunNeverMovesAgain) {
  Begin(EvenChart(120, 40, 500));
  StartRun();
  StepSeconds(1);
  // The fixture sets this counter to 0, so it is raised here to make the final zero prove a reset.
  Static::countPSContinuePopup = 2;
  m->DiscardRun();
  m->ResumeRun();
  const float camera = m->cameraY();
  StepSeconds(5);
  EXPECT_EQ(m->cameraY(), camera);
  EXPECT_FALSE(audio.playing);
  EXPECT_FALSE(m->CanPause());
  EXPECT_EQ(navigator.results, 0);
  EXPECT_EQ(Static::countPSContinuePopup, 0);
}

TEST_F(PauseTest, ARevivedRunsNextTilePulsesUnderTheHintUntilItIsHit) {
  Begin(EvenChart(120, 20, 1000));
  StartRun();
  while (!m->runState().dead) StepFrames(1);
  StepSeconds(1.6);
  ASSERT_EQ(m->runDeath().deadStatus, DeadStatus::IDLE);
  const PauseControls& parts = m->pauseControls();
  EXPECT_FALSE(Shown(parts.reviveHint));
  m->Continue();
  StepFrames(1);
  ASSERT_TRUE(Shown(parts.reviveHint));
  EXPECT_EQ(parts.reviveHint->text(), platform::Localization::Get(kTapToContinueKey));
  ASSERT_TRUE(Shown(parts.reviveGlow));
  const OnSNote* next = m->runTiles().noteToTouch;
  EXPECT_EQ(parts.reviveGlow->gameObject().localPosition().x, next->gameObject().localPosition().x);
  // The glow's position is its middle, so half its height is taken off to compare its lower edge
  // with the tile's.
  EXPECT_NEAR(parts.reviveGlow->gameObject().localPosition().y - parts.reviveGlow->size().y / 2, next->Bottom(), 0.01);

  // It breathes: its alpha rises and falls.
  float low = 1, high = 0;
  // Starting low at 1 and high at 0 lets the first alpha read replace both; only the swing between
  // them is checked, not its exact ends.
  for (int i = 0; i < 60; ++i) {
    StepFrames(1);
    low = std::min(low, parts.reviveGlow->alpha());
    high = std::max(high, parts.reviveGlow->alpha());
  }
  EXPECT_GT(high - low, 0.25f);

  HitNext(1);
  StepFrames(1);
  EXPECT_FALSE(m->runState().dead);
  EXPECT_FALSE(Shown(parts.reviveHint));
  EXPECT_FALSE(Shown(parts.reviveGlow));
}

}  // namespace
}  // namespace tilefall
