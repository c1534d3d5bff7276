/*
 * Checks that a data folder has one lock holder at a time, that a second taker is told Held rather
 * than Failed, and that the lock can be taken again after Unlock or after its owner is destroyed.
 * The tests work on the fixture's data directory.
 */
#include "core/files/data_folder_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/world_fixture.h"

namespace tilefall {
namespace {

namespace fs = std::filesystem;
using Result = DataFolderLock::Result;

class DataFolderLockTest : public testing::WorldTest {};

// Locks taken through separate opens conflict within one process as between two.
TEST_F(DataFolderLockTest, OneHolderAtATimeAndTheLockFileStaysBehindOwnerOnly) {
  std::string error;
  DataFolderLock first, second;
  ASSERT_EQ(first.Lock(dataDir(), error), Result::Locked) << error;
  EXPECT_TRUE(first.locked());
  EXPECT_EQ(second.Lock(dataDir(), error), Result::Held);
  EXPECT_FALSE(second.locked());

  const fs::path lockFile = fs::path(dataDir()) / DataFolderLock::kFileName;
  struct stat status {};
  ASSERT_EQ(::stat(lockFile.c_str(), &status), 0);
  // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits, so a
  // regular file's 0100600 compares as 0600.
  EXPECT_EQ(status.st_mode & 07777, 0600u);

  first.Unlock();
  EXPECT_TRUE(fs::exists(lockFile)) << "the lock file is never deleted";
  EXPECT_EQ(second.Lock(dataDir(), error), Result::Locked) << error;

  // A moved lock is still held, and let go when its last owner goes.
  {
    DataFolderLock moved = std::move(second);
    EXPECT_TRUE(moved.locked());
    // first was unlocked above, so Held can only come from the lock that moved took over from
    // second.
    EXPECT_EQ(first.Lock(dataDir(), error), Result::Held);
  }
  EXPECT_EQ(first.Lock(dataDir(), error), Result::Locked) << error;
}

TEST_F(DataFolderLockTest, AFolderThatIsNotThereFailsWithTheReason) {
  std::string error;
  DataFolderLock lock;
  const std::string missing = dataDir() + "/missing";
  EXPECT_EQ(lock.Lock(missing, error), Result::Failed);
  EXPECT_NE(error.find(missing + "/.lock"), std::string::npos) << error;
  EXPECT_FALSE(lock.locked());
}

}  // namespace
}  // namespace tilefall
