// The view on the device's clock: a simulated device that reports where it plays
// once per buffer (interpolated in between, as the mixer's clock is), running off
// its nominal rate, with jittery buffer times, and stalling; the view is fed the
// manual clock's frame times.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>

#include "gameplay/audio_clock_follower.h"
#include "support/case_names.h"

namespace tilefall {
namespace {

constexpr double kBufferMs = 1024 * 1000.0 / 44100;

// A device whose buffers of kBufferMs of song each take `speed`-scaled real time
// (speed 0.99: 1 % slow), each one up to `jitterMs` early or late.
class SimulatedDevice {
 public:
  SimulatedDevice(double speed, double jitterMs) : speed_(speed), jitter_(-jitterMs, jitterMs) {}
  // Where the song is heard at real time `nowMs`: the last buffer's start, plus
  // the time since, at most one buffer.
  double HeardMs(double nowMs) {
    while (nextBufferAt_ <= nowMs) {
      bufferAt_ = nextBufferAt_;
      bufferStartMs_ = mixedMs_;
      mixedMs_ += kBufferMs;
      scheduledAt_ = std::max(scheduledAt_ + kBufferMs / speed_, stalledUntil_);
      nextBufferAt_ = std::max(scheduledAt_ + jitter_(random_), bufferAt_);
    }
    return bufferStartMs_ + std::min(nowMs - bufferAt_, kBufferMs);
  }
  // No buffer is played from `fromMs` to `untilMs`.
  void Stall(double fromMs, double untilMs) {
    HeardMs(fromMs);
    stalledUntil_ = untilMs;
    scheduledAt_ = std::max(scheduledAt_, untilMs);
    nextBufferAt_ = std::max(nextBufferAt_, untilMs);
  }

