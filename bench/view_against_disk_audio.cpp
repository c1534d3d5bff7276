// The view's song time against what SDL's disk audio driver wrote: the song
// player and the clock follower as a run uses them, with frames paced at 60 Hz
// of real time, and the disk driver's device set about 1 % slow
// (SDL_DISKAUDIODELAY against the mixer's 1024-frame buffer). The reference is the
// bytes written, interpolated within a buffer: a thread watches the output file
// and notes when each buffer lands; at each frame the song time heard is what was
// written before the latest buffer plus the time since it landed, at most one
// buffer. Reported: the offset over the first second, the drift at the end and
// the p99 of the absolute difference after the first second.
//
// The song is TILEFALL_DISK_AUDIO_SECONDS long (default 20; 600 for the ten-minute
// figure), a generated quiet tone. Needs no window and no sound card. With
// TILEFALL_DISK_AUDIO_TRACE naming a file, every frame's times go there as CSV
// (ms since the start: the frame, the view, the device clock's reading, the heard
// song; empty where there is none).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "gameplay/audio_clock_follower.h"
#include "platform/application.h"
#include "platform/audio/mixer_audio_player.h"
#include "platform/audio/mixer_device.h"
#include "platform/frame_time.h"

namespace tilefall {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;
constexpr int kBytesPerFrame = 4;  // 16-bit stereo
constexpr double kBufferMs = kBufferFrames * 1000.0 / kFrequency;
constexpr const char* kDiskDelayMs = "23";

double SongSeconds() {
  const char* text = std::getenv("TILEFALL_DISK_AUDIO_SECONDS");
  const double seconds = text ? std::atof(text) : 20;
  return seconds > 2 ? seconds : 20;
}

void WriteTone(const fs::path& path, double seconds) {
  const auto frames = static_cast<uint32_t>(seconds * kFrequency);
  const uint32_t dataBytes = frames * kBytesPerFrame;
  std::ofstream out(path, std::ios::binary);
  const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(2);
  u32(kFrequency);
  u32(kFrequency * kBytesPerFrame);
  u16(kBytesPerFrame);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  std::vector<int16_t> block(2 * kFrequency);
  for (uint32_t done = 0; done < frames;) {
    const uint32_t n = std::min<uint32_t>(kFrequency, frames - done);
    for (uint32_t i = 0; i < n; ++i)
      block[2 * i] = block[2 * i + 1] = static_cast<int16_t>(1000 + 800 * std::sin((done + i) * 2 * M_PI * 440 / kFrequency));
    out.write(reinterpret_cast<const char*>(block.data()), n * kBytesPerFrame);
    done += n;
  }
}

// When each buffer reached the output file, by its size.
class OutputWatch {
 public:
  explicit OutputWatch(fs::path path) : path_(std::move(path)), thread_([this] { Run(); }) {}
  ~OutputWatch() {
    stop_ = true;
    thread_.join();
  }
  // Output frames heard at `at`: those written before the last write up to then,
  // plus the time since it, at most one buffer; negative before the first write.
  double HeardFramesAt(Clock::time_point at) {
    std::lock_guard lock(mutex_);
    auto it = std::upper_bound(writes_.begin(), writes_.end(), at,
                               [](Clock::time_point t, const Write& w) { return t < w.at; });
    if (it == writes_.begin()) return -1;
    --it;
    const double sinceMs = std::chrono::duration<double, std::milli>(at - it->at).count();
    return static_cast<double>(it->framesBefore) + std::min(sinceMs, kBufferMs) * kFrequency / 1000;
  }

  // Buffers written per growth of the file seen.
  double BuffersPerGrowth() {
    std::lock_guard lock(mutex_);
    return growths_ > 0 ? static_cast<double>(writes_.size()) / growths_ : 0;
  }
  // How much slower than nominal the device wrote, in percent.
  double SlowPercent() {
    std::lock_guard lock(mutex_);
    if (writes_.size() < 2) return 0;
    const double ms = std::chrono::duration<double, std::milli>(writes_.back().at - writes_.front().at).count();
    const double nominalMs = (writes_.back().framesBefore - writes_.front().framesBefore) * 1000.0 / kFrequency;
    return (ms / nominalMs - 1) * 100;
  }

