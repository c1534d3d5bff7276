// The simulated ad network drawn in the window: the overlay over everything, its
// close button, a rewarded video's countdown and what the game under it hears,
// on the manual clock with the packed layout, pictures, fonts and texts.
#include "services/ads/simulated_ad_overlay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "platform/application.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/screen_stack/screen_controller.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "platform/ui/layout.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_localize.h"
#include "platform/ui/ui_sprite.h"
#include "services/ads/ad_helper.h"
#include "services/ads/ads_vorlisk.h"
#include "services/ads/simulated_ad_network.h"
#include "support/case_names.h"
#include "support/render_fixture.h"

namespace tilefall {
namespace {

using platform::GameObject;
using platform::Input;
using platform::Vector2;

constexpr platform::Color kGameColor{0.95f, 0.85f, 0.2f, 1};  // what the game's camera clears to

int Brightness(SDL_Color c) { return (c.r + c.g + c.b) / 3; }

// The screen under the overlay: a controller that hears the back key.
class GameScreen : public platform::ScreenController {
 public:
  void OnKeyBack() override { ++backKeys; }
  int backKeys = 0;
};

class SimulatedAdOverlayTest : public testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    UsePackedAssets();
    const auto table = platform::Resources::LoadText(std::string(GameManager::BUILTIN_DATA_FOLDER) + "MultiLangu");
    ASSERT_TRUE(table && platform::Localization::LoadCsv(*table));
    platform::Localization::LoadAndSelect("English");
  }

  // The game's screen (a camera and a button over the whole screen), the ad
  // manager on the simulated network, and the overlay.
  void Start(SimulatedAdSettings settings) {
    platform::SceneRegistry::Instance().Register("Game", [this](platform::Scene& scene) {
      GameObject* root = scene.CreateObject("Game");
      screen = root->AddComponent<GameScreen>();
      GameObject* camera = root->AddChild("Camera");
      camera->AddComponent<platform::Camera>()->SetBackgroundColor(kGameColor);
      GameObject* button = root->AddChild("Play");
      button->AddComponent<platform::UISprite>()->SetSize({1080, 1920});
      button->GetComponent<platform::UISprite>()->SetAlpha(0);
      button->AddComponent<platform::UIButton>()->onClick.push_back([this] { ++gameTaps; });
    });
    platform::ScreenStackManager::Instance().OpenScreen("Game");
    ASSERT_NE(screen, nullptr);

    network = SimulatedAdNetwork::Create(settings);
    helper = AdHelper::CreateManager();
    AdHelper::GetSeams().currentScene = [] { return Scenes::Finish; };
    AdHelper::GetSeams().addDiamonds = [this](int32_t amount) { diamonds += amount; };
    helper->Initialize();
    AdsVorlisk::Instance().SetAdNetwork(network);
    overlay = InstallSimulatedAdOverlay(*network);
    ASSERT_NE(overlay, nullptr);
    engine().Step(0.1);  // the adapter starts and asks for one ad of each kind
  }

  // Steps 0.1 s frames until `seconds` of real time since start-up.
  void RunTo(double seconds) {
    while (engine().Time().realtimeSinceStartup < seconds - 1e-9) engine().Step(0.1);
  }
  double Now() { return engine().Time().realtimeSinceStartup; }

  GameObject* Widget(const char* path) const { return overlay->layout()->Find(path); }
  bool Shows(const char* path) const { return Widget(path)->activeInHierarchy(); }
  std::string Text(const char* path) const { return Widget(path)->GetComponent<platform::UILabel>()->text(); }
  std::string Key(const char* path) const { return Widget(path)->GetComponent<platform::UILocalize>()->key(); }

  // The overlay lies in the plain view: world units are design pixels around the screen's centre.
  static Vector2 ScreenOf(const GameObject& object) {
    const auto p = object.position();
    return {p.x + platform::Camera::kDesignScreenWidth / 2.0f, p.y + platform::Camera::kDesignScreenHeight / 2.0f};
  }
  void TapScreen(Vector2 at) {
    Input::Tap(0, at);
    engine().Step(0.1);
    engine().Step(0.1);
  }
  // Output pixel (540 x 960, half the design size) of a design screen point.
  static SDL_Point OutputOf(Vector2 screenPoint) {
    return {static_cast<int>(screenPoint.x / 2), static_cast<int>((platform::Camera::kDesignScreenHeight - screenPoint.y) / 2)};
  }
  // Pixels within a widget's rectangle that pass `test`.
  template <typename Test>
  int CountPixels(const GameObject& object, Test test) {
    const auto* widget = object.GetComponent<platform::Widget>();
    const Vector2 centre = ScreenOf(object);
    const SDL_Point topLeft = OutputOf({centre.x - widget->width() / 2, centre.y + widget->height() / 2});
    const SDL_Point bottomRight = OutputOf({centre.x + widget->width() / 2, centre.y - widget->height() / 2});
    int count = 0;
    for (int y = topLeft.y; y < bottomRight.y; ++y)
      for (int x = topLeft.x; x < bottomRight.x; ++x) count += test(output_->PixelAt(x, y));
    return count;
  }
  void DrawAndKeep(const char* name) {
    if (!output_) Output();
    output_->RenderFrame();
    if (const char* dir = std::getenv("TILEFALL_RENDER_SHOTS"))
      output_->CaptureScreenshot((std::filesystem::path(dir) / name).c_str());
  }

