/*
 * Checks the binary store for cached objects: a record is saved under a name in the data directory
 * and loaded back as a given type. The file begins with the type's name, so loading it as another
 * type gives null quietly, while cut or damaged content gives null with a log line. Packed
 * resources use the same format but are read from the assets folder, which the last test replaces
 * for its duration.
 */
#include "core/files/file_system.h"

#include <gtest/gtest.h>

#include <cereal/types/memory.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>
#include <filesystem>
#include <fstream>

#include "platform/application.h"
#include "platform/debug.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {
namespace fs = std::filesystem;
using platform::LogCapture;

struct CachedNote {
  int32_t time = 0;
  float duration = 0;
  template <class Archive>
  void serialize(Archive& ar) {
    ar(time, duration);
  }
};

// The order of the members is the order in the file. TruncatedOrDamagedFilesAreLoggedFailures
// counts back from the end to find the length of lanes, so lanes has to stay last.
struct CachedTiles {
  std::string name;
  std::vector<std::shared_ptr<CachedNote>> notes;
  std::vector<int32_t> lanes;
  template <class Archive>
  void serialize(Archive& ar) {
    ar(name, notes, lanes);
  }
};

struct OtherRecord {
  std::string name;
  template <class Archive>
  void serialize(Archive& ar) {
    ar(name);
  }
};

