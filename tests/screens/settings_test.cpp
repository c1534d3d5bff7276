/*
 * Drives the settings panel by tapping its widgets or calling its handlers, then reads back the
 * labels, stored preferences, mute flags, requested resolution and recorded analytics events. The
 * fixture builds the panel on a bare UI root, and Restart replaces the world while keeping the
 * data directory, so whatever is still seen afterwards came from storage or from process-wide
 * state. The calibration is tested twice over: through the panel, with TapAlong playing a steady
 * tapper on a fine clock, and on its own, with times passed in by hand. Labels are compared with
 * the packed text table's words, so a language has to be selected before a panel is opened.
 */
#include "screens/settings/setting_scene_controller.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/config/check_screen_api.h"
#include "core/config/option.h"
#include "gameplay/audio_offset.h"
#include "platform/application.h"
#include "platform/audio/effect_player.h"
#include "platform/debug.h"
#include "platform/player_prefs.h"
#include "platform/render/font_cache.h"
#include "platform/render/text_rasteriser.h"
#include "platform/screen.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_toggle.h"
#include "run_end_fixture.h"
#include "screens/audio_background.h"
#include "screens/home/group_home_scene_manager.h"
#include "services/analytics/engine_analytics.h"

namespace tilefall {
namespace {

using platform::EffectPlayer;
using platform::PlayerPrefs;

// Tests act on the newest panel only: Open points settings at the one it builds and does not
// remove an earlier one.
class SettingsTest : public testing::RunEndTest {
 protected:
  void SetUp() override {
    RunEndTest::SetUp();
    platform::SceneRegistry::Instance().Register("Language", [](platform::Scene& scene) {
      scene.CreateObject("Language")->AddComponent<platform::ScreenController>();
    });
    SceneManager::Instance().OpenScene(Scenes::Music_);
    Open();
  }
  // The mute flags belong to the process and outlive a world reset, so a test that leaves them on
  // would silence the tests after it.
  void TearDown() override {
    EffectPlayer::SetMute(false);
    EffectPlayer::SetMusicMute(false);
    RunEndTest::TearDown();
  }
  // The panel as the home screen holds it, under a UI root with a camera.
  void Open() {
    platform::GameObject* panel = engine().CreateObject("SettingUI");
    panel->AddComponent<platform::UIRoot>();
    // TapWidget looks for a camera among the children of the layout's parent, so without this
    // child no widget of the panel could be tapped.
    platform::GameObject* camera = panel->AddChild("Camera");
    camera->AddComponent<platform::Camera>()->SetOrthographicSize(960);
    settings = panel->AddComponent<SettingSceneController>();
    // A failed assertion leaves only this helper, not the calling test, which would go on with a
    // panel that was not built.
    ASSERT_TRUE(settings->Build());
    StepFrames(1);
  }
  // What a later start finds: a fresh world on the same data directory.
  void Restart() {
    // Everything of the old world is gone after this, settings included, until Open sets it again.
    // The data path is set before Open so that the new panel reads what the old one stored.
    platform::Engine::ResetWorld();
    platform::Application::SetPersistentDataPath(dataDir());
    // A start loads the packed texts again.
    const auto table = platform::Resources::LoadText(std::string(kBuiltinDataFolder) + "MultiLangu.csv");
    ASSERT_TRUE(table && platform::Localization::LoadCsv(*table));
    platform::Localization::LoadAndSelect("English");
    Open();
  }
  // The quotes make the whole string match, so "HD: True" is not found inside a longer name. All
  // recent events are searched, not just the last, so a hit does not tell when the click happened.
  bool Clicked(const std::string& item) {
    for (const auto& e : EngineAnalytics::Instance().RecentEvents())
      if (EngineAnalytics::ToJsonLine(e).find("\"" + item + "\"") != std::string::npos) return true;
    return false;
  }
  // Looked up through settings at each call, so it follows Open and Restart; a reference kept
  // across a restart would dangle.
  const platform::Layout& layout() { return *settings->layout(); }

