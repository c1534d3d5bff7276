// The view and the song audio in step: the view's position over long runs at
// several frame rates, the audio's start after the lead-in, the player's audio
// offset, and the resume after an application pause, against an audio position
// that is reported per 21 ms buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "buffered_audio_player.h"
#include "gameplay/audio_offset.h"
#include "gameplay/player_bot.h"
#include "platform/frame_time.h"
#include "platform/player_prefs.h"
#include "play_fixture.h"
#include "support/case_names.h"

namespace tilefall {
namespace {
using testing::BufferedAudioPlayer;
using testing::Chart;
using testing::EvenChart;
using testing::PlayTest;

// --- The view over a long run ---

struct RateCase {
  int hz;
  float bpm;
};

class ViewDriftTest : public PlayTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(ViewDriftTest, AfterThreeMinutesOfSteadyFramesTheViewIsWhereTheSongIs) {
  const auto c = GetParam();
  constexpr double kMinutesMs = 180000;
  constexpr float kNoteMs = 180500;  // laid shortly before the end; nothing to hit before it
  Begin(Chart(c.bpm, {{kNoteMs, 100}}));
  ASSERT_EQ(m->runState().waitDuration, 0);
  StartRun();
  const double startMs = engine().Time().realtimeSinceStartup * 1000;
  const double dt = 1.0 / c.hz;
  while (engine().Time().realtimeSinceStartup * 1000 - startMs < kMinutesMs - 0.5) engine().Step(dt);
  const double songMs = engine().Time().realtimeSinceStartup * 1000 - startMs;

  EXPECT_NEAR(m->songTimeMs(), songMs, 0.2);
  // The camera object (a float) agrees: the tile stands its note time ahead of
  // the touch line.
  ASSERT_EQ(m->runTiles().notes.size(), 1u);
  const float units = c.bpm / 60;
  EXPECT_NEAR(m->runTiles().notes.front()->Bottom() - m->touchLineY(), units * (kNoteMs - songMs), units * 0.2);
}

INSTANTIATE_TEST_SUITE_P(Rates, ViewDriftTest,
                         ::testing::Values(RateCase{60, 120}, RateCase{120, 120}, RateCase{144, 120},
                                           RateCase{60, 200}, RateCase{144, 200}),
                         [](const ::testing::TestParamInfo<RateCase>& info) {
                           return testing::CaseNameOf(info.param.hz, "Hz", info.param.bpm, "bpm");
                         });

// --- Audio and view in step ---

// How far the audio runs ahead of the view, per window of frames. A position
// reported per buffer trails the true one by half a buffer on average, so the
// window's mean of (reported + half a buffer - view time) estimates it.
class SyncMeter {
 public:
  static constexpr int kWindowFrames = 120;
  void Sample(double audioMs, double viewMs) {
    sum_ += audioMs + BufferedAudioPlayer::kBufferMs / 2 - viewMs;
    if (++count_ == kWindowFrames) {
      windows.push_back(sum_ / count_);
      sum_ = 0;
      count_ = 0;
    }
  }
  double WorstFrom(double target) const {
    double worst = 0;
    for (double w : windows) worst = std::max(worst, std::abs(w - target));
    return worst;
  }
  std::vector<double> windows;

 private:
  double sum_ = 0;
  int count_ = 0;
};

class AudioSyncTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    m->audio = &song_;
  }
  void TearDown() override {
    platform::PlayerPrefs::DeleteKey(kAudioOffsetKey);
    PlayTest::TearDown();
  }
  // Starts a run of 120 bpm notes every second that the bot plays.
  void BeginPlayed(int notes) {
    Begin(EvenChart(120, notes, 1000));
    StartRun();
    engine().CreateObject("PlayerBot")->AddComponent<PlayerBot>(m);
  }
  // About 1/60 s, give or take 3 ms, and every 300th frame a dropped one.
  double JitteryFrame() {
    ++frame_;
    const double dropped = frame_ % 300 == 0 ? 1.0 / 60 : 0;
    return 1.0 / 60 + jitter_(rng_) + dropped;
  }
  // Jittery frames for `seconds`, sampled while the song plays and the run is alive.
  void Play(double seconds, SyncMeter* meter) {
    const double end = engine().Time().realtimeSinceStartup + seconds;
    while (engine().Time().realtimeSinceStartup < end) {
      engine().Step(JitteryFrame());
      ASSERT_FALSE(m->runState().dead) << "the bot missed a tile";
      if (meter && song_.IsPlaying(0)) meter->Sample(song_.PositionMs(0), m->songTimeMs());
    }
  }

  BufferedAudioPlayer song_;
  std::mt19937 rng_{20240611};
  std::uniform_real_distribution<double> jitter_{-0.003, 0.003};
  int frame_ = 0;
};

