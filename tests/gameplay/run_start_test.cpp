// Run start: a song record reaches OnManager through OnControl; its chart comes
// from the packed resources and its audio from the packed audio folder or the
// data directory, downloaded first from a real HTTP server on 127.0.0.1. Charts
// and audio live in a small assets folder of the test's own; times run on the
// manual clock (real pauses only let the local server answer).
//
// Sections: Fixture · Packed and kept audio · Downloads · Lead-in · Runs that
// cannot start · Lifecycle and the scene by name · The simulation
#include <gtest/gtest.h>

#include <any>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "content/asset_downloader.h"
#include "core/catalogue/song_data_model.h"
#include "core/config/packed_data_folder.h"
#include "core/navigation/run_request.h"
#include "core/navigation/scene_manager.h"
#include "gameplay/on_control.h"
#include "gameplay/on_manager.h"
#include "gameplay/on_manager_access.h"
#include "gameplay/on_manager_scene.h"
#include "gameplay/run_simulation.h"
#include "gameplay/tile_templates.h"
#include "platform/application.h"
#include "platform/audio/headless_audio_player.h"
#include "platform/debug.h"
#include "platform/scene.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/web/internet_reachability.h"
#include "play_fixture.h"
#include "support/local_http_server.h"
#include "support/step_until.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

namespace fs = std::filesystem;
using platform::Localization;
using testing::LocalHttpServer;
using testing::RecordingNavigator;

// --- Fixture ---

// The run's audio on the headless player, noting every load.
class RecordingAudio final : public platform::AudioPlayer {
 public:
  platform::AudioLoad Load(const std::string& fileName, bool inWritableDirectory) override {
    loads.push_back({fileName, inWritableDirectory});
    return inner_.Load(fileName, inWritableDirectory);
  }
  void Release(int musicID) override {
    ++releases;
    inner_.Release(musicID);
  }
  void Play(int musicID) override { inner_.Play(musicID); }
  void Pause(int musicID) override { inner_.Pause(musicID); }
  void Seek(int musicID, double milliseconds) override { inner_.Seek(musicID, milliseconds); }
  void PauseAll() override {
    ++pauseAlls;
    inner_.PauseAll();
  }
  bool IsPlaying(int musicID) const override { return inner_.IsPlaying(musicID); }
  double PositionMs(int musicID) const override { return inner_.PositionMs(musicID); }
  double DurationMs(int musicID) const override { return inner_.DurationMs(musicID); }
  bool IsSilent() const override { return inner_.IsSilent(); }

  struct Loaded {
    std::string file;
    bool inWritableDirectory;
  };
  std::vector<Loaded> loads;
  int releases = 0;
  int pauseAlls = 0;

