/*
 * Plays clips through the effect player and reads the result back both from its sources and from
 * SDL_mixer itself, so a wrong channel or volume shows even when the player's own state looks
 * right. Most tests run on SDL's disk driver, which gives the mixer a working device; the last one
 * takes the dummy driver and expects the player to have none. The driver is chosen by environment
 * variables, so these must be set before a test first asks for the player. The mute switches are
 * static and outlive a world, which is why the shared fixture clears them after every test.
 */
#include "platform/audio/effect_player.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/debug.h"
#include "support/scoped_env.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::EffectPlayer;

using testing::ScopedEnv;

// Counts the matching lines instead of stopping at the first, so a test can tell an error logged
// once from one repeated on each call. Lines below Error level don't count.
int ErrorsContaining(const platform::LogCapture& log, const std::string& part) {
  int n = 0;
  for (const auto& line : log.Lines())
    if (line.level == platform::LogLevel::Error && line.text.find(part) != std::string::npos) ++n;
  return n;
}

class EffectPlayerTest : public testing::WorldTest {
 protected:
  void TearDown() override {
    EffectPlayer::SetMute(false);
    EffectPlayer::SetMusicMute(false);
    WorldTest::TearDown();
  }
};

// The disk driver is a real output without speakers.
class MixedEffectPlayerTest : public EffectPlayerTest {
 protected:
  void SetUp() override {
    EffectPlayerTest::SetUp();
    // Needs the data directory, so it is filled in here after the base SetUp, and before
    // Instance() is called below.
    file_.emplace("SDL_DISKAUDIOFILE", dataDir() + "/mix.raw");
    ASSERT_TRUE(EffectPlayer::Instance().HasDevice()) << "the disk audio driver did not open";
  }
  // Set while the fixture is constructed, so the driver is already chosen when SetUp runs.
  ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
  std::optional<ScopedEnv> file_;
};

TEST_F(MixedEffectPlayerTest, SourcesPlayAndStopTheirOwnClips) {
  EffectPlayer& player = EffectPlayer::Instance();
  player.source(1).SetLoop(true);
  player.source(1).Play("heart");
  // One-shots play on source 0, which leaves the looping clip on source 1 untouched.
  player.PlayOneShot("button");
  EXPECT_TRUE(player.source(1).isPlaying());
  EXPECT_TRUE(player.source(0).isPlaying());
  EXPECT_EQ(player.source(1).clip(), "heart");
  player.source(1).Stop();
  EXPECT_FALSE(player.source(1).isPlaying()) << "stopping the second source";
  EXPECT_TRUE(player.source(0).isPlaying()) << "leaves the first one alone";
}

TEST_F(MixedEffectPlayerTest, MuteSilencesEffectsAndMusicSeparatelyAndOutlivesAWorldReset) {
  EffectPlayer& player = EffectPlayer::Instance();
  player.musicSource().SetVolume(0.3f);
  player.musicSource().Play("fanfare");  // streamed: the mixer's music volume is the source's
  player.source(1).Play("heart");
  EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME);
  // A volume of -1 only queries. 0.3 of MIX_MAX_VOLUME (128) is 38.4, held as the whole number 38.
  EXPECT_EQ(Mix_VolumeMusic(-1), 38);

  EffectPlayer::SetMute(true);
  EXPECT_EQ(Mix_Volume(1, -1), 0) << "a playing effect falls silent at once";
  EXPECT_EQ(Mix_VolumeMusic(-1), 38) << "music is not an effect";
  EffectPlayer::SetMusicMute(true);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);

  platform::Engine::ResetWorld();
  EXPECT_TRUE(EffectPlayer::mute());
  EXPECT_TRUE(EffectPlayer::musicMute());
  // The player is fetched again, as the reference above was taken before the reset.
  EffectPlayer::Instance().PlayOneShot("button");
  EXPECT_EQ(Mix_Volume(0, -1), 0) << "still muted in the new world";
  EffectPlayer::SetMute(false);
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
}

TEST_F(MixedEffectPlayerTest, TheMusicSourceStreamsItsClipOnTheMusicStream) {
  platform::AudioSource& music = EffectPlayer::Instance().musicSource();
  music.SetLoop(true);
  music.Play("menu_music");
  EXPECT_TRUE(music.isPlaying());
  EXPECT_EQ(Mix_PlayingMusic(), 1) << "on the music stream, not decoded into a channel";
  // Channel -1 asks for the number of all playing channels.
  EXPECT_EQ(Mix_Playing(-1), 0);
  music.FadeOut(200);
  EXPECT_TRUE(music.isFadingOut());
  music.Play("menu_music");  // again at once: the fade-out is cut short, nothing waits for it
  EXPECT_TRUE(music.isPlaying());
  EXPECT_FALSE(music.isFadingOut());
  music.Stop();
  EXPECT_FALSE(music.isPlaying());
}

TEST_F(MixedEffectPlayerTest, AMissingOrEscapingClipIsLoggedOnceAndPlaysNothing) {
  platform::LogCapture log;
  EffectPlayer& player = EffectPlayer::Instance();
  // Three plays of the same missing name must leave a single error, counted below.
  for (int i = 0; i < 3; ++i) player.PlayOneShot("nosuchsound");
  player.PlayOneShot("../settings/deployment");
  EXPECT_FALSE(player.source(0).isPlaying());
  EXPECT_EQ(ErrorsContaining(log, "Sound not found: sounds/nosuchsound"), 1);
  EXPECT_EQ(ErrorsContaining(log, "Sound not found: sounds/../settings/deployment"), 1);
  // An index with no source still returns something that accepts Play; the misuse shows only in
  // the log.
  player.source(9).Play("button");
  EXPECT_EQ(ErrorsContaining(log, "EffectPlayer::source(9) does not exist"), 1);
}

TEST_F(EffectPlayerTest, WithoutADeviceEverythingIsAcceptedAndNothingIsHeard) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  EffectPlayer& player = EffectPlayer::Instance();
  EXPECT_FALSE(player.HasDevice());
  player.source(1).Play("heart");
  player.musicSource().SetLoop(true);
  player.musicSource().Play("fanfare");
  EffectPlayer::SetMute(true);
  EXPECT_FALSE(player.source(1).isPlaying());
  player.source(1).Stop();
}

}  // namespace
}  // namespace tilefall
