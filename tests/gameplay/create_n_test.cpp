/*
 * Turns a JSON note list into a chart through CreateN and reads the result back with OnSSong,
 * first in memory, then from file to file, then by resource name. The fixture points the
 * application's asset path into the test's own data folder, so resource lookups find what a test
 * has written there. Successful charts are judged by the parsed song, not by their text. Failures
 * are judged by the false result and, in most cases, by the error or log message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gameplay/create_n.h"
#include "gameplay/on_s_song.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "platform/resources.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {
namespace fs = std::filesystem;
using platform::Application;

// Times and durations are in seconds and must come out as milliseconds. The value 1.234 has no
// exact binary form, so it shows whether the conversion still lands on 1234.
constexpr const char* kNoteList = R"({"header": {"name": "x"}, "notes": [
  {"name": "C4", "midi": 60, "time": 0, "velocity": 0.8, "duration": 0.25},
  {"name": "E4", "midi": 64, "time": 0.5, "velocity": 0.7, "duration": 1.5},
  {"name": "G4", "midi": 67, "time": 1.234, "velocity": 0.7, "duration": 0.1}]})";

class CreateNTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The asset path is global to the process. It has to be read before it is replaced, or
    // TearDown would put the test folder back and later tests would look there.
    savedAssets_ = Application::assetsPath();
    Application::SetAssetsPath(dataDir() + "/assets");
  }
  void TearDown() override {
    Application::SetAssetsPath(savedAssets_);
    WorldTest::TearDown();
  }
  std::string Write(const std::string& relative, const std::string& text) {
    const fs::path path = fs::path(dataDir()) / relative;
    // An output stream does not create missing folders, so the parents must exist first.
    fs::create_directories(path.parent_path());
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the caller gets its path.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::string savedAssets_;
};

TEST_F(CreateNTest, ChartCarriesTempoAndMillisecondsInOrder) {
  std::string error;
  int count = 0;
  auto chart = CreateN::ChartFromNoteList(kNoteList, 96, error, &count);
  ASSERT_TRUE(chart) << error;
  EXPECT_EQ(count, 3);
  EXPECT_EQ(chart->find("\"duration\":"), std::string::npos);  // no song length key
  auto song = OnSSong::Parse(*chart, "made");
  ASSERT_TRUE(song);
  EXPECT_EQ(song->bpm, 96);
  ASSERT_EQ(song->notes.size(), 3u);
  EXPECT_EQ(song->notes[0].timeMs, 0);
  EXPECT_EQ(song->notes[0].durationMs, 250);
  EXPECT_EQ(song->notes[1].timeMs, 500);
  EXPECT_EQ(song->notes[1].durationMs, 1500);
  EXPECT_EQ(song->notes[2].timeMs, 1234);
  EXPECT_EQ(song->notes[2].durationMs, 100);
}

TEST_F(CreateNTest, BadNoteListsAreRefused) {
  // Each row gives a note list, a tempo and the exact message expected. The two huge times differ:
  // 1e999 is beyond a double and fails for the whole list, while 1e300 fits one and is refused as
  // note 0.
  const struct {
    const char* text;
    int bpm;
    const char* error;
  } cases[] = {
      {kNoteList, 0, "the tempo must be a positive number of beats per minute"},
      {"not json", 120, "the note list is not a JSON object"},
      {"[]", 120, "the note list is not a JSON object"},
      {"{\"notes\": [{\"time\": 1e999, \"duration\": 1}]}", 120, "the note list holds a number out of range"},
      {"{}", 120, "the note list has no \"notes\" array"},
      {"{\"notes\": []}", 120, "the note list has no notes"},
      {"{\"notes\": [{\"time\": 1}]}", 120, "note 0 has no numeric \"time\" and \"duration\""},
      {"{\"notes\": [{\"time\": 1, \"duration\": 1}, {\"time\": \"a\", \"duration\": 1}]}", 120,
       "note 1 has no numeric \"time\" and \"duration\""},
      {"{\"notes\": [{\"time\": 1e300, \"duration\": 1}]}", 120, "note 0 has no numeric \"time\" and \"duration\""},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(CreateN::ChartFromNoteList(c.text, c.bpm, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST_F(CreateNTest, WriteChartReplacesTheFileAndLeavesNoTemporaries) {
  const auto source = Write("notes.json", kNoteList);
  const auto out = dataDir() + "/out/chart.json";
  fs::create_directories(dataDir() + "/out");
  // Old content that is not a chart, so the load below succeeds only if the file was really
  // replaced.
  std::ofstream(out) << "old";
  std::string error;
  ASSERT_TRUE(CreateN::WriteChart(source, 120, out, error)) << error;
  auto song = OnSSong::Load(out);
  ASSERT_TRUE(song);
  EXPECT_EQ(song->notes.size(), 3u);
  int files = 0;
  // Counts what is left in the folder; a temporary file left beside chart.json would make it 2.
  for (const auto& entry : fs::directory_iterator(dataDir() + "/out")) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);

  EXPECT_FALSE(CreateN::WriteChart(dataDir() + "/missing.json", 120, out, error));
  EXPECT_EQ(error, "cannot read the note list " + dataDir() + "/missing.json");
  fs::create_directories(dataDir() + "/taken.json");  // a folder where the file should go
  EXPECT_FALSE(CreateN::WriteChart(source, 120, dataDir() + "/taken.json", error));
  EXPECT_TRUE(OnSSong::Load(out));  // the old chart is untouched by the failures
}

TEST_F(CreateNTest, TaoNoteWritesTheChartResource) {
  Write("assets/Mp3Json/twinkle.json", kNoteList);
  platform::LogCapture capture;
  CreateN creator;
  EXPECT_EQ(creator.bpmSongCreate, 120);
  creator.SongCreate = "twinkle";
  creator.bpmSongCreate = 100;
  ASSERT_TRUE(creator.TaoNote());
  EXPECT_TRUE(capture.Contains("Tao Note Sussesfull"));
  // The output name is the source name plus "_imported", and loading it as a resource shows that
  // it landed where charts are looked up.
  auto song = OnSSong::FromResource(std::string(kChartResourceFolder) + "twinkle_imported");
  ASSERT_TRUE(song);
  EXPECT_EQ(song->bpm, 100);

  creator.SongCreate = "absent";
  EXPECT_FALSE(creator.TaoNote());
  EXPECT_TRUE(capture.Contains("CreateN - note list resource not found: Mp3Json/absent"));
  creator.SongCreate = "../twinkle";
  EXPECT_FALSE(creator.TaoNote());
}

}  // namespace
}  // namespace tilefall
