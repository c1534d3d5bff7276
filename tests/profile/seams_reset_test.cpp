// Every manager's seams are world-scoped: a world reset leaves them all unset, so
// one test's wiring never leaks into the next world.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/abtest/ab_test_manager.h"
#include "core/game_manager.h"
#include "core/startup/game_initializer.h"
#include "core/messaging/event_manager.h"
#include "core/navigation/scene_manager.h"
#include "profile/level_up_progress.h"
#include "level_up_rule_wiring.h"
#include "profile/profile_helper.h"
#include "profile/song_manager.h"
#include "services/ads/ad_helper.h"
#include "services/analytics/analytics_helper.h"
#include "services/social/facebook_manager.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

// One row of the table below: fill wires a single manager's seam and isSet tells whether it is
// wired, while name only labels a failure. Both take no arguments, so one loop can treat managers
// with quite different seam signatures alike.
struct SeamCase {
  const char* name;
  std::function<void()> fill;
  std::function<bool()> isSet;
};

// Each lambda calls GetSeams() again when it runs instead of holding on to a reference, so isSet
// looks at the state after the reset. A row covers just the seams it names: GameManager has one
// row for deviceId and another for downloadAsset, and a further seam needs a row of its own. The
// ProfileHelper row joins two seams with an or, so one wired seam is enough after fill, but both
// must be empty after the reset.
std::vector<SeamCase> Cases() {
  return {
      {"SongManager", [] { SongManager::GetSeams().canPlaySong = [] { return true; }; },
       [] { return bool(SongManager::GetSeams().canPlaySong); }},
      {"ProfileHelper", [] { InstallLevelUpRuleInProfile(); },
       [] { return bool(ProfileHelper::GetSeams().addExp) || bool(ProfileHelper::GetSeams().forceLevel); }},
      {"LevelUpProgress", [] { LevelUpProgress::GetSeams().runStarProgress = [] { return std::optional<int32_t>(1); }; },
       [] { return bool(LevelUpProgress::GetSeams().runStarProgress); }},
      {"GameManager", [] { GameManager::GetSeams().deviceId = [] { return std::string("d"); }; },
       [] { return bool(GameManager::GetSeams().deviceId); }},
      {"GameManager downloads",
       [] { GameManager::GetSeams().downloadAsset = [](const std::string&, double, GameManager::Failed,
                                                       GameManager::BytesReceived) {}; },
       [] { return bool(GameManager::GetSeams().downloadAsset); }},
      {"GameInitializer", [] { GameInitializer::GetSeams().initializeUserData = [](std::function<void(bool)>) {}; },
       [] { return bool(GameInitializer::GetSeams().initializeUserData); }},
      {"ABTestManager", [] { ABTestManager::GetSeams().reportAssignment = [](const std::string&, const std::string&) {}; },
       [] { return bool(ABTestManager::GetSeams().reportAssignment); }},
      {"SceneManager", [] { SceneManager::GetSeams().requestInterstitial = [] {}; },
       [] { return bool(SceneManager::GetSeams().requestInterstitial); }},
      {"EventManager", [] { EventManager::GetSeams().socialEventVersion = [] { return int32_t{3}; }; },
       [] { return bool(EventManager::GetSeams().socialEventVersion); }},
      {"AdHelper", [] { AdHelper::GetSeams().addDiamonds = [](int32_t) {}; },
       [] { return bool(AdHelper::GetSeams().addDiamonds); }},
      {"AnalyticsHelper", [] { AnalyticsHelper::GetSeams().isEndless = [] { return true; }; },
       [] { return bool(AnalyticsHelper::GetSeams().isEndless); }},
      {"FacebookManager", [] { FacebookManager::GetSeams().onUserInfoReceived = [] {}; },
       [] { return bool(FacebookManager::GetSeams().onUserInfoReceived); }},
  };
}

class SeamsResetTest : public testing::WorldTest {};

TEST_F(SeamsResetTest, AWorldResetUnwiresEveryManagersSeams) {
  for (const SeamCase& c : Cases()) {
    c.fill();
    // Without this check, a fill that wired nothing would still pass below, since its seam would
    // be empty anyway. A failure here ends the whole test, while a failure after the reset lets
    // the remaining rows run.
    ASSERT_TRUE(c.isSet()) << c.name;
    platform::Engine::ResetWorld();
    EXPECT_FALSE(c.isSet()) << c.name;
  }
}

}  // namespace
}  // namespace tilefall
