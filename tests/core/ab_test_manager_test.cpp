/*
 * Follows an experiment's option from the draw to its effect. Creating the ABTestManager singleton
 * draws an index for each experiment without a valid stored one, saves it in PlayerPrefs under the
 * experiment's name and reports the choice through a replaceable hook. The fixture sets that hook
 * in SetUp, before the first Instance call, because the reports are sent while the manager is
 * being created. Reset drops the manager but not the stored values, which lets a test play a
 * second start.
 */
#include "core/abtest/ab_test_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/player_prefs.h"
#include "platform/random.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::PlayerPrefs;

class ABTestManagerTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ABTestManager::GetSeams().reportAssignment = [this](const std::string& experiment, const std::string& option) {
      reports.emplace_back(experiment, option);
    };
  }
  // Pairs of experiment and option name in the order they were reported, which the tests rely on
  // when they index the list.
  std::vector<std::pair<std::string, std::string>> reports;
};

TEST_F(ABTestManagerTest, AFirstStartDrawsEachExperimentOnceStoresItAndReportsIt) {
  // The number of options per experiment, used as the exclusive upper bound of the drawn index. A
  // map sorts by name, so the loading order is checked on the reports instead.
  const std::map<std::string, int> optionCounts = {{ABTestManager::LEVEL_CONFIG_OPTION, 3},
                                                   {ABTestManager::SONG_CONFIG_OPTION, 5},
                                                   {ABTestManager::IN_GAME_ACHIEVEMENT_OPTION, 2},
                                                   {ABTestManager::INTERSTITIAL_POLICY, 4},
                                                   {ABTestManager::DAY_0_PN, 3}};
  ABTestManager::Instance();
  ASSERT_EQ(reports.size(), 5u);
  EXPECT_EQ(reports[0].first, ABTestManager::LEVEL_CONFIG_OPTION);  // the order of loading
  EXPECT_EQ(reports[4].first, ABTestManager::DAY_0_PN);
  std::map<std::string, int> drawn;
  for (const auto& [name, count] : optionCounts) {
    ASSERT_TRUE(PlayerPrefs::HasKey(name)) << name;
    const int index = PlayerPrefs::GetInt(name);
    EXPECT_GE(index, 0) << name;
    EXPECT_LT(index, count) << name;
    drawn[name] = index;
  }

  // The next start reuses the draw, and reports it again.
  ABTestManager::Reset();
  // Cleared so that the count of five below covers the second start alone.
  reports.clear();
  platform::Random::InitState(12345);  // another stream would draw differently
  const ABTestManager& again = ABTestManager::Instance();
  EXPECT_EQ(again.LevelConfigOption, drawn[ABTestManager::LEVEL_CONFIG_OPTION]);
  EXPECT_EQ(again.SongConfigOption, drawn[ABTestManager::SONG_CONFIG_OPTION]);
  EXPECT_EQ(again.Day0PnOption, drawn[ABTestManager::DAY_0_PN]);
  ASSERT_EQ(reports.size(), 5u);
  // The report carries the option's name and not its index.
  EXPECT_EQ(reports[1].second, ABTestManager::SongConfigOptions()[static_cast<size_t>(again.SongConfigOption)]);
}

TEST_F(ABTestManagerTest, AStoredIndexOutsideTheOptionsIsDrawnAgain) {
  // The level experiment has three options, so 7 is outside and must be replaced, while 3 is
  // within the five song options and must survive.
  PlayerPrefs::SetInt(ABTestManager::LEVEL_CONFIG_OPTION, 7);
  PlayerPrefs::SetInt(ABTestManager::SONG_CONFIG_OPTION, 3);
  const ABTestManager& ab = ABTestManager::Instance();
  EXPECT_GE(ab.LevelConfigOption, 0);
  EXPECT_LT(ab.LevelConfigOption, 3);
  // The new draw has to overwrite the stored 7, or every start would draw again and the player
  // would change groups.
  EXPECT_EQ(PlayerPrefs::GetInt(ABTestManager::LEVEL_CONFIG_OPTION), ab.LevelConfigOption);
  EXPECT_EQ(ab.SongConfigOption, 3);
  // Index 3 of the options with suffixes none, A, B, C and D is C, and the song experiment is the
  // second to load.
  EXPECT_EQ(reports[1], std::make_pair(std::string(ABTestManager::SONG_CONFIG_OPTION), std::string("C")));
}

TEST_F(ABTestManagerTest, TheVariantsGiveTheirExtensionsAndSwitches) {
  ABTestManager& ab = ABTestManager::Instance();
  const std::vector<std::string> songSuffixes = {"", "A", "B", "C", "D"};
  for (int32_t i = 0; i < 5; ++i) {
    // The fields are set directly, so the suffixes must be worked out from the current value on
    // each call. Option 0 has no suffix.
    ab.SongConfigOption = i;
    EXPECT_EQ(ab.SongConfigExtension(), songSuffixes[static_cast<size_t>(i)]);
  }
  const std::vector<std::string> levelSuffixes = {"", "A", "B"};
  for (int32_t i = 0; i < 3; ++i) {
    ab.LevelConfigOption = i;
    EXPECT_EQ(ab.LevelConfigExtension(), levelSuffixes[static_cast<size_t>(i)]);
  }
  struct Case {
    int32_t day0;
    bool offline, fullLife;
  };
  // Option 0 turns on one notification, option 1 the other and option 2 both; no option turns both
  // off.
  for (const Case& c : {Case{0, false, true}, Case{1, true, false}, Case{2, true, true}}) {
    ab.Day0PnOption = c.day0;
    EXPECT_EQ(ab.OfflinePnEnabled(), c.offline) << c.day0;
    EXPECT_EQ(ab.FullLifePnEnabled(), c.fullLife) << c.day0;
  }
  ab.InGameAchievementOption = 0;
  EXPECT_FALSE(ab.NewInGameAchievementEnabled());
  ab.InGameAchievementOption = 1;
  EXPECT_TRUE(ab.NewInGameAchievementEnabled());
}

}  // namespace
}  // namespace tilefall
