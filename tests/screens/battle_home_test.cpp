// The battle home panel: the last song with its play or video button and the
// featured songs.
#include <gtest/gtest.h>

#include "core/navigation/project_constants.h"
#include "home_test_support.h"
#include "platform/debug.h"
#include "platform/player_prefs.h"
#include "platform/ui/ui_label.h"
#include "screens/home/battle_home_controller.h"

namespace tilefall {
namespace {

class BattleHomeTest : public testing::HomeScreenTest {
 protected:
  // Finds the panel by its controller component, so its position among the panels does not matter.
  // The home must be open by then; if no panel has the controller, the exception fails the test
  // instead of giving back a bad reference.
  BattleHomeController& Panel() {
    for (HomePanel* panel : GroupHomeSceneManager::Instance().panels)
      if (auto* controller = panel->GetComponent<BattleHomeController>()) return *controller;
    throw std::runtime_error("no battle home panel");
  }
  // Being active in the hierarchy also needs active parents, so an object inside a hidden panel
  // counts as not shown, and so does null.
  static bool Shown(const platform::GameObject* object) { return object && object->activeInHierarchy(); }
};

TEST_F(BattleHomeTest, ShowsTheLastSongWithItsPlayButtonAndTheFeaturedSongs) {
  platform::PlayerPrefs::SetInt(ProjectConstants::Keys::LastSongIDPlayed, 2);
  // Has to exist before the home opens, because the missing song is logged while the panel fills.
  platform::LogCapture log;
  OpenHome(GroupHomeSceneType::BattleHome);
  BattleHomeController& home = Panel();
  EXPECT_EQ(home.lbLastSongName->text(), "Song free2");
  EXPECT_TRUE(Shown(home.btnPlayFree));
  EXPECT_FALSE(Shown(home.btnPlayAds));
  ASSERT_EQ(home.listItemViewFree.size(), 2u);
  EXPECT_EQ(home.listItemViewFree[0]->storeID(), "free2");  // ID 2
  EXPECT_EQ(home.listItemViewFree[1]->storeID(), "paid");   // ID 8
  ASSERT_EQ(home.listItemViewPremium.size(), 2u);
  EXPECT_EQ(home.listItemViewPremium[0]->storeID(), "level");  // ID 4
  // A featured ID without a song still gets its row, only with a null song, which is why the size
  // above is 2.
  EXPECT_EQ(home.listItemViewPremium[1]->song, nullptr);       // ID 13 is not in this catalogue
  EXPECT_TRUE(log.Contains("ERROR: GetSongDataModelById() = NULL , BattleHomeController"));

  Tap(*home.btnPlayFree);
  EXPECT_EQ(requestedSong->storeID, "free2");
}

TEST_F(BattleHomeTest, AVideoSongAsTheLastSongShowsOnlyThePlayWithVideoButton) {
  platform::PlayerPrefs::SetInt(ProjectConstants::Keys::LastSongIDPlayed, 5);
  OpenHome(GroupHomeSceneType::BattleHome);
  EXPECT_FALSE(Shown(Panel().btnPlayFree));
  EXPECT_TRUE(Shown(Panel().btnPlayAds));
}

TEST_F(BattleHomeTest, SwitchingPanelsKeepsThePanelsBuilt) {
  OpenHome(GroupHomeSceneType::BattleHome);
  // The address is kept for comparing later: after switching to the song list and back, the same
  // pointer means that the layout was reused and not built again.
  const platform::Layout* battle = Panel().layout();
  GroupHomeSceneManager::Instance().OpenPanelAnim(GroupHomeSceneType::SongList);
  StepSeconds(0.3);
  GroupHomeSceneManager::Instance().OpenPanelAnim(GroupHomeSceneType::BattleHome);
  StepSeconds(0.3);
  EXPECT_EQ(Panel().layout(), battle);
  EXPECT_TRUE(Shown(&Panel().gameObject()));
}

}  // namespace
}  // namespace tilefall
