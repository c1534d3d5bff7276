// Every text the run's end, the settings and the popups show by key is in the
// packed localisation table, in every language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/config/packed_data_folder.h"
#include "gameplay/pause_controls.h"
#include "platform/application.h"
#include "platform/resources.h"
#include "platform/ui/localization.h"
#include "screens/popups/message_box_data_model.h"
#include "screens/runend/continue.h"
#include "screens/runend/result.h"
#include "screens/songlist/song_item_view.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

// Works on the raw text with a regex instead of parsing the JSON, so a property named "key" counts
// at whatever depth it stands. A file that cannot be opened gives empty text and so an empty set,
// which the caller has to check for.
std::set<std::string> LayoutKeys(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  std::set<std::string> keys;
  // At least one character is needed between the quotes, so an empty key is not collected. The
  // opening quote before the name keeps out longer names that merely end in key.
  static const std::regex key(R"re("key"\s*:\s*"([^"]+)")re");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), key); it != std::sregex_iterator(); ++it)
    keys.insert((*it)[1]);
  return keys;
}

class LayoutKeysTest : public testing::WorldTest {};

TEST_F(LayoutKeysTest, EveryKeyIsInTheTableInEveryLanguage) {
  const auto table = platform::Resources::LoadText(std::string(kBuiltinDataFolder) + "MultiLangu.csv");
  ASSERT_TRUE(table && platform::Localization::LoadCsv(*table));
  // Keys listed by hand, next to those the scan of the layouts finds below. A key that turns up in
  // both places is checked once, since this is a set.
  std::set<std::string> keys = {Continue::kNotEnoughKey, Continue::kVideoFailedKey, Continue::kSaveFailedKey,
                                Result::kSaveFailedKey, MessageBoxDataModel::kOkKey, "pu_continue_supportive",
                                "maingame_highscore", "calibrate_listen", "calibrate_too_few", "344",
                                kTapToContinueKey, "calibrate_measured", SongItemView::kNotEnoughKey,
                                SongItemView::kLevelLockedKey, SongItemView::kWatchVideoKey, SongItemView::kCloseKey};
  for (int i = 1; i <= 5; ++i) keys.insert("pu_rate_star" + std::to_string(i));
  const std::string folder = platform::Application::assetsPath() + "/layouts/";
  for (const char* name : {"continue", "result", "setting_ui", "message_box", "exit_popup", "rate_popup_new",
                           "rating_popup", "survey_popup", "daily_reward", "pause_panel"}) {
    const auto found = LayoutKeys(folder + name + ".json");
    // A missing layout adds no keys, and without this check the test would pass having looked at
    // nothing of it.
    EXPECT_FALSE(found.empty()) << name;
    keys.insert(found.begin(), found.end());
  }
  for (const std::string& language : platform::Localization::languages()) {
    // Exists takes no language, so the language has to be selected before its keys are looked up.
    platform::Localization::LoadAndSelect(language);
    for (const std::string& key : keys) EXPECT_TRUE(platform::Localization::Exists(key)) << key << " in " << language;
  }
}

}  // namespace
}  // namespace tilefall
