// The start-up steps on the manual clock, with a recording splash screen and the
// layers above core stood in by the seams: which steps run, in which order, what
// a failure shows, what a retry runs again, and what the geolocation wait costs.
#include "core/startup/game_initializer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/abtest/ab_test_manager.h"
#include "core/config/deployment_settings.h"
#include "core/config/game_consts.h"
#include "core/files/file_utilities.h"
#include "core/game_manager.h"
#include "core/geolocation/geo_location_manager.h"
#include "core/startup/splash_screen_view.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "platform/player_prefs.h"
#include "platform/ui/localization.h"
#include "platform/web/internet_reachability.h"
#include "support/local_http_server.h"
#include "support/packed_assets_overlay.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::LogCapture;
using platform::PlayerPrefs;

// A splash screen that draws nothing and only remembers what it was told. The flags say what is on
// screen now, while message and retryCaption keep the last text even after a hide. entered is a
// count, not a flag, so a second entry would show up as 2.
class RecordingSplash : public SplashScreenView {
 public:
  // Clears only the two visibility flags. The texts, loading and entered survive, so a test that
  // starts a second world assigns a new RecordingSplash instead.
  void Initialize() override {
    messageShown = false;
    retryShown = false;
  }
  void ShowLoading() override { loading = true; }
  void ShowMessage(const std::string& text) override {
    message = text;
    messageShown = true;
  }
  void HideMessage() override { messageShown = false; }
  void ShowRetryButton(const std::string& caption) override {
    retryCaption = caption;
    retryShown = true;
  }
  void HideRetryButton() override { retryShown = false; }
  void EnterGame() override { ++entered; }

  bool loading = false;
  bool messageShown = false;
  bool retryShown = false;
  std::string message;
  std::string retryCaption;
  int entered = 0;
};

class GameInitializerTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Kept apart from SetUp because tests that call Engine::ResetWorld have to call Wire again
    // before the next Start.
    Wire();
  }
  // The layers above core, stood in; no network unless a test says so.
  void Wire() {
    platform::SetInternetReachability(platform::NetworkReachability::NotReachable);
    auto& seams = GameInitializer::GetSeams();
    seams.initializeSocial = [this] { ++calls["social"]; };
    seams.initializeProfile = [this] { ++calls["profile"]; };
    // Answers inside the call, so no frame passes between the request and its result.
    // userDataLoads is read at that moment, which lets a test change it between the first try and
    // the retry.
    seams.initializeUserData = [this](std::function<void(bool)> done) {
      ++calls["userData"];
      done(userDataLoads);
    };
    seams.onUserDataReady = [this] { ++calls["userDataReady"]; };
    seams.onStoreDataReady = [this] { ++calls["storeDataReady"]; };
    seams.initializeAds = [this] { ++calls["ads"]; };
    // Keeps the reported values rather than a count, so one comparison checks both how often a
    // launch was reported and with which number.
    seams.reportGameLaunch = [this](int32_t numStart) { launches.push_back(numStart); };
    ABTestManager::GetSeams().reportAssignment = [](const std::string&, const std::string&) {};
  }
  GameInitializer& Start() {
    // The splash has to be attached before StartInitData, because that call already talks to it:
    // tests look at splash.loading straight after Start, with no frame stepped. The pointer
    // belongs to the current world and is replaced by the next Start.
    initializer = engine().CreateObject("Splash")->AddComponent<GameInitializer>();
    initializer->splashScreen = &splash;
    initializer->StartInitData();
    return *initializer;
  }
  // Steps 1/60 s frames until the game is entered or `seconds` have passed; with
  // a short real pause per frame when a local server has to answer.
  void RunFor(double seconds, bool withServer = false) {
    // The limit is measured on the engine's clock, which moves only through StepFrames, so a start
    // that hangs ends the loop after a fixed number of frames. Reaching the limit is not an error
    // here; callers check splash.entered themselves.
    const double end = engine().Time().realtimeSinceStartup + seconds;
    while (splash.entered == 0 && engine().Time().realtimeSinceStartup < end) {
      StepFrames(1);
      // Stepped frames take almost no real time, while the server answers in real time. With the
      // pause, five engine seconds are 300 frames and last at least 150 ms.
      if (withServer) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  }
  // Counts lines equal to the whole text, so a longer line that merely contains it is not counted.
  static int Count(const LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text == text ? 1 : 0;
    return n;
  }

  // Outlives the world's web client, whose kept-alive connections it would wait for.
  testing::LocalHttpServer server;
  RecordingSplash splash;
  GameInitializer* initializer = nullptr;
  // Read through operator[], so a seam that never ran gives 0 and no lookup can fail.
  std::map<std::string, int> calls;
  std::vector<int32_t> launches;
  bool userDataLoads = true;
};

