// A run's end in a real window: two deaths, a continue paid in diamonds, giving
// up, the result screen's reward and best results, all found again after a
// restart; and a song played to its end by the player bot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/config/packed_data_folder.h"
#include "e2e/window/window_game.h"
#include "support/world_fixture.h"

namespace tilefall::testing {
namespace {
using nlohmann::json;
using namespace std::chrono_literals;

// No ads: the result screen's interstitial stays out of the death flow.
const json kNoAds = {{"simulatedAdFillRate", 0.0}};

int Label(const json& state, const std::string& path) {
  auto control = FindControl(state, path);
  return control ? NumberIn(*control) : -1;
}

// A revived run waits for a press on its next tile: the lowest one on screen.
void TapNextTile(WindowGame& game, const json& state) {
  const json* lowest = nullptr;
  for (const json& control : state["controls"]) {
    const std::string path = control["path"];
    if (path.find("Note[") == std::string::npos || path.size() < 7 || path.substr(path.size() - 7) != "/noteBg") continue;
    if (!lowest || control["rect"][1].get<int>() > (*lowest)["rect"][1].get<int>()) lowest = &control;
  }
  if (lowest) game.Click(*lowest);
}

class RunEndWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!WindowToolsInstalled()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    display_ = std::make_unique<VirtualDisplay>(600, 1000);
    ASSERT_TRUE(display_->ok());
    dataDir_ = MakeTempDir("tilefall-run-end-window");
  }
  void TearDown() override {
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_);
    if (!assets_.empty()) std::filesystem::remove_all(assets_);
  }
  std::unique_ptr<WindowGame> Start(std::vector<std::string> args = {}, const json& settings = kNoAds) {
    if (assets_.empty()) assets_ = AssetsWithSettings(settings);
    args.insert(args.end(), {"--assets", assets_});
    return std::make_unique<WindowGame>(*display_, dataDir_, args);
  }

  std::unique_ptr<VirtualDisplay> display_;
  std::string dataDir_, assets_;
};

TEST_F(RunEndWindowTest, DeathContinueDeathGiveUpResultAndTheResultAfterARestart) {
  auto game = Start();
  json state = game->WaitFor("the daily reward", [](const json& s) {
    return HasScene(s, "Reward_") && FindControl(s, "Reward_/DailyReward/Panel/Claim");
  });
  ASSERT_TRUE(state.is_object());
  const int today = Label(state, "Reward_/DailyReward/Panel/Today/Diamonds/Amount");
  const int claimed = Diamonds(state) + today;
  ASSERT_TRUE(game->ClickWhenShown("Reward_/DailyReward/Panel/Claim"));
  ASSERT_TRUE(game->WaitFor("the song list", [&](const json& s) {
                    return s["scenes"] == json::array({"Music_"}) && Diamonds(s) == claimed;
                  }).is_object());
  ASSERT_TRUE(game->ClickWhenShown("Item/Play", "twinkle"));
  ASSERT_TRUE(game->WaitFor("the run", [](const json& s) { return s["run"].is_object(); }).is_object());

  // First death: continue for diamonds (the tiles are left alone after the start).
  ASSERT_TRUE(StartTheRun(*game));
  state = game->WaitFor("the continue offer", [](const json& s) {
    return HasScene(s, "Continue") && FindControl(s, "ContinueOffer/Panel/Pay/Price");
  }, 20s);
  ASSERT_TRUE(state.is_object());
  const int firstPrice = Label(state, "ContinueOffer/Panel/Pay/Price");
  EXPECT_EQ(firstPrice, 5);
  ASSERT_TRUE(game->Click(*FindControl(state, "ContinueOffer/Panel/Pay")));
  ASSERT_TRUE(game->WaitFor("the revived run", [&](const json& s) {
                    return !HasScene(s, "Continue") && Diamonds(s) == claimed - firstPrice;
                  }).is_object());

  // Second death: the next tile resumes the run, which is then left alone; give up.
  // (A tap is tried again only on the revived run: a tap where a tile was would
  // land on the offer once it is up.)
  const auto tapNextTile = [&](const json& s) {
    if (!HasScene(s, "Continue")) TapNextTile(*game, s);
  };
  state = game->ActUntil("the second continue offer", tapNextTile,
                         [](const json& s) {
                           return HasScene(s, "Continue") && FindControl(s, "ContinueOffer/Panel/GiveUp");
                         }, 6);
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(Label(state, "ContinueOffer/Panel/Pay/Price"), 10);
  ASSERT_TRUE(game->Click(*FindControl(state, "ContinueOffer/Panel/GiveUp")));

  // The result screen counts its numbers up to the run's.
  state = game->WaitFor("the result screen's final numbers", [&](const json& s) {
    return HasScene(s, "Finish") && s["run"].is_object() && s["run"]["finished"].get<bool>() &&
           Label(s, "ResultScreen/Score") == s["run"]["score"].get<int>() &&
           Label(s, "ResultScreen/Reward/Amount") == Diamonds(s) - (claimed - firstPrice);
  });
  ASSERT_TRUE(state.is_object());
  const int score = state["run"]["score"].get<int>(), stars = state["run"]["nStars"].get<int>();
  const int diamonds = Diamonds(state);
  ASSERT_TRUE(game->ClickWhenShown("ResultScreen/Buttons/Home"));
  ASSERT_TRUE(game->WaitFor("home", [](const json& s) { return s["scenes"] == json::array({"Music_"}); }).is_object());
  EXPECT_EQ(game->Quit(), 0) << game->errorOutput();

  const json profile = DecryptedProfile(dataDir_);
  EXPECT_EQ(profile["diamond"], diamonds) << profile.dump();
  if (score > 0) {
    EXPECT_EQ(ProfileBest(profile, "twinkle"), std::make_pair(score, stars)) << profile.dump();
  }
  game = Start();
  state = game->WaitFor("the profile after a restart", [](const json& s) { return HasScene(s, "Music_"); });
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(Diamonds(state), diamonds);
  EXPECT_FALSE(HasScene(state, "Reward_"));  // claimed today already
  if (score > 0) {
    EXPECT_EQ(state["profile"]["best"]["twinkle"]["score"], score) << state.dump();
    EXPECT_EQ(state["profile"]["best"]["twinkle"]["stars"], stars) << state.dump();
  }
}

