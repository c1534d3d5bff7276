/*
 * Checks what AnalyticsHelper sends for each logging call and where it goes. A call builds an
 * event name and ordered parameters, hands them to EngineAnalytics, which keeps a recent list and
 * appends a JSON line to a file, and copies them to SocialSdk once that is initialised. Game state
 * such as the run mode, the current song and the diamond count comes in through seams that a test
 * sets first. Most tests send one event and compare both sides, while the later ones cover the
 * switches, the file format and a log that cannot be written.
 */
#include "services/analytics/analytics_helper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/debug.h"
#include "services/analytics/engine_analytics.h"
#include "services/social/facebook_manager.h"
#include "services/social/social_sdk.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using Params = std::vector<AnalyticsParameters::Entry>;

// A catalogue record as the song operations read it.
struct SongRecord {
  std::string name;
  // The sign decides which event a song gets: above 0 it is premium, while 0 and -1 both use the
  // normal events. So 120 gives "Premium Song Start" and -1 gives "Song start".
  int32_t pricePrimary = 0;
};

class AnalyticsHelperTest : public testing::WorldTest {
 protected:
  AnalyticsHelper& analytics() { return AnalyticsHelper::Instance(); }
  SocialSdk& social() { return SocialSdk::Instance(); }
  // Returns the live list, not a copy, so a reference to an event taken from it must not be used
  // after ClearRecentEvents.
  const std::deque<AnalyticsEvent>& engineEvents() { return EngineAnalytics::Instance().RecentEvents(); }
  // Without this call the helper sends nothing to the social side. A failed assertion inside
  // leaves only this function, not the calling test.
  void InitSocial() {
    social().Init(nullptr, nullptr);
    ASSERT_TRUE(social().IsInitialized());
  }
  // Parsing throws on a line that is not complete JSON, so reading the log also checks its format.
  // The ordered type keeps the keys as written, which the exact text comparison depends on. A
  // missing file gives an empty list.
  std::vector<nlohmann::ordered_json> ReadLog() {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(EngineAnalytics::LogPath());
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
  }
};

// One row of the table: the call to make and the event it must produce. No params and an empty
// list are different expectations, since an event without parameters takes another path on the
// social side.
struct EventCase {
  const char* label;
  std::function<void(AnalyticsHelper&)> send;
  std::string name;
  std::optional<Params> params;  // none: an event without parameters
};

