/*
 * Checks how the home screen switches between its panels: which one is active, which is remembered
 * as the last, who is told and when. The fixture builds a scene with three bare panels and opens
 * it on the song list, so each test starts from there. Seams record the reported scene names and
 * the button sounds. An animated switch takes effect only after some stepped time, so its tests
 * look both before and after that step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/navigation/scene_manager.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/screen_stack/screen_controller.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "screens/home/group_home_scene_manager.h"
#include "screens/home/swich_menu_controller.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::ScreenStackManager;
using Names = std::vector<std::string>;

class HomePanelsTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    auto& registry = platform::SceneRegistry::Instance();
    registry.Register("Music_", [](platform::Scene& scene) {
      scene.CreateObject("Home")->AddComponent<SwichMenuController>();
      auto& home = GroupHomeSceneManager::Instance();
      for (auto type : {GroupHomeSceneType::BattleHome, GroupHomeSceneType::SongList, GroupHomeSceneType::SettingUI}) {
        // Each object carries its panel type's name, which is what lets ActivePanels be compared
        // with plain names.
        home.AddPanel(scene.CreateObject(GroupHomeSceneTypeName(type))->AddComponent<HomePanel>(type));
      }
    });
    registry.Register("ExitGame", [](platform::Scene& scene) {
      scene.CreateObject("ExitGame")->AddComponent<platform::ScreenController>();
    });
    // The seams are set before the scene opens, so the reports of that first opening are recorded
    // too.
    SceneManager::GetSeams().reportOpenScene = [this](const std::string& name, bool) { reports.push_back(name); };
    GroupHomeSceneManager::GetSeams().buttonSound = [this] { ++sounds; };
    SceneManager::Instance().Initialize();
    SceneManager::Instance().OpenScene(Scenes::Music_, GroupHomeSceneType::SongList);
  }
  GroupHomeSceneManager& home() { return GroupHomeSceneManager::Instance(); }
  // Returns every active panel in list order, so comparing with a single name also proves that the
  // others are off.
  Names ActivePanels() {
    Names names;
    for (HomePanel* panel : home().panels)
      if (panel->gameObject().activeSelf()) names.push_back(panel->gameObject().name());
    return names;
  }

  Names reports;
  int sounds = 0;
};

TEST_F(HomePanelsTest, TheHomeScreenOpensThePanelItIsGiven) {
  EXPECT_EQ(ActivePanels(), Names{"SongList"});
  EXPECT_EQ(home().currentPanel, GroupHomeSceneType::SongList);
  EXPECT_EQ(home().lastPanel, GroupHomeSceneType::None);
  EXPECT_EQ(SceneManager::Instance().currentGroupHomeUI, GroupHomeSceneType::SongList);
  // The panel is reported before the scene that holds it.
  EXPECT_EQ(reports, (Names{"SongList", "Music_"}));
}

TEST_F(HomePanelsTest, AnAnimatedSwitchTellsListenersPlaysTheSoundAndSwitchesAfterTheLeaveTime) {
  std::vector<GroupHomeSceneType> told;
  home().onPanelChange.Add([&](GroupHomeSceneType type) { told.push_back(type); });
  home().OpenPanelAnim(GroupHomeSceneType::SongList);  // already current: nothing, not even the sound
  EXPECT_EQ(sounds, 0);
  home().OpenPanelAnim(GroupHomeSceneType::SettingUI);
  home().OpenPanelAnim(GroupHomeSceneType::BattleHome);  // dropped while the first is under way
  EXPECT_EQ(sounds, 1);
  // The old panel stays up while its leave time runs; only the sound has happened so far.
  EXPECT_EQ(ActivePanels(), Names{"SongList"});
  StepSeconds(0.15);
  EXPECT_EQ(ActivePanels(), Names{"SettingUI"});
  EXPECT_EQ(home().lastPanel, GroupHomeSceneType::SongList);
  // One entry only: neither the request for the current panel nor the dropped one reached the
  // listeners.
  EXPECT_EQ(told, std::vector<GroupHomeSceneType>{GroupHomeSceneType::SettingUI});
  // The switch is over, so the next request would be accepted again.
  EXPECT_TRUE(home().canChangeScene);
}

TEST_F(HomePanelsTest, PanelsLeaveTheListWhenTheHomeScreenGoes) {
  platform::SceneRegistry::Instance().Register("OnManager", [](platform::Scene& scene) { scene.CreateObject("run"); });
  SceneManager::Instance().OpenScene(Scenes::OnManager);
  // Lets the old scene's objects finish going away before the list is checked.
  StepFrames(1);
  EXPECT_TRUE(home().panels.empty());
  home().OpenPanel(GroupHomeSceneType::SongList);  // nothing left to touch
}

TEST_F(HomePanelsTest, BackOnTheHomeScreenOpensTheExitConfirmation) {
  ScreenStackManager::Instance().PressBackKey();
  // The confirmation is stacked above the home scene, which stays open beneath it.
  EXPECT_EQ(ScreenStackManager::Instance().StackNames(), (Names{"Music_", "ExitGame"}));
}

}  // namespace
}  // namespace tilefall
