// The splash screen from its layout with the real managers behind the start-up
// steps, on the manual clock: the song list opens on a first start, and a
// failing step shows its localised message and the retry button until the
// retry succeeds.
#include "screens/splash/splash_screen_controller.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/config/deployment_settings.h"
#include "core/files/file_utilities.h"
#include "core/game_manager.h"
#include "core/navigation/scene_manager.h"
#include "core/startup/game_initializer.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/render/render_view.h"
#include "platform/ui/widget.h"
#include "platform/scene.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_progress_bar.h"
#include "platform/ui/widget.h"
#include "platform/wall_clock_frames.h"
#include "platform/web/internet_reachability.h"
#include "profile/profile_helper.h"
#include "startup_wiring.h"
#include "services/ads/ad_helper.h"
#include "support/local_http_server.h"
#include "support/packed_assets_overlay.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::LogCapture;
using platform::ScreenStackManager;

// The home screen as far as start-up sees it: what it was opened with.
class HomeStandIn : public platform::ScreenController {
 public:
  // The pointer form of any_cast gives null for empty data or another type, so openedOn then stays
  // None instead of an exception being thrown.
  void OnData(const std::any& data) override {
    if (const auto* type = std::any_cast<GroupHomeSceneType>(&data)) openedOn = *type;
  }
  GroupHomeSceneType openedOn = GroupHomeSceneType::None;
};

class SplashScreenTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    InstallStartupSeams();
    AdHelper::CreateManager();  // as the composition root does
    GameManager::GetSeams().deviceId = [] { return std::string("splash-device"); };
    // Start-up is tested as offline, so it has to manage with the packed files.
    platform::SetInternetReachability(platform::NetworkReachability::NotReachable);
    platform::Device::SetSystemLanguage(std::string("English"));
    auto& registry = platform::SceneRegistry::Instance();
    registry.Register(GetSceneName(Scenes::FirstLoad), &SplashScreenController::BuildScene);
    // `home` stays null until this scene is built, so a test must first assert that Music_ is open
    // before it reads the pointer.
    registry.Register(GetSceneName(Scenes::Music_), [this](platform::Scene& s) {
      home = s.CreateObject("Music_")->AddComponent<HomeStandIn>();
    });
    registry.Register(GetSceneName(Scenes::Menu),
                      [](platform::Scene& s) { s.CreateObject("Menu")->AddComponent<platform::ScreenController>(); });
  }
  SplashScreenController& Open() {
    SceneManager::Instance().OpenScene(Scenes::FirstLoad);
    auto* splash = dynamic_cast<SplashScreenController*>(ScreenStackManager::Instance().Top());
    EXPECT_NE(splash, nullptr);
    return *splash;
  }
  // Stops when the home screen opens or the engine's clock has moved on by `seconds`. Running out
  // of time is not reported, so callers check the result themselves; the failure tests rely on
  // this to let the error appear.
  void RunUntilHome(double seconds = 4) {
    const double end = engine().Time().realtimeSinceStartup + seconds;
    while (!ScreenStackManager::Instance().IsOpen("Music_") && engine().Time().realtimeSinceStartup < end)
      StepFrames(1);
  }
  // Looks at the parents as well, so an active widget under a hidden one counts as not shown, and
  // so does null.
  static bool Shown(const platform::GameObject* object) { return object && object->activeInHierarchy(); }
  static float Alpha(const platform::GameObject* object) {
    return object->GetComponent<platform::Widget>()->alpha();
  }
  // Counts only lines that equal the text exactly; a longer line containing it does not count.
  static int Count(const LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text == text ? 1 : 0;
    return n;
  }
  void ExpectFailureShown(SplashScreenController& splash, const std::string& text) {
    ASSERT_TRUE(Shown(&splash.lbMessage->gameObject()));
    EXPECT_EQ(splash.lbMessage->text(), text);
    EXPECT_TRUE(Shown(splash.retryButton));
    EXPECT_TRUE(splash.retryOffered());
    // The text and the button are active as soon as the step fails but still fading in. The extra
    // 0.05 s makes sure the fade has ended before full opacity is expected.
    StepSeconds(splash.durationFadeIn + 0.05);
    EXPECT_FLOAT_EQ(Alpha(&splash.lbMessage->gameObject()), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(splash.retryButton), 1.0f);
    EXPECT_FALSE(ScreenStackManager::Instance().IsOpen("Music_"));
  }

  HomeStandIn* home = nullptr;
};

TEST_F(SplashScreenTest, AFirstStartOpensTheMenuLayerAndTheHomeScreenOnItsSongList) {
  SplashScreenController& splash = Open();
  ASSERT_NE(splash.lbMessage, nullptr);  // every widget found in the layout
  ASSERT_NE(splash.progress, nullptr);
  EXPECT_FALSE(Shown(&splash.lbMessage->gameObject()));
  EXPECT_FALSE(Shown(splash.retryButton));
  StepFrames(10);
  EXPECT_GT(splash.progress->value(), 0.0f);
  RunUntilHome();
  ASSERT_TRUE(ScreenStackManager::Instance().IsOpen("Music_"));
  // The splash screen is gone from the stack, and the menu is loaded as a layer of its own that is
  // not listed there.
  EXPECT_EQ(ScreenStackManager::Instance().StackNames(), std::vector<std::string>{"Music_"});
  EXPECT_TRUE(ScreenStackManager::Instance().IsMenuLayerLoaded());
  EXPECT_EQ(home->openedOn, GroupHomeSceneType::SongList);
  EXPECT_TRUE(ProfileHelper::Instance().IsUserDataLoaded());
  EXPECT_FALSE(GameManager::Instance().StoreData()->listAllSongs.empty());
  EXPECT_EQ(platform::Localization::language(), "English");
}

