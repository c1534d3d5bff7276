// The run on an audio device's own clock: a song heard a little after it is
// started and played slower or faster than the engine's clock; the view follows
// what is heard, the player's offset shifts it, and the bot's hits, judged against
// the view, land on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "gameplay/audio_offset.h"
#include "gameplay/player_bot.h"
#include "platform/player_prefs.h"
#include "play_fixture.h"

namespace tilefall {
namespace {
using testing::EvenChart;
using testing::PlayTest;

// Song audio on a simulated device: what is started or sought is heard
// `startDelayMs` later, then runs at `speed` times the engine's clock.
class DeviceAudioPlayer : public platform::AudioPlayer {
 public:
  DeviceAudioPlayer(double speed, double startDelayMs) : speed_(speed), startDelayMs_(startDelayMs) {}
  platform::AudioLoad Load(const std::string&, bool) override { return {1, {}}; }
  void Release(int) override {}
  void Play(int) override {
    ++plays;
    if (playing_) return;
    playing_ = true;
    heardFromMs_ = NowMs() + startDelayMs_;
  }
  void Pause(int) override {
    if (!playing_) return;
    baseMs_ = HeardPositionMs(0).value_or(baseMs_);
    playing_ = false;
  }
  void Seek(int, double milliseconds) override {
    baseMs_ = milliseconds;
    heardFromMs_ = NowMs() + startDelayMs_;
    lastSeekMs = milliseconds;
  }
  void PauseAll() override { Pause(0); }
  bool IsPlaying(int) const override { return playing_; }
  double PositionMs(int) const override { return HeardPositionMs(0).value_or(baseMs_); }
  std::optional<double> HeardPositionMs(int) const override {
    if (!playing_ || NowMs() < heardFromMs_) return std::nullopt;
    return baseMs_ + (NowMs() - heardFromMs_) * speed_;
  }
  double StartDelayMs() const override { return startDelayMs_; }
  double DurationMs(int) const override { return -1; }
  bool IsSilent() const override { return false; }

  int plays = 0;
  double lastSeekMs = -1;

 private:
  static double NowMs() { return platform::Time::realtimeSinceStartup() * 1000; }
  double speed_, startDelayMs_;
  bool playing_ = false;
  double baseMs_ = 0;
  double heardFromMs_ = 0;
};

class DeviceClockTest : public PlayTest {
 protected:
  void TearDown() override {
    platform::PlayerPrefs::DeleteKey(kAudioOffsetKey);
    PlayTest::TearDown();
  }
  // The run's audio; kept by the fixture, since the controller lets go of it
  // only when the world is torn down.
  DeviceAudioPlayer& Use(double speed, double startDelayMs) {
    device_ = std::make_unique<DeviceAudioPlayer>(speed, startDelayMs);
    m->audio = device_.get();
    return *device_;
  }
  void BeginPlayed(int notes) {
    Begin(EvenChart(120, notes, 1000));
    StartRun();
    engine().CreateObject("PlayerBot")->AddComponent<PlayerBot>(m);
  }
  // About 1/60 s, give or take 3 ms.
  double JitteryFrame() { return 1.0 / 60 + jitter_(rng_); }

  std::unique_ptr<DeviceAudioPlayer> device_;
  std::mt19937 rng_{20261230};
  std::uniform_real_distribution<double> jitter_{-0.003, 0.003};
};

TEST_F(DeviceClockTest, OverTenMinutesTheViewStaysOnADeviceOnePercentSlow) {
  DeviceAudioPlayer& device = Use(0.99, 15);
  BeginPlayed(600);
  const double startS = engine().Time().realtimeSinceStartup;
  std::vector<double> differences;
  while (engine().Time().realtimeSinceStartup - startS < 600) {
    engine().Step(JitteryFrame());
    ASSERT_FALSE(m->runState().dead) << "the bot missed a tile";
    const std::optional<double> heard = device.HeardPositionMs(0);
    if (heard && *heard > 1000) differences.push_back(std::abs(m->songTimeMs() - *heard));
  }
  EXPECT_EQ(device.plays, 1);
  // The frames' jitter of 3 ms reaches the view through the smoothed frame time,
  // as on the engine's clock; the device's rate adds nothing lasting.
  std::sort(differences.begin(), differences.end());
  const double p99 = differences[differences.size() * 99 / 100], worst = differences.back();
  EXPECT_LE(p99, 5.0);
  EXPECT_LE(worst, 8.0);
  RecordProperty("p99_ms", std::to_string(p99));
  RecordProperty("worst_ms", std::to_string(worst));
  // The view is where the device is, six seconds behind the engine's clock.
  const double engineSongMs = (engine().Time().realtimeSinceStartup - startS) * 1000 - m->runState().waitDuration * 1000;
  EXPECT_NEAR(engineSongMs - m->songTimeMs(), 6000, 100);
  EXPECT_GE(m->Outcome().nTiles, 580);
}

TEST_F(DeviceClockTest, TheSongStartsWhereTheViewIsWhenItsFirstBufferIsHeard) {
  DeviceAudioPlayer& device = Use(1.0, 17);
  Begin(EvenChart(120, 20, 1000));  // lead-in 243 ms
  StartRun();
  // Steady frames: the smoothed frame time is the real one.
  while (device.plays == 0) engine().Step(1.0 / 60);
  // Started ahead of the view by the device's wait for its next buffer.
  EXPECT_NEAR(device.lastSeekMs, m->songTimeMs() + 17, 0.5);
  while (!device.HeardPositionMs(0)) engine().Step(1.0 / 60);
  EXPECT_NEAR(*device.HeardPositionMs(0), m->songTimeMs(), 0.6);
}

TEST_F(DeviceClockTest, TheOffsetPutsTheViewThatFarFromWhatIsHeard) {
  platform::PlayerPrefs::SetInt(kAudioOffsetKey, -40);
  DeviceAudioPlayer& device = Use(1.005, 10);
  BeginPlayed(60);
  for (int i = 0; i < 60 * 30; ++i) {
    engine().Step(JitteryFrame());
    ASSERT_FALSE(m->runState().dead);
  }
  ASSERT_TRUE(device.HeardPositionMs(0));
  EXPECT_NEAR(m->songTimeMs() - *device.HeardPositionMs(0), -40, 3.0);
}

}  // namespace
}  // namespace tilefall
