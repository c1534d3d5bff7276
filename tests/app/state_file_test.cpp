// The state file stays whole JSON whatever the log holds: a layout quoting a
// byte that is not UTF-8 logs it escaped, and an error logged with raw bytes is
// written with them replaced. The run's song time is written in whole ms while
// the run plays, while it is paused and while it is dead.
#include "state_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "gameplay/play_fixture.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/handler_table.h"
#include "platform/ui/layout.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

class StateFileTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    testing::WorldTest::SetUp();
    path_ = dataDir() + "/state.json";  // the data folder is made by the world's set-up
  }
  nlohmann::json Written() {
    std::ifstream in(path_);
    return nlohmann::json::parse(in, nullptr, false);
  }
  std::string path_;
};

TEST_F(StateFileTest, ErrorsWithBytesThatAreNotUtf8LeaveTheFileValidJson) {
  platform::GameObject* parent = engine().CreateObject("Parent");
  app::StateFile state(path_, [] { return platform::DesignViewport{}; });
  struct Case {
    const char* name;
    std::function<void()> log;
    std::string expected;  // a part of the last error as the file holds it
  };
  const Case cases[] = {
      {"a layout quoting a raw 0xFF",
       [&] {
         std::string error;
         EXPECT_EQ(platform::Layout::LoadText("{\"name\": \"a\xFF\"}", "layouts/bad.json", *parent,
                                              platform::HandlerTable{}, &error),
                   nullptr);
         EXPECT_NE(error.find("\\xFF"), std::string::npos) << error;
       },
       "\\xFF"},
      {"an error logged with raw bytes", [] { platform::Debug::LogError("Cannot read \xC3\x28 or \xFF"); },
       "Cannot read \xEF\xBF\xBD( or \xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.log();
    ASSERT_TRUE(state.Write());
    const nlohmann::json written = Written();
    ASSERT_TRUE(written.is_object());
    ASSERT_FALSE(written["errors"].empty());
    EXPECT_NE(written["errors"].back().get<std::string>().find(c.expected), std::string::npos) << written["errors"];
  }
  StepSeconds(2);  // the frame hook writes it too, without failing
  EXPECT_TRUE(Written().is_object());
}

// A page reads the state (window.tilefall.state()) through a state with no file:
// the same text the file holds, and nothing written however long it runs.
TEST_F(StateFileTest, AStateWithoutAFileGivesTheFilesTextAndWritesNothing) {
  app::StateFile file(path_, [] { return platform::DesignViewport::FitScreen(540, 960); });
  app::StateFile page(std::string(), [] { return platform::DesignViewport::FitScreen(540, 960); });
  StepSeconds(2.5);
  ASSERT_TRUE(file.Write());
  std::ifstream in(path_);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(page.Text() + "\n", written);
  EXPECT_TRUE(nlohmann::json::parse(page.Text(), nullptr, false).is_object());
  size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u) << "only the file state's own file";
}

class StateFileRunTest : public testing::PlayTest {
 protected:
  nlohmann::json WrittenRun() {
    EXPECT_TRUE(state_.Write());
    std::ifstream in(path_);
    return nlohmann::json::parse(in, nullptr, false)["run"];
  }
  std::string path_ = dataDir() + "/state.json";
  app::StateFile state_{path_, [] { return platform::DesignViewport{}; }};
};

TEST_F(StateFileRunTest, TheRunsSongTimeIsTheViewsInWholeMillisecondsPlayingPausedAndDead) {
  Begin(testing::EvenChart(120, 40, 400, 1500));
  const auto expectSongTime = [&](const char* when) {
    SCOPED_TRACE(when);
    const nlohmann::json run = WrittenRun();
    ASSERT_TRUE(run.is_object());
    ASSERT_TRUE(run["songMs"].is_number_integer()) << run;
    EXPECT_EQ(run["songMs"].get<int64_t>(), std::llround(m->songTimeMs()));
  };
  expectSongTime("before the start tile is tapped");
  StartRun();
  StepSeconds(1.25);
  ASSERT_FALSE(m->runState().dead);
  ASSERT_GT(m->songTimeMs(), 1000);
  expectSongTime("playing");
  engine().SetApplicationPaused(true);
  engine().SetApplicationPaused(false);
  ASSERT_TRUE(m->isPaused());
  expectSongTime("paused");
  m->GoDead();
  StepSeconds(0.5);
  ASSERT_TRUE(m->runState().dead);
  expectSongTime("dead");
}

}  // namespace
}  // namespace tilefall
