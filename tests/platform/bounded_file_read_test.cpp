/*
 * Writes files of chosen sizes into a temporary directory and checks how ReadFileWithin reports
 * one at its bound, one over it, a missing one and a folder.
 */
#include "platform/bounded_file_read.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/world_fixture.h"

namespace tilefall::platform {
namespace {

namespace fs = std::filesystem;

class BoundedFileReadTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = tilefall::testing::MakeTempDir("tilefall-bounded"); }
  void TearDown() override { fs::remove_all(dir_); }
  // A file of `size` bytes (sparse past its first byte).
  std::string File(const std::string& name, uintmax_t size) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << "x";
    // Resizing needs an existing file, hence the one byte written first; the stream is closed by
    // then. The added bytes read as zeros.
    fs::resize_file(path, size);
    return path;
  }
  std::string dir_;
};

TEST_F(BoundedFileReadTest, AFileUpToItsBoundIsReadAndOneByteMoreIsRefusedNamingFileAndBound) {
  const FileSizeBound bound{4 << 20, "record files"};
  // The bound itself is still allowed: 4 << 20 is 4194304 bytes, and only 4194305 is refused.
  const BoundedRead within = ReadFileWithin(File("at", 4 << 20), bound);
  EXPECT_EQ(within.status, BoundedReadStatus::Read);
  EXPECT_EQ(within.bytes.size(), size_t{4} << 20);

  const std::string over = File("over", (4 << 20) + 1);
  const BoundedRead refused = ReadFileWithin(over, bound);
  EXPECT_EQ(refused.status, BoundedReadStatus::TooLarge);
  EXPECT_TRUE(refused.bytes.empty());
  EXPECT_EQ(refused.error, over + " is 4194305 bytes, over the 4 MiB bound for record files; it is not read");

  // A path with nothing there and one that exists but holds no readable bytes get different
  // statuses.
  EXPECT_EQ(ReadFileWithin(dir_ + "/missing", bound).status, BoundedReadStatus::Missing);
  EXPECT_EQ(ReadFileWithin(dir_, bound).status, BoundedReadStatus::Unreadable);  // a folder
}

}  // namespace
}  // namespace tilefall::platform