  std::shared_ptr<SimulatedAdNetwork> network;
  AdHelper* helper = nullptr;
  SimulatedAdOverlay* overlay = nullptr;
  GameScreen* screen = nullptr;
  int gameTaps = 0;
  int diamonds = 0;
};

bool NearWhite(SDL_Color c) { return c.r > 220 && c.g > 220 && c.b > 220; }

TEST_F(SimulatedAdOverlayTest, AnInterstitialCoversTheGameAndItsPopupsAndClosesWithItsButtonOnceOffered) {
  Start({.fillRate = 1, .loadSeconds = 1, .interstitialCloseDelay = 2});
  // A popup over the game, as deep as a widget gets: the ad still lies over it.
  platform::SceneRegistry::Instance().Register("Popup", [](platform::Scene& scene) {
    auto* sprite = scene.CreateObject("Popup")->AddComponent<platform::UISprite>();
    sprite->SetSpriteName("backgrounds/bg_popup");
    sprite->SetSize({400, 400});
    sprite->SetColor({0.9f, 0.1f, 0.1f, 1});
    sprite->SetDepth(100000);
  });
  platform::ScreenStackManager::Instance().OpenPopup("Popup");
  RunTo(60.5);
  DrawAndKeep("ad_overlay_before.png");
  const SDL_Color gameBefore = output_->PixelAt(20, 900);
  const SDL_Color popupBefore = output_->PixelAt(270, 480);
  EXPECT_TRUE(testing::SameColor(gameBefore, {242, 217, 51, 255}, 4)) << testing::Describe(gameBefore);
  EXPECT_GT(popupBefore.r, 200) << testing::Describe(popupBefore);
  EXPECT_FALSE(overlay->visible());

  helper->ShowInterstitial();
  engine().Step(0.1);
  ASSERT_TRUE(overlay->visible());
  EXPECT_EQ(Text("Panel/Badge/Title"), "Advertisement");
  EXPECT_EQ(Text("Panel/Kind"), "Interstitial ad");
  EXPECT_FALSE(Shows("Panel/Countdown"));
  EXPECT_EQ(Key("Panel/Message"), "ad_back_to_game");
  EXPECT_FALSE(Shows("Close"));  // not before its delay
  DrawAndKeep("ad_overlay_interstitial_wait.png");
  // The game and the popup are dimmed; the title's white letters are drawn over them.
  EXPECT_LT(Brightness(output_->PixelAt(20, 900)), Brightness(gameBefore) / 4);
  EXPECT_LT(output_->PixelAt(270, 930).r, 60);
  EXPECT_GT(CountPixels(*Widget("Panel/Badge/Title"), NearWhite), 200);
  const int closeAreaBefore = CountPixels(*Widget("Close"), NearWhite);

  RunTo(62.7);
  engine().Step(0.1);
  ASSERT_TRUE(Shows("Close"));
  DrawAndKeep("ad_overlay_interstitial.png");
  EXPECT_GT(CountPixels(*Widget("Close"), NearWhite), closeAreaBefore + 300);

  TapScreen(ScreenOf(*Widget("Close")));
  EXPECT_FALSE(network->State().showing);
  EXPECT_FALSE(overlay->visible());
  EXPECT_NEAR(helper->InterstitialShownTime(), Now(), 0.01);  // pacing runs from the close
  DrawAndKeep("ad_overlay_after.png");
  EXPECT_TRUE(testing::SameColor(output_->PixelAt(20, 900), gameBefore, 4));
  EXPECT_EQ(gameTaps, 0);  // the tap on the close button stayed with the overlay
}

struct EarlyOrLate {
  const char* name;
  double closeAt;  // seconds after the video showed
  int watched;
  int diamonds;
};
void PrintTo(const EarlyOrLate& c, std::ostream* out) { *out << c.name; }

class RewardedCloseTest : public SimulatedAdOverlayTest, public ::testing::WithParamInterface<EarlyOrLate> {};

