/*
 * Plants temporary files named after their target, a process ID and a number, next to near misses,
 * and checks that the clean-up walks into subfolders, removes just those whose process has ended
 * and returns how many it removed.
 */
#include "core/files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/world_fixture.h"

namespace tilefall {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public testing::WorldTest {
 protected:
  void Touch(const fs::path& path) { std::ofstream(path) << "x"; }
};

TEST_F(AtomicFileTest, OnlyTemporariesOfEndedProcessesAreRemoved) {
  // A pid that surely ended: a child that exited and was reaped.
  const pid_t child = fork();
  // The child leaves through _exit, so it runs none of the test program's exit handlers and does
  // not flush buffers copied from the parent.
  if (child == 0) _exit(0);
  // Until it is reaped, an ended child still occupies its process ID and could pass for a living
  // process.
  waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child);
  const std::string alive = std::to_string(getpid());
  const fs::path dir = dataDir();
  fs::create_directories(dir / "cache");

  Touch(dir / ("userdata.tmp-" + dead + "-0"));
  Touch(dir / "cache" / ("twinkle.nuna.tmp-" + dead + "-12"));
  Touch(dir / ("prefs.tmp-" + alive + "-3"));      // ours: a write may be under way
  Touch(dir / "notes.tmp-abc-1");                  // not our pattern
  Touch(dir / ("userdata.tmp-" + dead));           // not our pattern
  Touch(dir / "userdata");

  EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(dir.string()), 2);
  EXPECT_FALSE(fs::exists(dir / ("userdata.tmp-" + dead + "-0")));
  EXPECT_FALSE(fs::exists(dir / "cache" / ("twinkle.nuna.tmp-" + dead + "-12")));
  for (const auto& kept : {"prefs.tmp-" + alive + "-3", std::string("notes.tmp-abc-1"), "userdata.tmp-" + dead,
                           std::string("userdata")})
    EXPECT_TRUE(fs::exists(dir / kept)) << kept;
  // A folder that does not exist counts as nothing to remove, not as an error.
  EXPECT_EQ(AtomicFile::RemoveStaleTemporaries((dir / "missing").string()), 0);
}

}  // namespace
}  // namespace tilefall
