// The menus heard through SDL's disk audio driver, which writes the mix to a file
// (without waiting in real time: SDL_DISKAUDIODELAY=0), wired as the composition
// root wires them: the music in the menus, silent with the Music switch off or
// switched off; a button and a tab click, silent with the Sound switch off. The
// engine runs on the manual clock; the test only waits for the device to have
// written what it asks for. Also on the manual clock: the music fading in, not
// started twice, and the diamonds counting up with a tick per step.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/navigation/project_constants.h"
#include "home_test_support.h"
#include "platform/audio/effect_player.h"
#include "platform/audio/mixer_device.h"
#include "platform/player_prefs.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sound.h"
#include "screens/audio_background.h"
#include "screens/home/count_up_label.h"
#include "screens/menu_audio.h"
#include "screens/settings/setting_scene_controller.h"
#include "support/case_names.h"
#include "support/scoped_env.h"

namespace tilefall {
namespace {

using platform::EffectPlayer;
using testing::ScopedEnv;

constexpr int kAudible = 1000;  // of 32767: far above silence, well below the quietest clip's peak

class MenuAudioTest : public testing::HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    ASSERT_FALSE(EffectPlayer::IsInstanceValid()) << "the device must open on the test's file";
    mixFile_ = dataDir() + "/mix.raw";
    file_.Set(mixFile_);
    // As the composition root wires them.
    platform::UISound::GetSeams().play = PlayUISoundCue;
    GroupHomeSceneManager::GetSeams().buttonSound = [] { platform::UISound::Play(platform::UISoundCue::Press); };
    MainMenuController::GetSeams().startBackgroundMusic = StartMenuAudio;
  }
  void TearDown() override {
    EffectPlayer::SetMute(false);
    EffectPlayer::SetMusicMute(false);
    HomeScreenTest::TearDown();
  }

  // The home screen with the menu layer, the switches as given.
  void OpenWith(bool music, bool sound) {
    platform::PlayerPrefs::SetInt(ProjectConstants::Keys::canBackgroundMusic, music ? 1 : 0);
    EffectPlayer::SetMute(!sound);
    OpenHome();
    StepSeconds(1);  // the music has faded in
    ASSERT_TRUE(EffectPlayer::Instance().HasDevice()) << "the disk audio driver did not open";
  }

  // What the device has written so far, in bytes (its last few kilobytes may still be buffered).
  uintmax_t Written() const {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(mixFile_, error);
    return error ? 0 : size;
  }
  // Waits until the device has written `seconds` of audio more.
  void LetTheDeviceWrite(double seconds) {
    const uintmax_t until = Written() + static_cast<uintmax_t>(seconds * platform::MixerDevice::Frequency()) * 4;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Written() < until && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(Written(), until) << "the disk audio driver stopped writing";
  }
  // Closes the device (all it mixed is then in the file) and gives the loudest
  // sample written from byte `from` up to `to` (the end when 0).
  int Loudest(uintmax_t from, uintmax_t to = 0) {
    platform::Engine::ResetWorld();
    std::ifstream in(mixFile_, std::ios::binary);
    std::vector<int16_t> pcm(std::filesystem::file_size(mixFile_) / sizeof(int16_t));
    in.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * sizeof(int16_t)));
    const size_t end = to ? std::min<size_t>(pcm.size(), to / sizeof(int16_t)) : pcm.size();
    int loudest = 0;
    for (size_t i = from / sizeof(int16_t); i < end; ++i) loudest = std::max(loudest, std::abs(int{pcm[i]}));
    return loudest;
  }
  // A control of the menu layer's top or bottom bar, by "Bar/Control".
  platform::GameObject& MenuControl(const std::string& path) {
    const size_t slash = path.find('/');
    platform::GameObject* bar = path.substr(0, slash) == "TopBar" ? Menu().topBar : Menu().bottomBar;
    platform::GameObject* control = bar ? bar->FindChild(path.substr(slash + 1)) : nullptr;
    if (!control) throw std::runtime_error("no control " + path + " in the menu layer");
    return *control;
  }

  ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
  ScopedEnv delay_{"SDL_DISKAUDIODELAY", "0"};
  ScopedEnv file_{"SDL_DISKAUDIOFILE", std::nullopt};
  std::string mixFile_;
};