class FileSystemTest : public testing::WorldTest {
 protected:
  // The first and third entries are the same pointer, which lets the round trip show whether
  // sharing survives.
  static CachedTiles Sample() {
    CachedTiles tiles;
    tiles.name = "twinkle";
    auto shared = std::make_shared<CachedNote>(CachedNote{480, 0.5f});
    tiles.notes = {shared, std::make_shared<CachedNote>(CachedNote{960, 1.0f}), shared};
    tiles.lanes = {0, 3, 1, 2};
    return tiles;
  }
  std::string Bytes(const std::string& name) const {
    std::ifstream in(FileSystem::SavePath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteBytes(const std::string& name, const std::string& bytes) const {
    std::ofstream(FileSystem::SavePath(name), std::ios::binary) << bytes;
  }
};

TEST_F(FileSystemTest, GraphRoundTripsWithSharedPointersShared) {
  ASSERT_TRUE(FileSystem::Save(Sample(), "twinkle.nuna"));
  EXPECT_TRUE(FileSystem::FileExisting("twinkle.nuna"));
  const auto back = FileSystem::Load<CachedTiles>("twinkle.nuna");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->name, "twinkle");
  ASSERT_EQ(back->notes.size(), 3u);
  // These compare addresses, not contents: the first and third entries must again be one object,
  // and the second another.
  EXPECT_EQ(back->notes[0], back->notes[2]);
  EXPECT_NE(back->notes[0], back->notes[1]);
  EXPECT_EQ(back->notes[1]->time, 960);
  EXPECT_EQ(back->notes[0]->duration, 0.5f);
  EXPECT_EQ(back->lanes, (std::vector<int32_t>{0, 3, 1, 2}));

  EXPECT_TRUE(FileSystem::Delete("twinkle.nuna"));
  EXPECT_FALSE(FileSystem::FileExisting("twinkle.nuna"));
  // Deleting a file that is already gone still counts as success.
  EXPECT_TRUE(FileSystem::Delete("twinkle.nuna"));
  EXPECT_EQ(FileSystem::Load<CachedTiles>("twinkle.nuna"), nullptr);
}

TEST_F(FileSystemTest, AnotherTypeReadsAsAbsentWithoutAnError) {
  ASSERT_TRUE(FileSystem::Save(OtherRecord{"x"}, "other.nuna"));
  LogCapture log;
  EXPECT_EQ(FileSystem::Load<CachedTiles>("other.nuna"), nullptr);
  // A different type is an expected case, for instance a cache left by another record, so it must
  // not log anything.
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_NE(FileSystem::Load<OtherRecord>("other.nuna"), nullptr);
}

TEST_F(FileSystemTest, TruncatedOrDamagedFilesAreLoggedFailures) {
  ASSERT_TRUE(FileSystem::Save(Sample(), "full.nuna"));
  const std::string full = Bytes("full.nuna");
  // Tries every shorter length, from the empty file to one byte missing. Each must give null and
  // exactly one log line.
  for (size_t length = 0; length < full.size(); ++length) {
    SCOPED_TRACE(length);
    WriteBytes("cut.nuna", full.substr(0, length));
    LogCapture log;
    EXPECT_EQ(FileSystem::Load<CachedTiles>("cut.nuna"), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  // A stored length far beyond the file must not be believed (no huge allocation).
  std::string damaged = full;
  // The file ends with an 8-byte count and four 4-byte lanes, so the count starts 24 bytes before
  // the end.
  const size_t lanesLength = full.size() - 4 * sizeof(int32_t) - sizeof(uint64_t);
  // 2^60 elements of 4 bytes would need 2^62 bytes, so the reader has to compare the count with
  // the bytes left before it allocates.
  const uint64_t huge = uint64_t{1} << 60;
  std::memcpy(damaged.data() + lanesLength, &huge, sizeof huge);
  WriteBytes("damaged.nuna", damaged);
  LogCapture log;
  EXPECT_EQ(FileSystem::Load<CachedTiles>("damaged.nuna"), nullptr);
  EXPECT_TRUE(log.ContainsSubstring("longer than the input left"));
}

TEST_F(FileSystemTest, SaveFailureIsReportedAsFalse) {
  // A file where the folder should be makes the write fail, also for root.
  WriteBytes("plainfile", "x");
  LogCapture log;
  EXPECT_FALSE(FileSystem::Save(OtherRecord{"new"}, "plainfile/tiles.nuna"));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Warning);
  EXPECT_EQ(Bytes("plainfile"), "x");

  // Names from the catalogue never leave the data directory.
  EXPECT_FALSE(FileSystem::Save(OtherRecord{"x"}, "../outside.nuna"));
  EXPECT_FALSE(fs::exists(fs::path(dataDir()).parent_path() / "outside.nuna"));
  EXPECT_EQ(FileSystem::Load<OtherRecord>("../outside.nuna"), nullptr);
  // Unlike an absent file inside the directory, a name that leads outside is refused with false.
  EXPECT_FALSE(FileSystem::Delete("../outside.nuna"));
}

TEST_F(FileSystemTest, PackedResources) {
  // The assets path is shared by the whole process, so it is remembered here and put back at the
  // end.
  const std::string savedAssets = platform::Application::assetsPath();
  const std::string root = testing::MakeTempDir("tilefall-assets");
  platform::Application::SetAssetsPath(root);
  ASSERT_TRUE(FileSystem::Save(Sample(), "packed.bytes"));
  fs::copy_file(FileSystem::SavePath("packed.bytes"), fs::path(root) / "packed.bytes");
  // The header is valid: an 8-byte length of 11, then the 11 letters of the type name. One byte of
  // content follows, too few for the next length, so the type matches but reading fails. The size
  // 20 (8 + 11 + 1) is passed because the text contains zero bytes, at which a plain C string
  // would end.
  std::ofstream(fs::path(root) / "broken.bytes", std::ios::binary) << std::string("\x0b\0\0\0\0\0\0\0CachedTiles\x05", 20);

  // The name is given without its ending; the file on disk is packed.bytes.
  const auto packed = FileSystem::LoadResource<CachedTiles>("packed");
  ASSERT_NE(packed, nullptr);
  EXPECT_EQ(packed->name, "twinkle");
  LogCapture log;
  EXPECT_EQ(FileSystem::LoadResource<CachedTiles>("missing"), nullptr);
  EXPECT_TRUE(log.Contains("Cannot find resource: missing"));
  EXPECT_EQ(FileSystem::LoadResource<CachedTiles>("broken"), nullptr);
  EXPECT_TRUE(log.ContainsSubstring("Could not de-serialize level data with exception: "));

  platform::Application::SetAssetsPath(savedAssets);
  fs::remove_all(root);
}

}  // namespace
}  // namespace tilefall
