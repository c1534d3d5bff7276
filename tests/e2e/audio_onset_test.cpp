// The song is heard where the chart puts it. A packed song is played through the
// mixer with SDL's disk driver, which writes the mix to a file at the pace of a
// real device; the engine runs on the real clock at 60 frames a second. The first
// note's onset in the written audio, counted from the sample written when the
// run started the audio, must fall within 45 ms of where the chart puts it. The
// run starts the audio where the view is, a few ms into the song: a note at
// chart time t is then due t minus that position after the start (and a note
// already begun is heard from the first sample).
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/song_data_model.h"
#include "direct_play.h"
#include "gameplay/on_manager.h"
#include "gameplay/player_bot.h"
#include "platform/application.h"
#include "platform/audio/audio_player.h"
#include "platform/audio/effect_player.h"
#include "platform/audio/mixer_device.h"
#include "platform/clock.h"
#include "platform/web/internet_reachability.h"
#include "support/scoped_env.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using testing::ScopedEnv;

// Sample frames the mixer has handed to the device since the count began; the
// disk driver writes each of them to the file, in order. The count begins after
// the device opened, so its first frame is marked in the mix (one sample of
// kMarker, while all is still silent) to find where the count stands in the file.
// (The file's size on disk is no count: the C library holds a buffer back.)
constexpr int16_t kMarker = 12345;
std::atomic<uint64_t> gMixedFrames{0};
void CountMixedFrames(void*, Uint8* stream, int bytes) {
  if (gMixedFrames == 0 && bytes >= 4) reinterpret_cast<int16_t*>(stream)[0] = kMarker;
  gMixedFrames += static_cast<uint64_t>(bytes) / 4;  // 16-bit stereo
}

// The run's audio, noting how much had been written when the run first started
// the song, and where in the song it started.
class StartRecordingAudio final : public platform::AudioPlayer {
 public:
  explicit StartRecordingAudio(platform::AudioPlayer& inner) : inner_(inner) {}
  void Play(int musicID) override {
    if (!framesAtStart) {
      framesAtStart = gMixedFrames.load();
      startPositionMs = lastSeekMs_;
    }
    inner_.Play(musicID);
  }
  platform::AudioLoad Load(const std::string& fileName, bool inWritableDirectory) override {
    return inner_.Load(fileName, inWritableDirectory);
  }
  void Release(int musicID) override { inner_.Release(musicID); }
  void Pause(int musicID) override { inner_.Pause(musicID); }
  void Seek(int musicID, double milliseconds) override {
    lastSeekMs_ = milliseconds;
    inner_.Seek(musicID, milliseconds);
  }
  void PauseAll() override { inner_.PauseAll(); }
  bool IsPlaying(int musicID) const override { return inner_.IsPlaying(musicID); }
  double PositionMs(int musicID) const override { return inner_.PositionMs(musicID); }
  double DurationMs(int musicID) const override { return inner_.DurationMs(musicID); }
  bool IsSilent() const override { return inner_.IsSilent(); }

  std::optional<uint64_t> framesAtStart;
  double startPositionMs = 0;  // where in the song it started: the run seeks past the frame's overshoot

 private:
  double lastSeekMs_ = 0;
  platform::AudioPlayer& inner_;
  std::string rawFile_;
};

constexpr int kOnsetLevel = 1000;  // of 32767: well above the codec's noise floor

class AudioOnsetTest : public testing::WorldTest {};

// Sound effects muted for the whole process while it lives (the scene's opening
// click would be the first sound in the mix).
class ScopedEffectsMute {
 public:
  ScopedEffectsMute() : old_(platform::EffectPlayer::mute()) { platform::EffectPlayer::SetMute(true); }
  ~ScopedEffectsMute() { platform::EffectPlayer::SetMute(old_); }

 private:
  bool old_;
};

