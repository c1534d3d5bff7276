/*
 * Drives the navigation singleton through a booted test world and compares its state with the
 * screen stack and with what test doubles collected. Start-up registers the scenes by name and
 * redirects the reporting and interstitial seams into fixture fields before the manager is
 * initialised. Tests then request screens or step engine time, and a fake menu layer records the
 * calls it gets. The rating test resets the world and boots again within one test to imitate a
 * restart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/navigation/scene_manager.h"
#include "core/navigation/scenes.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/scene.h"
#include "platform/screen_stack/screen_controller.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::ScreenStackManager;
using Names = std::vector<std::string>;

// Being a component lets it live on an engine object. Calls are kept in order, so a repeated or
// missing one changes the compared list.
class FakeMenu : public platform::Component, public MainMenuLayer {
 public:
  void SetMenuState(MainMenuState state) override { states.push_back(state); }
  void ResetToggleMainMenu(Scenes scene) override { toggleResets.push_back(scene); }
  std::vector<MainMenuState> states;
  std::vector<Scenes> toggleResets;
};

class SceneManagerTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Boot();
  }
  // What start-up does: scenes registered, services wired, navigation initialised.
  void Boot() {
    for (Scenes scene : {Scenes::Music_, Scenes::FirstLoad, Scenes::Notice, Scenes::Rate2, Scenes::ExitGame,
                         Scenes::OnManager, Scenes::Finish, Scenes::Continue}) {
      const std::string name = GetSceneName(scene);
      // The name is captured by value because the registered function can run after this loop's
      // local has gone.
      platform::SceneRegistry::Instance().Register(
          name, [name](platform::Scene& s) { s.CreateObject(name)->AddComponent<platform::ScreenController>(); });
    }
    // A user action adds a suffix, so an expected plain "Music_" also asserts that the flag was
    // false.
    SceneManager::GetSeams().reportOpenScene = [this](const std::string& name, bool userAction) {
      reports.push_back(name + (userAction ? " by user" : ""));
    };
    SceneManager::GetSeams().requestInterstitial = [this] { ++interstitials; };
    manager().Initialize();
  }
  SceneManager& manager() { return SceneManager::Instance(); }
  // The object is kept across scene loads, because tests open further scenes and still read the
  // returned pointer.
  FakeMenu* RegisterMenu() {
    platform::GameObject* object = engine().CreateObject("menu");
    engine().DontDestroyOnLoad(object);
    auto* menu = object->AddComponent<FakeMenu>();
    manager().RegisterMenu(menu);
    return menu;
  }

  Names reports;
  int interstitials = 0;
};

TEST(ScenesTest, NamesFollowTheEnumerationAndUnknownMembersAreInvalid) {
  EXPECT_EQ(GetSceneName(Scenes::Control), "InvalidScene");
  EXPECT_EQ(GetSceneName(Scenes::END), "InvalidScene");
  // Shop has no scene name although ToString spells it, so the two functions are not
  // interchangeable.
  EXPECT_EQ(GetSceneName(Scenes::Shop), "InvalidScene");
  EXPECT_EQ(ToString(Scenes::Shop), "Shop");
  EXPECT_EQ(GetSceneName(Scenes::Music_), "Music_");
  EXPECT_EQ(GetSceneName(Scenes::Reward_), "Reward_");
  EXPECT_EQ(GetSceneName(Scenes::Continue), "Continue");
  EXPECT_EQ(GetName(Scenes::OnManager), "OnManager");
}

TEST_F(SceneManagerTest, OpeningScreensRecordsThemReportsThemAndAsksForAnInterstitialOnlyForTheResult) {
  manager().OpenScene(Scenes::Music_, GroupHomeSceneType::SongList);
  manager().OpenScene(Scenes::OnManager);
  manager().OpenPopup(Scenes::Continue);
  EXPECT_EQ(interstitials, 0);
  manager().OpenScene(Scenes::Finish);
  EXPECT_EQ(interstitials, 1);
  EXPECT_EQ(manager().CurrentScene(), Scenes::Finish);
  // The popup opened in between does not count as the previous scene, though it is reported like
  // the others.
  EXPECT_EQ(manager().BeforeScene(), Scenes::OnManager);
  EXPECT_EQ(reports, (Names{"Music_", "OnManager", "Continue", "Finish"}));
  // Opening a scene clears the popup from the stack as well as the scene beneath it.
  EXPECT_EQ(ScreenStackManager::Instance().StackNames(), Names{"Finish"});
  EXPECT_EQ(manager().LastOpenSceneName(), "Finish");
}

TEST_F(SceneManagerTest, AnAnimatedOpeningWaitsAndDropsRequestsMadeMeanwhile) {
  std::vector<Scenes> told;
  manager().onSceneChange.Add([&](Scenes scene) { told.push_back(scene); });
  manager().OpenScene(Scenes::Music_, {}, true);
  manager().OpenScene(Scenes::OnManager, {}, true);  // dropped: the first is under way
  EXPECT_FALSE(manager().canChangeScene);
  EXPECT_EQ(manager().CurrentScene(), Scenes::Control);
  // The change is still pending at 0.1 s and done at 0.15 s; until then CurrentScene keeps its
  // initial Control.
  StepSeconds(0.1);
  EXPECT_EQ(manager().CurrentScene(), Scenes::Control);
  StepSeconds(0.05);
  EXPECT_EQ(manager().CurrentScene(), Scenes::Music_);
  EXPECT_TRUE(manager().canChangeScene);
  EXPECT_EQ(told, std::vector<Scenes>{Scenes::Music_});
}

TEST_F(SceneManagerTest, TheMenuLayerFollowsTheFocusedScreenOnceItHasRegistered) {
  manager().OpenScene(Scenes::Music_);
  StepFrames(3);  // no menu layer yet: the adjustment waits for it
  FakeMenu* menu = RegisterMenu();
  StepFrames(1);
  EXPECT_EQ(menu->states, std::vector<MainMenuState>{MainMenuState::ShowAll});
  EXPECT_EQ(menu->toggleResets, std::vector<Scenes>{Scenes::Music_});

  manager().OpenPopup(Scenes::Continue);  // popups leave the state as it is
  manager().OpenScene(Scenes::OnManager);
  manager().OpenScene(Scenes::Finish);
  StepFrames(1);
  // Music_ gives ShowAll, OnManager HideAll and Finish ShowBGAndTop. The last two open without a
  // frame between them, yet both states are expected, so adjustments must not be merged.
  EXPECT_EQ(menu->states,
            (std::vector<MainMenuState>{MainMenuState::ShowAll, MainMenuState::HideAll, MainMenuState::ShowBGAndTop}));
  // Still the one reset from Music_: neither OnManager nor Finish adds another.
  EXPECT_EQ(menu->toggleResets.size(), 1u);
}

TEST_F(SceneManagerTest, TheLoadingOverlayAppearsAfterHalfASecondOverADimmedBackdrop) {
  manager().SetLoadingVisible(true);
  auto& overlay = ScreenStackManager::Instance().loadingOverlay();
  StepSeconds(0.4);
  EXPECT_FALSE(overlay.IsVisible());
  StepSeconds(0.2);
  EXPECT_TRUE(overlay.IsVisible());
  EXPECT_FLOAT_EQ(overlay.backdropAlpha(), 0.6f);
  StepSeconds(60);  // no time-out
  EXPECT_TRUE(overlay.IsVisible());
  // Hiding takes effect at once, without a step.
  manager().SetLoadingVisible(false);
  EXPECT_FALSE(overlay.IsVisible());
}

TEST_F(SceneManagerTest, TheAfterGamesRatingPromptOpensOnceAfterTheConfiguredNumberOfGames) {
  struct Case {
    int32_t configured;
    int opensOnCall;
  };
  // Positive settings are used as they are; 0 and -3 fall back to 5 calls. Eight calls go past the
  // highest threshold, 6.
  for (const Case c : {Case{6, 6}, Case{0, 5}, Case{-3, 5}, Case{2, 2}}) {
    platform::Engine::ResetWorld();
    // Cleared before Boot, so the shown flag stored by the previous case cannot suppress this one.
    platform::PlayerPrefs::DeleteAll();
    Boot();
    GameManager::Instance().GameConfigs().ratingCondition = c.configured;
    int openedOn = 0;
    for (int call = 1; call <= 8; ++call) {
      manager().CheckShowRatingInGame();
      if (!openedOn && ScreenStackManager::Instance().IsOpen("Rate2")) openedOn = call;
    }
    EXPECT_EQ(openedOn, c.opensOnCall) << "configured " << c.configured;
    EXPECT_EQ(platform::PlayerPrefs::GetInt("showRatingInGame", 0), 1);
  }
  // Shown once: after a restart it never opens again.
  platform::Engine::ResetWorld();
  Boot();
  // This restart leaves the preferences alone, so the stored 1 must show up here before any call
  // is made.
  EXPECT_TRUE(manager().isShow);
  for (int call = 0; call < 10; ++call) manager().CheckShowRatingInGame();
  EXPECT_FALSE(ScreenStackManager::Instance().IsOpen("Rate2"));
}

}  // namespace
}  // namespace tilefall