TEST_F(AnalyticsHelperTest, EachOperationSendsItsNameAndParametersInOrderToBothServices) {
  // Every mode in the table is therefore "Endless"; the default is covered by the next test.
  AnalyticsHelper::GetSeams().isEndless = [] { return true; };
  AnalyticsHelper::GetSeams().currentSongName = [] { return std::string("Nocturne"); };
  // Song 7 unlocks at level 12. The battle range sent is that level minus the player's, held at 0
  // or above: level 10 gives 2, and level 40 would give -28 and is sent as 0.
  AnalyticsHelper::GetSeams().songLevelToUnlock = [](int32_t id) -> std::optional<int32_t> {
    if (id == 7) return 12;
    return std::nullopt;
  };
  FacebookManager::Instance().loginPlace = "Settings";
  FacebookManager::Instance().incentiveTextChoice = "New";

  // The result text looks at crowns first: 3 stars with 2 crowns gives "2 crown", 2 stars alone
  // give "2 star", and neither gives "<1 star". The names and keys are the exact strings the
  // services receive, unusual spellings included, so they must be matched as they stand.
  const std::vector<EventCase> cases = {
      {"launch", [](auto& a) { a.LogGameLaunch(3); }, "Game Launch", Params{{"times", 3}}},
      {"favourite on", [](auto& a) { a.LogFavorite("Abc", true); }, "Song Favorite True",
       Params{{"Song name True", "Abc"}}},
      {"favourite off", [](auto& a) { a.LogFavorite("Abc", false); }, "Song Favorite False",
       Params{{"Song name False", "Abc"}}},
      {"click", [](auto& a) { a.LogClickItem("Mute sound: True"); }, "Click", Params{{"item", "Mute sound: True"}}},
      {"daily reward day is text", [](auto& a) { a.LogClaimDailyReward("4"); }, "Daily reward",
       Params{{"Day", "4"}}},
      {"short level-up", [](auto& a) { a.LogLevelUp(5, 12, 3); }, "Level_Up",
       Params{{"level", 5}, {"plays", 12}, {"days", 3}}},
      {"normal song start", [](auto& a) { a.LogSongStart(SongRecord{"Etude", 0}); }, "Song start",
       Params{{"Song_name", "Etude"}, {"mode", "Endless"}}},
      {"video song start", [](auto& a) { a.LogSongStart(std::make_shared<SongRecord>(SongRecord{"Etude", -1})); },
       "Song start", Params{{"Song_name", "Etude"}, {"mode", "Endless"}}},
      {"premium song start", [](auto& a) { a.LogSongStart(SongRecord{"Gala", 120}); }, "Premium Song Start",
       Params{{"Song_name", "Gala"}, {"mode", "Endless"}}},
      {"game started", [](auto& a) { a.LogGameStarted(); }, "game started", std::nullopt},
      {"song end with crowns", [](auto& a) { a.LogSongEnd(SongRecord{"Gala", 5}, 3, 2); }, "Premium Song End",
       Params{{"Song_name", "Gala"}, {"result", "2 crown"}, {"mode", "Endless"}}},
      {"song end without stars", [](auto& a) { a.LogSongEnd(SongRecord{"Etude", 0}, 0, 0); }, "Song end",
       Params{{"Song_name", "Etude"}, {"result", "<1 star"}, {"mode", "Endless"}}},
      {"song end with stars", [](auto& a) { a.LogSongEnd(SongRecord{"Etude", 0}, 2, 0); }, "Song end",
       Params{{"Song_name", "Etude"}, {"result", "2 star"}, {"mode", "Endless"}}},
      {"buy item", [](auto& a) { a.LogBuyInGameItem("Song12", 1, 150); }, "Buy Ingame Item",
       Params{{"Item Type", "Song12"}, {"Quantity", 1}, {"Price", 150}}},
      {"premium purchase", [](auto& a) { a.LogPremiumSongPurchased("Gala", "SongList Premium"); },
       "Premium song purchase", Params{{"song_name", "Gala"}, {"place", "SongList Premium"}}},
      {"reward button", [](auto& a) { a.LogRewardVideoButtonClicked("Shop", ""); }, "Reward Video Button Clicked",
       Params{{"place", "Shop"}, {"text", ""}}},
      {"reward failed", [](auto& a) { a.LogRewardVideoFailed("Cannot load"); }, "Reward Video Failed",
       Params{{"reason", "Cannot load"}}},
      {"ad triggered", [](auto& a) { a.LogFullscreenAdTriggered(); }, "Fullscreen Ad Triggered", std::nullopt},
      {"login", [](auto& a) { a.LogFBLogin(); }, "FB login", Params{{"Place", "Settings"}, {"TextChoice", "New"}}},
      {"logged in", [](auto& a) { a.LogFacebookLoggedIn(); }, "FB logged in",
       Params{{"Place", "Settings"}, {"TextChoice", "New"}}},
      {"a/b", [](auto& a) { a.LogABTest("AB Test - Interstitial Policy", "B"); }, "AB Test - Interstitial Policy",
       Params{{"option", "B"}}},
      {"survey", [](auto& a) { a.LogSurvey("SOSO"); }, "SURVEY EVENT", Params{{"SURVEY EVENT", "SOSO"}}},
      {"rating", [](auto& a) { a.LogGotoStoreRating(5); }, "Goto Store Rating", Params{{"rating", 5}}},
      {"level finished keeps only stars and crowns", [](auto& a) { a.LogLevelFinished("Etude", 900, 3, 1); },
       "Level Finished", Params{{"stars", 3}, {"crowns", 1}}},
      {"claimable", [](auto& a) { a.LogClamiableAchievement("Star"); }, "Achievement claimable",
       Params{{"Name of the achievement", "Star"}}},
      {"cross promotion", [](auto& a) { a.LogCrossPromotionClicked("x1"); }, "Coss Promotion Item Clicked",
       Params{{"item", "x1"}}},
      {"online song", [](auto& a) { a.LogOnlineSongStart("Gala"); }, "Online Song Start",
       Params{{"MP Song Start", "Gala"}}},
      {"battle range", [](auto& a) { a.LogBattlePlayerInfo(10, 7); }, "MP Room Range Song",
       Params{{"MP Room Range Song", 2}}},
      {"battle range floored", [](auto& a) { a.LogBattlePlayerInfo(40, 7); }, "MP Room Range Song",
       Params{{"MP Room Range Song", 0}}},
      {"battle score", [](auto& a) { a.LogBattlePointRange(2500); }, "MP Player Score Range2000-3000",
       Params{{"Song", "Nocturne"}}},
      {"slide text: text before place", [](auto& a) { a.LogFacebookTextShown("Home"); },
       "Facebook Slide Text Shown", Params{{"Text", "New"}, {"Place", "Home"}}},
      {"device", [](auto& a) { a.LogDeviceInfo(48000); }, "Device Info", Params{{"native_audio_sample_rate", 48000}}},
      {"notification count", [](auto& a) { a.LogLocalPNCount(2, 9); }, "Local Notification Count",
       Params{{"count", 2}, {"id", 9}}},
      {"leaderboard failed", [](auto& a) { a.LogSongLeaderboardLoadFailed("global", "timeout"); },
       "Song Leaderboard Load Failed", Params{{"type", "global"}, {"reason", "timeout"}}},
  };

  InitSocial();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Both lists are emptied before each call, so a size of 1 afterwards means this call sent
    // exactly one event to each service.
    EngineAnalytics::Instance().ClearRecentEvents();
    social().ClearAppEvents();
    c.send(analytics());

    ASSERT_EQ(engineEvents().size(), 1u);
    const AnalyticsEvent& sent = engineEvents().back();
    EXPECT_EQ(sent.name, c.name);
    // Compares presence before content. Reading the parameters of an event that has none would be
    // undefined, so this has to be an assertion that ends the test.
    ASSERT_EQ(sent.parameters.has_value(), c.params.has_value());
    if (c.params) {
      EXPECT_EQ(sent.parameters->Entries(), *c.params);
    }

    ASSERT_EQ(social().AppEvents().size(), 1u);
    const SocialAppEvent& app = social().AppEvents().back();
    EXPECT_EQ(app.name, c.name);
    if (c.params) {
      // The social side receives a value of 1 along with the parameters, and no value at all when
      // the event has none.
      EXPECT_EQ(app.valueToSum, std::optional<float>(1.0f));
      EXPECT_EQ(app.parameters.Entries(), *c.params);
    } else {
      EXPECT_FALSE(app.valueToSum.has_value());
      EXPECT_TRUE(app.parameters.Empty());
    }
  }
}