 private:
  platform::HeadlessAudioPlayer inner_;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A chart at `bpm` whose notes start at `firstMs`, one every 500 ms.
std::string ChartJson(float bpm, float firstMs, int notes = 12) {
  std::string json = "{\"bpm\": " + std::to_string(bpm) + ", \"duration\": 60000, \"notes\": [";
  for (int i = 0; i < notes; ++i)
    json += (i ? "," : "") + std::string("{\"timeMs\": ") + std::to_string(firstMs + 500 * i) + ", \"durationMs\": 100}";
  return json + "]}";
}

class RunStartTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    const char* packed = std::getenv("TILEFALL_ASSETS");
    const fs::path packedAssets = packed ? packed : "assets";
    mp3_ = ReadFile(packedAssets / "audio" / "twinkle.mp3");
    ASSERT_GT(mp3_.size(), 1000u);
    assets_ = testing::MakeTempDir("tilefall-assets");
    for (const char* file : {"settings/deployment.json", "sounds/open_click.wav"})
      WriteFile(fs::path(assets_) / file, ReadFile(packedAssets / file));
    platform::Application::SetAssetsPath(assets_);
    PackSong("alpha", ChartJson(120, 0));
    // The texts behind the keys, so that a label shows a text and not its key.
    Localization::LoadCsv(
        "key,en\n"
        "er_parse_song_failed,This song could not be loaded.\n"
        "er_download_song_failed,No internet connection.\n"
        "er_download_storedata_failed,Download failed.\n"
        "maingame_downloading,Downloading song...\n"
        "high_score,Best\n");
    Localization::LoadAndSelect("en");
    BuildScene();
  }
  void TearDown() override {
    WorldTest::TearDown();
    if (const char* packed = std::getenv("TILEFALL_ASSETS")) platform::Application::SetAssetsPath(packed);
    std::error_code ec;
    fs::remove_all(assets_, ec);
  }

  void BuildScene() {
    root_ = engine().CreateObject("OnManager");
    control = BuildOnManagerScene(root_, &audio, &navigator);
    m = control->gameplay;
  }
  // The chart resource, and packed audio unless `withAudio` is false.
  void PackSong(const std::string& id, const std::string& chart, bool withAudio = true) {
    WriteFile(fs::path(assets_) / (kChartResourceFolder + id + "_imported.json"), chart);
    if (withAudio) WriteFile(fs::path(assets_) / "audio" / (id + ".mp3"), mp3_);
  }
  static void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::shared_ptr<SongDataModel> Song(const std::string& id, const std::string& url = "") {
    auto song = std::make_shared<SongDataModel>();
    song->storeID = id;
    song->name = "Song " + id;
    song->author = "Author of " + id;
    song->songURL = url;
    return song;
  }
  void Start(std::shared_ptr<SongDataModel> song) { control->OnSet(std::any(RunRequest{std::move(song)})); }

  // Frames of `dt` game seconds while the server answers.
  void StepUntil(const std::function<bool()>& done, double dt = 0.01, double realLimit = 5) {
    testing::StepUntil(done, dt, realLimit);
  }
  std::function<bool()> DownloadEnded() const {
    return [this] { return !m->runLoading().downloading; };
  }
  double Now() { return engine().Time().realtimeSinceStartup; }

  const std::string& Message() const { return m->field().messageLabel->text(); }
  const std::string& Progress() const { return m->field().progressLabel->text(); }
  bool Shown(const platform::GameObject* object) const { return object && object->activeInHierarchy(); }
  bool ErrorButtonsShown() const { return Shown(m->field().errorButtons); }
  bool HomeOnlyShown() const { return Shown(&m->field().homeOnlyButton->gameObject()); }
  bool LoadingIconShown() const { return Shown(m->field().loadingIcon); }
  bool OverlayShown() const { return Shown(m->field().loadingOverlay); }
  std::string KeptAudio(const std::string& id) const { return dataDir() + "/" + id + ".mp3"; }

  // Steps to just before and just after the clock time `at`, answering whether
  // `shown` was false before and true after.
  ::testing::AssertionResult AppearsAt(double at, const std::function<bool()>& shown) {
    StepSeconds(at - 0.05 - Now(), 0.01);
    if (shown()) return ::testing::AssertionFailure() << "shown before " << at << " s";
    StepSeconds(at + 0.02 - Now(), 0.01);
    if (!shown()) return ::testing::AssertionFailure() << "not shown at " << at << " s";
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult AppearsAfter(double seconds, const std::function<bool()>& shown) {
    return AppearsAt(Now() + seconds, shown);
  }

  std::string mp3_;
  std::string assets_;
  platform::GameObject* root_ = nullptr;
  OnControl* control = nullptr;
  OnManager* m = nullptr;
  RecordingAudio audio;
  RecordingNavigator navigator;
  LocalHttpServer server;
};

// --- Packed and kept audio ---