 private:
  double speed_;
  std::mt19937 random_{23};
  std::uniform_real_distribution<double> jitter_;
  double bufferAt_ = 0, nextBufferAt_ = 0, scheduledAt_ = 0, bufferStartMs_ = 0, mixedMs_ = 0, stalledUntil_ = 0;
};

// A run of frames at `hz` from a view `startErrorMs` off the device. Records the
// largest distance after the first few seconds and every frame's speed.
struct FollowedRun {
  double worstAfterSettlingMs = 0;
  double endMs = 0;
  double fastestStep = 0, slowestStep = 10;  // view step per frame time
  int seeks = 0;
};
// A stall of `stallMs` from `stallAtMs` (none when negative).
FollowedRun Follow(double speed, int hz, double seconds, double startErrorMs, double jitterMs = 1,
                   double stallAtMs = -1, double stallMs = 0) {
  SimulatedDevice device(speed, jitterMs);
  AudioClockFollower follower;
  FollowedRun run;
  const double frameMs = 1000.0 / hz;
  double viewMs = startErrorMs;
  double nowMs = 0;
  for (int frame = 0; nowMs < seconds * 1000; ++frame) {
    nowMs = (frame + 1) * frameMs;
    if (stallAtMs >= 0 && nowMs >= stallAtMs) {
      device.Stall(stallAtMs, stallAtMs + stallMs);
      stallAtMs = -1;
    }
    const double deviceMs = device.HeardMs(nowMs);
    const double before = viewMs;
    viewMs = follower.Follow(viewMs, {frameMs, frameMs, nowMs}, deviceMs);
    if (follower.seeks() == run.seeks) {
      run.fastestStep = std::max(run.fastestStep, (viewMs - before) / frameMs);
      run.slowestStep = std::min(run.slowestStep, (viewMs - before) / frameMs);
    }
    run.seeks = follower.seeks();
    if (nowMs > 5000) run.worstAfterSettlingMs = std::max(run.worstAfterSettlingMs, std::abs(viewMs - deviceMs));
    run.endMs = viewMs - deviceMs;
  }
  return run;
}

struct DeviceCase {
  double speed;
  int hz;
  double startErrorMs;
};

class FollowDeviceTest : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(FollowDeviceTest, TheViewSettlesOnTheDeviceAndStaysThereWithoutAJump) {
  const DeviceCase c = GetParam();
  const FollowedRun run = Follow(c.speed, c.hz, 600, c.startErrorMs);
  EXPECT_EQ(run.seeks, 0);
  // Within a few ms after five seconds, for ten minutes; no drift at the end.
  EXPECT_LT(run.worstAfterSettlingMs, 3);
  EXPECT_LT(std::abs(run.endMs), 2);
  // Never faster or slower than the bounded correction.
  constexpr double kBound = AudioClockFollower::kMaxRateCorrection + 1e-9;
  EXPECT_LE(run.fastestStep, 1 + kBound);
  EXPECT_GE(run.slowestStep, 1 - kBound);
}

INSTANTIATE_TEST_SUITE_P(Devices, FollowDeviceTest,
                         ::testing::Values(DeviceCase{1.0, 60, 0}, DeviceCase{0.99, 60, 0}, DeviceCase{0.99, 144, 20},
                                           DeviceCase{0.989, 60, -20}, DeviceCase{1.01, 120, 15},
                                           DeviceCase{1.0, 30, 22}),
                         [](const ::testing::TestParamInfo<DeviceCase>& info) {
                           return testing::CaseNameOf(info.index, "_", info.param.hz, "Hz");
                         });

TEST(AudioClockFollowerTest, ASlowDeviceIsMatchedByAViewThatSlowsByNoMoreThanItNeeds) {
  const FollowedRun run = Follow(0.99, 60, 120, 0, 0);
  // The correction is what the device needs (1 % slower), not its bound.
  EXPECT_GT(run.slowestStep, 1 - AudioClockFollower::kMaxRateCorrection * 0.75);
  EXPECT_LT(run.worstAfterSettlingMs, 1);
}

TEST(AudioClockFollowerTest, AStalledDeviceIsRejoinedByOneSeekOnceItPlaysAgain) {
  // 400 ms of no buffer at the first minute: the view runs on meanwhile within
  // its bounded speed, then jumps back to the device once.
  const FollowedRun run = Follow(0.99, 60, 120, 0, 1, 60000, 400);
  EXPECT_EQ(run.seeks, 1);
  EXPECT_GE(run.slowestStep, 1 - AudioClockFollower::kMaxRateCorrection - 1e-9);
  EXPECT_LT(run.worstAfterSettlingMs, AudioClockFollower::kSeekMs + 400);
  EXPECT_LT(std::abs(run.endMs), 2);
}

// A device whose reports come in bursts: buffer k starts playing at k buffers of
// real time scaled by `speed`, but every `everyNth` buffer is reported
// `lateBuffers` buffers late, and the next one with it. Until a late report
// comes, the reading stands at the end of the buffer before: it lags the song
// by up to the lateness.
class BurstyDevice {
 public:
  BurstyDevice(double speed, int everyNth, double lateBuffers)
      : speed_(speed), everyNth_(everyNth), lateMs_(lateBuffers * kBufferMs / speed) {}
  double TruthMs(double nowMs) const { return nowMs * speed_; }
  double HeardMs(double nowMs) {
    for (;;) {
      const double startsAt = next_ * kBufferMs / speed_;
      const double reportedAt = std::max(startsAt + (next_ % everyNth_ == 1 ? lateMs_ : 0), lastReportAt_);
      if (reportedAt > nowMs) break;
      lastReportAt_ = reportedAt;
      reported_ = next_++;
    }
    if (reported_ < 0) return 0;
    return reported_ * kBufferMs + std::min(nowMs - lastReportAt_, kBufferMs);
  }