// With no isEndless source the mode falls back to "Normal".
TEST_F(AnalyticsHelperTest, ModeIsNormalUnlessTheRunIsEndless) {
  analytics().LogSongStart("Etude", 0);
  ASSERT_EQ(engineEvents().size(), 1u);
  EXPECT_EQ(*engineEvents().back().parameters->Find("mode"), AnalyticsValue("Normal"));
  bool endless = false;
  // The lambda refers to the local flag, so changing it between two calls shows that the mode is
  // worked out each time and not remembered from the first.
  AnalyticsHelper::GetSeams().isEndless = [&] { return endless; };
  EXPECT_EQ(analytics().GetSingleMode(), "Normal");
  endless = true;
  EXPECT_EQ(analytics().GetSingleMode(), "Endless");
}

// Two ways of having no unlock level: no source installed, and a source that does not know the
// song. Either way no range can be worked out, and the event is dropped rather than sent with a
// made-up value.
TEST_F(AnalyticsHelperTest, BattleSongMissingFromTheStoreSendsNothing) {
  analytics().LogBattlePlayerInfo(3, 99);  // no store source at all
  AnalyticsHelper::GetSeams().songLevelToUnlock = [](int32_t) { return std::nullopt; };
  analytics().LogBattlePlayerInfo(3, 99);
  EXPECT_TRUE(engineEvents().empty());
}