TEST_F(AudioSyncTest, TenMinutesOfJitteryFramesKeepAudioAndViewWithinFiveMs) {
  BeginPlayed(610);
  SyncMeter meter;
  Play(600, &meter);
  EXPECT_EQ(song_.plays, 1);  // started once, never re-positioned
  ASSERT_GT(meter.windows.size(), 250u);
  const double worst = meter.WorstFrom(0);
  EXPECT_LE(worst, 5.0);
  RecordProperty("worst_window_ms", std::to_string(worst));
  EXPECT_GE(m->Outcome().nTiles, 599);
}

TEST_F(AudioSyncTest, TheAudioStartsWhereTheViewIsWhenTheLeadInRunsOut) {
  Begin(EvenChart(120, 20, 1000));  // lead-in 243 ms
  StartRun();
  while (song_.plays == 0) engine().Step(JitteryFrame());
  // The frame ran past the lead-in's end: the audio starts that far in.
  EXPECT_GT(m->songTimeMs(), 0);
  EXPECT_NEAR(song_.lastSeekMs, m->songTimeMs(), 0.5);
  EXPECT_NEAR(song_.TrueMs(), m->songTimeMs(), 0.5);
}

struct OffsetCase {
  int stored;
  int applied;
};

class AudioOffsetTest : public AudioSyncTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(AudioOffsetTest, TheOffsetShiftsTheAudioAgainstTheView) {
  const auto c = GetParam();
  platform::PlayerPrefs::SetInt(kAudioOffsetKey, c.stored);
  BeginPlayed(40);
  EXPECT_EQ(m->runState().audioOffsetMs, c.applied);
  while (song_.plays == 0) engine().Step(JitteryFrame());
  // A later offset starts the audio that much behind the view.
  EXPECT_NEAR(m->songTimeMs() - song_.TrueMs(), c.applied, 0.5);
  SyncMeter meter;
  Play(20, &meter);
  EXPECT_LE(meter.WorstFrom(-c.applied), 5.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioOffsetTest,
                         ::testing::Values(OffsetCase{50, 50}, OffsetCase{-100, -100}, OffsetCase{-300, -300},
                                           OffsetCase{300, 300}, OffsetCase{1000, 300}, OffsetCase{-5000, -300}),
                         [](const ::testing::TestParamInfo<OffsetCase>& info) {
                           return testing::CaseNameOf("stored", info.param.stored, "ms");
                         });

TEST_F(AudioSyncTest, AfterAPauseAndItsCountAudioAndViewGoOnWithinFiveMs) {
  BeginPlayed(80);
  Play(20, nullptr);
  ASSERT_TRUE(song_.IsPlaying(0));
  engine().SetApplicationPaused(true);  // the window lost the focus
  engine().SetApplicationPaused(false);
  ASSERT_TRUE(m->isPaused());
  const double view = m->songTimeMs();
  const double heard = song_.TrueMs();
  for (int i = 0; i < 300; ++i) engine().Step(JitteryFrame());
  EXPECT_FALSE(song_.IsPlaying(0));
  EXPECT_EQ(m->songTimeMs(), view);
  EXPECT_EQ(song_.TrueMs(), heard);
  m->ResumeRun();
  while (m->isPaused()) {
    engine().Step(JitteryFrame());
    if (m->isPaused()) {
      ASSERT_EQ(m->songTimeMs(), view);
    }
  }
  // The frame the field moves again, the song is seeked to where the view stands.
  EXPECT_TRUE(song_.IsPlaying(0));
  EXPECT_NEAR(song_.TrueMs(), m->songTimeMs(), 0.5);
  for (int i = 0; i < 30; ++i) {
    engine().Step(JitteryFrame());
    EXPECT_NEAR(song_.TrueMs(), m->songTimeMs(), 5.0);
  }
  SyncMeter meter;
  Play(20, &meter);
  EXPECT_LE(meter.WorstFrom(0), 5.0);
}

class ReviveSyncTest : public AudioSyncTest, public ::testing::WithParamInterface<int> {};

TEST_P(ReviveSyncTest, TheHitThatRevivesStartsTheAudioWhereTheViewIs) {
  const int offset = GetParam();
  platform::PlayerPrefs::SetInt(kAudioOffsetKey, offset);
  Begin(EvenChart(120, 20, 1000));
  StartRun();
  while (!m->runState().dead) engine().Step(1.0 / 60);  // the first tile leaves the screen untouched
  StepSeconds(1.6);
  ASSERT_EQ(m->runDeath().deadStatus, DeadStatus::IDLE);
  m->Continue();
  HitNext(1);
  ASSERT_FALSE(m->runState().dead);
  StepSeconds(1);
  EXPECT_TRUE(song_.IsPlaying(0));
  EXPECT_NEAR(m->songTimeMs() - song_.TrueMs(), offset, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Offsets, ReviveSyncTest, ::testing::Values(0, 50, -100),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return testing::CaseNameOf("offset", info.param, "ms");
                         });

}  // namespace
}  // namespace tilefall