TEST_F(GameInitializerTest, AFirstStartRunsEveryStepInOrderAndEntersTheGameOnce) {
  LogCapture log;
  Start();
  EXPECT_TRUE(splash.loading);
  // No frame has been stepped yet: this step must be finished inside StartInitData itself.
  EXPECT_TRUE(initializer->IsStepDone(InitializeState::GameStarted));
  RunFor(3);
  ASSERT_EQ(splash.entered, 1);
  EXPECT_TRUE(initializer->AllStepsDone());
  EXPECT_FLOAT_EQ(initializer->Progress(), 1.0f);
  EXPECT_FALSE(splash.retryShown);
  EXPECT_FALSE(splash.messageShown);

  // The log's order is the steps' order.
  const std::vector<std::string> order = {"Game is initializing...",     "Initializing game...",
                                          "Initializing game config...", "Initializing user data...",
                                          "Initializing store data...",  "Store data initialized..."};
  // Matches a subsequence: at moves on only when the next expected line turns up, so other lines
  // may stand in between. If two expected lines were swapped, at would stop short of 6 and the
  // failure text would name the line it was waiting for.
  size_t at = 0;
  for (const auto& line : log.Lines())
    if (at < order.size() && line.text == order[at]) ++at;
  EXPECT_EQ(at, order.size()) << "stopped before: " << (at < order.size() ? order[at] : "");
  EXPECT_TRUE(log.Contains("Initializing game localization..."));

  // Each layer above was brought up once; the launch counted from the file.
  for (const char* seam : {"social", "profile", "userData", "userDataReady", "storeDataReady", "ads"})
    EXPECT_EQ(calls[seam], 1) << seam;
  // One report carrying 1 means that the launch was counted before it was reported.
  EXPECT_EQ(launches, std::vector<int32_t>{1});
  EXPECT_NE(GameManager::Instance().LevelTable(), nullptr);  // the level table, not waited for
  EXPECT_TRUE(platform::Localization::HasTable());
  EXPECT_FALSE(FileUtilities::IsFileExist(GameManager::GAME_CONFIG_FILE));

  RunFor(2);  // the entry routine has ended
  EXPECT_EQ(splash.entered, 1);
}

TEST_F(GameInitializerTest, TheStepsPausesAddUpInRealTimeNotAFrameEach) {
  // Results that come at once: the pauses alone set the time, 10 ms before the
  // versions, 10 before the configuration, 50 before the profile, 50 before the
  // localisation table and 50 before the entry, 170 ms end to end.
  constexpr double kPauses = 0.17;
  Start();
  const double started = engine().Time().realtimeSinceStartup;
  int frames = 0;
  // The 120 frames are two engine seconds, a limit that keeps a stuck start from looping for ever.
  while (splash.entered == 0 && frames < 120) {
    StepFrames(1);
    ++frames;
  }
  ASSERT_EQ(splash.entered, 1);
  const double took = engine().Time().realtimeSinceStartup - started;
  // At 60 frames a second 0.17 s is 10.2 frames. The tenth frame ends at 0.1667 s and the twelfth
  // at 0.2 s, so only the eleventh, at 0.1833 s, fits between the bounds of 0.17 and 0.1867.
  EXPECT_GE(took, kPauses);
  EXPECT_LT(took, kPauses + 1.0 / 60) << frames << " frames";
}