// The cameras keep the resolution the HD option picks (720 x 1280 without it);
// the splash's layout, in the UI root's units, still fills the window exactly.
TEST_F(SplashScreenTest, TheSplashFillsTheWindowWhateverTheResolution) {
  platform::Camera::SetScreenSize(720, 1280);
  SplashScreenController& splash = Open();
  StepFrames(1);
  const auto window = platform::DesignViewport::FitScreen(540, 960);
  const platform::GameObject* background = splash.gameObject().FindDescendant("Background");
  ASSERT_NE(background, nullptr);
  const auto view = platform::ViewOfObject(*background, window);
  ASSERT_TRUE(view);
  const auto* widget = background->GetComponent<platform::Widget>();
  const platform::Vector3 centre = background->position();
  const platform::Vector2 low = view->WorldToOutput({centre.x - widget->width() / 2, centre.y - widget->height() / 2});
  const platform::Vector2 high = view->WorldToOutput({centre.x + widget->width() / 2, centre.y + widget->height() / 2});
  EXPECT_NEAR(low.x, 0, 1);
  EXPECT_NEAR(high.x, 540, 1);
  EXPECT_NEAR(high.y, 0, 1);
  EXPECT_NEAR(low.y, 960, 1);
  RunUntilHome();
}

TEST_F(SplashScreenTest, AMissingPackedCatalogueShowsItsMessageAndTheRetryButtonUntilTheRetryWorks) {
  testing::PackedAssetsOverlay assets;
  // The file is taken away and the overlay put in use before Open, because start-up reads the
  // packed files from then on.
  assets.Remove("MusData.csv");
  assets.Use();
  LogCapture log;
  SplashScreenController& splash = Open();
  RunUntilHome(3);
  ExpectFailureShown(splash, platform::Localization::Get("er_download_storedata_failed"));
  // The words themselves are checked too, so a lookup that went wrong in the same way on both
  // sides could not pass.
  EXPECT_EQ(splash.lbMessage->text(), "Download failed. Please check your connection and try again.");
  EXPECT_TRUE(log.ContainsSubstring("MusData is missing"));

  assets.Restore("MusData.csv");
  auto* retry = splash.retryButton->GetComponent<platform::UIButton>();
  ASSERT_TRUE(retry->Click());
  // The offer is withdrawn at the press itself, while the button is still fading out, which is why
  // the second press has no effect.
  EXPECT_FALSE(splash.retryOffered());
  retry->Click();  // a second press while it fades out does nothing more
  RunUntilHome();
  ASSERT_TRUE(ScreenStackManager::Instance().IsOpen("Music_"));
  // The store step ran once for the failure and once for the retry. The other steps ran once in
  // all, so a retry does not repeat work that succeeded.
  EXPECT_EQ(Count(log, "Initializing store data..."), 2);
  EXPECT_EQ(Count(log, "Initializing user data..."), 1);
  EXPECT_EQ(Count(log, "Initializing game config..."), 1);
}

// The profile step fails (its file is a folder no read gets through) before the
// texts step has run: its message and the retry button are in the device's language.
TEST_F(SplashScreenTest, AFailedProfileShowsItsMessageAndTheRetryButtonInThePlayersLanguage) {
  platform::Device::SetSystemLanguage(std::string("German"));
  const std::string userData = platform::Application::persistentDataPath() + "/" + ProfileHelper::USER_DATA_FILE;
  ASSERT_TRUE(std::filesystem::create_directory(userData));
  SplashScreenController& splash = Open();
  const double end = engine().Time().realtimeSinceStartup + 3;
  while (!splash.retryOffered() && engine().Time().realtimeSinceStartup < end) StepFrames(1);
  ExpectFailureShown(splash, "Dein Fortschritt konnte nicht geladen werden. Bitte versuche es erneut.");
  std::vector<platform::UILabel*> captions;
  splash.retryButton->GetComponentsInChildren(captions);
  ASSERT_EQ(captions.size(), 1u);
  EXPECT_EQ(captions[0]->text(), "Erneut versuchen");
}

TEST_F(SplashScreenTest, ADamagedPackedLocalisationTableShowsTheLocalisationErrorInEnglish) {
  platform::Device::SetSystemLanguage(std::string("French"));  // nothing to translate into it with
  testing::LocalHttpServer server;  // the static file host has no table either
  const std::string remoteTable = "/tilefall2/tf201/ConfigGeneral/Localization_Dec2.csv";
  server.Serve(remoteTable, "", 404);
  DeploymentSettings settings = DeploymentSettings::Instance();
  settings.staticFileHost = server.Url("/");
  DeploymentSettings::Set(settings);
  testing::PackedAssetsOverlay assets;
  assets.Replace("MultiLangu.csv", std::string("\0\0\x89PNG", 6));
  assets.Use();
  LogCapture log;
  SplashScreenController& splash = Open();
  // The host answers in real time, whatever frames run meanwhile: frames follow
  // the wall clock until the retry is offered (a busy machine may take a while).
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  platform::StepAtWallClockUntil([&] { return splash.retryOffered() || std::chrono::steady_clock::now() > until; });
  ExpectFailureShown(splash, "Could not load the texts of the game. Please try again.");
  std::vector<platform::UILabel*> captions;
  splash.retryButton->GetComponentsInChildren(captions);
  ASSERT_EQ(captions.size(), 1u);
  EXPECT_EQ(captions[0]->text(), "Retry");
  EXPECT_TRUE(log.ContainsSubstring("MultiLangu is damaged"));
  EXPECT_EQ(server.RequestCount(remoteTable), 1);
  platform::Engine::ResetWorld();  // the web client lets the server go
}

}  // namespace
}  // namespace tilefall