// The song operations take a record, a shared pointer or a raw pointer, so null can arrive in two
// forms. Both are refused with a log line before the name or price is read. The cast gives the
// null pointer a record type.
TEST_F(AnalyticsHelperTest, SongOperationsRefuseAMissingSong) {
  platform::LogCapture log;
  analytics().LogSongStart(std::shared_ptr<SongRecord>());
  analytics().LogSongEnd(static_cast<const SongRecord*>(nullptr), 1, 0);
  EXPECT_TRUE(engineEvents().empty());
  EXPECT_TRUE(log.Contains("Analytics: song start reported without a song"));
  EXPECT_TRUE(log.Contains("Analytics: song end reported without a song"));
}

// The long form puts the level in the event name and sends the spending totals as text ranges,
// while levels, plays and days stay integers. Here 0 becomes "0", 350 reaches the open top range
// "350+", 75 falls in "70-80", and the balance of 120 from the seam falls in "100-150".
TEST_F(AnalyticsHelperTest, LongLevelUpCarriesCountsThenBuckets) {
  AnalyticsHelper::GetSeams().currentDiamond = [] { return 120; };
  analytics().LogLevelUp(7, 20, 4, 15, 5, 0, 0, 0, 350, 75);
  ASSERT_EQ(engineEvents().size(), 1u);
  EXPECT_EQ(engineEvents().back().name, "Level Up - 7");
  const Params expected = {{"level", 7},
                           {"plays", 20},
                           {"days", 4},
                           {"plays_normal", 15},
                           {"plays_premium", 5},
                           {"battles_normal", 0},
                           {"battles_friend", 0},
                           {"paid_for_premium", "0"},
                           {"paid_for_lives", "350+"},
                           {"paid_for_continue", "70-80"},
                           {"diamonds", "100-150"}};
  EXPECT_EQ(engineEvents().back().parameters->Entries(), expected);
}

