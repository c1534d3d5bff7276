/*
 * Plays songs through the headless and the SDL_mixer audio players and checks position, play state
 * and load errors. A test loads a file into a handle and passes that handle to the later play,
 * pause, seek and release calls. Headless positions move with the frames the fixture steps, so
 * they can be worked out exactly; the mixer runs on a device of its own and gets wider tolerances.
 * The last test shares the one SDL_mixer music stream between a song and the effect player's music
 * source, and reads the Mix_ functions to tell whose state is on it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/application.h"
#include <SDL_mixer.h>

#include "platform/audio/audio_player.h"
#include "platform/audio/effect_player.h"
#include "platform/audio/headless_audio_player.h"
#include "platform/audio/open_audio_player.h"
#include "platform/audio/mixer_audio_player.h"
#include "platform/debug.h"
#include "support/scoped_env.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::AudioHandle;
using platform::HeadlessAudioPlayer;

using testing::ScopedEnv;

class AudioPlayerTest : public testing::WorldTest {
 protected:
  void WriteDataFile(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be loaded on the next line.
    std::ofstream(std::filesystem::path(dataDir()) / name, std::ios::binary) << bytes;
  }
};

// --- Headless player on the manual clock ---

TEST_F(AudioPlayerTest, HeadlessPositionFollowsTheClockWhilePlaying) {
  HeadlessAudioPlayer player;
  const auto load = player.Load("twinkle.mp3", false);
  ASSERT_TRUE(load) << load.error;
  const AudioHandle song = load.handle;
  StepSeconds(0.5);
  EXPECT_DOUBLE_EQ(player.PositionMs(song), 0) << "not played yet";
  EXPECT_FALSE(player.IsPlaying(song));

  player.Play(song);
  StepFrames(30);  // 0.5 s
  EXPECT_TRUE(player.IsPlaying(song));
  EXPECT_NEAR(player.PositionMs(song), 500, 0.01);

  player.Pause(song);
  // 60 frames are a whole second: a position that kept running would read 1500 here.
  StepFrames(60);
  EXPECT_FALSE(player.IsPlaying(song));
  EXPECT_NEAR(player.PositionMs(song), 500, 0.01) << "a paused song stands still";

  player.Play(song);
  // 15 frames of 1/60 s add 250 ms to the 500 kept by the pause; had the paused second counted,
  // this would be 1750.
  StepFrames(15);
  EXPECT_NEAR(player.PositionMs(song), 750, 0.01) << "play resumes where it paused";

  player.PauseAll();
  EXPECT_FALSE(player.IsPlaying(song));
}

TEST_F(AudioPlayerTest, HeadlessSeekMovesThePositionPlayingOrPaused) {
  HeadlessAudioPlayer player;
  const AudioHandle song = player.Load("twinkle.mp3", false).handle;
  // A seek needs no play before it: the position shows at once, and Play goes on from there, 2000
  // plus 100 ms.
  player.Seek(song, 2000);
  EXPECT_DOUBLE_EQ(player.PositionMs(song), 2000);
  player.Play(song);
  StepFrames(6);  // 100 ms
  EXPECT_NEAR(player.PositionMs(song), 2100, 0.01);
  player.Seek(song, 300);
  EXPECT_NEAR(player.PositionMs(song), 300, 0.01);
  StepFrames(6);
  EXPECT_NEAR(player.PositionMs(song), 400, 0.01) << "a seek while playing keeps playing";
  player.Seek(song, -50);
  EXPECT_NEAR(player.PositionMs(song), 0, 0.01) << "no position before the start";
}

TEST_F(AudioPlayerTest, HeadlessPositionCanMoveInBufferSteps) {
  // With a step of 21 ms the position moves in whole steps only: 20 ms make none, so 0, and 50 ms
  // make two, so 42.
  HeadlessAudioPlayer player(21);
  const AudioHandle song = player.Load("twinkle.mp3", false).handle;
  player.Play(song);
  StepFrames(1, 0.020);
  EXPECT_DOUBLE_EQ(player.PositionMs(song), 0);
  StepFrames(1, 0.030);
  EXPECT_DOUBLE_EQ(player.PositionMs(song), 42);
}

TEST_F(AudioPlayerTest, HeadlessPlaysOneSongAtATime) {
  HeadlessAudioPlayer player;
  const AudioHandle first = player.Load("twinkle.mp3", false).handle;
  const AudioHandle second = player.Load("minuet.mp3", false).handle;
  ASSERT_NE(first, second);
  player.Play(first);
  StepFrames(6);
  // The first song is stopped by this call, not by a Pause. It keeps the 100 ms of its six frames,
  // still readable after the second is released.
  player.Play(second);
  EXPECT_FALSE(player.IsPlaying(first));
  EXPECT_TRUE(player.IsPlaying(second));
  player.Release(second);
  EXPECT_FALSE(player.IsPlaying(second));
  EXPECT_LT(player.PositionMs(second), 0) << "a released handle is unknown";
  EXPECT_NEAR(player.PositionMs(first), 100, 0.01);
}

// --- Loading, whichever player ---

TEST_F(AudioPlayerTest, LoadRefusesMissingEscapingAndUndecodableFilesWithAText) {
  WriteDataFile("broken.mp3", "this is not audio at all");
  std::ifstream packed(std::string(std::getenv("TILEFALL_ASSETS")) + "/audio/twinkle.mp3", std::ios::binary);
  // A byte-for-byte copy under a new name gives the data directory a song that decodes, while
  // twinkle.mp3 itself stays absent there for the not-found case.
  WriteDataFile("downloaded.mp3", std::string(std::istreambuf_iterator<char>(packed), {}));
  WriteDataFile("tag-only.mp3", "ID3\x03 then no frames");
  HeadlessAudioPlayer player;
  struct Case {
    std::string name;
    bool writable;
    std::string errorPart;  // empty: loads
  };
  // The flag picks the directory, so the same name loads with false and is not found with true. A
  // name that leaves the directory is refused as a name, even where ../audio/ would lead back to
  // the packed song.
  const Case cases[] = {
      {"twinkle.mp3", false, ""},
      {"downloaded.mp3", true, ""},
      {"nosuchsong.mp3", false, "Audio file not found: "},
      {"twinkle.mp3", true, "Audio file not found: "},  // packed, not in the data directory
      {"../audio/twinkle.mp3", false, "Audio file name refused: \"../audio/twinkle.mp3\""},
      {"/etc/passwd", true, "Audio file name refused"},
      {"broken.mp3", true, "Cannot decode the audio file "},
      {"tag-only.mp3", true, "Cannot decode the audio file "},
  };
  for (const Case& c : cases) {
    const auto load = player.Load(c.name, c.writable);
    // Every string contains the empty text, so the find below would prove nothing for the cases
    // that load.
    if (c.errorPart.empty()) {
      EXPECT_TRUE(load) << c.name << ": " << load.error;
    } else {
      EXPECT_FALSE(load) << c.name;
      EXPECT_NE(load.error.find(c.errorPart), std::string::npos) << c.name << ": " << load.error;
    }
  }
}

// --- The mixer ---

TEST_F(AudioPlayerTest, TheDummyDriverGivesTheHeadlessPlayerWithOneWarning) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  // The capture has to be in place before the first open, or its warning would be missed.
  platform::LogCapture log;
  auto first = platform::OpenAudioPlayer();
  auto second = platform::OpenAudioPlayer();
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->IsSilent());
  EXPECT_TRUE(second->IsSilent());
  int warnings = 0;
  for (const auto& line : log.Lines())
    if (line.level == platform::LogLevel::Warning && line.text.find("No audio device") != std::string::npos) ++warnings;
  // At most one, not exactly one: an earlier test in the same process may already have used up the
  // warning.
  EXPECT_LE(warnings, 1) << "said once per process";
}

// The disk driver writes the mix to a file: a real device for the mixer, no speakers.
class MixerPlayerTest : public AudioPlayerTest {
 protected:
  void SetUp() override {
    AudioPlayerTest::SetUp();
    // The path is built on dataDir(), so it is set after the base set-up, and before Open so that
    // the driver finds it.
    file_.emplace("SDL_DISKAUDIOFILE", dataDir() + "/mix.raw");
    player_ = platform::MixerAudioPlayer::Open();
    ASSERT_NE(player_, nullptr) << "the disk audio driver did not open";
  }
  void TearDown() override {
    // The player goes while both environment variables still hold and before the base fixture is
    // torn down.
    player_.reset();
    AudioPlayerTest::TearDown();
  }
  ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
  std::optional<ScopedEnv> file_;
  std::unique_ptr<platform::MixerAudioPlayer> player_;
};

TEST_F(MixerPlayerTest, DecodesPackedAudioAndRefusesWhatDoesNotDecode) {
  const auto load = player_->Load("twinkle.mp3", false);
  ASSERT_TRUE(load) << load.error;
  EXPECT_GT(player_->DurationMs(load.handle), 10000);
  EXPECT_FALSE(player_->IsSilent());

  WriteDataFile("broken.mp3", "this is not audio at all");
  const auto broken = player_->Load("broken.mp3", true);
  EXPECT_FALSE(broken);
  EXPECT_NE(broken.error.find("Cannot decode the audio file "), std::string::npos) << broken.error;
  EXPECT_NE(broken.error.find("broken.mp3"), std::string::npos) << broken.error;
}

TEST_F(MixerPlayerTest, ASeekBeforeThePlayIsWhereItStarts) {
  const AudioHandle song = player_->Load("twinkle.mp3", false).handle;
  player_->Seek(song, 1500);
  EXPECT_DOUBLE_EQ(player_->PositionMs(song), 1500);
  player_->Play(song);
  EXPECT_TRUE(player_->IsPlaying(song));
  // The device plays on between two calls whatever the manual clock says, hence a tolerance
  // instead of an exact value.
  EXPECT_NEAR(player_->PositionMs(song), 1500, 100);
  player_->Pause(song);
  EXPECT_FALSE(player_->IsPlaying(song));
  player_->Release(song);
  EXPECT_LT(player_->PositionMs(song), 0);
}

// The menu music streams on the same mixer stream as the songs: each acts only
// on what it started there.
TEST_F(MixerPlayerTest, TheSongAndTheMenuMusicTakeTurnsOnTheMusicStream) {
  platform::EffectPlayer& effects = platform::EffectPlayer::Instance();
  platform::AudioSource& music = effects.musicSource();
  music.SetLoop(true);
  music.SetVolume(0.3f);
  music.Play("menu_music");
  ASSERT_TRUE(music.isPlaying());
  // 0.3 of MIX_MAX_VOLUME, 128, is 38.4, held as 38. The argument -1 only asks for the volume.
  EXPECT_EQ(Mix_VolumeMusic(-1), 38);
  player_->PauseAll();  // no song of the player's plays: the menu music goes on
  EXPECT_EQ(Mix_PausedMusic(), 0);

  const AudioHandle song = player_->Load("twinkle.mp3", false).handle;
  music.FadeOut(500);  // a run starts, and its song a moment later
  player_->Play(song);
  EXPECT_TRUE(player_->IsPlaying(song));
  EXPECT_FALSE(music.isPlaying());
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME) << "the song at full volume";
  // What the menus do to their music leaves the song alone.
  music.FadeOut(500);
  music.SetVolume(0.1f);
  platform::EffectPlayer::SetMusicMute(true);
  // Had the calls above reached the song, the fade would show here as MIX_FADING_OUT, and a volume
  // of 0.1 below as about 12.
  EXPECT_EQ(Mix_FadingMusic(), MIX_NO_FADING);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
  // The mute is not tied to this test's song or player, so it is lifted before the menu music is
  // expected at 38 again.
  platform::EffectPlayer::SetMusicMute(false);

  // The menus over a paused run take the stream; the run resumed goes on where it was.
  player_->Seek(song, 2000);
  player_->Pause(song);
  music.SetVolume(0.3f);
  music.Play("menu_music");
  EXPECT_TRUE(music.isPlaying());
  // The song was paused on this same stream; 0 shows that its pause did not carry over to the menu
  // music.
  EXPECT_EQ(Mix_PausedMusic(), 0);
  EXPECT_EQ(Mix_VolumeMusic(-1), 38);
  EXPECT_FALSE(player_->IsPlaying(song));
  player_->Play(song);
  EXPECT_TRUE(player_->IsPlaying(song));
  // Another piece has played on the stream since, so the song's place must come from the player; a
  // restart from the top would read near 0.
  EXPECT_NEAR(player_->PositionMs(song), 2000, 500);
  EXPECT_FALSE(music.isPlaying());

  player_->Release(song);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  music.Play("menu_music");  // back in the menus
  EXPECT_TRUE(music.isPlaying());
  // No SetVolume since the song had the stream at 128: the source brings back its own 0.3 when it
  // plays.
  EXPECT_EQ(Mix_VolumeMusic(-1), 38);
}

}  // namespace
}  // namespace tilefall
