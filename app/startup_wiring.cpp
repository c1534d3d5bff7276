/*
 * Connects the start-up steps to the managers that carry them out. Installing only stores
 * functions; a manager is looked up when its step runs, so this must come before the steps start,
 * and the order of the assignments here does not set the order of the steps.
 */
#include "startup_wiring.h"

#include "game_manager_downloads.h"
#include "core/abtest/ab_test_manager.h"
#include "core/game_manager.h"
#include "core/startup/game_initializer.h"
#include "profile/daily_reward_manager.h"
#include "profile/high_score_manager.h"
#include "profile/lives_manager.h"
#include "profile/profile_helper.h"
#include "services/ads/ad_helper.h"
#include "services/analytics/analytics_helper.h"
#include "services/social/facebook_manager.h"

namespace tilefall {

void InstallStartupSeams() {
  auto& steps = GameInitializer::GetSeams();
  steps.initializeSocial = [] { FacebookManager::Instance().Init(); };
  steps.initializeProfile = [] { ProfileHelper::Instance().Initialize(); };
  // The step finishes through onDone, which is handed on to the profile helper instead of being
  // called here.
  steps.initializeUserData = [](std::function<void(bool)> onDone) {
    ProfileHelper::Instance().InitializeUserData(std::move(onDone));
  };
  steps.onUserDataReady = [] {
    LivesManager::Instance().Initialize();
    HighScoreManager::Instance().Initialize();
  };
  steps.onStoreDataReady = [] { DailyRewardManager::Instance().Init(); };
  steps.initializeAds = [] {
    // The composition root makes the manager (AdHelper::CreateManager); without
    // one the ad manager logs the error and there are no ads.
    if (AdHelper* ads = AdHelper::Instance()) ads->Initialize();
  };
  steps.reportGameLaunch = [](int32_t numStart) { AnalyticsHelper::Instance().LogGameLaunch(numStart); };

  ABTestManager::GetSeams().reportAssignment = [](const std::string& experiment, const std::string& option) {
    AnalyticsHelper::Instance().LogABTest(experiment, option);
  };

  // This fills the two download seams and the next line a third in the same GameManager set, so
  // neither undoes the other.
  InstallAssetDownloaderInGameManager();
  GameManager::GetSeams().onGameResume = [] { DailyRewardManager::Instance().LoadDailyReward(); };
}

}  // namespace tilefall