TEST_F(RunStartTest, APackedSongStartsAtOnceAndTheOverlayFadesAfterOnePointTwoSeconds) {
  Start(Song("alpha"));
  ASSERT_TRUE(m->runState().isInit) << m->runLoading().failure;
  ASSERT_EQ(audio.loads.size(), 1u);
  EXPECT_EQ(audio.loads[0].file, "alpha.mp3");
  EXPECT_FALSE(audio.loads[0].inWritableDirectory);
  EXPECT_NE(m->runState().musicID, platform::kNoAudio);
  EXPECT_EQ(m->Outcome().title, "Song alpha");
  EXPECT_EQ(m->field().songNameLabel->text(), "Song alpha");
  EXPECT_EQ(m->field().authorLabel->text(), "Author of alpha");
  EXPECT_EQ(m->field().bestScoreLabel->text(), "Best: 0");
  EXPECT_FALSE(LoadingIconShown());
  EXPECT_TRUE(OverlayShown());

  EXPECT_TRUE(AppearsAfter(1.2, [&] { return m->runState().loadedData; }));
  EXPECT_FALSE(OverlayShown());
}

TEST_F(RunStartTest, AKeptDownloadIsPlayedWithoutTheNetwork) {
  WriteFile(KeptAudio("alpha"), mp3_);
  platform::SetInternetReachability(platform::NetworkReachability::NotReachable);
  Start(Song("alpha", server.Url("/alpha.mp3")));
  ASSERT_TRUE(m->runState().isInit) << m->runLoading().failure;
  EXPECT_EQ(audio.loads.back().file, "alpha.mp3");
  EXPECT_TRUE(audio.loads.back().inWritableDirectory);
  EXPECT_FALSE(m->runLoading().downloaded);
  EXPECT_EQ(server.RequestCount("/alpha.mp3"), 0);
}

// --- Downloads ---

TEST_F(RunStartTest, AudioIsDownloadedOnceWrittenWholeAndReusedWithoutNetworkLater) {
  server.ServeSlowly("/alpha.mp3", mp3_, mp3_.size() / 4 + 1, 30);
  Start(Song("alpha", server.Url("/alpha.mp3")));
  EXPECT_FALSE(m->runState().isInit);
  EXPECT_TRUE(m->runLoading().downloading);
  EXPECT_TRUE(LoadingIconShown());
  EXPECT_EQ(Message(), Localization::Get("maingame_downloading"));
  EXPECT_EQ(Progress(), "0%");

  // While the body arrives, nothing is on disk and the label counts up.
  std::vector<std::string> progress;
  StepUntil([&] {
    if (progress.empty() || progress.back() != Progress()) progress.push_back(Progress());
    if (m->runLoading().downloading) {
      EXPECT_FALSE(fs::exists(KeptAudio("alpha")));
    }
    return !m->runLoading().downloading;
  });
  ASSERT_TRUE(m->runState().isInit) << m->runLoading().failure;
  EXPECT_TRUE(m->runLoading().downloaded);
  EXPECT_EQ(Progress(), "100%");
  EXPECT_GE(progress.size(), 3u) << "0%, a share between, 100%";
  EXPECT_EQ(ReadFile(KeptAudio("alpha")), mp3_);
  EXPECT_EQ(audio.loads.back().file, "alpha.mp3");
  EXPECT_TRUE(audio.loads.back().inWritableDirectory);

  // The next scene plays the kept copy, offline, with no request.
  engine().Destroy(root_);
  StepFrames(1);
  platform::SetInternetReachability(platform::NetworkReachability::NotReachable);
  BuildScene();
  Start(Song("alpha", server.Url("/alpha.mp3")));
  EXPECT_TRUE(m->runState().isInit) << m->runLoading().failure;
  EXPECT_EQ(server.RequestCount("/alpha.mp3"), 1);
}

TEST_F(RunStartTest, WithoutNetworkTheRunWaitsWithRetryAndHomeAfterOnePointOneSeconds) {
  platform::SetInternetReachability(platform::NetworkReachability::NotReachable);
  Start(Song("alpha", server.Url("/alpha.mp3")));
  EXPECT_FALSE(m->runState().isInit);
  EXPECT_TRUE(LoadingIconShown());
  EXPECT_EQ(Message(), Localization::Get("er_download_song_failed"));
  EXPECT_NE(Message(), "er_download_song_failed");
  EXPECT_EQ(Progress(), "0%");
  EXPECT_TRUE(AppearsAfter(1.1, [&] { return ErrorButtonsShown(); }));
  EXPECT_FALSE(HomeOnlyShown());
  EXPECT_EQ(server.RequestCount("/alpha.mp3"), 0);

  m->field().homeButton->Click();
  EXPECT_EQ(navigator.homes, 1);
}

