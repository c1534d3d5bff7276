// The language popup from its layout: one row per offered language under its own
// name, the one in use marked ignoring case, a tap changing the language on screen,
// keeping the choice and closing the popup, flags packed or downloaded.
#include "screens/popups/choose_language_pop_up.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/config/game_consts.h"
#include "core/game_manager.h"
#include "core/navigation/scene_manager.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/render/font_table.h"
#include "platform/render/remote_pictures.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_scroll_list.h"
#include "platform/ui/ui_sprite.h"
#include "screens/popups/choose_language_item_view.h"
#include "support/local_http_server.h"
#include "support/step_until.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::Localization;
using platform::PlayerPrefs;
using platform::ScreenStackManager;

class ChooseLanguagePopUpTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    const auto table = platform::Resources::LoadText(std::string(GameManager::BUILTIN_DATA_FOLDER) + "MultiLangu");
    ASSERT_TRUE(table && Localization::LoadCsv(*table));
    auto& registry = platform::SceneRegistry::Instance();
    registry.Register("Music_", [](platform::Scene& s) { s.CreateObject("Music_")->AddComponent<platform::ScreenController>(); });
    registry.Register(GetSceneName(Scenes::Language), &ChooseLanguagePopUp::BuildScene);
    SceneManager::Instance().OpenScene(Scenes::Music_);
  }
  ChooseLanguagePopUp& Open() {
    SceneManager::Instance().OpenPopup(Scenes::Language);
    auto* popup = dynamic_cast<ChooseLanguagePopUp*>(ScreenStackManager::Instance().Top());
    EXPECT_NE(popup, nullptr);
    return *popup;
  }
  // The row of every offered language, scrolled to in turn (the list keeps only
  // the rows that show alive).
  void ForEachRow(ChooseLanguagePopUp& popup, const std::function<void(int32_t, ChooseLanguageItemView&)>& visit) {
    for (size_t i = 0; i < popup.offered().size(); ++i) {
      const auto index = static_cast<int32_t>(i);
      popup.contan->ScrollToItem(index);
      StepFrames(1);
      ChooseLanguageItemView* row = popup.RowOf(index);
      ASSERT_NE(row, nullptr) << i;
      visit(index, *row);
    }
  }
  std::vector<std::string> SelectedRows(ChooseLanguagePopUp& popup) {
    std::vector<std::string> names;
    ForEachRow(popup, [&](int32_t, ChooseLanguageItemView& row) {
      if (row.selected->activeSelf()) {
        EXPECT_FALSE(row.chooseLanuage->activeSelf());
        names.push_back(row.language);
      }
    });
    return names;
  }
  static std::string Title(const ChooseLanguagePopUp& popup) {
    return popup.gameObject().FindDescendant("Title")->GetComponent<platform::UILabel>()->text();
  }
  testing::LocalHttpServer server;
};

TEST_F(ChooseLanguagePopUpTest, TheLanguageInUseIsTheOnlyRowMarkedIgnoringCase) {
  Localization::LoadAndSelect("vietnamese");
  ChooseLanguagePopUp& popup = Open();
  ASSERT_EQ(popup.offered().size(), GameManager::Instance().GameConfigs().localizeConfig.size());
  EXPECT_LT(popup.listLanguage.size(), popup.offered().size());  // rows are recycled as the list scrolls
  EXPECT_EQ(SelectedRows(popup), std::vector<std::string>{"Vietnamese"});
  popup.contan->ScrollToItem(0);
  StepFrames(1);
  const ChooseLanguageItemView* english = popup.RowOf(0);
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(english->language, "English");
  EXPECT_EQ(english->flagIcon->spriteName(), "Ensign/English");  // a packed picture
}

