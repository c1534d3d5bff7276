// The start-up language from the kept choice and the device language, and the
// packed localisation table in every language it offers.
#include "core/startup/language_choice.h"

#include <gtest/gtest.h>

#include "core/config/game_config_model.h"
#include "core/config/game_consts.h"
#include "core/game_manager.h"
#include "core/startup/game_initializer.h"
#include "platform/device.h"
#include "platform/player_prefs.h"
#include "platform/resources.h"
#include "platform/ui/localization.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::Localization;
using platform::PlayerPrefs;

class LanguageChoiceTest : public testing::WorldTest {
 protected:
  // The assertions stop a test before its body when the table is absent or does not parse, so no
  // test runs against an empty localisation table.
  void SetUp() override {
    WorldTest::SetUp();
    const auto table = platform::Resources::LoadText(std::string(GameManager::BUILTIN_DATA_FOLDER) + "MultiLangu");
    ASSERT_TRUE(table);
    ASSERT_TRUE(Localization::LoadCsv(*table));
  }
  // Taken from a default-constructed model, so the tests follow the built-in list of languages. An
  // entry may carry more text after a '#'; the part before it is the language name.
  const std::vector<std::string> offered = GameConfigModel().localizeConfig;
};

// A kept choice wins over the device language. A device language that is offered is selected and
// stored; Thai is not offered, so English is selected but nothing is stored, and a later start can
// still follow the device.
TEST_F(LanguageChoiceTest, TheKeptChoiceOrTheDeviceLanguageIsSelectedWhenOfferedElseEnglish) {
  struct Case {
    const char* name;
    const char* device;
    const char* kept;  // "" : none
    const char* selected;
    const char* keptAfter;
  };
  for (const Case& c : {Case{"device Vietnamese", "Vietnamese", "", "Vietnamese", "Vietnamese"},
                        Case{"device Thai", "Thai", "", "English", ""},
                        Case{"kept French over device German", "German", "French", "French", "French"},
                        Case{"no device language", "", "", "English", ""}}) {
    SCOPED_TRACE(c.name);
    // The first case stores "Vietnamese", which would otherwise win over the device language in
    // the next one.
    PlayerPrefs::DeleteAll();
    if (*c.kept) PlayerPrefs::SetString(GameConsts::CACHE_LANGUAGE, c.kept);
    platform::Device::SetSystemLanguage(std::string(c.device));
    EXPECT_EQ(ChooseStartupLanguage(offered), c.selected);
    EXPECT_EQ(Localization::language(), c.selected);
    EXPECT_EQ(PlayerPrefs::GetString(GameConsts::CACHE_LANGUAGE), c.keptAfter);
  }
}

TEST_F(LanguageChoiceTest, EveryOfferedLanguageIsAColumnWithEveryStartUpMessage) {
  const std::vector<std::string>& columns = Localization::languages();
  for (const std::string& entry : offered) {
    // Without a '#', find() gives npos and substr() returns the whole entry.
    const std::string language = entry.substr(0, entry.find('#'));
    SCOPED_TRACE(language);
    // Asserted before the language is selected, so that the text checks below do not run for a
    // language that has no column.
    ASSERT_NE(std::find(columns.begin(), columns.end(), language), columns.end());
    Localization::LoadAndSelect(language);
    for (const char* key : {GameInitializer::kVersionFailedKey, GameInitializer::kConfigFailedKey,
                            GameInitializer::kLocalizationFailedKey, GameInitializer::kUserDataFailedKey,
                            GameInitializer::kStoreDataFailedKey}) {
      const std::string text = Localization::Get(key);
      EXPECT_FALSE(text.empty()) << key;
      // A text equal to its key would mean the player sees the bare key instead of a message.
      EXPECT_NE(text, key);
    }
  }
  // Each language has its own texts: the messages differ from English's.
  Localization::LoadAndSelect("English");
  // Copied into a string of its own, so that it still holds the English text after the switch to
  // Japanese.
  const std::string english = Localization::Get(GameInitializer::kStoreDataFailedKey);
  Localization::LoadAndSelect("Japanese");
  EXPECT_NE(Localization::Get(GameInitializer::kStoreDataFailedKey), english);
}

}  // namespace
}  // namespace tilefall