 private:
  double speed_;
  int everyNth_;
  double lateMs_;
  long next_ = 0, reported_ = -1;
  double lastReportAt_ = 0;
};

TEST(AudioClockFollowerTest, ASlowDeviceReportingInBurstsIsFollowedCloseToWhatItPlaysWithoutASeek) {
  // 1 % slow, every eighth buffer reported a buffer and a half late, for ten minutes at 60 Hz.
  BurstyDevice device(0.99, 8, 1.5);
  AudioClockFollower follower;
  const double frameMs = 1000.0 / 60;
  double viewMs = 0, worstReadingMs = 0, worstViewMs = 0, endMs = 0;
  for (int frame = 1; frame * frameMs <= 600000; ++frame) {
    const double nowMs = frame * frameMs;
    const double readingMs = device.HeardMs(nowMs);
    const double before = viewMs;
    viewMs = follower.Follow(viewMs, {frameMs, frameMs, nowMs}, readingMs);
    ASSERT_LE(std::abs((viewMs - before) / frameMs - 1), AudioClockFollower::kMaxRateCorrection + 1e-9) << nowMs;
    if (nowMs < 5000) continue;
    worstReadingMs = std::max(worstReadingMs, std::abs(readingMs - device.TruthMs(nowMs)));
    worstViewMs = std::max(worstViewMs, std::abs(viewMs - device.TruthMs(nowMs)));
    endMs = viewMs - device.TruthMs(nowMs);
  }
  EXPECT_EQ(follower.seeks(), 0);
  EXPECT_GT(worstReadingMs, 30);  // the readings lag by up to the late buffer
  EXPECT_LT(worstViewMs, 1);      // the view does not follow them
  EXPECT_LT(std::abs(endMs), 2);
  EXPECT_NEAR(follower.deviceSpeed(), 0.99, 0.001);
}

// The game stands still for one frame of 400 ms (the engine's smoothed frame
// time says 100); the device plays on through it, or stands still with it and
// then plays on from where it stopped.
struct GameStallCase {
  const char* name;
  bool deviceStallsToo;
};

class GameStallTest : public ::testing::TestWithParam<GameStallCase> {};

TEST_P(GameStallTest, TheViewIsBackOnTheDeviceWithOneSeekAndRunsAheadOfItByNoMoreThanTheFrameTime) {
  constexpr double kFrameMs = 1000.0 / 60, kStallMs = 400, kSmoothedMs = 100;
  AudioClockFollower follower;
  double nowMs = 0, deviceMs = 0, viewMs = 0, worstAheadMs = 0, worstAfterMs = 0;
  for (int frame = 1; nowMs < 20000; ++frame) {
    const bool stall = frame == 600;
    const double realMs = stall ? kStallMs : kFrameMs;
    nowMs += realMs;
    deviceMs += stall && GetParam().deviceStallsToo ? 0 : realMs;
    viewMs = follower.Follow(viewMs, {stall ? kSmoothedMs : kFrameMs, realMs, nowMs}, deviceMs);
    if (frame >= 600) worstAheadMs = std::max(worstAheadMs, viewMs - deviceMs);
    if (frame >= 660) worstAfterMs = std::max(worstAfterMs, std::abs(viewMs - deviceMs));
  }
  EXPECT_EQ(follower.seeks(), 1);
  EXPECT_LE(worstAheadMs, kSmoothedMs + 1);
  EXPECT_LT(worstAfterMs, 1);  // a second after the stall
}

INSTANTIATE_TEST_SUITE_P(Stalls, GameStallTest,
                         ::testing::Values(GameStallCase{"DevicePlaysOn", false}, GameStallCase{"DeviceStallsToo", true}),
                         [](const ::testing::TestParamInfo<GameStallCase>& info) { return std::string(info.param.name); });

TEST(AudioClockFollowerTest, AShortHitchIsWorkedOffWithoutASeek) {
  // Two buffers late: less than the seek's threshold.
  const FollowedRun run = Follow(1.0, 60, 60, 0, 1, 30000, 2 * kBufferMs);
  EXPECT_EQ(run.seeks, 0);
  EXPECT_LT(std::abs(run.endMs), 2);
}

TEST(AudioClockFollowerTest, WithoutAReadingTheViewMovesByTheFrameTimeAlone) {
  AudioClockFollower follower;
  double viewMs = -1500;
  for (int i = 0; i < 100; ++i) viewMs = follower.Follow(viewMs, {16.5, 17, i * 17.0}, std::nullopt);
  EXPECT_DOUBLE_EQ(viewMs, -1500 + 100 * 16.5);
  EXPECT_EQ(follower.rateCorrection(), 0);
  // A frame of no time does not move the view, whatever the device says.
  EXPECT_EQ(follower.Follow(200, {0, 0, 1717}, 230), 200);
}

TEST(AudioClockFollowerTest, AViewFarFromTheDeviceMovesThereAtOnce) {
  AudioClockFollower follower;
  EXPECT_DOUBLE_EQ(follower.Follow(1000, {16, 16, 5000}, 1016 + AudioClockFollower::kSeekMs + 1),
                   1016 + AudioClockFollower::kSeekMs + 1);
  EXPECT_EQ(follower.seeks(), 1);
  // Within the threshold: a small step, not a seek.
  const double next = follower.Follow(2000, {16, 16, 5016}, 2016 + AudioClockFollower::kSeekMs - 1);
  EXPECT_EQ(follower.seeks(), 1);
  EXPECT_LE(next, 2000 + 16 * (1 + AudioClockFollower::kMaxRateCorrection) + 1e-9);
}

}  // namespace
}  // namespace tilefall