TEST_P(RewardedCloseTest, ARewardedVideoCountsDownAndPaysOnceOnlyWhenItRanOut) {
  Start({.fillRate = 1, .loadSeconds = 0.5f, .rewardedSeconds = 5});
  RunTo(1.0);
  int watched = 0;
  helper->ShowRewardVideo(RewardType::Ruby, [&] { ++watched; });
  const double shownAt = Now();
  engine().Step(0.1);
  ASSERT_TRUE(overlay->visible());
  EXPECT_EQ(Text("Panel/Kind"), "Rewarded video");
  EXPECT_TRUE(Shows("Close"));  // a video may always be left
  EXPECT_EQ(Text("Panel/Countdown"), "5");
  EXPECT_EQ(Key("Panel/Message"), "ad_reward_countdown");

  RunTo(shownAt + 2.5);
  EXPECT_EQ(Text("Panel/Countdown"), "3");
  DrawAndKeep("ad_overlay_rewarded_countdown.png");
  EXPECT_GT(CountPixels(*Widget("Panel/Countdown"), [](SDL_Color c) { return c.r > 200 && c.g > 170 && c.b < 120; }),
            300);  // the yellow digits

  RunTo(shownAt + GetParam().closeAt);
  if (GetParam().closeAt > 5) {
    EXPECT_FALSE(Shows("Panel/Countdown"));
    EXPECT_EQ(Key("Panel/Message"), "ad_reward_earned");
  }
  TapScreen(ScreenOf(*Widget("Close")));
  EXPECT_FALSE(overlay->visible());
  RunTo(Now() + 10);
  EXPECT_EQ(watched, GetParam().watched);
  EXPECT_EQ(diamonds, GetParam().diamonds);
  EXPECT_FALSE(helper->LoadingRewardVideo());
  EXPECT_EQ(gameTaps, 0);
}

INSTANTIATE_TEST_SUITE_P(Close, RewardedCloseTest,
                         ::testing::Values(EarlyOrLate{"BeforeTheCountdownRanOut", 3.0, 0, 0},
                                           EarlyOrLate{"AfterTheCountdownRanOut", 6.0, 1, 50}),
                         testing::CaseNameFrom(&EarlyOrLate::name));

TEST_F(SimulatedAdOverlayTest, AnAdThatNeverAnswersOffersItsCloseAtOnceAndTheGameResumesOnClose) {
  Start({.fillRate = 1, .loadSeconds = 0, .rewardedSeconds = 5, .stallRate = 1});
  RunTo(1.0);
  int watched = 0;
  helper->ShowRewardVideo(RewardType::Custom, [&] { ++watched; });
  engine().Step(0.1);
  ASSERT_TRUE(overlay->visible());
  EXPECT_TRUE(Shows("Close"));
  EXPECT_EQ(Key("Panel/Message"), "ad_not_responding");
  EXPECT_EQ(Text("Panel/Message"), "This ad is not responding. Close it to return to the game.");

  // The game stands still under the ad, however long it hangs.
  const double gameTime = engine().Time().time;
  RunTo(Now() + 30);
  EXPECT_EQ(engine().Time().time, gameTime);
  EXPECT_EQ(Text("Panel/Countdown"), "5");  // frozen
  TapScreen({300, 300});
  EXPECT_EQ(gameTaps, 0);

  TapScreen(ScreenOf(*Widget("Close")));
  EXPECT_FALSE(overlay->visible());
  EXPECT_FALSE(network->State().showing);
  EXPECT_EQ(engine().Time().timeScale, 1);
  engine().Step(0.1);
  EXPECT_GT(engine().Time().time, gameTime);  // game time runs again
  TapScreen({300, 300});
  EXPECT_EQ(gameTaps, 1);
  EXPECT_EQ(watched, 0);
  // A new request is heard: nothing was left marked open.
  helper->ShowRewardVideo(RewardType::Custom);
  EXPECT_TRUE(network->State().showing);
}

