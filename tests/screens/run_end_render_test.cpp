// The continue offer, the result screen, the settings panel and the popups as the
// renderer draws them at the window's 540 x 960 over the home screen or a run:
// nothing missing, and each screen's main colours where its layout puts them.
// TILEFALL_RENDER_SHOTS=<dir> keeps the pictures.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "core/navigation/run_request.h"
#include "gameplay/on_manager.h"
#include "gameplay/on_manager_access.h"
#include "gameplay/play_field_layout.h"
#include "support/recording_audio_player.h"
#include "gameplay/run_counters.h"
#include "gameplay/scene_manager_navigator.h"
#include "home_test_support.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/ui/ui_root.h"
#include "screens/popups/message_box_data_model.h"
#include "screens/popups/rating_pop_up_controller.h"
#include "screens/run_end_scenes.h"
#include "screens/runend/continue.h"
#include "screens/settings/setting_scene_controller.h"

namespace tilefall {
namespace {

using platform::OffscreenRenderer;
using testing::MakeSong;

class RunEndRenderTest : public testing::HomeScreenTest {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  void SetUp() override {
    HomeScreenTest::SetUp();
    camera_->SetCullingMask(0);  // the screens' own cameras draw
    platform::Camera::SetScreenSize(kWidth, kHeight);
    platform::UIRoot::SetScreenSize(kWidth, kHeight);
    Static::countPSContinuePopup = 0;
    RegisterRunEndScenes();
    platform::SceneRegistry::Instance().Register(GetSceneName(Scenes::OnManager), [this](platform::Scene& scene) {
      run = BuildPlayField(scene.CreateObject("OnManager"), &audio, &SceneManagerNavigator::Shared());
    });
    output = OffscreenRenderer::Create(kWidth, kHeight);
    OpenHome();
  }
  void TearDown() override {
    Static::countPSContinuePopup = 0;
    HomeScreenTest::TearDown();
  }

  bool Draw(const std::string& shot) {
    if (!output) return false;
    StepFrames(1);
    output->RenderFrame();
    if (const char* dir = std::getenv("TILEFALL_RENDER_SHOTS"))
      output->CaptureScreenshot((std::filesystem::path(dir) / (shot + ".png")).c_str());
    return true;
  }
  int Count(const std::function<bool(SDL_Color)>& match) const {
    int n = 0;
    for (int y = 0; y < output->height(); y += 3)
      for (int x = 0; x < output->width(); x += 3) n += match(output->PixelAt(x, y));
    return n;
  }
  int Magenta() const { return Count([](SDL_Color c) { return c.r > 240 && c.g < 20 && c.b > 240; }); }
  int Green() const { return Count([](SDL_Color c) { return c.g > c.r + 60 && c.g > c.b + 40; }); }
  // The home screens' gold (218, 202, 143), as the countdown ring and rewards use it.
  int Gold() const {
    return Count([](SDL_Color c) { return std::abs(c.r - 218) < 24 && std::abs(c.g - 202) < 24 && std::abs(c.b - 143) < 30; });
  }

  // A run of the gameplay scene, dead and waiting for the offer.
  OnManager& DeadRun() {
    SceneManager::Instance().OpenScene(Scenes::OnManager, RunRequest{MakeSong(1, "free1", 0)});
    auto chart = std::make_shared<OnSSong>();
    chart->bpm = 120;
    for (int i = 0; i < 30; ++i) chart->notes.push_back({500.0f * i, 100});
    EXPECT_TRUE(run->Init(chart));
    OnManagerAccess::SongData(*run) = MakeSong(1, "free1", 0);
    OnManagerAccess::SongInfo(*run).title = "Song free1";
    OnManagerAccess::NTiles(*run) = 25;
    OnManagerAccess::NStars(*run) = 2;
    OnManagerAccess::Score(*run) = 1234;
    OnManagerAccess::State(*run).dead = true;
    OnManagerAccess::Death(*run).deadStatus = DeadStatus::IDLE;
    return *run;
  }

