// The song is heard where the chart puts it. A packed song is played through the
// mixer with SDL's disk driver, which writes the mix to a file at the pace of a
// real device; the engine runs on the real clock at 60 frames a second. The first
// note's onset in the written audio, counted from the sample that was being
// written when the run started the audio, must fall within 45 ms of the chart's
// first note.
#include <gtest/gtest.h>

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
#include "gameplay/run_audio.h"
#include "platform/audio/audio_player.h"
#include "platform/audio/mixer_device.h"
#include "platform/clock.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The run's audio, noting how much the device had written when the run first
// started the song.
class StartRecordingAudio final : public RunAudio {
 public:
  StartRecordingAudio(RunAudio& inner, std::string rawFile) : inner_(inner), rawFile_(std::move(rawFile)) {}
  void Play(int musicID) override {
    if (!bytesAtStart) bytesAtStart = std::filesystem::file_size(rawFile_);
    inner_.Play(musicID);
  }
  void Pause(int musicID) override { inner_.Pause(musicID); }
  void Seek(int musicID, int milliseconds) override { inner_.Seek(musicID, milliseconds); }
  void PauseAll() override { inner_.PauseAll(); }
  bool IsPlaying(int musicID) const override { return inner_.IsPlaying(musicID); }
  double PositionMs(int musicID) const override { return inner_.PositionMs(musicID); }

  std::optional<uintmax_t> bytesAtStart;

 private:
  RunAudio& inner_;
  std::string rawFile_;
};

constexpr int kBytesPerFrame = 4;  // 16-bit stereo
constexpr int kOnsetLevel = 1000;  // of 32767: well above the codec's noise floor

class AudioOnsetTest : public testing::WorldTest {};

TEST_F(AudioOnsetTest, TheFirstNoteIsHeardWhereTheChartPutsIt) {
  const std::string rawFile = dataDir() + "/mix.raw";
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", rawFile);
  engine().UseRealClock();

  std::string error;
  auto play = app::DirectPlay::Start("twinkle", error);
  ASSERT_NE(play, nullptr) << error;
  ASSERT_FALSE(play->player().IsSilent()) << "the disk audio driver did not open";
  const int rate = platform::MixerDevice::Frequency();
  ASSERT_GT(rate, 0);
  StartRecordingAudio audio(*play->run().audio, rawFile);
  play->run().audio = &audio;
  engine().CreateObject("PlayerBot")->AddComponent<PlayerBot>(&play->run());
  const double chartFirstNoteMs = play->run().song->notes.front().timeMs;

  // Real-time frames until the audio has played a second and a half.
  platform::FrameLimiter limiter;
  const int musicID = play->run().musicID;
  for (int frame = 0; frame < 60 * 8; ++frame) {
    limiter.WaitForNextFrame(60);
    engine().Step();
    if (audio.bytesAtStart && play->player().PositionMs(musicID) > 1500) break;
  }
  play.reset();  // closes the device: everything mixed is in the file
  ASSERT_TRUE(audio.bytesAtStart) << "the run never started its audio";
  const uintmax_t startFrame = *audio.bytesAtStart / kBytesPerFrame;

  std::vector<int16_t> pcm(std::filesystem::file_size(rawFile) / sizeof(int16_t));
  std::ifstream(rawFile, std::ios::binary).read(reinterpret_cast<char*>(pcm.data()), pcm.size() * sizeof(int16_t));
  std::optional<uintmax_t> onsetFrame;
  for (uintmax_t i = 0; i < pcm.size(); ++i)
    if (std::abs(pcm[i]) > kOnsetLevel) {
      onsetFrame = i / 2;
      break;
    }
  ASSERT_TRUE(onsetFrame) << "nothing audible was written";
  EXPECT_GE(*onsetFrame, startFrame) << "sound before the run started its audio";

  const double onsetMs = (static_cast<double>(*onsetFrame) - static_cast<double>(startFrame)) * 1000 / rate;
  const double errorMs = onsetMs - chartFirstNoteMs;
  RecordProperty("audioStartSample", std::to_string(startFrame));
  RecordProperty("onsetSample", std::to_string(*onsetFrame));
  RecordProperty("onsetErrorMs", std::to_string(errorMs));
  std::printf("audio started at sample %ju, first onset at sample %ju: %.1f ms after the start, chart says %.1f ms\n",
              startFrame, *onsetFrame, onsetMs, chartFirstNoteMs);
  EXPECT_NEAR(onsetMs, chartFirstNoteMs, 45);
}

TEST_F(AudioOnsetTest, DirectPlayRefusesSongsItCannotPlayWithAReason) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  struct Case {
    std::string storeId;
    std::string reasonPart;
  };
  const Case cases[] = {
      {"nosuch", "no song with the store id \"nosuch\" in the catalogue (known: twinkle, "},
      {"../twinkle", "no song with the store id"},
      {"swanlake", "(the song's audio is downloaded on first play, not packed)"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(app::DirectPlay::Start(c.storeId, error), nullptr) << c.storeId;
    EXPECT_NE(error.find(c.reasonPart), std::string::npos) << c.storeId << ": " << error;
  }
  std::string error;
  auto play = app::DirectPlay::Start("minuet", error);
  ASSERT_NE(play, nullptr) << error;
  EXPECT_TRUE(play->player().IsSilent());
  EXPECT_EQ(play->run().songData->storeID, "minuet");
  EXPECT_GT(play->run().noteCount(), 0);
}

}  // namespace
}  // namespace tilefall