  // Owned by the engine object it is a component of, not by the fixture.
  SettingSceneController* settings = nullptr;
};

TEST_F(SettingsTest, MusicOffFadesOutMutesAndSurvivesARestart) {
  AudioBackground& music = AudioBackground::Instance();
  music.BackgroundMusic = "heart";
  music.PlaySoundBackground(0);
  StepSeconds(0.8);  // faded in
  EXPECT_FLOAT_EQ(EffectPlayer::Instance().musicSource().volume(), AudioBackground::kVolume);
  EXPECT_EQ(settings->musicState->text(), "ON");

  TapWidget(layout(), "Rows/Music/Button");
  EXPECT_EQ(settings->musicState->text(), "OFF");
  EXPECT_FALSE(settings->musicOn->activeSelf());
  EXPECT_TRUE(settings->musicOff->activeSelf());
  // The fallback is the opposite of the expected value, so a key that was never written fails the
  // check. The read after switching music on again falls back to 0 for the same reason.
  EXPECT_EQ(PlayerPrefs::GetInt("canBackgroundMusic", 1), 0);
  StepSeconds(0.2);
  EXPECT_GT(EffectPlayer::Instance().musicSource().volume(), 0);  // fading, not cut
  EXPECT_LT(EffectPlayer::Instance().musicSource().volume(), AudioBackground::kVolume);
  StepSeconds(0.8);
  EXPECT_FLOAT_EQ(EffectPlayer::Instance().musicSource().volume(), 0);
  EXPECT_TRUE(EffectPlayer::musicMute());

  Restart();
  // Fetched again because the earlier reference belongs to the discarded world. The track name is
  // set again too, as only the on/off choice is expected to come back.
  AudioBackground& again = AudioBackground::Instance();
  again.BackgroundMusic = "heart";
  EXPECT_FALSE(again.canMusic);
  EXPECT_EQ(settings->musicState->text(), "OFF");
  again.PlaySoundBackground(0);
  StepFrames(2);
  EXPECT_FLOAT_EQ(EffectPlayer::Instance().musicSource().volume(), 1);  // untouched: nothing played

  // Switching music on is enough to start the track: no further play call is made, yet the volume
  // reaches its full level below.
  TapWidget(layout(), "Rows/Music/Button");
  EXPECT_FALSE(EffectPlayer::musicMute());
  EXPECT_EQ(PlayerPrefs::GetInt("canBackgroundMusic", 0), 1);
  StepSeconds(0.8);
  EXPECT_FLOAT_EQ(EffectPlayer::Instance().musicSource().volume(), AudioBackground::kVolume);
}

TEST_F(SettingsTest, TheSoundToggleMutesEffectsForTheProcess) {
  // The toggle shows sound on, the inverse of the mute flag, while the recorded event names the
  // mute state: switching the toggle off gives "Mute sound: True".
  EXPECT_TRUE(settings->soundToggle->isOn());
  TapWidget(layout(), "Rows/Sound/Toggle");
  EXPECT_TRUE(EffectPlayer::mute());
  EXPECT_TRUE(Clicked("Mute sound: True"));
  Restart();  // the mute lasts for the process, and the panel shows it
  EXPECT_FALSE(settings->soundToggle->isOn());
  TapWidget(layout(), "Rows/Sound/Toggle");
  EXPECT_FALSE(EffectPlayer::mute());
  EXPECT_TRUE(Clicked("Mute sound: False"));
}

TEST_F(SettingsTest, TheHDOptionIsStoredAndSelectsItsResolution) {
  platform::Screen::SetResolution(1080, 2340, true);
  PlayerPrefs::SetInt(GameManager::kSettingEffectKey, 1);  // chosen before
  // The handler is called directly because the HD row is inactive at the sizes the next test
  // tries, this one among them, so there would be nothing to tap.
  settings->OnHDTogglePressed(settings->hdOn, settings->hdOff);
  EXPECT_EQ(PlayerPrefs::GetInt(Option::kHDGraphicOnKey), 1);
  EXPECT_TRUE(settings->hdOn->activeSelf());
  EXPECT_FALSE(settings->hdOff->activeSelf());
  EXPECT_TRUE(Clicked("HD: True"));
  StepFrames(1);  // applied at the end of the frame
  // The width becomes 720 and the height keeps the screen's shape: 2340 * 720 / 1080 = 1560.
  EXPECT_EQ(platform::Screen::requestedResolution().width, 720);
  EXPECT_EQ(platform::Screen::requestedResolution().height, 1560);
  EXPECT_EQ(settings->resolutionLabel->text(), "720 x 1560");

  Restart();
  // This reads the object's own flag, so it tells the stored choice even while the row around it
  // is hidden.
  EXPECT_TRUE(settings->hdOn->activeSelf());
  settings->OnHDTogglePressed(settings->hdOn, settings->hdOff);
  EXPECT_EQ(PlayerPrefs::GetInt(Option::kHDGraphicOnKey), 0);
  EXPECT_TRUE(Clicked("HD: False"));
}

// Both choices of the HD option give every screen the same resolution, so its
// switch would change nothing: the row is left out and the rows below close up,
// through refits too.
TEST_F(SettingsTest, TheHDRowIsLeftOutWhereBothChoicesGiveTheSameResolution) {
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{540, 960}, Size{720, 1280}, Size{1080, 2340}, Size{1440, 2960}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    // Set before Open, so that the panel is built for this size.
    platform::Screen::SetResolution(size.width, size.height, true);
    Open();
    const platform::GameObject* hd = layout().Find("Rows/HD");
    const platform::GameObject* sound = layout().Find("Rows/Sound");
    const platform::GameObject* language = layout().Find("Rows/Language");
    const platform::GameObject* offset = layout().Find("Rows/AudioOffset");
    EXPECT_FALSE(hd->activeInHierarchy());
    // The hidden row can still be found and keeps its position, which makes it the reference for
    // where the next row should have moved.
    EXPECT_FLOAT_EQ(language->localPosition().y, hd->localPosition().y);  // in the HD row's place
    // Had the gap been left open, Sound to Language would be two pitches and Language to
    // AudioOffset one.
    EXPECT_FLOAT_EQ(sound->localPosition().y - language->localPosition().y,
                    language->localPosition().y - offset->localPosition().y);  // the rows keep their pitch
    const float at = language->localPosition().y;
    // A shift applied afresh on top of the last one would move the rows up a second time here.
    settings->layout()->Refit();
    EXPECT_FLOAT_EQ(language->localPosition().y, at);
  }
}

TEST_F(SettingsTest, LanguageRatingLinksAndVersion) {
  TapWidget(layout(), "Rows/Language/Button");
  EXPECT_EQ(stack().TopSceneName(), "Language");
  EXPECT_TRUE(Clicked("ChooseLanguage"));
  // Each opened scene is closed before the next tap, so the next name seen on top comes from that
  // tap.
  stack().CloseTop(false);

  TapWidget(layout(), "Rows/Links/Rate");
  EXPECT_EQ(stack().TopSceneName(), "Rate2");
  EXPECT_TRUE(Clicked("Rate in SETTING"));
  stack().CloseTop(false);

  for (const char* link : {"Rows/Links/Feedback", "Rows/Links/Request", "Rows/Links/Fanpage"}) {
    SCOPED_TRACE(link);
    // A new capture for each link, so that a line logged by the previous link cannot satisfy the
    // check.
    platform::LogCapture log;
    TapWidget(layout(), link);
    EXPECT_TRUE(log.Contains("Open URL: https://social.tilefall.example/tilefallgame"));
  }

  // Replaced before a second Open, since the panel from SetUp was built without it. The panel adds
  // the "v" itself.
  SettingSceneController::GetSeams().versionText = [] { return std::string("1.4.2"); };
  Open();
  EXPECT_EQ(settings->VersionLabel->text(), "v1.4.2");
}

TEST_F(SettingsTest, BackGoesToTheSongList) {
  std::vector<GroupHomeSceneType> changes;
  GroupHomeSceneManager::Instance().onPanelChange.Add([&](GroupHomeSceneType t) { changes.push_back(t); });
  // The panel was built without the group manager, so the manager is told by hand that settings is
  // current. Comparing the whole list below also checks that going back notifies exactly once.
  GroupHomeSceneManager::Instance().currentPanel = GroupHomeSceneType::SettingUI;
  TapWidget(layout(), "Back");
  EXPECT_EQ(changes, std::vector<GroupHomeSceneType>{GroupHomeSceneType::SongList});
}

TEST_F(SettingsTest, TheAudioOffsetStepsWithinItsRangeAndSurvivesARestart) {
  TapWidget(layout(), "Rows/AudioOffset/Up");
  TapWidget(layout(), "Rows/AudioOffset/Up");
  EXPECT_EQ(AudioOffsetMs(), 20);
  EXPECT_EQ(settings->offsetLabel->text(), "+20 ms");
  // Two taps gave 20, so a step is 10 ms. Forty steps down from 20 would reach -380, and the value
  // has to stop at -300.
  for (int i = 0; i < 40; ++i) settings->ChangeAudioOffset(-SettingSceneController::kOffsetStepMs);
  EXPECT_EQ(AudioOffsetMs(), kAudioOffsetMinMs);
  EXPECT_EQ(settings->offsetLabel->text(), "-300 ms");
  Restart();
  EXPECT_EQ(settings->offsetLabel->text(), "-300 ms");
}

TEST_F(SettingsTest, TheMusicStateAndTheOffsetUnitSpeakTheCurrentLanguage) {
  struct Case {
    const char *language, *on, *off, *offset;
  };
  // Stored before the panels are opened, so each of them formats the same offset in its own
  // language.
  PlayerPrefs::SetInt(kAudioOffsetKey, 20);
  for (const Case& c : {Case{"English", "ON", "OFF", "+20 ms"}, Case{"Russian", "ВКЛ", "ВЫКЛ", "+20 мс"},
                        Case{"Japanese", "オン", "オフ", "+20 ミリ秒"}}) {
    SCOPED_TRACE(c.language);
    platform::Localization::SetLanguage(c.language);
    Open();
    EXPECT_EQ(settings->offsetLabel->text(), c.offset);
    // Each pass ends by flipping the music, so the passes start on, off and on. The expected word
    // therefore follows the live state, and each language has both of its words checked, one
    // before the tap and one after.
    EXPECT_EQ(settings->musicState->text(), AudioBackground::Instance().canMusic ? c.on : c.off);
    TapWidget(layout(), "Rows/Music/Button");
    EXPECT_EQ(settings->musicState->text(), AudioBackground::Instance().canMusic ? c.on : c.off);
  }
}

// Each row's caption, drawn in each language's font at the design size, stays in
// its box (shrinking at most to three quarters where the box shrinks a long line),
// and no caption's box reaches into the row's controls.
TEST_F(SettingsTest, EveryRowCaptionFitsBesideItsControlsInEveryLanguage) {
  platform::FontCache fonts;
  // Left, bottom, right and top, taking the widget's world position as its centre.
  const auto rectOf = [](const platform::Widget& w) {
    const platform::Vector3 at = w.worldPosition();
    return std::array<float, 4>{at.x - w.width() / 2, at.y - w.height() / 2, at.x + w.width() / 2, at.y + w.height() / 2};
  };
  // The comparisons are strict, so boxes that merely share an edge do not overlap: 0 to 10 beside
  // 10 to 20 passes.
  const auto overlap = [](const std::array<float, 4>& a, const std::array<float, 4>& b) {
    return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
  };
  for (const std::string& language : platform::Localization::languages()) {
    SCOPED_TRACE(language);
    platform::Localization::SetLanguage(language);
    Open();
    for (const char* row : {"Music", "Sound", "HD", "Language", "AudioOffset"}) {
      SCOPED_TRACE(row);
      const platform::GameObject* rowObject = layout().Find(std::string("Rows/") + row);
      ASSERT_NE(rowObject, nullptr);
      auto* caption = layout().Find<platform::UILabel>(std::string("Rows/") + row + "/Title");
      ASSERT_NE(caption, nullptr);
      ASSERT_FALSE(caption->text().empty());
      platform::TextStyle style;
      style.font = fonts.Resolve(caption->fontName());
      style.pixelSize = caption->fontSize();
      style.wrapWidth = caption->wrap() ? static_cast<int>(caption->width()) : 0;
      // The surface is this test's to free. The checks up to SDL_FreeSurface are EXPECTs, which
      // carry on after a failure, so it is freed either way.
      SDL_Surface* drawn = platform::RasteriseText(fonts, caption->text(), style);
      ASSERT_NE(drawn, nullptr) << caption->text();
      const float scale = caption->shrinkToFit() && drawn->w > caption->width() ? caption->width() / drawn->w : 1;
      EXPECT_LE(drawn->w * scale, caption->width() + 1) << caption->text();
      EXPECT_LE(drawn->h * scale, caption->height() + 1) << caption->text();
      EXPECT_GE(scale, 0.75f) << caption->text() << " is drawn too small";
      SDL_FreeSurface(drawn);
      for (const auto& child : rowObject->children()) {
        const auto* control = child->GetComponent<platform::Widget>();
        // Inactive children are skipped, since a control that is not shown cannot collide with the
        // caption.
        if (!control || control == caption || !child->activeSelf()) continue;
        EXPECT_FALSE(overlap(rectOf(*caption), rectOf(*control))) << caption->text() << " reaches " << child->name();
      }
    }
  }
}

// Taps `lateMs` after each measured click of a calibration started now, on a fine
// manual clock; returns once the track has ended.
void TapAlong(testing::WorldTest& world, platform::Engine& engine, double lateMs, int taps) {
  const double start = engine.Time().realtimeSinceStartup;
  // The first click sounds one beat after the start, hence the 1 added to the count-in clicks.
  const double firstMeasured = start + AudioOffsetCalibration::kBeatSeconds * (1 + AudioOffsetCalibration::kCountInClicks);
  int next = 0;
  bool down = false;
  // A fixed length that has to outlast the lead beat, the count-in and all measured clicks,
  // because callers expect the run to have ended. Raising those counts may mean raising this too.
  const double end = start + AudioOffsetCalibration::kBeatSeconds * 18;
  while (engine.Time().realtimeSinceStartup < end) {
    // A touch is held for one step and released on the next pass, so every tap is a separate
    // press.
    if (down) {
      platform::Input::EndTouch(3, {100, 100});
      down = false;
    } else if (next < taps &&
               engine.Time().realtimeSinceStartup + 1.0 / 480 >=
                   firstMeasured + AudioOffsetCalibration::kBeatSeconds * next + lateMs / 1000) {
      platform::Input::BeginTouch(3, {100, 100});
      down = true;
      ++next;
    }
    engine.Step(1.0 / 240);
  }
}

TEST_F(SettingsTest, CalibrationShowsTheMeasuredOffsetAndStoresItOnceKept) {
  TapWidget(layout(), "Rows/AudioOffset/Calibrate");
  EXPECT_TRUE(settings->calibrationPanel->activeSelf());
  EXPECT_TRUE(settings->calibration().running());
  EXPECT_FALSE(layout().Find("Calibration/Panel/Keep")->activeSelf());
  TapAlong(*this, engine(), 60, AudioOffsetCalibration::kMeasuredClicks);
  EXPECT_FALSE(settings->calibration().running());
  EXPECT_EQ(settings->calibration().taps(), AudioOffsetCalibration::kMeasuredClicks);
  // Shown, not yet stored.
  ASSERT_TRUE(settings->measuredOffsetMs().has_value());
  const int32_t measured = *settings->measuredOffsetMs();
  // Tapping 60 ms late gives a negative offset. The tolerance of 5 ms leaves room for the clock's
  // step of about 4 ms.
  EXPECT_NEAR(measured, -60, 5);
  EXPECT_TRUE(settings->calibrationPanel->activeSelf());
  EXPECT_EQ(settings->calibrationStatus->text(), "Measured offset: " + std::to_string(measured) + " ms");
  EXPECT_EQ(AudioOffsetMs(), 0);
  EXPECT_TRUE(layout().Find("Calibration/Panel/Keep")->activeSelf());
  EXPECT_FALSE(layout().Find("Calibration/Panel/Stop")->activeSelf());

  TapWidget(layout(), "Calibration/Panel/Keep");
  EXPECT_EQ(AudioOffsetMs(), measured);
  EXPECT_FALSE(settings->calibrationPanel->activeSelf());
  EXPECT_EQ(settings->offsetLabel->text(), std::to_string(measured) + " ms");
  Restart();
  EXPECT_EQ(AudioOffsetMs(), measured);
}

TEST_F(SettingsTest, AMeasuredOffsetNotKeptChangesNothing) {
  // A value other than the default 0, so that a reset would show up as well as an unwanted store.
  PlayerPrefs::SetInt(kAudioOffsetKey, 40);
  struct Case {
    const char* name;
    int taps;
    const char* leaveBy;  // the button that leaves the panel
  };
  for (const Case& c : {Case{"too few taps", 3, "Calibration/Panel/Stop"},
                        Case{"measured, then tried again and closed", 12, "Calibration/Panel/Again"}}) {
    SCOPED_TRACE(c.name);
    settings->StartCalibration();
    TapAlong(*this, engine(), 0, c.taps);
    EXPECT_TRUE(settings->calibrationPanel->activeSelf());  // says what it found, and offers another go
    TapWidget(layout(), c.leaveBy);
    // Again begins a new run, which this closes. After Stop the panel is already closed, so the
    // call also checks that stopping twice does no harm.
    settings->StopCalibration();
    EXPECT_FALSE(settings->calibrationPanel->activeSelf());
    EXPECT_EQ(AudioOffsetMs(), 40);
  }
}

TEST(AudioOffsetCalibrationTest, MatchesEachTapToTheNearestClickOnce) {
  AudioOffsetCalibration c;
  c.Start(10.0);
  const double first = 10.0 + AudioOffsetCalibration::kBeatSeconds * (1 + AudioOffsetCalibration::kCountInClicks);
  // One beat of 0.5 s after the start exactly one click is due.
  EXPECT_EQ(c.ClicksDue(10.0 + 0.5), 1);
  EXPECT_FALSE(c.Tap(10.6));               // during the count-in
  EXPECT_TRUE(c.Tap(first - 0.02));         // early taps count too
  EXPECT_FALSE(c.Tap(first + 0.01));        // that click already has its tap
  EXPECT_TRUE(c.Tap(first + 0.5 + 0.04));
  // The neighbouring clicks are at first + 0.5 and first + 1.0, so this tap is 0.25 s from each.
  EXPECT_FALSE(c.Tap(first + 0.75));        // half a beat from both clicks: ignored
  EXPECT_EQ(c.taps(), 2);
  EXPECT_FALSE(c.OffsetMs().has_value());
  // At i = 2 the time is first + 1.5, which is click 3 when the first measured click is 0. The six
  // taps fall on clicks 3 to 8, leaving click 2 without one, and eight taps are enough for an
  // offset where two were not.
  for (int i = 2; i < 8; ++i) c.Tap(first + 0.5 * i + 0.5);  // far off: matched to the next click early
  EXPECT_TRUE(c.OffsetMs().has_value());
}

TEST(AudioOffsetCalibrationTest, TapsAreMeasuredAgainstWhenTheDevicePlayedEachClick) {
  // Sounded by 60 Hz frames, each heard 15 ms later (the device's next buffer);
  // the player taps 40 ms after hearing each: the offset is the 40 ms alone.
  AudioOffsetCalibration c;
  c.Start(0);
  constexpr double kFrame = 1.0 / 60, kHeardAfter = 0.015, kLate = 0.040;
  std::vector<double> heard;
  size_t tapped = 0;
  // Taps are handled before the frame's new clicks, as a player can only answer a click already
  // heard.
  for (double now = 0; !c.finished(); now += kFrame) {
    while (tapped < heard.size() && heard[tapped] + kLate <= now) {
      // Count-in clicks are passed over without a tap, but the index still advances so that it
      // stays in step with the heard times.
      if (tapped >= AudioOffsetCalibration::kCountInClicks) c.Tap(now);
      ++tapped;
    }
    // ClicksDue gives the number of clicks newly due and is told how much later they will be
    // heard. The same delay goes into the simulated player's times.
    for (int due = c.ClicksDue(now, kHeardAfter); due > 0; --due) heard.push_back(now + kHeardAfter);
  }
  ASSERT_EQ(c.taps(), AudioOffsetCalibration::kMeasuredClicks);
  // The tap lands on the first frame after the 40 ms: at most a frame later.
  ASSERT_TRUE(c.OffsetMs().has_value());
  EXPECT_LE(*c.OffsetMs(), -40);
  // One frame is 16.7 ms, rounded up to 17. A click sounded at 0.5 s is heard at 0.515 and due a
  // tap at 0.555, which the frame at about 0.567 delivers, 52 ms late. Counting the 15 ms delay as
  // lateness would give about -67, outside the range.
  EXPECT_GE(*c.OffsetMs(), -40 - 17);
}

}  // namespace
}  // namespace tilefall