TEST_F(RunStartTest, AFailedDownloadKeepsNothingAndOffersRetryAndHomeAfterOnePointOneSeconds) {
  server.Serve("/missing.mp3", "Not here", 404);
  server.Serve("/page.mp3", "<html>not audio</html>");
  server.ServeStalling("/stalled.mp3", mp3_.size(), 100);
  struct Case {
    const char* path;
    double frameSeconds;  // the stalled one waits out 15 s of game time
    const char* failurePart;
  };
  const Case cases[] = {
      {"/missing.mp3", 0.01, "404"},
      {"/page.mp3", 0.01, "not song audio"},
      {"/stalled.mp3", 0.1, "Request timed out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Start(Song("alpha", server.Url(c.path)));
    StepUntil(DownloadEnded(), c.frameSeconds);
    ASSERT_FALSE(m->runLoading().downloading);
    EXPECT_FALSE(m->runState().isInit);
    EXPECT_NE(m->runLoading().failure.find(c.failurePart), std::string::npos) << m->runLoading().failure;
    EXPECT_EQ(Message(), Localization::Get("er_download_storedata_failed"));
    EXPECT_TRUE(LoadingIconShown());
    EXPECT_FALSE(fs::exists(KeptAudio("alpha")));
    EXPECT_TRUE(AppearsAfter(1.1, [&] { return ErrorButtonsShown(); }));
  }
}

TEST_F(RunStartTest, ARetryShowsTheButtonsAgainOnePointOneSecondsLaterWhateverItsOutcome) {
  server.ServeAfterFailures("/flaky.mp3", mp3_, 2, 503);
  Start(Song("alpha", server.Url("/flaky.mp3")));
  StepUntil(DownloadEnded());
  ASSERT_TRUE(AppearsAfter(1.1, [&] { return ErrorButtonsShown(); }));

  // A retry that fails again.
  double retryAt = Now();
  m->field().retryButton->Click();
  EXPECT_FALSE(ErrorButtonsShown());
  EXPECT_TRUE(LoadingIconShown());
  EXPECT_EQ(Message(), Localization::Get("maingame_downloading"));
  EXPECT_EQ(Progress(), "0%");
  EXPECT_TRUE(m->runLoading().failure.empty());
  StepUntil(DownloadEnded());
  EXPECT_EQ(Message(), Localization::Get("er_download_storedata_failed"));
  EXPECT_TRUE(AppearsAt(retryAt + 1.1, [&] { return ErrorButtonsShown(); }));
  EXPECT_EQ(server.RequestCount("/flaky.mp3"), 2);
  EXPECT_FALSE(m->runState().isInit);

  // A retry that succeeds: the run starts, and the buttons still come 1.1 s after
  // the press, on the overlay that fades 1.2 s after the start.
  retryAt = Now();
  m->field().retryButton->Click();
  StepUntil(DownloadEnded(), 0.002);  // short frames: the download ends well within 1.1 s of game time
  ASSERT_TRUE(m->runState().isInit) << m->runLoading().failure;
  EXPECT_EQ(Progress(), "100%");
  EXPECT_EQ(ReadFile(KeptAudio("alpha")), mp3_);
  EXPECT_TRUE(AppearsAt(retryAt + 1.1, [&] { return ErrorButtonsShown(); }));
  EXPECT_TRUE(OverlayShown());
  // A press on the late retry button changes nothing: the run is loaded.
  m->field().retryButton->Click();
  EXPECT_TRUE(m->runState().isInit);
  EXPECT_EQ(server.RequestCount("/flaky.mp3"), 3);
  StepSeconds(0.5);
  EXPECT_TRUE(m->runState().loadedData);
  EXPECT_FALSE(OverlayShown());
}

// --- Lead-in ---

TEST_F(RunStartTest, TheLeadInBringsAFirstNoteAtZeroToTheLineAndIsNoneForALaterOne) {
  struct Case {
    const char* id;
    float bpm;
    float firstMs;
    float leadInMs;  // 486 / unitsPerMs - first note, not below 0
  };
  const Case cases[] = {
      {"zero120", 120, 0, 243},        // unitsPerMs 2: 0.486 of a beat
      {"zero60", 60, 0, 486},          // unitsPerMs 1
      {"early", 120, 100, 143},        // part of the way
      {"late", 120, 300, 0},           // later than 243 ms: none
      {"atthreshold", 60, 486, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    PackSong(c.id, ChartJson(c.bpm, c.firstMs));
    Start(Song(c.id));
    ASSERT_TRUE(m->runState().isInit) << m->runLoading().failure;
    EXPECT_NEAR(m->runState().waitDuration * 1000, c.leadInMs, 1e-3);
    EXPECT_FLOAT_EQ(m->runState().waitTime, m->runState().waitDuration);
    // With a lead-in the first tile lies one tile above the touch line.
    StepFrames(1);
    ASSERT_FALSE(m->runTiles().notes.empty());
    const float firstTileY = m->runTiles().notes.front()->gameObject().localPosition().y;
    EXPECT_NEAR(firstTileY - OnManagerAccess::View(*m).touchPos,
                std::max(486.0f, c.firstMs * m->runState().unitsPerMs), 1e-2);
  }
}

// --- Runs that cannot start ---

TEST_F(RunStartTest, ARunThatCannotStartSaysSoAndOffersOnlyHomeAfterOnePointTwoSeconds) {
  PackSong("missingaudio", ChartJson(120, 0), false);
  PackSong("unreadable", "{\"bpm\": 120, \"notes\": [");
  PackSong("nonotes", "{\"bpm\": 120, \"duration\": 1000, \"notes\": []}");
  PackSong("notempo", ChartJson(0, 0));
  struct Case {
    std::any data;
    const char* logged;  // part of the error line
  };
  const Case cases[] = {
      {std::any(RunRequest{}), "PSGameplay -> StartSong(NULL) Line 857"},
      {std::any(std::string("not a song")), "PSGameplay -> StartSong(NULL) Line 857"},
      {std::any(RunRequest{Song("nochart")}), "the chart of \"nochart\" is missing"},
      {std::any(RunRequest{Song("unreadable")}), "the chart of \"unreadable\""},
      {std::any(RunRequest{Song("nonotes")}), "the chart of \"nonotes\""},
      {std::any(RunRequest{Song("notempo")}), "the chart of \"notempo\""},
      {std::any(RunRequest{Song("missingaudio")}), "the packed audio of \"missingaudio\" cannot be loaded"},
      {std::any(RunRequest{Song("../alpha")}), "is not a plain name"},
  };
  int homes = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    platform::LogCapture log;
    control->OnSet(c.data);
    EXPECT_FALSE(m->runState().isInit);
    EXPECT_EQ(m->chart(), nullptr);
    EXPECT_EQ(Message(), Localization::Get("er_parse_song_failed"));
    EXPECT_TRUE(log.ContainsSubstring(c.logged));
    EXPECT_NE(m->runLoading().failure.find(c.logged), std::string::npos) << m->runLoading().failure;
    EXPECT_TRUE(AppearsAfter(1.2, [&] { return HomeOnlyShown(); }));
    EXPECT_FALSE(ErrorButtonsShown());
    EXPECT_TRUE(OverlayShown());
    StepSeconds(1);  // nothing runs half-initialised
    EXPECT_FALSE(m->runState().loadedData);
    EXPECT_TRUE(m->runTiles().notes.empty());
    m->field().homeOnlyButton->Click();
    EXPECT_EQ(navigator.homes, ++homes);
  }
}

// Only a run request starts a run: a song handed over bare, as a pointer or a
// copy, is logged and starts nothing, as any other data.
TEST_F(RunStartTest, DataOtherThanARunRequestIsLoggedAndStartsNoSong) {
  for (const std::any& data : {std::any(std::string("not a song")), std::any(Song("alpha")), std::any(*Song("alpha"))}) {
    platform::LogCapture log;
    control->OnSet(data);
    EXPECT_TRUE(log.ContainsSubstring("the gameplay scene was opened with no run request"));
    EXPECT_EQ(m->chart(), nullptr);
    EXPECT_FALSE(m->runState().isInit);
  }
}

TEST_F(RunStartTest, NoDataStartsNothing) {
  control->OnSet(std::any());
  StepSeconds(1.5);
  EXPECT_EQ(m->Outcome().songData, nullptr);
  EXPECT_TRUE(audio.loads.empty());
  EXPECT_EQ(Message(), "");
  EXPECT_FALSE(HomeOnlyShown());
}

// --- Lifecycle and the scene by name ---

TEST_F(RunStartTest, TheSceneOwnsTheSongAudioAndStopsItsDownloadWhenItGoes) {
  StepFrames(1);  // Start: the controller is the running one
  EXPECT_EQ(OnManager::Instance(), m);
  Start(Song("alpha"));
  ASSERT_TRUE(m->runState().isInit);
  const int pauses = audio.pauseAlls;
  root_->SetActive(false);  // covered by another screen
  EXPECT_GT(audio.pauseAlls, pauses);
  root_->SetActive(true);

  // Gone in the middle of a download: the audio is let go, and the download ends
  // without reaching the destroyed run.
  server.ServeSlowly("/beta.mp3", mp3_, mp3_.size() / 3 + 1, 40);
  PackSong("beta", ChartJson(120, 0), false);
  Start(Song("beta", server.Url("/beta.mp3")));
  EXPECT_EQ(audio.releases, 1);  // alpha's, as beta's start let it go
  StepFrames(2);
  ASSERT_TRUE(m->runLoading().downloading);
  engine().Destroy(root_);
  StepFrames(1);
  EXPECT_EQ(OnManager::Instance(), nullptr);
  StepUntil([] { return false; }, 0.05, 0.5);
  EXPECT_FALSE(fs::exists(KeptAudio("beta")));
}

TEST_F(RunStartTest, OpeningTheSceneByNameWithASongStartsItsRun) {
  engine().Destroy(root_);
  RegisterOnManagerScene(&audio, &navigator);
  SceneManager::Instance().OpenScene(Scenes::OnManager, std::any(RunRequest{Song("alpha")}));
  StepFrames(1);
  OnManager* run = OnManager::Instance();
  ASSERT_NE(run, nullptr);
  EXPECT_TRUE(run->runState().isInit) << run->runLoading().failure;
  EXPECT_EQ(run->Outcome().songData->storeID, "alpha");
  StepSeconds(1.25);
  EXPECT_TRUE(run->runState().loadedData);
  platform::SceneRegistry::Instance().Clear();  // the builder refers to this test's audio
}

// --- The simulation ---

TEST_F(RunStartTest, ASimulatedCatalogueSongTakesTheWholeRunStartFirst) {
  server.Serve("/alpha.mp3", mp3_);
  SimulationOptions options;
  options.autoplay = true;
  const SongSimulation packed = SimulateSongRun(Song("alpha"), options);
  EXPECT_EQ(packed.error, "");
  EXPECT_EQ(packed.audio, "packed");
  EXPECT_TRUE(packed.result.finished);
  EXPECT_EQ(packed.result.nTiles, 12);

  const SongSimulation downloaded = SimulateSongRun(Song("alpha", server.Url("/alpha.mp3")), options);
  EXPECT_EQ(downloaded.error, "");
  EXPECT_EQ(downloaded.audio, "downloaded");
  EXPECT_TRUE(downloaded.result.finished);
  EXPECT_EQ(ReadFile(KeptAudio("alpha")), mp3_);

  PackSong("gamma", ChartJson(120, 0), false);
  const SongSimulation failed = SimulateSongRun(Song("gamma", server.Url("/gone.mp3")), options);
  EXPECT_NE(failed.error.find("404"), std::string::npos) << failed.error;
  EXPECT_EQ(failed.result.frames, 0);
  BuildScene();  // for the fixture's teardown
}

}  // namespace
}  // namespace tilefall