TEST_F(SimulatedAdOverlayTest, TouchesAndKeysDoNotReachTheGameUnderTheOverlay) {
  Start({.fillRate = 1, .loadSeconds = 0, .interstitialCloseDelay = 2});
  RunTo(60.5);
  helper->ShowInterstitial();
  engine().Step(0.1);
  ASSERT_TRUE(overlay->visible());

  // A tap anywhere (the panel, the dim) goes nowhere; a held finger belongs to the
  // overlay, so gameplay that reads touches leaves it alone.
  for (Vector2 at : {Vector2{540, 960}, Vector2{60, 100}, Vector2{1000, 1800}}) TapScreen(at);
  Input::BeginTouch(3, {540, 400});
  engine().Step(0.1);
  EXPECT_TRUE(platform::UIEventSystem::Instance().HoldsFinger(3));
  Input::EndTouch(3, {540, 400});
  engine().Step(0.1);
  // The back key neither reaches the screen nor closes an ad that may not be closed yet.
  Input::InjectBackKey();
  engine().Step(0.1);
  EXPECT_EQ(gameTaps, 0);
  EXPECT_EQ(screen->backKeys, 0);
  EXPECT_TRUE(network->State().showing);

  // Once it may be closed, the back key closes it, and still not the screen.
  RunTo(Now() + 2.5);
  Input::InjectBackKey();
  engine().Step(0.1);
  EXPECT_FALSE(network->State().showing);
  EXPECT_FALSE(overlay->visible());
  EXPECT_EQ(screen->backKeys, 0);

  // With the ad gone, the game hears both again.
  TapScreen({540, 960});
  Input::InjectBackKey();
  engine().Step(0.1);
  EXPECT_EQ(gameTaps, 1);
  EXPECT_EQ(screen->backKeys, 1);
}

TEST_F(SimulatedAdOverlayTest, InstallingAgainKeepsOneOverlayThatFollowsTheNewNetwork) {
  Start({.fillRate = 1, .loadSeconds = 0});
  auto second = SimulatedAdNetwork::Create({.fillRate = 1, .loadSeconds = 0});
  AdsVorlisk::Instance().SetAdNetwork(second);
  EXPECT_EQ(InstallSimulatedAdOverlay(), overlay);
  engine().Step(0.1);
  // One root object, the layout's own root, whose widgets a state file lists as "AdOverlay/Close".
  std::vector<std::string> roots;
  for (const auto& root : engine().PersistentScene()->roots())
    if (root->name().starts_with("AdOverlay")) roots.push_back(root->name());
  EXPECT_EQ(roots, std::vector<std::string>{"AdOverlay"});
  EXPECT_EQ(&overlay->gameObject(), overlay->layout() ? &overlay->layout()->gameObject() : nullptr);
  EXPECT_NE(overlay->gameObject().FindChild("Close"), nullptr);
  engine().Step(0.1);
  helper->ShowRewardVideo(RewardType::Custom);
  engine().Step(0.1);
  EXPECT_TRUE(second->State().showing);
  EXPECT_TRUE(overlay->visible());
}

TEST_F(SimulatedAdOverlayTest, TheOverlayFollowsAChangeOfScreenSize) {
  Start({.fillRate = 1, .loadSeconds = 0});
  platform::Camera::SetScreenSize(1080, 2340);
  helper->ShowRewardVideo(RewardType::Custom);
  engine().Step(0.1);
  ASSERT_TRUE(overlay->visible());
  const auto* dim = Widget("Dim")->GetComponent<platform::Widget>();
  EXPECT_EQ(dim->size().x, 1080);
  EXPECT_EQ(dim->size().y, 2340);
  EXPECT_FLOAT_EQ(Widget("Close")->position().y, 2340 / 2.0f - 40 - 70);  // still at the top-right corner
}

// HD graphics make the screen 720 x 1280 pixels: the overlay, laid out for the
// design width, is scaled to it and its panel stays inside the screen.
TEST_F(SimulatedAdOverlayTest, AtTheHdResolutionTheOverlayIsScaledToTheScreen) {
  Start({.fillRate = 1, .loadSeconds = 0});
  platform::Screen::SetResolution(720, 1280, true);
  helper->ShowRewardVideo(RewardType::Custom);
  engine().Step(0.1);
  ASSERT_TRUE(overlay->visible());
  EXPECT_FLOAT_EQ(Widget("Close")->position().x, (1080 / 2.0f - 40 - 70) * 720 / 1080);  // the top-right corner
  DrawAndKeep("ad_overlay_hd.png");
  // Output 540 x 960: the panel (900 of 1080 units wide) leaves the dim at both edges.
  const SDL_Color panel = output_->PixelAt(270, 700);
  for (const int x : {4, 535}) {
    const SDL_Color edge = output_->PixelAt(x, 700);
    EXPECT_FALSE(testing::SameColor(edge, panel, 6)) << x << ": " << testing::Describe(edge);
  }
}

TEST_F(SimulatedAdOverlayTest, WithoutItsLayoutNoOverlayIsInstalledAndNothingIsLeftBehind) {
  platform::Application::SetAssetsPath(assetsDir_);  // the test pictures only: no layouts
  auto network = SimulatedAdNetwork::Create({});
  EXPECT_EQ(InstallSimulatedAdOverlay(*network), nullptr);
  engine().Step(0.1);
  for (const auto& root : engine().PersistentScene()->roots()) EXPECT_FALSE(root->name().starts_with("AdOverlay"));
}

}  // namespace
}  // namespace tilefall