struct MusicCase {
  std::string name;
  bool musicOn;
};

class MenuMusicTest : public MenuAudioTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(MenuMusicTest, PlaysInTheMenusUnlessTheMusicSwitchIsOff) {
  OpenWith(GetParam().musicOn, /*sound=*/false);  // effects off: only the music is listened for
  EffectPlayer& player = EffectPlayer::Instance();
  EXPECT_EQ(player.musicSource().isPlaying(), GetParam().musicOn);
  const uintmax_t from = Written();
  LetTheDeviceWrite(0.5);
  const int loudest = Loudest(from);
  if (GetParam().musicOn) {
    EXPECT_GT(loudest, kAudible) << "no music was heard in the menus";
  } else {
    EXPECT_EQ(loudest, 0) << "music was heard with the Music switch off";
  }
}

INSTANTIATE_TEST_SUITE_P(Switch, MenuMusicTest,
                         ::testing::Values(MusicCase{"MusicOn", true}, MusicCase{"MusicOff", false}),
                         testing::CaseNameFrom(&MusicCase::name));

TEST_F(MenuAudioTest, TheMusicSwitchInTheSettingsFadesTheMusicToSilence) {
  OpenWith(/*music=*/true, /*sound=*/false);
  Tap(MenuControl("BottomBar/Settings"));
  StepSeconds(1);
  auto* settings = engine().FindObjectOfType<SettingSceneController>();
  ASSERT_NE(settings, nullptr);
  const uintmax_t playing = Written();
  Tap(*settings->layout()->Find("Rows/Music/Button"));
  StepSeconds(1);  // faded out
  EXPECT_FALSE(AudioBackground::Instance().canMusic);
  const uintmax_t switchedOff = Written() + 16 * 1024;  // past what the driver may still hold
  LetTheDeviceWrite(0.5);
  EXPECT_GT(Loudest(playing, switchedOff), kAudible);
  // Closed and read again from the file: after the fade, nothing.
  std::ifstream in(mixFile_, std::ios::binary | std::ios::ate);
  const auto size = static_cast<uintmax_t>(in.tellg());
  ASSERT_GT(size, switchedOff);
  std::vector<int16_t> tail((size - switchedOff) / sizeof(int16_t));
  in.seekg(static_cast<std::streamoff>(switchedOff));
  in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tail.size() * sizeof(int16_t)));
  for (int16_t sample : tail) ASSERT_EQ(sample, 0) << "music after it was switched off";
}

struct ClickCase {
  std::string name;
  std::string control;  // path in the menu layer's layout
  bool soundOn;
};

