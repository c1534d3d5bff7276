// Every layout file damaged in turn, in a copy of the assets, under the composed
// game: the start-up reaches home, every screen and popup is opened (each panel
// of home, the run's end without a run, an ad), and nothing crashes; the damaged
// layout is one logged error naming its file, however often it is loaded. The
// same visit on the packed layouts binds every screen's declared widgets (the
// damaged case shows each layout file is loaded on the way) without an error.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "composition_root.h"
#include "core/navigation/scenes.h"
#include "gameplay/run_pause.h"
#include "platform/debug.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "platform/web/internet_reachability.h"
#include "screens/popups/message_box_data_model.h"
#include "screens/run_end_scenes.h"
#include "services/ads/ad_helper.h"
#include "support/layouts_copy.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::LogCapture;
using platform::LogLevel;

class DamagedLayoutsTest : public testing::WorldTest {
 protected:
  platform::ScreenStackManager& stack() { return platform::ScreenStackManager::Instance(); }

  // Starts the composed game and steps until home is open (at most 20 s), then 1 s more.
  void StartToHome() {
    platform::SetInternetReachability(platform::NetworkReachability::NotReachable);
    game_ = app::ComposeGame(app::GameHost{});
    app::StartFirstScene();
    for (int frame = 0; frame < 1200 && !AtHome(); ++frame) StepFrames(1);
    StepSeconds(1);
  }
  // Home is the screen, under whatever popups it opened (the daily reward).
  bool AtHome() {
    const auto names = stack().StackNames();
    return !names.empty() && names.front() == GetSceneName(Scenes::Music_);
  }

  // Opens every scene a player can reach, one after another.
  void VisitEveryScreen() {
    for (auto panel : {GroupHomeSceneType::BattleHome, GroupHomeSceneType::SettingUI, GroupHomeSceneType::SongList}) {
      stack().OpenScreen(GetSceneName(Scenes::Music_), std::any(panel));
      StepSeconds(0.5);
    }
    const std::string popups[] = {GetSceneName(Scenes::Notice), GetSceneName(Scenes::Reward_),
                                  GetSceneName(Scenes::Language), GetSceneName(Scenes::Rate1),
                                  GetSceneName(Scenes::Rate2),  GetSceneName(Scenes::ExitGame),
                                  kSurveyScene,                 GetSceneName(Scenes::Continue),
                                  kPausePanelScene};
    for (const std::string& popup : popups) {
      stack().OpenPopup(popup, popup == GetSceneName(Scenes::Notice)
                                   ? std::any(MessageBoxDataModel("A message", nullptr))
                                   : std::any());
      StepSeconds(0.5);
      // Closed once: home may open the daily reward again as it shows.
      if (stack().TopSceneName() == popup) stack().CloseTop(false);
      StepFrames(1);
    }
    if (AdHelper* ads = AdHelper::Instance()) ads->ShowRewardVideo(RewardType::Ruby);
    StepSeconds(8);
    stack().OpenScreen(GetSceneName(Scenes::Finish));  // no run: it goes home
    StepSeconds(1);
  }

  // The errors logged, but those of the run's end opened without a run.
  static std::vector<std::string> Errors(const LogCapture& log) {
    std::vector<std::string> errors;
    for (const auto& line : log.Lines())
      if (line.level == LogLevel::Error && line.text.find(": opened without a") == std::string::npos)
        errors.push_back(line.text);
    return errors;
  }

  std::unique_ptr<app::ComposedGame> game_;
};

TEST_F(DamagedLayoutsTest, EveryScreenFindsEachWidgetItDeclaresInItsPackedLayout) {
  LogCapture log;
  StartToHome();
  ASSERT_TRUE(AtHome());
  VisitEveryScreen();
  EXPECT_EQ(Errors(log), std::vector<std::string>{});
}

// A widget renamed away in a copy of one layout: the visit names that layout and
// the path its screen declares, and nothing else (a row layout says it once per row).
TEST_F(DamagedLayoutsTest, ALayoutLackingADeclaredWidgetIsAnErrorNamingLayoutAndPath) {
  struct Case {
    const char* file;
    const char* name;  // the widget's name in the file, given once
    const char* path;  // where its screen binds it
  };
  const Case cases[] = {{"main_menu.json", "Glow", "TopBar/Glow"},
                        {"setting_ui.json", "Version", "Version"},
                        {"continue.json", "PauseReason", "Panel/PauseReason"},
                        {"song_item.json", "Leaderboard", "Leaderboard"}};
  testing::LayoutsCopy assets;
  assets.Use();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string whole = assets.Original(c.file);
    const std::string name = "\"name\": \"" + std::string(c.name) + "\"";
    const size_t at = whole.find(name);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(whole.find(name, at + 1), std::string::npos);
    assets.Write(c.file, std::string(whole).replace(at, name.size(), "\"name\": \"Renamed\""));
    {
      LogCapture log;
      StartToHome();
      VisitEveryScreen();
      const auto errors = Errors(log);
      const std::string expected =
          "Layout \"layouts/" + std::string(c.file) + "\" has no widget at \"" + c.path + "\", which its screen binds";
      ASSERT_FALSE(errors.empty());
      for (const std::string& error : errors) EXPECT_EQ(error, expected);
      platform::Engine::ResetWorld();
      game_.reset();
    }
    assets.Write(c.file, whole);
  }
}

TEST_F(DamagedLayoutsTest, EachDamagedLayoutIsOneErrorNamingItsFileAndNothingCrashes) {
  testing::LayoutsCopy assets;
  assets.Use();
  for (const std::string& file : assets.Files()) {
    if (file == "example_menu.json") continue;  // the layout reader's own example: no screen loads it
    SCOPED_TRACE(file);
    const std::string whole = assets.Original(file);
    assets.Write(file, whole.substr(0, whole.size() / 2));
    {
      LogCapture log;
      StartToHome();
      EXPECT_TRUE(AtHome());
      VisitEveryScreen();
      const auto errors = Errors(log);
      ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
      EXPECT_NE(errors[0].find("\"layouts/" + file + "\""), std::string::npos) << errors[0];
      EXPECT_TRUE(AtHome());
      platform::Engine::ResetWorld();
      game_.reset();
    }
    assets.Write(file, whole);
  }
}

}  // namespace
}  // namespace tilefall