// The opening bars of a packed song (its first kOpeningNotes notes, some five
// seconds) as its chart: a run in real time that is over soon.
constexpr size_t kOpeningNotes = 23;
std::string OpeningOfChart(const std::string& storeID) {
  std::ifstream in("assets/" + std::string(kChartResourceFolder) + storeID + "_imported.json");
  json chart = json::parse(in);
  chart["notes"].erase(chart["notes"].begin() + kOpeningNotes, chart["notes"].end());
  return chart.dump();
}

// A song played whole by the player bot in real time, in the window with its
// frame pacing and song clock: its result screen pays the completion reward, and
// the profile keeps the best result with its three stars. (What the result
// screen's ads do is tested headless on the manual clock: RunEndAdsTest.)
TEST_F(RunEndWindowTest, APlayerBotPlaysASongToItsEndForThreeStarsAndTheCompletionReward) {
  assets_ = AssetsWithSettings(
      kNoAds, {{std::string(kChartResourceFolder) + "turkishmarch_imported.json", OpeningOfChart("turkishmarch")}});
  // With --frames the session outlasts the run, so the result screen can be read.
  auto game = Start({"--autoplay", "--play", "turkishmarch", "--frames", "100000000"});
  json state = game->WaitFor("the result screen of a complete run", [](const json& s) {
    return HasScene(s, "Finish") && s["run"].is_object() && s["run"]["finished"].get<bool>();
  }, 60s);
  ASSERT_TRUE(state.is_object());
  EXPECT_FALSE(state["run"]["dead"].get<bool>());
  EXPECT_EQ(state["run"]["nTiles"], kOpeningNotes);
  EXPECT_EQ(state["run"]["nStars"], 3);
  const int score = state["run"]["score"].get<int>();
  // A fresh profile holds 20 diamonds (--play skips the daily reward).
  state = game->WaitFor("the completion reward", [&](const json& s) {
    const int reward = Label(s, "ResultScreen/Reward/Amount");
    return reward > 0 && reward == Diamonds(s) - 20;
  });
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(Label(state, "ResultScreen/Reward/Amount"), 54);  // 100 % of the tiles

  EXPECT_EQ(game->Quit(), 0) << game->errorOutput();
  const json profile = DecryptedProfile(dataDir_);
  EXPECT_EQ(ProfileBest(profile, "turkishmarch"), std::make_pair(score, 3)) << profile.dump();
  EXPECT_EQ(profile["diamond"], 20 + 54);
}

}  // namespace
}  // namespace tilefall::testing