 private:
  struct Write {
    Clock::time_point at;
    uint64_t framesBefore;
  };
  void Run() {
    uintmax_t last = 0;
    while (!stop_) {
      std::error_code error;
      const uintmax_t size = fs::file_size(path_, error);
      constexpr uintmax_t kBufferBytes = kBufferFrames * kBytesPerFrame;
      if (!error && size >= last + kBufferBytes) {
        const Clock::time_point now = Clock::now();
        // The driver writes through a stdio buffer of one device buffer, so the
        // file grows by two buffers every other period: the first of them came
        // halfway between this growth and the last (the periods are even).
        const auto count = static_cast<int64_t>((size - last) / kBufferBytes);
        const auto step = seen_ ? (now - lastGrowth_) / count : Clock::duration::zero();
        std::lock_guard lock(mutex_);
        for (int64_t i = 0; i < count; ++i)
          writes_.push_back({now - step * (count - 1 - i), (last + static_cast<uintmax_t>(i) * kBufferBytes) / kBytesPerFrame});
        last += static_cast<uintmax_t>(count) * kBufferBytes;
        lastGrowth_ = now;
        seen_ = true;
        ++growths_;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  fs::path path_;
  Clock::time_point lastGrowth_;
  bool seen_ = false;
  int64_t growths_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<Write> writes_;
  std::thread thread_;
};

// The first output frame with a sample other than 0.
uint64_t FirstSoundFrame(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  int16_t pair[2];
  for (uint64_t frame = 0; in.read(reinterpret_cast<char*>(pair), sizeof pair); ++frame)
    if (pair[0] != 0 || pair[1] != 0) return frame;
  return 0;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(std::min<double>(values.size() - 1, p * values.size()))];
}

struct Sample {
  Clock::time_point at;
  double viewMs, clockMs;  // clockMs: the device clock's reading, negative for none
};

void WriteTrace(const char* path, const std::vector<Sample>& samples, Clock::time_point start, OutputWatch& watch,
                double songStartFrame, int startMs) {
  std::ofstream out(path);
  out.precision(10);
  out << "frame_ms,view_ms,clock_ms,heard_ms\n";
  for (const Sample& sample : samples) {
    const double heardFrames = watch.HeardFramesAt(sample.at);
    out << std::chrono::duration<double, std::milli>(sample.at - start).count() << ',' << sample.viewMs << ',';
    if (sample.clockMs >= 0) out << sample.clockMs;
    out << ',';
    if (heardFrames >= songStartFrame) out << startMs + (heardFrames - songStartFrame) * 1000.0 / kFrequency;
    out << '\n';
  }
}

void BM_ViewAgainstDiskAudio(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("tilefall_disk_audio_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const double seconds = SongSeconds();
  WriteTone(dir / "tone.wav", seconds + 2);
  const fs::path output = dir / "output.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", kDiskDelayMs, 1);
  platform::Application::SetPersistentDataPath(dir.string());

  for (auto _ : state) {
    auto player = platform::MixerAudioPlayer::Open({kFrequency, kBufferFrames, 8});
    if (!player) {
      state.SkipWithError("the disk audio driver did not open");
      break;
    }
    const platform::AudioLoad song = player->Load("tone.wav", true);
    if (!song) {
      state.SkipWithError(song.error.c_str());
      break;
    }
    OutputWatch watch(output);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the device runs: buffers of silence
    AudioClockFollower follower;
    platform::FrameTimeSmoother smoother;
    std::vector<Sample> samples;
    samples.reserve(static_cast<size_t>(seconds * 70));
    double viewMs = 0;
    // As a run starts its song: ahead by the device's wait for its next buffer.
    const int startMs = static_cast<int>(std::lround(player->StartDelayMs()));
    player->Seek(song.handle, startMs);
    player->Play(song.handle);
    const Clock::time_point start = Clock::now();
    Clock::time_point previous = start;
    for (int frame = 1;; ++frame) {
      std::this_thread::sleep_until(start + std::chrono::microseconds(static_cast<int64_t>(frame * 1e6 / 60)));
      const Clock::time_point now = Clock::now();
      const float real = std::chrono::duration<float>(now - previous).count();
      previous = now;
      const double frameMs = smoother.Next(real) * 1000.0;
      const auto heardNow = player->HeardPositionMs(song.handle);
      const double sinceMs = std::chrono::duration<double, std::milli>(now - start).count();
      viewMs = follower.Follow(viewMs, {frameMs, real * 1000.0, sinceMs}, heardNow);
      samples.push_back({now, viewMs, heardNow.value_or(-1)});
      if (sinceMs >= seconds * 1000) break;
    }
    // A little longer, so that the last frames' buffers reach the file in time.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    player->Release(song.handle);
    player.reset();
    const double slowPercent = watch.SlowPercent();
    const double buffersPerGrowth = watch.BuffersPerGrowth();
    // The song's first frame in the output: the tone never is 0, the silence
    // before it always.
    const double songStartFrame = static_cast<double>(FirstSoundFrame(output));
    std::vector<double> firstSecond, absolute, clockAbsolute;
    double lastDifference = 0;
    // Looked up once every write is known: a buffer held back in the driver's
    // stdio buffer lands in the file a period after it began to play.
    for (const Sample& sample : samples) {
      const double heardFrames = watch.HeardFramesAt(sample.at);
      if (heardFrames < songStartFrame) continue;  // not yet heard
      const double heardMs = startMs + (heardFrames - songStartFrame) * 1000.0 / kFrequency;
      const double difference = sample.viewMs - heardMs;
      if (heardMs < startMs + 1000) firstSecond.push_back(difference);
      else absolute.push_back(std::abs(difference));
      if (sample.clockMs >= 0 && heardMs >= startMs + 1000) clockAbsolute.push_back(std::abs(sample.clockMs - heardMs));
      lastDifference = difference;
    }
    if (const char* tracePath = std::getenv("TILEFALL_DISK_AUDIO_TRACE")) WriteTrace(tracePath, samples, start, watch, songStartFrame, startMs);
    double mean = 0;
    for (double d : firstSecond) mean += d;
    if (!firstSecond.empty()) mean /= firstSecond.size();
    state.counters["offset_at_start_ms"] = mean;
    state.counters["drift_at_end_ms"] = lastDifference;
    state.counters["p99_abs_ms"] = Percentile(absolute, 0.99);
    state.counters["max_abs_ms"] = Percentile(absolute, 1.0);
    state.counters["seeks"] = follower.seeks();
    // The device clock's own reading against the output, before any smoothing.
    state.counters["clock_p99_abs_ms"] = Percentile(clockAbsolute, 0.99);
    state.counters["song_s"] = seconds;
    state.counters["device_slow_pct"] = slowPercent;
    state.counters["buffers_per_write"] = buffersPerGrowth;
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}
BENCHMARK(BM_ViewAgainstDiskAudio)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace tilefall
