/*
 * Checks how files are replaced on disk: which leftover temporaries are cleared away, and which
 * permissions a written file ends up with. The clearing test builds names from the pid of a child
 * process that has ended and from its own pid, then looks at what is left. The permission tests
 * set the process's umask for a scope, write through AtomicFile and read the mode back with stat.
 * Everything happens inside the fixture's data folder.
 */
#include "core/files/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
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
  if (child == 0) _exit(0);
  // An ended child keeps its pid until it is waited for. Without this call the process would still
  // seem to exist, and its files would be kept.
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

  // One file lies in the folder itself and one in cache, so a count of 2 shows that subfolders are
  // searched too.
  EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(dir.string()), 2);
  EXPECT_FALSE(fs::exists(dir / ("userdata.tmp-" + dead + "-0")));
  EXPECT_FALSE(fs::exists(dir / "cache" / ("twinkle.nuna.tmp-" + dead + "-12")));
  for (const auto& kept : {"prefs.tmp-" + alive + "-3", std::string("notes.tmp-abc-1"), "userdata.tmp-" + dead,
                           std::string("userdata")})
    EXPECT_TRUE(fs::exists(dir / kept)) << kept;
  EXPECT_EQ(AtomicFile::RemoveStaleTemporaries((dir / "missing").string()), 0);
}

// The mask drops the file type bits that stat puts into the same field. A failed stat gives 0,
// which matches none of the modes expected below.
mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Sets the process's umask for the scope.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }

 private:
  mode_t old_;
};

TEST_F(AtomicFileTest, AWrittenFileIsTheOwnersOnlyWhateverTheUmaskAndTheModeItReplaced) {
  // A umask of 0 takes nothing away, so the 0600 seen below must come from the write itself.
  const ScopedUmask openToAll(0);
  const fs::path fresh = fs::path(dataDir()) / "userdata";
  const fs::path replaced = fs::path(dataDir()) / "GameData";
  std::ofstream(replaced) << "old";
  fs::permissions(replaced, fs::perms(0644));
  std::string error;

  ASSERT_TRUE(AtomicFile::Write(fresh.string(), "new", error)) << error;
  ASSERT_TRUE(AtomicFile::Write(replaced.string(), "new", error)) << error;
  EXPECT_EQ(ModeOf(fresh), 0600u);
  EXPECT_EQ(ModeOf(replaced), 0600u);
}

TEST_F(AtomicFileTest, SharedContentIsReadableByAllLessTheUmask) {
  const fs::path chart = fs::path(dataDir()) / "chart.json";
  std::string error;
  {
    const ScopedUmask usual(022);
    ASSERT_TRUE(AtomicFile::Write(chart.string(), "{}", error, AtomicFile::kShared)) << error;
    EXPECT_EQ(ModeOf(chart), 0644u);
  }
  // The earlier umask was put back when its block ended. This write replaces a file of mode 0644
  // and must not take over that mode: 077 removes every bit of group and others, which leaves
  // 0600.
  const ScopedUmask strict(077);
  ASSERT_TRUE(AtomicFile::Write(chart.string(), "{}", error, AtomicFile::kShared)) << error;
  EXPECT_EQ(ModeOf(chart), 0600u);
}

}  // namespace
}  // namespace tilefall