// Zero has its own label in four of the ladders and is matched exactly, so -5 falls through to
// "<100". The diamonds ladder has none and puts both -3 and 0 in "0-20". The edges also differ:
// 100 is the start of "100-200" for premium, but the end of "50-100" for a battle score, where
// "100-200" starts at 101.
TEST_F(AnalyticsHelperTest, BucketLaddersTakeTheFirstMatchFromTheTop) {
  struct Case {
    std::function<std::string(int32_t)> ladder;
    const char* ladderName;
    int32_t amount;
    const char* label;
  };
  const auto premium = &AnalyticsHelper::PaidForPremiumBucket;
  const auto lives = &AnalyticsHelper::PaidForLivesBucket;
  const auto cont = &AnalyticsHelper::PaidForContinueBucket;
  const auto diamonds = &AnalyticsHelper::DiamondsBucket;
  const auto battle = &AnalyticsHelper::BattleScoreBucket;
  const std::vector<Case> cases = {
      {premium, "premium", 0, "0"},        {premium, "premium", -5, "<100"},   {premium, "premium", 99, "<100"},
      {premium, "premium", 100, "100-200"}, {premium, "premium", 699, "600-700"},
      {premium, "premium", 700, "700-700"}, {premium, "premium", 799, "700-700"}, {premium, "premium", 800, "800+"},
      {lives, "lives", 0, "0"},            {lives, "lives", -1, "<20"},          {lives, "lives", 19, "<20"},
      {lives, "lives", 20, "20-50"},       {lives, "lives", 349, "300-350"},     {lives, "lives", 350, "350+"},
      {cont, "continue", 0, "0"},          {cont, "continue", -3, "<10"},        {cont, "continue", 10, "10-20"},
      {cont, "continue", 79, "70-80"},     {cont, "continue", 80, "80+"},
      {diamonds, "diamonds", -3, "0-20"},  {diamonds, "diamonds", 0, "0-20"},    {diamonds, "diamonds", 20, "20-50"},
      {diamonds, "diamonds", 399, "350-400"}, {diamonds, "diamonds", 400, "400+"},
      {battle, "battle", 0, "0"},          {battle, "battle", -1, "<50"},        {battle, "battle", 49, "<50"},
      {battle, "battle", 50, "50-100"},    {battle, "battle", 100, "50-100"},    {battle, "battle", 101, "100-200"},
      {battle, "battle", 500, "200-500"},  {battle, "battle", 1000, "500-1000"}, {battle, "battle", 2000, "1000-2000"},
      {battle, "battle", 2001, "2000-3000"}, {battle, "battle", 3000, "2000-3000"}, {battle, "battle", 3001, "3000+"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.ladder(c.amount), c.label) << c.ladderName << " " << c.amount;
}

// The two services get different views of a scene change. The social log receives the real scene
// name, while the engine receives a name from a short list or "Others", so Notice and BattleHome
// are merged there. SongList is not sent to the engine at all, and Music_ is sent to neither
// service unless the player opened it.
TEST_F(AnalyticsHelperTest, OpenSceneFollowsItsLoggingRule) {
  InitSocial();
  struct Case {
    std::string scene;
    bool userAction;
    bool contentView;                      // sent to the social log
    std::optional<std::string> openScene;  // the engine's "Scene name", none: not sent
  };
  const std::vector<Case> cases = {
      {"Music_", false, false, std::nullopt},
      {"Music_", true, true, "Music_"},
      {"SongList", false, true, std::nullopt},
      {"Notice", false, true, "Others"},
      {"Shop", false, true, "Shop"},
      {"SongList Normal", false, true, "SongList Normal"},
      {"SongList Premium", false, true, "SongList Premium"},
      {"BattleHome", false, true, "Others"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene + (c.userAction ? " by the player" : ""));
    // Needed for each case, because some of them expect an empty list and would otherwise see the
    // event of the case before.
    EngineAnalytics::Instance().ClearRecentEvents();
    social().ClearAppEvents();
    analytics().LogOpenScene(c.scene, c.userAction);

    if (c.contentView) {
      ASSERT_EQ(social().AppEvents().size(), 1u);
      EXPECT_EQ(social().AppEvents()[0].name, "fb_mobile_content_view");
      EXPECT_EQ(social().AppEvents()[0].valueToSum, std::optional<float>(1.0f));
      EXPECT_EQ(social().AppEvents()[0].parameters.Entries(), (Params{{"Scene name", c.scene}}));
    } else {
      EXPECT_TRUE(social().AppEvents().empty());
    }
    if (c.openScene) {
      ASSERT_EQ(engineEvents().size(), 1u);
      EXPECT_EQ(engineEvents()[0].name, "Open Scene");
      EXPECT_EQ(engineEvents()[0].parameters->Entries(), (Params{{"Scene name", *c.openScene}}));
    } else {
      EXPECT_TRUE(engineEvents().empty());
    }
  }
}

// Covers the time between starting the social SDK and its completion. Events sent in that gap
// reach the engine service but are lost to the social one, since the helper checks the state at
// the time of the call and keeps no backlog.
TEST_F(AnalyticsHelperTest, SocialCopyOnlyOnceTheSdkIsInitialisedAndNothingIsQueued) {
  // Holds the initialisation open, so that the test chooses the moment it completes.
  social().SetCompleteInitAtOnce(false);
  FacebookManager::Instance().Init();
  analytics().LogClickItem("ChooseLanguage");
  analytics().LogOpenScene("Notice", false);
  EXPECT_TRUE(social().AppEvents().empty());
  EXPECT_EQ(engineEvents().size(), 2u);

  social().CompleteInit();
  EXPECT_TRUE(social().AppEvents().empty());  // the earlier events are not replayed
  analytics().LogClickItem("ChooseLanguage");
  ASSERT_EQ(social().AppEvents().size(), 1u);
  EXPECT_EQ(social().AppEvents()[0].name, "Click");
}

// Each switch is tried with a plain event and with a scene event, because LogOpenScene sends a
// different event to each service and must respect the switches on its own.
TEST_F(AnalyticsHelperTest, EachServiceCanBeSwitchedOff) {
  InitSocial();
  analytics().useFacebook = false;
  analytics().LogGameStarted();
  analytics().LogOpenScene("Notice", false);
  EXPECT_TRUE(social().AppEvents().empty());
  EXPECT_EQ(engineEvents().size(), 2u);

  analytics().useFacebook = true;
  analytics().useEngineAnalytics = false;
  EngineAnalytics::Instance().ClearRecentEvents();
  analytics().LogGameStarted();
  analytics().LogOpenScene("Notice", false);
  EXPECT_EQ(social().AppEvents().size(), 2u);
  EXPECT_TRUE(engineEvents().empty());
  // The engine switch stops the file as well as the recent list: four calls were made, but the two
  // sent while it was off left no line.
  EXPECT_TRUE(ReadLog().size() == 2u);  // only the first two reached the file
}

// The time is real time since startup in seconds: 2.5 for the first event and 2.5 + 1.0 = 3.5 for
// the second.
TEST_F(AnalyticsHelperTest, EventLogIsOneJsonObjectPerLineWithIntegersAndRealTime) {
  StepSeconds(2.5);
  analytics().LogBuyInGameItem("Song7", 1, 150);
  StepSeconds(1.0);
  analytics().LogGameStarted();

  const auto lines = ReadLog();
  ASSERT_EQ(lines.size(), 2u);
  // Compares the whole line as text, which fixes the key order: event, parameters, time. The time
  // is taken from the line itself, because its printed digits depend on how the clock adds up its
  // steps; the value is checked separately with a tolerance.
  EXPECT_EQ(lines[0].dump(),
            R"({"event":"Buy Ingame Item","parameters":{"Item Type":"Song7","Quantity":1,"Price":150},"time":)" +
                lines[0]["time"].dump() + "}");
  // Quantity must be written as 1 and not 1.0, so whole numbers have to keep their integer type on
  // the way to the file.
  EXPECT_TRUE(lines[0]["parameters"]["Quantity"].is_number_integer());
  EXPECT_NEAR(lines[0]["time"].get<double>(), 2.5, 1e-6);
  EXPECT_EQ(lines[1]["event"], "game started");
  // The key is left out entirely for an event without parameters, not written as null or as an
  // empty object.
  EXPECT_FALSE(lines[1].contains("parameters"));
  EXPECT_NEAR(lines[1]["time"].get<double>(), 3.5, 1e-6);
}

TEST_F(AnalyticsHelperTest, EventLogAppendsToWhatIsThereAndSurvivesOddText) {
  {
    // The inner scope closes this stream, so its line is in the file before the service appends to
    // it.
    std::ofstream existing(EngineAnalytics::LogPath());
    existing << R"({"event":"earlier","time":1})" << '\n';
  }
  // The byte 0xff is not valid UTF-8, and the JSON library throws on such text when it writes
  // strictly. The event must still end up as one readable line; the item text is not compared,
  // since the bad byte cannot survive unchanged.
  analytics().LogClickItem(std::string("bad \xff utf8"));
  const auto lines = ReadLog();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "earlier");
  EXPECT_EQ(lines[1]["event"], "Click");
}