  std::unique_ptr<OffscreenRenderer> output;
  OnManager* run = nullptr;
  testing::RecordingAudioPlayer audio;
};

TEST_F(RunEndRenderTest, TheContinueOfferOverADeadRun) {
  DeadRun().TryToShowContinue();
  StepSeconds(1.2);
  if (!Draw("continue_540x960")) GTEST_SKIP() << "no software renderer";
  EXPECT_EQ(Magenta(), 0);
  EXPECT_GT(Gold(), 40);   // the countdown ring
  EXPECT_GT(Green(), 40);  // the pay button

  // Too few diamonds: the countdown stops and the reason shows in red.
  ProfileHelper::Instance().SetCurrentDiamond(2);
  auto* offer = dynamic_cast<Continue*>(platform::ScreenStackManager::Instance().Top());
  ASSERT_NE(offer, nullptr);
  offer->ContinueGame();
  StepSeconds(0.3);
  Draw("continue_paused_540x960");
  EXPECT_EQ(Magenta(), 0);
  EXPECT_GT(Count([](SDL_Color c) { return c.r > 200 && c.g < 130 && c.b < 130; }), 10);
}

TEST_F(RunEndRenderTest, TheResultScreenUnderTheMenuBar) {
  DeadRun().Finish();
  StepSeconds(2.0);
  if (!Draw("result_540x960")) GTEST_SKIP() << "no software renderer";
  EXPECT_EQ(Magenta(), 0);
  EXPECT_GT(Green(), 40);  // replay
  EXPECT_GT(Gold(), 20);   // the stars and the reward
}

TEST_F(RunEndRenderTest, TheSettingsPanel) {
  GroupHomeSceneManager::Instance().OpenPanel(GroupHomeSceneType::SettingUI);
  StepSeconds(0.5);
  if (!Draw("settings_540x960")) GTEST_SKIP() << "no software renderer";
  EXPECT_EQ(Magenta(), 0);
  EXPECT_GT(Green(), 20);  // the rate button and the toggles
}

TEST_F(RunEndRenderTest, TheCalibrationCirclePulsesOnEveryClick) {
  GroupHomeSceneManager::Instance().OpenPanel(GroupHomeSceneType::SettingUI);
  StepSeconds(0.5);
  SettingSceneController* settings = nullptr;
  for (HomePanel* panel : GroupHomeSceneManager::Instance().panels)
    if (auto* found = panel->GetComponent<SettingSceneController>()) settings = found;
  ASSERT_NE(settings, nullptr);
  settings->StartCalibration();
  if (!Draw("calibration_start_540x960")) GTEST_SKIP() << "no software renderer";
  // The circle's pixels: gold at rest, lit towards white (its picture's shading
  // keeps it a light grey) on a click.
  const auto lit = [](SDL_Color c) { return c.r > 190 && c.g > 180 && c.b > 120; };
  const auto white = [](SDL_Color c) { return c.r > 190 && c.g > 190 && c.b > 190; };
  for (int click = 1; click <= 2; ++click) {
    SCOPED_TRACE("click " + std::to_string(click));
    for (int frame = 0; frame < 60 && settings->calibration().clicksPlayed() < click; ++frame) StepFrames(1);
    ASSERT_EQ(settings->calibration().clicksPlayed(), click);
    Draw("calibration_click" + std::to_string(click) + "_540x960");
    const int litOnClick = Count(lit), whiteOnClick = Count(white);
    StepSeconds(0.3);  // between two clicks
    Draw("calibration_rest" + std::to_string(click) + "_540x960");
    EXPECT_GT(litOnClick, Count(lit) * 5 / 4);  // grown by over a tenth each way
    EXPECT_GT(whiteOnClick, Count(white) + 30);
  }
}

TEST_F(RunEndRenderTest, TwoPopupsOverTheHomeScreen) {
  SceneManager::Instance().OpenPopup(Scenes::Notice,
                                     MessageBoxDataModel("Unlock this song for 30 diamonds?", "Yes", nullptr, "No", nullptr));
  StepSeconds(0.5);
  if (!Draw("message_box_540x960")) GTEST_SKIP() << "no software renderer";
  EXPECT_EQ(Magenta(), 0);
  EXPECT_GT(Green(), 20);
  platform::ScreenStackManager::Instance().CloseTop(false);

  SceneManager::Instance().OpenPopup(Scenes::Rate2);
  StepFrames(1);
  dynamic_cast<RatingPopUpController*>(platform::ScreenStackManager::Instance().Top())->Rating(2);
  StepSeconds(0.5);
  Draw("rating_feedback_540x960");
  EXPECT_EQ(Magenta(), 0);
  platform::ScreenStackManager::Instance().CloseTop(false);

  SceneManager::Instance().OpenExitConfirmation();
  StepSeconds(0.5);
  Draw("exit_540x960");
  EXPECT_EQ(Magenta(), 0);
}

}  // namespace
}  // namespace tilefall