TEST_F(GameInitializerTest, WithPackedDataAndNoLocalFilesTheOnlyRequestIsTheGeolocationOne) {
  server.Serve("/geoip", R"({"countryCode":"DE"})");
  DeploymentSettings settings = DeploymentSettings::Instance();
  // The static files point at the same local server, so an unwanted download would be counted
  // there instead of going unnoticed. The settings and the reachability must be in place before
  // Start.
  settings.staticFileHost = server.Url("/");
  settings.geolocationUrl = server.Url("/geoip");
  DeploymentSettings::Set(settings);
  platform::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  Start();
  RunFor(5, true);
  ASSERT_EQ(splash.entered, 1);
  EXPECT_EQ(server.RequestCount("/geoip"), 1);
  const GameConfigModel& config = GameManager::Instance().GameConfigs();
  for (const std::string& url : {config.localizationURL, config.ConfigUserLevel_Link, config.storeDataURL}) {
    // The search begins at index 7, just behind the scheme, so the slash it finds is the one that
    // ends host and port. What remains is the path, the form in which RequestCount is asked.
    const std::string path = url.substr(url.find('/', std::string("http://").size()));
    EXPECT_EQ(server.RequestCount(path), 0) << path;
  }
}

TEST_F(GameInitializerTest, AMissingPackedCatalogueShowsItsMessageAndTheRetryRunsOnlyTheFailedStep) {
  testing::PackedAssetsOverlay assets;
  assets.Remove("MusData.csv");
  assets.Use();
  LogCapture log;
  Start();
  RunFor(3);
  EXPECT_EQ(splash.entered, 0);
  EXPECT_TRUE(splash.retryShown);
  ASSERT_TRUE(splash.messageShown);
  // Selects the language explicitly so that the next lookup gives the English text. The literal
  // comparison after it guards against both sides being the same wrong string.
  platform::Localization::LoadAndSelect("English");
  EXPECT_EQ(splash.message, platform::Localization::Get("er_download_storedata_failed"));
  EXPECT_EQ(splash.message, "Download failed. Please check your connection and try again.");
  EXPECT_TRUE(log.Contains("Error downloading store data Fail to load store data file"));
  EXPECT_TRUE(log.ContainsSubstring("MusData is missing"));
  EXPECT_FALSE(initializer->IsStepDone(InitializeState::GameStoreData));
  // The texts step is done although the catalogue failed, so one failing step does not undo or
  // block the other.
  EXPECT_TRUE(initializer->IsStepDone(InitializeState::GameLocalization));
  // A failed load must not leave a store file behind for the next start to pick up.
  EXPECT_FALSE(FileUtilities::IsFileExist(GameManager::STORE_DATA_FILE));

  assets.Restore("MusData.csv");
  // The asset is back before this call. The button and the message must vanish within the call,
  // before another frame is stepped.
  initializer->RetryLastInitialization();
  EXPECT_FALSE(splash.retryShown);
  EXPECT_FALSE(splash.messageShown);
  RunFor(3);
  EXPECT_EQ(splash.entered, 1);
  // The log has been recording since before the first Start, so these counts cover both tries: two
  // for the failed step, one for those that had succeeded.
  EXPECT_EQ(Count(log, "Initializing store data..."), 2);
  for (const char* once : {"Initializing game config...", "Initializing user data...", "Initializing game localization..."})
    EXPECT_EQ(Count(log, once), 1) << once;
  EXPECT_EQ(calls["userData"], 1);
  EXPECT_EQ(calls["storeDataReady"], 1);
  // The catalogue's address got the A/B suffix once, whatever the retries.
  const std::string suffix = ABTestManager::Instance().SongConfigExtension();
  // With suffix A the name must end in Songdata_Sep3A.csv. A second append during the retry would
  // give Songdata_Sep3AA.csv, which this search does not find.
  EXPECT_NE(GameManager::Instance().GameConfigs().storeDataURL.find("Songdata_Sep3" + suffix + ".csv"),
            std::string::npos);
}

