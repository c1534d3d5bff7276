// The home screen in a real window: a first start's daily reward, a free song's
// run and the back key out of it, and a priced song bought with the diamonds
// and found bought again after a restart.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/window/window_game.h"
#include "support/world_fixture.h"

namespace tilefall::testing {
namespace {
using nlohmann::json;
using namespace std::chrono_literals;

// Quick ads, so the rewarded video of the doubled daily reward is over in a second.
const json kQuickAds = {{"simulatedAdFillRate", 1.0},
                        {"simulatedAdLoadSeconds", 0.2},
                        {"simulatedRewardedSeconds", 1.0},
                        {"simulatedInterstitialCloseDelaySeconds", 0.3}};

std::string Lock(const json& state, const std::string& storeID) {
  auto item = FindControl(state, "/Item", storeID);
  return item ? (*item)["item"]["lock"].get<std::string>() : "";
}

TEST(HomeWindowTest, DailyRewardFreeSongRunBackKeyAndABoughtSongThatSurvivesARestart) {
  if (!WindowToolsInstalled()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  VirtualDisplay display(600, 1000);
  ASSERT_TRUE(display.ok());
  const std::string dataDir = MakeTempDir("tilefall-home-window");
  const std::string assets = AssetsWithSettings(kQuickAds);
  {
    WindowGame game(display, dataDir, {"--assets", assets});
    // A first start opens the daily reward over the song list.
    json state = game.WaitFor("the daily reward over the song list", [](const json& s) {
      return s["scenes"] == json::array({"Music_", "Reward_"}) && FindControl(s, "Reward_/DailyReward/Panel/ClaimX2");
    });
    ASSERT_TRUE(state.is_object());
    const int fresh = Diamonds(state);
    const int today = NumberIn(*FindControl(state, "Reward_/DailyReward/Panel/Today/Diamonds/Amount"));
    ASSERT_GT(today, 0);

    // Claimed twice over by a rewarded video watched to its end.
    ASSERT_TRUE(game.ClickWhenShown("Reward_/DailyReward/Panel/ClaimX2"));
    state = game.WaitFor("the rewarded video watched to its end", [](const json& s) {
      return FindControl(s, "AdOverlay/Close") && !FindControl(s, "AdOverlay/Panel/Countdown");
    });
    ASSERT_TRUE(state.is_object());
    ASSERT_TRUE(game.Click(*FindControl(state, "AdOverlay/Close")));
    state = game.WaitFor("the song list with the doubled reward", [&](const json& s) {
      return s["scenes"] == json::array({"Music_"}) && !FindControl(s, "AdOverlay/Close") &&
             Diamonds(s) == fresh + 2 * today;
    });
    ASSERT_TRUE(state.is_object());

    // A free song's play button starts its run.
    auto play = FindControl(state, "Item/Play", "twinkle");
    ASSERT_TRUE(play && (*play)["item"]["lock"] == "free") << state.dump();
    ASSERT_TRUE(game.ClickWhenShown("Item/Play", "twinkle"));
    state = game.WaitFor("the run", [](const json& s) {
      return HasScene(s, "OnManager") && s["run"].is_object() && s["run"]["storeID"] == "twinkle";
    });
    ASSERT_TRUE(state.is_object());

    // The back key in a run opens the pause panel and closes it again; the continue
    // offer gives up on it and the result screen goes home on it.
    // Each key is pressed again only while the screen it leaves is still up (a
    // busy game drops a key while a screen opens).
    const auto pauseTheRun = [&](const json& s) {
      if (!HasScene(s, "Pause") && s["run"].is_object() && s["run"]["paused"] == false) game.Key("Escape");
    };
    state = game.ActUntil("the pause panel", pauseTheRun, [](const json& s) {
      return HasScene(s, "Pause") && s["run"].is_object() && s["run"]["paused"] == true;
    });
    ASSERT_TRUE(state.is_object());
    const auto backFromPause = [&](const json& s) {
      if (HasScene(s, "Pause")) game.Key("Escape");
    };
    ASSERT_TRUE(game.ActUntil("the run again", backFromPause, [](const json& s) {
                      return !HasScene(s, "Pause") && s["run"].is_object() && s["run"]["paused"] == false;
                    }).is_object());
    ASSERT_TRUE(StartTheRun(game));
    ASSERT_TRUE(game.WaitFor("the continue offer", [](const json& s) { return HasScene(s, "Continue"); }, 20s)
                    .is_object());
    const auto giveUp = [&](const json& s) {
      if (HasScene(s, "Continue")) game.Key("Escape");
    };
    ASSERT_TRUE(
        game.ActUntil("the result screen", giveUp, [](const json& s) { return HasScene(s, "Finish"); }).is_object());
    // Its interstitial, if one came, is closed like any control.
    const auto closeAdOrGoBack = [&](const json& s) {
      auto close = FindControl(s, "AdOverlay/Close");
      if (close && (*close)["enabled"].get<bool>()) {
        game.Click(*close);
      } else if (!close && HasScene(s, "Finish")) {
        game.Key("Escape");
      }
    };
    state = game.ActUntil("home after the result", closeAdOrGoBack,
                          [](const json& s) { return s["scenes"] == json::array({"Music_"}); });
    ASSERT_TRUE(state.is_object());
    const int before = Diamonds(state);

    // The premium tab: a priced song within the diamonds is bought with them.
    ASSERT_TRUE(game.ClickWhenShown("Tabs/Tab1/Idle"));
    state = game.WaitFor("the priced songs", [](const json& s) { return Lock(s, "christmas") == "priced"; });
    ASSERT_TRUE(state.is_object());
    const int price = NumberIn(*FindControl(state, "Item/PriceTag/Price", "christmas"));
    ASSERT_GT(price, 0) << state.dump();
    ASSERT_LE(price, before);
    ASSERT_TRUE(game.ClickWhenShown("Item/LockBG", "christmas"));
    state = game.WaitFor("the song bought", [&](const json& s) { return Diamonds(s) == before - price; });
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(game.Quit(), 0) << game.errorOutput();
  }

  const json profile = DecryptedProfile(dataDir);
  ASSERT_TRUE(profile.is_object());
  EXPECT_NE(profile["listBoughtSongs"].dump().find("christmas"), std::string::npos) << profile.dump();
  {
    WindowGame again(display, dataDir, {"--assets", assets});
    const json state = again.WaitFor("the song list after a restart", [](const json& s) {
      return HasScene(s, "Music_") && !Lock(s, "twinkle").empty();
    });
    ASSERT_TRUE(state.is_object());
    ASSERT_TRUE(again.ClickWhenShown("Tabs/Tab1/Idle"));
    const json premium = again.WaitFor("the bought song in the premium tab", [](const json& s) {
      const std::string lock = Lock(s, "christmas");
      return !lock.empty() && lock != "priced";
    });
    EXPECT_TRUE(premium.is_object());
    EXPECT_EQ(again.Quit(), 0) << again.errorOutput();
  }
  std::filesystem::remove_all(dataDir);
  std::filesystem::remove_all(assets);
}

}  // namespace
}  // namespace tilefall::testing
