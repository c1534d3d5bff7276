// A run heard through the audio player: the headless player on the manual clock
// stands in for the mixer, so the song position can be read frame by frame.
#include <gtest/gtest.h>

#include "platform/audio/headless_audio_player.h"
#include "play_fixture.h"

namespace tilefall {
namespace {
using testing::EvenChart;
using testing::PlayTest;

class SongOnThePlayerTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    const auto load = player.Load("twinkle.mp3", false);
    ASSERT_TRUE(load) << load.error;
    m->audio = &player;
    OnManagerAccess::State(*m).musicID = load.handle;
  }
  // The song time the view shows: the chart time now on the touch line.
  double ViewSongMs() const { return m->songTimeMs(); }

  platform::HeadlessAudioPlayer player;
};

TEST_F(SongOnThePlayerTest, TheSongStartsAfterTheLeadInAndStopsAtTheMissedTile) {
  Begin(EvenChart(60, 10, 1000));  // 1 unit per ms: a lead-in of 270 ms
  StartRun();
  EXPECT_FALSE(player.IsPlaying(m->runState().musicID));
  StepSeconds(0.2);
  EXPECT_FALSE(player.IsPlaying(m->runState().musicID)) << "still in the lead-in";
  StepSeconds(0.3);
  ASSERT_TRUE(player.IsPlaying(m->runState().musicID));
  // Started where the view is (to the whole millisecond the seek takes).
  EXPECT_NEAR(player.PositionMs(m->runState().musicID), ViewSongMs(), 1);

  // Nothing is tapped: the first tile leaves the screen, the song waits at its time.
  while (!m->runState().dead) StepFrames(1);
  EXPECT_FALSE(player.IsPlaying(m->runState().musicID));
  EXPECT_DOUBLE_EQ(player.PositionMs(m->runState().musicID), 0);

  // Revived, the next hit resumes the song from that tile.
  StepSeconds(1.6);
  ASSERT_EQ(m->runDeath().deadStatus, DeadStatus::IDLE);
  m->Continue();
  StepFrames(1);
  HitNext();
  EXPECT_TRUE(player.IsPlaying(m->runState().musicID));
  StepSeconds(0.5);
  EXPECT_NEAR(player.PositionMs(m->runState().musicID), 500, 1000.0 / 60 + 1);
}

TEST_F(SongOnThePlayerTest, AnApplicationPausePausesTheSongAndResumedItGoesOnWhereTheViewStands) {
  Begin(EvenChart(60, 10, 1000));
  StartRun();
  StepSeconds(0.5);
  ASSERT_TRUE(player.IsPlaying(m->runState().musicID));
  const double before = player.PositionMs(m->runState().musicID);
  engine().SetApplicationPaused(true);
  EXPECT_FALSE(player.IsPlaying(m->runState().musicID));
  EXPECT_TRUE(m->isPaused());
  engine().SetApplicationPaused(false);
  StepSeconds(2);
  EXPECT_DOUBLE_EQ(player.PositionMs(m->runState().musicID), before);
  m->ResumeRun();
  while (m->isPaused()) StepFrames(1);
  EXPECT_TRUE(player.IsPlaying(m->runState().musicID));
  EXPECT_NEAR(player.PositionMs(m->runState().musicID), m->songTimeMs(), 1);
  StepSeconds(0.3);
  EXPECT_NEAR(player.PositionMs(m->runState().musicID), m->songTimeMs(), 5);
}

}  // namespace
}  // namespace tilefall
