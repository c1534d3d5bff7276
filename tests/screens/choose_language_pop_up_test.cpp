// The language popup from its layout: one row per offered language, the one in
// use marked ignoring case, a tap changing the language on screen and keeping the
// choice, flags packed or downloaded.
#include "screens/popups/choose_language_pop_up.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/config/game_consts.h"
#include "core/game_manager.h"
#include "core/navigation/scene_manager.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"
#include "screens/popups/choose_language_item_view.h"
#include "support/local_http_server.h"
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
    // The game's own language table is loaded before any popup opens, so titles in two languages
    // really differ and can be compared.
    const auto table = platform::Resources::LoadText(std::string(GameManager::BUILTIN_DATA_FOLDER) + "MultiLangu");
    ASSERT_TRUE(table && Localization::LoadCsv(*table));
    auto& registry = platform::SceneRegistry::Instance();
    // A bare screen is enough here: it only has to lie under the popup on the stack.
    registry.Register("Music_", [](platform::Scene& s) { s.CreateObject("Music_")->AddComponent<platform::ScreenController>(); });
    registry.Register(GetSceneName(Scenes::Language), &ChooseLanguagePopUp::BuildScene);
    SceneManager::Instance().OpenScene(Scenes::Music_);
  }
  // The popup is on top of the stack as soon as OpenPopup returns, so no frame is stepped before
  // it is fetched. The cast gives null if some other screen is there.
  ChooseLanguagePopUp& Open() {
    SceneManager::Instance().OpenPopup(Scenes::Language);
    auto* popup = dynamic_cast<ChooseLanguagePopUp*>(ScreenStackManager::Instance().Top());
    EXPECT_NE(popup, nullptr);
    return *popup;
  }
  // Collects the names of all marked rows rather than the first one, so a second mark would show
  // up as an extra entry. Offered languages without a row are skipped, and a marked row must have
  // its choose button hidden.
  static std::vector<std::string> SelectedRows(const ChooseLanguagePopUp& popup) {
    std::vector<std::string> names;
    for (size_t i = 0; i < popup.offered().size(); ++i) {
      const ChooseLanguageItemView* row = popup.RowOf(static_cast<int32_t>(i));
      if (row && row->selected->activeSelf()) {
        EXPECT_FALSE(row->chooseLanuage->activeSelf());
        names.push_back(row->lbLanguage->text());
      }
    }
    return names;
  }
  static std::string Title(const ChooseLanguagePopUp& popup) {
    return popup.gameObject().FindDescendant("Title")->GetComponent<platform::UILabel>()->text();
  }
  testing::LocalHttpServer server;
};

TEST_F(ChooseLanguagePopUpTest, TheLanguageInUseIsTheOnlyRowMarkedIgnoringCase) {
  // The language is selected in lower case while the offer spells it "Vietnamese", so an exact
  // comparison would leave no row marked. The row keeps the spelling of the offer.
  Localization::LoadAndSelect("vietnamese");
  ChooseLanguagePopUp& popup = Open();
  ASSERT_EQ(popup.offered().size(), GameManager::Instance().GameConfigs().localizeConfig.size());
  ASSERT_EQ(popup.listLanguage.size(), popup.offered().size());  // every row shows
  EXPECT_EQ(SelectedRows(popup), std::vector<std::string>{"Vietnamese"});
  const ChooseLanguageItemView* english = popup.RowOf(0);
  EXPECT_EQ(english->language, "English");
  EXPECT_TRUE(english->flagIcon->spriteName().ends_with("Ensign/English.png")) << english->flagIcon->spriteName();
}

TEST_F(ChooseLanguagePopUpTest, ATapOnARowChangesTheLanguageOnScreenAndKeepsTheChoice) {
  Localization::LoadAndSelect("English");
  ChooseLanguagePopUp& popup = Open();
  const std::string englishTitle = Title(popup);
  // The position of French is looked up because it depends on the configuration. The -1 stays if
  // it is not offered, and the check below then stops the test before a row is asked for with that
  // index.
  int32_t french = -1;
  for (size_t i = 0; i < popup.offered().size(); ++i)
    if (popup.offered()[i].first == "French") french = static_cast<int32_t>(i);
  ASSERT_GE(french, 0);
  // The click has two effects at different times: the language and the labels change within the
  // call, while the row marks wait for a bus message. That is why the title is checked before any
  // frame is stepped and the marks only afterwards.
  ASSERT_TRUE(popup.RowOf(french)->btnChoose->Click());
  EXPECT_EQ(Localization::language(), "French");
  EXPECT_NE(Title(popup), englishTitle);  // labels on screen follow at once
  EXPECT_EQ(Title(popup), Localization::Get("language_title"));
  StepFrames(3);  // the LanguageChanged message is delivered
  EXPECT_EQ(SelectedRows(popup), std::vector<std::string>{"French"});
  EXPECT_EQ(PlayerPrefs::GetString(GameConsts::CACHE_LANGUAGE), "French");

  // Closed and opened again, the popup follows the new language.
  popup.ClosePopUp();
  // Half a second lets the closing popup leave the stack, so that the next Open() fetches the new
  // one.
  StepSeconds(0.5);
  ChooseLanguagePopUp& again = Open();
  EXPECT_EQ(SelectedRows(again), std::vector<std::string>{"French"});
}

TEST_F(ChooseLanguagePopUpTest, AFlagGivenByAddressIsDownloadedAndEntriesWithoutAFlagAreSkipped) {
  server.Serve("/flags/klingon.png", "\x89PNG fake picture");
  // An entry is a language name and a flag joined by "#", where the flag is a packed name or an
  // address. "Broken" has no "#" and is dropped, so two of the three entries remain and Klingon
  // moves to index 1. The list must be replaced before the popup opens and reads it.
  GameManager::Instance().GameConfigs().localizeConfig = {"English#English", "Broken", "Klingon#" + server.Url("/flags/klingon.png")};
  ChooseLanguagePopUp& popup = Open();
  ASSERT_EQ(popup.offered().size(), 2u);
  ChooseLanguageItemView* klingon = popup.RowOf(1);
  ASSERT_NE(klingon, nullptr);
  EXPECT_EQ(klingon->language, "Klingon");
  // The download runs in real time, so the limit is taken from the steady clock, not from engine
  // time. Each turn steps a frame so the game can pick up the result, then sleeps briefly to let
  // the transfer go on. The loop ends early once the placeholder icon is replaced.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (klingon->flagIcon->spriteName() == "icons/icon_language" && std::chrono::steady_clock::now() < until) {
    StepFrames(1, 0.05);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_NE(klingon->flagIcon->spriteName(), "icons/icon_language");
  // After the download the sprite name is the path of a local file, and its bytes must equal those
  // served. They need not form a real picture for that.
  EXPECT_EQ(platform::ReadWholeFile(klingon->flagIcon->spriteName()), std::string("\x89PNG fake picture"));
  EXPECT_EQ(server.RequestCount("/flags/klingon.png"), 1);
}

}  // namespace
}  // namespace tilefall
