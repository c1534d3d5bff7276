/*
 * Checks how chart JSON becomes an OnSSong, through the three ways in: a resource name under the
 * assets folder, a file path, and text in memory. The fixture points the process-wide assets path
 * at a temporary folder for each test, so a chart has to be written there before it is loaded by
 * name. Readable charts are compared field by field, while broken ones must give null and log a
 * message naming their source. The last test covers the song descriptor and where it places its
 * note file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gameplay/on_s_song.h"
#include "gameplay/on_song_info.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "support/case_names.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {
namespace fs = std::filesystem;
using platform::Application;
using platform::LogCapture;

class ChartTest : public testing::WorldTest {
 protected:
  // The old path is saved before it is replaced, because the setting is static and would otherwise
  // leak into later tests.
  void SetUp() override {
    WorldTest::SetUp();
    savedAssets_ = Application::assetsPath();
    assets_ = testing::MakeTempDir("tilefall-chart-assets");
    Application::SetAssetsPath(assets_);
  }
  // Undoes SetUp in reverse: the assets path is put back before its folder is deleted, so it does
  // not name a removed folder.
  void TearDown() override {
    Application::SetAssetsPath(savedAssets_);
    fs::remove_all(assets_);
    WorldTest::TearDown();
  }
  // Creates missing parent folders, so a name may hold a subfolder such as "charts/a.json". The
  // temporary stream closes at the end of its statement, so the file is complete when the path is
  // returned.
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = fs::path(assets_) / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::string savedAssets_;
  std::string assets_;
};

TEST_F(ChartTest, ReadsFieldsAsFloatsAndIgnoresUnknownKeys) {
  Write("Mp3Source/song_imported.json",
        R"({"bpm": 100.5, "duration": 61234, "extra": [1,2], "notes": [
             {"timeMs": 0.1, "durationMs": 599.9, "velocity": 80},
             {"timeMs": 1234.5678}]})");
  // The resource name goes without ".json", unlike the path given to Load.
  auto song = OnSSong::FromResource("Mp3Source/song_imported");
  ASSERT_TRUE(song);
  EXPECT_EQ(song->bpm, 100.5f);
  EXPECT_EQ(song->duration, 61234.0f);
  ASSERT_EQ(song->notes.size(), 2u);
  EXPECT_EQ(song->notes[0].timeMs, 0.1f);
  EXPECT_EQ(song->notes[0].durationMs, 599.9f);
  EXPECT_EQ(song->notes[1].timeMs, 1234.5678f);
  EXPECT_EQ(song->notes[1].durationMs, 0.0f);  // missing key reads as 0
  // 60000 ms in a minute over 100.5 beats gives about 597 ms a beat.
  EXPECT_FLOAT_EQ(song->BeatMs(), 60000.0f / 100.5f);
}

// A missing tempo is not a parse error, so a caller can receive a chart with bpm 0.
TEST_F(ChartTest, MissingTempoReadsAsZero) {
  auto song = OnSSong::Parse(R"({"notes":[{"timeMs":5,"durationMs":6}]})", "inline");
  ASSERT_TRUE(song);
  EXPECT_EQ(song->bpm, 0.0f);
  EXPECT_EQ(song->duration, 0.0f);
}

TEST_F(ChartTest, LoadReadsAFile) {
  const auto path = Write("charts/a.json", R"({"bpm":120,"notes":[{"timeMs":10,"durationMs":20}]})");
  auto song = OnSSong::Load(path);
  ASSERT_TRUE(song);
  EXPECT_EQ(song->bpm, 120.0f);
  EXPECT_EQ(song->notes.at(0).durationMs, 20.0f);
}

// One rejected text: `what` names the test case and `logged` is the message expected for it.
struct BadChart {
  const char* what;
  const char* text;
  const char* logged;
};

class BadChartTest : public ChartTest, public ::testing::WithParamInterface<BadChart> {};

TEST_P(BadChartTest, FailsWithALoggedError) {
  // The capture has to exist before Parse runs, or the message would be missed.
  LogCapture capture;
  EXPECT_EQ(OnSSong::Parse(GetParam().text, "bad.json"), nullptr);
  EXPECT_TRUE(capture.Contains(GetParam().logged)) << GetParam().text;
}

// Cases about one field keep the rest usable, so the expected check is the one that fires: the
// text bpm comes with a note. Null notes count as none, but an object is a wrong type. Note
// numbers start at 0, so the second note is reported as 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadChartTest,
    ::testing::Values(BadChart{"empty text", "", "OnSSong - chart is not a JSON object: bad.json"},
                      BadChart{"cut short", "{\"bpm\": 120,", "OnSSong - chart is not a JSON object: bad.json"},
                      BadChart{"an array", "[{\"timeMs\": 1}]", "OnSSong - chart is not a JSON object: bad.json"},
                      BadChart{"a string", "\"text\"", "OnSSong - chart is not a JSON object: bad.json"},
                      BadChart{"a number out of range", "{\"bpm\": 1e999, \"notes\": [{}]}",
                               "OnSSong - chart holds a number out of range: bad.json"},
                      BadChart{"no notes", "{\"bpm\": 120}", "OnSSong - chart has no notes: bad.json"},
                      BadChart{"empty notes", "{\"bpm\": 120, \"notes\": []}",
                               "OnSSong - chart has no notes: bad.json"},
                      BadChart{"null notes", "{\"bpm\": 120, \"notes\": null}",
                               "OnSSong - chart has no notes: bad.json"},
                      BadChart{"notes not an array", "{\"bpm\": 120, \"notes\": {}}",
                               "OnSSong - chart \"notes\" is not an array: bad.json"},
                      BadChart{"bpm a string", "{\"bpm\": \"fast\", \"notes\": [{}]}",
                               "OnSSong - chart has a \"bpm\" or \"duration\" that is not a number: bad.json"},
                      BadChart{"a note that is a number", "{\"bpm\": 120, \"notes\": [3]}",
                               "OnSSong - chart note 0 is not a note object: bad.json"},
                      BadChart{"second note with a string time",
                               "{\"bpm\": 120, \"notes\": [{\"timeMs\": 1}, {\"timeMs\": \"x\"}]}",
                               "OnSSong - chart note 1 is not a note object: bad.json"}),
    testing::CaseNameFrom(&BadChart::what));

// 1e300 fits a double but not a float, whose limit is about 3.4e38, so it becomes infinity with
// its sign kept. The 1e999 among the bad charts exceeds even a double and is refused.
TEST_F(ChartTest, HugeNumbersSaturateInsteadOfOverflowing) {
  auto song = OnSSong::Parse(R"({"bpm":1e300,"notes":[{"timeMs":-1e300,"durationMs":1}]})", "inline");
  ASSERT_TRUE(song);
  EXPECT_TRUE(std::isinf(song->bpm));
  EXPECT_TRUE(std::isinf(song->notes[0].timeMs) && song->notes[0].timeMs < 0);
}

TEST_F(ChartTest, MissingResourceOrFileFails) {
  LogCapture capture;
  EXPECT_EQ(OnSSong::FromResource("Mp3Source/nothing_imported"), nullptr);
  EXPECT_TRUE(capture.Contains("OnSSong - chart resource not found: Mp3Source/nothing_imported"));
  EXPECT_EQ(OnSSong::FromResource("../outside"), nullptr);
  const std::string missing = assets_ + "/none.json";
  EXPECT_EQ(OnSSong::Load(missing), nullptr);
  EXPECT_TRUE(capture.Contains("OnSSong - chart file cannot be read: " + missing));
}

TEST_F(ChartTest, SongInfoDescriptor) {
  OnSongInfo info("Für Elise", "a.mp3", "n.json");
  EXPECT_TRUE(info.imported);
  EXPECT_EQ(info.score, 0);
  EXPECT_EQ(info.stars, 0);
  EXPECT_EQ(info.MusicFile(), "a.mp3");
  // The note file is named after the song and lies in the data folder; the "n.json" argument does
  // not appear in it.
  EXPECT_EQ(info.NoteFile(), (fs::path(dataDir()) / "Für Elise.imported").string());
  // A name with folder parts must still give a file directly inside the data folder.
  OnSongInfo sneaky("../../etc/x", "", "");
  EXPECT_EQ(fs::path(sneaky.NoteFile()).parent_path(), fs::path(dataDir()));
  EXPECT_FALSE(OnSongInfo().imported);
}

}  // namespace
}  // namespace tilefall