TEST_F(ChooseLanguagePopUpTest, EachRowShowsItsLanguageByItsOwnNameInItsOwnFontAndKeepsTheTablesName) {
  Localization::LoadAndSelect("Japanese");  // its font has no Latin letters
  ChooseLanguagePopUp& popup = Open();
  const platform::FontTable fonts = platform::FontTable::Load();
  ASSERT_NE(fonts.ForLanguage("English"), fonts.ForLanguage("Japanese"));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"English", "English"},    {"Indonesian", "Bahasa Indonesia"}, {"Portuguese", "Português"},
      {"Spanish", "Español"},    {"Japanese", "日本語"},              {"French", "Français"},
      {"Vietnamese", "Tiếng Việt"}, {"Korean", "한국어"},               {"Russian", "Русский"},
      {"Arabic", "العربية"},     {"German", "Deutsch"},              {"Italian", "Italiano"},
      {"Turkish", "Türkçe"}};
  ASSERT_EQ(popup.offered().size(), expected.size());
  ForEachRow(popup, [&](int32_t i, ChooseLanguageItemView& row) {
    EXPECT_EQ(row.language, expected[static_cast<size_t>(i)].first);
    EXPECT_EQ(row.lbLanguage->text(), expected[static_cast<size_t>(i)].second);
    EXPECT_EQ(row.lbLanguage->fontName(), fonts.ForLanguage(row.language));
    EXPECT_EQ(row.flagIcon->spriteName(), "Ensign/" + popup.offered()[static_cast<size_t>(i)].second);
  });
}

TEST_F(ChooseLanguagePopUpTest, ATapOnARowChangesTheLanguageOnScreenAndKeepsTheChoice) {
  Localization::LoadAndSelect("English");
  ChooseLanguagePopUp& popup = Open();
  const std::string englishTitle = Title(popup);
  int32_t french = -1;
  for (size_t i = 0; i < popup.offered().size(); ++i)
    if (popup.offered()[i].first == "French") french = static_cast<int32_t>(i);
  ASSERT_GE(french, 0);
  // A second tap in the same frame must not close the screen below as well.
  ASSERT_TRUE(popup.RowOf(french)->btnChoose->Click());
  ASSERT_TRUE(popup.RowOf(french)->btnChoose->Click());
  EXPECT_EQ(Localization::language(), "French");
  EXPECT_NE(Title(popup), englishTitle);  // labels on screen follow at once
  EXPECT_EQ(Title(popup), Localization::Get("language_title"));
  StepFrames(3);  // the LanguageChanged message is delivered
  EXPECT_EQ(PlayerPrefs::GetString(GameConsts::CACHE_LANGUAGE), "French");  // the table's name
  StepSeconds(0.5);
  // The choice closes the popup; the screen below stays.
  EXPECT_EQ(ScreenStackManager::Instance().Top()->sceneName(), "Music_");
  EXPECT_EQ(ScreenStackManager::Instance().StackSize(), 1u);

  // Opened again, the popup follows the new language.
  ChooseLanguagePopUp& again = Open();
  EXPECT_EQ(SelectedRows(again), std::vector<std::string>{"French"});
}

TEST_F(ChooseLanguagePopUpTest, AFlagGivenByAddressIsDownloadedAndEntriesWithoutAFlagAreSkipped) {
  const auto flag = platform::Resources::LoadBytes("pictures/Ensign/Turkish.png");
  ASSERT_TRUE(flag);
  server.Serve("/flags/klingon.png", std::string(flag->begin(), flag->end()));
  GameManager::Instance().GameConfigs().localizeConfig = {"English#English", "Broken", "Klingon#" + server.Url("/flags/klingon.png")};
  ChooseLanguagePopUp& popup = Open();
  ASSERT_EQ(popup.offered().size(), 2u);
  ChooseLanguageItemView* klingon = popup.RowOf(1);
  ASSERT_NE(klingon, nullptr);
  EXPECT_EQ(klingon->language, "Klingon");
  testing::StepUntil([&] { return klingon->flagIcon->spriteName() != "icons/icon_language"; }, 0.05);
  // The kept copy is drawn as a picture by name, as the renderer draws every picture.
  const std::string shown = klingon->flagIcon->spriteName();
  EXPECT_TRUE(shown.starts_with(platform::RemotePictures::kFolder)) << shown;
  const auto picture = platform::RemotePictures::Find(shown);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 180);
  EXPECT_EQ(server.RequestCount("/flags/klingon.png"), 1);
  platform::RemotePictures::Clear();
}

}  // namespace
}  // namespace tilefall