class MenuClickTest : public MenuAudioTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(MenuClickTest, IsHeardUnlessTheSoundSwitchIsOff) {
  OpenWith(/*music=*/false, GetParam().soundOn);
  LetTheDeviceWrite(0.1);
  const uintmax_t before = Written();
  Tap(MenuControl(GetParam().control));
  LetTheDeviceWrite(0.3);
  const int loudest = Loudest(before);
  if (GetParam().soundOn) {
    EXPECT_GT(loudest, kAudible) << "no click was heard";
  } else {
    EXPECT_EQ(loudest, 0) << "a click was heard with the Sound switch off";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, MenuClickTest,
    ::testing::Values(ClickCase{"ButtonSoundOn", "TopBar/AddDiamonds", true},
                      ClickCase{"ButtonSoundOff", "TopBar/AddDiamonds", false},
                      ClickCase{"TabSoundOn", "BottomBar/Settings", true},
                      ClickCase{"TabSoundOff", "BottomBar/Settings", false}),
    testing::CaseNameFrom(&ClickCase::name));

// The music's fades, on the manual clock; a run's start fades it out on the
// mixer. The music is streamed on the mixer's music stream, not decoded whole.
TEST_F(MenuAudioTest, TheMusicFadesBackInAfterARunAndIsNeverStartedTwice) {
  OpenWith(/*music=*/true, /*sound=*/false);
  platform::AudioSource& music = EffectPlayer::Instance().musicSource();
  AudioBackground& background = AudioBackground::Instance();
  EXPECT_EQ(music.clip(), AudioBackground::kMenuMusic);
  EXPECT_EQ(Mix_PlayingMusic(), 1) << "streamed";
  EXPECT_FLOAT_EQ(music.volume(), AudioBackground::kVolume);
  const auto stopped = [&] {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (music.isPlaying() && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !music.isPlaying();
  };
  music.FadeOut(500);  // a run starts
  ASSERT_TRUE(stopped()) << "the mixer's fade did not end";

  background.PlaySoundBackground(0);  // back in the menus
  StepFrames(1);
  EXPECT_TRUE(background.IsFadingIn());
  EXPECT_TRUE(music.isPlaying());
  StepSeconds(0.25);
  const float midway = music.volume();
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, AudioBackground::kVolume) << "fading in, not at once";
  background.PlaySoundBackground(0);  // the menu layer shown again meanwhile
  StepFrames(1);
  EXPECT_GE(music.volume(), midway) << "the fade goes on: nothing started again";
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(music.volume(), AudioBackground::kVolume);
  EXPECT_FALSE(background.IsFadingIn());
  background.PlaySoundBackground(0);
  StepSeconds(0.3);
  EXPECT_FLOAT_EQ(music.volume(), AudioBackground::kVolume) << "playing: left alone";

  // A run starting during the fade-in: the fade-in gives way.
  music.FadeOut(500);
  ASSERT_TRUE(stopped());
  background.PlaySoundBackground(0);
  StepSeconds(0.15);
  music.FadeOut(500);
  StepSeconds(0.3);
  EXPECT_FALSE(background.IsFadingIn());
  EXPECT_TRUE(stopped());
}

// The diamonds' count, on the manual clock (the dummy driver: nothing is heard).
class DiamondCountTest : public testing::HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    platform::UISound::GetSeams().play = [this](platform::UISoundCue cue) { cues.push_back(cue); };
  }
  ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
  std::vector<platform::UISoundCue> cues;
};

TEST_F(DiamondCountTest, CountsUpTickingOnEachStep) {
  OpenHome();
  MainMenuController& menu = Menu();
  ASSERT_NE(menu.diamondCount, nullptr);
  EXPECT_EQ(menu.lbDiamond->text(), "20");
  cues.clear();
  ProfileHelper::Instance().SetCurrentDiamond(25);  // announces DiamondChanged
  std::vector<std::string> shown;
  for (int frame = 0; frame < 60; ++frame) {
    StepFrames(1);
    if (shown.empty() || shown.back() != menu.lbDiamond->text()) shown.push_back(menu.lbDiamond->text());
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"20", "21", "22", "23", "24", "25"}));
  EXPECT_EQ(cues, std::vector<platform::UISoundCue>(5, platform::UISoundCue::CountStep));

  cues.clear();
  ProfileHelper::Instance().SetCurrentDiamond(5000);  // a large gain counts in at most kMaxSteps steps
  StepSeconds(CountUpLabel::kStepSeconds * CountUpLabel::kMaxSteps + 0.1);
  EXPECT_EQ(menu.lbDiamond->text(), "5000");
  EXPECT_LE(cues.size(), static_cast<size_t>(CountUpLabel::kMaxSteps));
  EXPECT_GE(cues.size(), static_cast<size_t>(CountUpLabel::kMaxSteps - 1));

  cues.clear();
  ProfileHelper::Instance().SetCurrentDiamond(100);  // spent: shown at once, silently
  StepFrames(3);
  EXPECT_EQ(menu.lbDiamond->text(), "100");
  EXPECT_TRUE(cues.empty());
}

}  // namespace
}  // namespace tilefall
