/*
 * Checks how resource names are matched to files below the assets path, using a small tree written
 * to disk for each test. The assets path is shared by the whole process, so the fixture points it
 * at a fresh temporary folder before a test and puts the earlier path back afterwards. The tests
 * then read through the static resource calls and compare the results with the text written during
 * set-up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/application.h"
#include "platform/debug.h"
#include "platform/resources.h"
#include "support/world_fixture.h"

namespace tilefall::platform {
namespace {
namespace fs = std::filesystem;

class ResourcesTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Must be read before the path is replaced, or TearDown would have nothing to restore.
    savedAssets_ = Application::assetsPath();
    root_ = testing::MakeTempDir("tilefall-assets");
    Application::SetAssetsPath(root_);
    Write("bin/data/MusData.csv", "id,name\n");
    // ".bak" sorts before ".csv", so the name without extension yields "old".
    Write("bin/data/MusData.bak", "old");
    Write("Mp3Source/twinkle_imported.json", "{\"bpm\":90}");
    Write("plain", "no extension");
  }
  void TearDown() override {
    Application::SetAssetsPath(savedAssets_);
    fs::remove_all(root_);
    WorldTest::TearDown();
  }
  void Write(const std::string& name, const std::string& text) {
    const fs::path path = fs::path(root_) / name;
    // An ofstream does not create folders, so the parents have to exist first.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  std::string savedAssets_;
  std::string root_;
};

TEST_F(ResourcesTest, FindsResourcesWithOrWithoutTheirExtension) {
  EXPECT_EQ(Resources::LoadText("Mp3Source/twinkle_imported"), "{\"bpm\":90}");
  EXPECT_EQ(Resources::LoadText("Mp3Source/twinkle_imported.json"), "{\"bpm\":90}");
  EXPECT_EQ(Resources::LoadText("plain"), "no extension");
  // Of several files with the same name, the first by file name is taken.
  EXPECT_EQ(Resources::LoadText("bin/data/MusData"), "old");
  EXPECT_EQ(Resources::LoadBytes("plain")->size(), 12u);
}

TEST_F(ResourcesTest, MissingResourcesAreAbsent) {
  EXPECT_FALSE(Resources::LoadText("Mp3Source/none").has_value());
  EXPECT_FALSE(Resources::LoadText("nofolder/none").has_value());
  EXPECT_FALSE(Resources::Exists("Mp3Source"));  // a folder is not a resource
}

TEST_F(ResourcesTest, NamesThatLeaveTheAssetsFolderAreRefused) {
  Debug::LogCapture capture;
  // Lands beside root_, so the file exists and an absent result can't come from a missing file.
  Write("../outside.txt", "secret");
  EXPECT_FALSE(Resources::LoadText("../outside").has_value());
  EXPECT_FALSE(Resources::LoadText("/etc/hostname").has_value());
  EXPECT_TRUE(capture.Contains("Resource name refused: ../outside"));
  // Outside root_, so the remove_all in TearDown does not reach it.
  fs::remove(fs::path(root_).parent_path() / "outside.txt");
}

}  // namespace
}  // namespace tilefall::platform
