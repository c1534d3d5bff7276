#pragma once
// A profile world on a settable local calendar, with a small catalogue of
// premium songs, for the daily reward and free song tests.
#include <memory>
#include <string>

#include "core/catalogue/store_data_model.h"
#include "platform/player_prefs.h"
#include "profile/daily_reward_calendar.h"
#include "profile/daily_reward_manager.h"
#include "profile_test_support.h"

namespace tilefall::testing {

class DailyRewardWorldTest : public ProfileWorldTest {
 protected:
  void SetUp() override {
    ProfileWorldTest::SetUp();
    CalendarDateTime::SetLocalNowSource([this] { return now; });
    auto store = std::make_shared<StoreDataModel>();
    for (const char* id : {"christmas", "moonlight", "bolero"}) {
      auto song = std::make_shared<SongDataModel>();
      song->storeID = id;
      song->pricePrimary = 30;
      store->listAllSongs.push_back(song);
      store->listPremiumSongs.push_back(song);
    }
    GameManager::Instance().SetStoreData(store);
    StartProfile();
  }

  // A manager made afresh, as at the next start.
  DailyRewardManager& Fresh() {
    platform::Singleton<DailyRewardManager>::Reset();
    return DailyRewardManager::Instance();
  }
  void StoreClaim(const std::string& text) { platform::PlayerPrefs::SetString(DailyRewardManager::KEY_DAILY_REWARD, text); }
  std::string StoredClaim() const { return platform::PlayerPrefs::GetString(DailyRewardManager::KEY_DAILY_REWARD); }

  CalendarDateTime now{2025, 6, 15, 9, 30, 0};
};

}  // namespace tilefall::testing