// A regular file stands where a directory is needed, so no log can be created below it. The
// failure is reported for the first event and not repeated for the second, while both still reach
// the recent list.
TEST_F(AnalyticsHelperTest, AnUnwritableLogIsReportedOnceAndEventsStillFlow) {
  const std::string blocker = dataDir() + "/not-a-dir";
  std::ofstream(blocker) << "x";
  platform::LogCapture log;
  platform::Application::SetPersistentDataPath(blocker + "/data");
  analytics().LogGameStarted();
  analytics().LogGameStarted();
  int errors = 0;
  // Counts lines that begin with the message, so whatever path or reason follows it does not
  // matter.
  for (const auto& line : log.Lines())
    if (line.text.rfind("Analytics: cannot append to the event log", 0) == 0) ++errors;
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(engineEvents().size(), 2u);
}

// Only stores the start time for later use: 4 s on the clock gives 4.0 in the field, and no event
// is sent.
TEST_F(AnalyticsHelperTest, BattleTimerStoresTheRealTime) {
  StepSeconds(4.0);
  analytics().LogTimeBeginBattle();
  EXPECT_NEAR(analytics().mPTimeBeginBattle, 4.0f, 1e-4);
  EXPECT_TRUE(engineEvents().empty());
}

}  // namespace
}  // namespace tilefall