TEST_F(AudioOnsetTest, TheFirstNoteIsHeardWhereTheChartPutsIt) {
  const std::string rawFile = dataDir() + "/mix.raw";
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", rawFile);
  ScopedEffectsMute mute;  // only the song is listened for
  engine().UseRealClock();

  std::string error;
  auto play = app::DirectPlay::Start("twinkle", error);
  ASSERT_NE(play, nullptr) << error;
  ASSERT_FALSE(play->player().IsSilent()) << "the disk audio driver did not open";
  const int rate = platform::MixerDevice::Frequency();
  ASSERT_GT(rate, 0);
  gMixedFrames = 0;
  Mix_SetPostMix(CountMixedFrames, nullptr);
  StartRecordingAudio audio(*play->run().audio);
  play->run().audio = &audio;
  engine().CreateObject("PlayerBot")->AddComponent<PlayerBot>(&play->run());
  const double chartFirstNoteMs = play->run().chart()->notes.front().timeMs;

  // Real-time frames until the audio has played a second and a half.
  platform::FrameLimiter limiter;
  const int musicID = play->run().runState().musicID;
  for (int frame = 0; frame < 60 * 8; ++frame) {
    limiter.WaitForNextFrame(60);
    engine().Step();
    if (audio.framesAtStart && play->player().PositionMs(musicID) > 1500) break;
  }
  Mix_SetPostMix(nullptr, nullptr);
  play.reset();  // closes the device: everything mixed is in the file
  ASSERT_TRUE(audio.framesAtStart) << "the run never started its audio";

  std::vector<int16_t> pcm(std::filesystem::file_size(rawFile) / sizeof(int16_t));
  std::ifstream(rawFile, std::ios::binary).read(reinterpret_cast<char*>(pcm.data()), pcm.size() * sizeof(int16_t));
  std::optional<uint64_t> countStart;
  for (uint64_t i = 0; i < pcm.size() && !countStart; ++i) {
    if (pcm[i] == kMarker) countStart = i / 2;
    else ASSERT_EQ(pcm[i], 0) << "sound before the count began, at sample " << i / 2;
  }
  ASSERT_TRUE(countStart) << "the counted frames' mark is not in the file";
  const uint64_t startFrame = *countStart + *audio.framesAtStart;

  std::optional<uint64_t> onsetFrame;
  for (uint64_t i = (*countStart + 1) * 2; i < pcm.size() && !onsetFrame; ++i)
    if (std::abs(pcm[i]) > kOnsetLevel) onsetFrame = i / 2;
  ASSERT_TRUE(onsetFrame) << "nothing audible was written";
  EXPECT_GE(*onsetFrame, startFrame) << "sound before the run started its audio";

  // A note at chart time t sounds t - p after a start at song position p.
  const double expectedMs = chartFirstNoteMs - audio.startPositionMs;
  const double onsetMs = (static_cast<double>(*onsetFrame) - static_cast<double>(startFrame)) * 1000 / rate;
  const double errorMs = onsetMs - expectedMs;
  RecordProperty("audioStartSample", std::to_string(startFrame));
  RecordProperty("onsetSample", std::to_string(*onsetFrame));
  RecordProperty("audioStartPositionMs", std::to_string(audio.startPositionMs));
  RecordProperty("onsetErrorMs", std::to_string(errorMs));
  std::printf("audio started at sample %llu at song position %.0f ms, first onset at sample %llu: %.1f ms after the "
              "start, the chart says %.1f ms\n",
              static_cast<unsigned long long>(startFrame), audio.startPositionMs,
              static_cast<unsigned long long>(*onsetFrame), onsetMs, expectedMs);
  EXPECT_NEAR(onsetMs, expectedMs, 45);
}

TEST_F(AudioOnsetTest, DirectPlayRefusesSongsItCannotPlayWithAReason) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  struct Case {
    std::string storeId;
    std::string reasonPart;
  };
  // Headless and offline, a song whose audio must be downloaded cannot start:
  // nobody could press retry.
  platform::Application::SetHeadless(true);
  platform::SetInternetReachability(platform::NetworkReachability::NotReachable);
  const Case cases[] = {
      {"nosuch", "no song with the store id \"nosuch\" in the catalogue (known: twinkle, "},
      {"../twinkle", "no song with the store id"},
      {"swanlake", "No network to download the audio of \"swanlake\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(app::DirectPlay::Start(c.storeId, error), nullptr) << c.storeId;
    EXPECT_NE(error.find(c.reasonPart), std::string::npos) << c.storeId << ": " << error;
  }
  platform::Application::SetHeadless(false);
  std::string error;
  auto play = app::DirectPlay::Start("minuet", error);
  ASSERT_NE(play, nullptr) << error;
  EXPECT_TRUE(play->player().IsSilent());
  EXPECT_EQ(play->run().Outcome().songData->storeID, "minuet");
  EXPECT_GT(play->run().noteCount(), 0);
}

}  // namespace
}  // namespace tilefall