TEST_F(GameInitializerTest, AFailedProfileStopsTheStepsUntilTheRetryLoadsIt) {
  userDataLoads = false;
  LogCapture log;
  Start();
  RunFor(2);
  EXPECT_EQ(splash.entered, 0);
  EXPECT_TRUE(splash.retryShown);
  EXPECT_EQ(splash.message, GameInitializer::LocalizedText("er_download_userdata_failed"));
  EXPECT_TRUE(log.Contains("Error loading user data"));
  EXPECT_FALSE(log.Contains("Initializing store data..."));  // nothing past the failed step
  EXPECT_EQ(calls["userData"], 1);

  userDataLoads = true;
  initializer->RetryLastInitialization();
  RunFor(3);
  EXPECT_EQ(splash.entered, 1);
  // One call that failed and one from the retry; the configuration step before it stays at a
  // single run.
  EXPECT_EQ(calls["userData"], 2);
  EXPECT_EQ(Count(log, "Initializing game config..."), 1);
}

// The packed table is read before the first step that can fail, in the language
// the player chose earlier.
TEST_F(GameInitializerTest, AFailureBeforeTheTextsStepIsShownInThePlayersLanguage) {
  // Has to be stored before Start, since the table is read in this language ahead of the steps.
  PlayerPrefs::SetString(GameConsts::CACHE_LANGUAGE, "French");
  const std::string retry = "Réessayer";
  {
    SCOPED_TRACE("the profile step");
    userDataLoads = false;
    Start();
    RunFor(2);
    ASSERT_TRUE(splash.retryShown);
    // Shows where the French text comes from: the texts step has not run, so only the earlier read
    // can have supplied it.
    EXPECT_FALSE(initializer->IsStepDone(InitializeState::GameLocalization));
    EXPECT_EQ(splash.message, "Impossible de charger votre progression. Veuillez réessayer.");
    EXPECT_EQ(splash.retryCaption, retry);
  }
  // The versions and the configuration come from local files here and cannot
  // fail: their results are handed over as a failing download would.
  const struct {
    const char* name;
    void (GameInitializer::*fail)(const std::string&);
    const char* message;
  } kCases[] = {
      {"versions", &GameInitializer::OnGameVersionRefreshFailed,
       "Impossible de vérifier le nouveau contenu. Veuillez réessayer."},
      {"configuration", &GameInitializer::OnGameConfigRefreshFailed,
       "Impossible de charger les réglages du jeu. Veuillez réessayer."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own world, so the data path, the seams and the language are set again
    // before Start. The new splash makes sure that the compared message was set in this case and
    // not left over from the one before.
    platform::Engine::ResetWorld();
    platform::Application::SetPersistentDataPath(dataDir());
    Wire();
    PlayerPrefs::SetString(GameConsts::CACHE_LANGUAGE, "French");
    splash = RecordingSplash();
    Start();
    (initializer->*c.fail)("no answer");
    // Checked without stepping a frame: the failure handlers show their text within the call.
    EXPECT_EQ(splash.message, c.message);
    EXPECT_EQ(splash.retryCaption, retry);
  }
}

TEST_F(GameInitializerTest, TheTextsStepKeepsTheTableReadBeforeTheSteps) {
  PlayerPrefs::SetString(GameConsts::CACHE_LANGUAGE, "German");
  testing::PackedAssetsOverlay assets;
  // Nothing is removed yet, so the read during Start finds the complete table.
  assets.Use();
  LogCapture log;
  Start();
  // Gone after the read ahead: a second read of it would fail the texts step.
  assets.Remove("MultiLangu.csv");
  RunFor(3);
  ASSERT_EQ(splash.entered, 1);
  EXPECT_TRUE(initializer->IsStepDone(InitializeState::GameLocalization));
  // A second read would have logged this line, which makes its absence the proof that the first
  // table was kept.
  EXPECT_FALSE(log.ContainsSubstring("MultiLangu is missing"));
  EXPECT_EQ(platform::Localization::language(), "German");
  EXPECT_EQ(platform::Localization::Get("btn_retry"), "Erneut versuchen");
}

TEST_F(GameInitializerTest, WithoutAReadableTableEveryStartUpErrorAndTheRetryAreInEnglish) {
  // French is chosen and English is expected: without a table the stored language has no effect,
  // and the texts must come from the program itself.
  PlayerPrefs::SetString(GameConsts::CACHE_LANGUAGE, "French");
  testing::PackedAssetsOverlay assets;
  assets.Remove("MultiLangu.csv");
  assets.Use();
  userDataLoads = false;
  LogCapture log;
  Start();
  RunFor(2);
  EXPECT_TRUE(log.ContainsSubstring("MultiLangu is missing"));
  EXPECT_EQ(splash.message, "Could not load your progress. Please try again.");
  EXPECT_EQ(splash.retryCaption, "Retry");

  // The texts step finds no table either: its own failure.
  userDataLoads = true;
  // The profile now loads, so the steps get further than before and stop at the texts step, whose
  // message replaces the earlier one.
  initializer->RetryLastInitialization();
  RunFor(3);
  EXPECT_EQ(splash.entered, 0);
  EXPECT_FALSE(initializer->IsStepDone(InitializeState::GameLocalization));
  EXPECT_EQ(splash.message, "Could not load the texts of the game. Please try again.");
  EXPECT_EQ(splash.retryCaption, "Retry");
}

TEST_F(GameInitializerTest, TheConfigurationsOverridesForceTheABVariants) {
  // The stored values differ from what the default overrides force, so the checks can tell a kept
  // option from a forced one.
  PlayerPrefs::SetInt(ABTestManager::SONG_CONFIG_OPTION, 1);
  PlayerPrefs::SetInt(ABTestManager::LEVEL_CONFIG_OPTION, 2);
  PlayerPrefs::SetInt(ABTestManager::IN_GAME_ACHIEVEMENT_OPTION, 1);
  PlayerPrefs::SetInt(ABTestManager::INTERSTITIAL_POLICY, 3);
  PlayerPrefs::SetInt(ABTestManager::DAY_0_PN, 2);
  {
    SCOPED_TRACE("defaults");
    Start();
    RunFor(3);
    const ABTestManager& ab = ABTestManager::Instance();
    EXPECT_EQ(ab.SongConfigOption, 1);  // -1: as stored
    EXPECT_EQ(ab.LevelConfigOption, 2);
    EXPECT_EQ(ab.InterstitialPolicy, 3);
    // An override of -1 leaves the stored option alone, while 0 counts as a real value: the stored
    // 1 here and the stored 2 below both become 0.
    EXPECT_EQ(ab.InGameAchievementOption, 0);  // the default of 0 forces 0
    EXPECT_EQ(ab.Day0PnOption, 0);
    EXPECT_NE(GameManager::Instance().GameConfigs().storeDataURL.find("Songdata_Sep3A.csv"), std::string::npos);
  }
  {
    SCOPED_TRACE("songConfigOverride 3");
    platform::Engine::ResetWorld();
    platform::Application::SetPersistentDataPath(dataDir());
    Wire();
    // A default-built model carries the built-in version number, so start-up keeps this file
    // rather than replacing it with the defaults. Only the override differs.
    GameConfigModel stored;
    stored.songConfigOverride = 3;
    ASSERT_TRUE(FileUtilities::SerializeObjectToFile(&stored, GameManager::GAME_CONFIG_FILE, GameManager::ENCRYPTION_KEY()));
    splash = RecordingSplash();
    Start();
    RunFor(3);
    EXPECT_EQ(ABTestManager::Instance().SongConfigOption, 3);
    EXPECT_EQ(ABTestManager::Instance().SongConfigExtension(), "C");
    EXPECT_NE(GameManager::Instance().GameConfigs().storeDataURL.find("Songdata_Sep3C.csv"), std::string::npos);
    // The preferences were not set again for this world, so this is still the 1 from the top of
    // the test, although option 3 was in force during the run.
    EXPECT_EQ(PlayerPrefs::GetInt(ABTestManager::SONG_CONFIG_OPTION), 1);  // an override is not stored
  }
}

TEST_F(GameInitializerTest, AGeolocationAnswerLaterThanTwoSecondsDoesNotDelayTheCatalogue) {
  server.ServeStalling("/geoip", 200);
  DeploymentSettings settings = DeploymentSettings::Instance();
  settings.geolocationUrl = server.Url("/geoip");
  DeploymentSettings::Set(settings);
  platform::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  LogCapture log;
  Start();
  // -1 stands for not seen yet; engine times are never negative here.
  double catalogueStart = -1, catalogueDone = -1;
  // A second limit in real time, because the loop waits for a state and not for a number of engine
  // seconds.
  const auto realLimit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (catalogueDone < 0 && std::chrono::steady_clock::now() < realLimit) {
    StepFrames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    const double now = engine().Time().realtimeSinceStartup;
    // Times the catalogue step from the first frame on which the profile is done to the first on
    // which the store data is done, both on the engine's clock.
    if (catalogueStart < 0 && initializer->IsStepDone(InitializeState::UserData)) catalogueStart = now;
    if (initializer->IsStepDone(InitializeState::GameStoreData)) catalogueDone = now;
  }
  ASSERT_GE(catalogueDone, 0);
  EXPECT_FALSE(GeoLocationManager::Instance().IsLoaded());  // the answer is still due
  // The lower bound shows that the wait was really spent, the upper one that it was cut off. The
  // tolerances are 3 frames below and 12 frames above.
  EXPECT_GE(catalogueDone - catalogueStart, GameInitializer::kGeolocationWaitSeconds - 0.05);
  EXPECT_LE(catalogueDone - catalogueStart, GameInitializer::kGeolocationWaitSeconds + 0.2);
  RunFor(1, true);
  EXPECT_EQ(splash.entered, 1);
}

TEST_F(GameInitializerTest, AFailedLevelTableShowsItsTextAndTheRetryAsksForItAgain) {
  GameVersionModel versions;
  versions.configLevel = 20;  // not the packed table: it must be downloaded
  ASSERT_TRUE(FileUtilities::SerializeObjectToFile(&versions, GameManager::GAME_VERSION_DATA_FILE,
                                                   GameManager::ENCRYPTION_KEY()));
  int requests = 0;
  // Fails inside the call, so the error is on the splash as soon as the request has been counted.
  GameManager::GetSeams().downloadAsset = [&](const std::string&, double, GameManager::Failed fail,
                                              GameManager::BytesReceived) {
    ++requests;
    fail("Couldn't connect to server");
  };
  LogCapture log;
  Start();
  // Hold the catalogue back so the splash is still up when the table fails.
  for (int i = 0; i < 10 && requests == 0; ++i) StepFrames(1);
  // The loop steps ten frames at most, about 0.167 s. That is less than the 0.17 s of pauses
  // before the entry, so the splash is still waiting when the failure arrives.
  ASSERT_EQ(requests, 1);
  EXPECT_EQ(splash.message, GameInitializer::kLevelConfigFailedText);
  EXPECT_TRUE(splash.retryShown);
  EXPECT_TRUE(log.Contains("Error downloading config level: Couldn't connect to server"));
  initializer->RetryLastInitialization();
  // The retry asks again at once, without a frame in between. This second request fails too, and
  // the game is entered all the same.
  EXPECT_EQ(requests, 2);
  RunFor(3);
  EXPECT_EQ(splash.entered, 1);  // the level table is not waited for
}

}  // namespace
}  // namespace tilefall
