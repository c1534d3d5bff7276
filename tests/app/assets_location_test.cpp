#include "cli/assets_location.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/world_fixture.h"

namespace tilefall::cli {
namespace {
namespace fs = std::filesystem;

// Where the content is looked for, in order: next to the executable as
// installed, the build tree's own, the working directory's.
TEST(AssetsLocationTest, TheInstalledContentComesFirstThenTheBuildTreesThenTheWorkingDirectorys) {
  const fs::path temp = ::tilefall::testing::MakeTempDir("tilefall-assets");
  const fs::path prefix = temp / "opt" / "game";
  const fs::path buildTree = temp / "source" / "assets";
  fs::create_directories(prefix / "bin");
  fs::create_directories(buildTree);
  const std::string executable = (prefix / "bin" / "tilefall").string();

  EXPECT_EQ(FindAssetsDir(executable, buildTree.string()), buildTree.string());
  EXPECT_EQ(FindAssetsDir(executable, (buildTree / "missing").string()), "assets");
  EXPECT_EQ(FindAssetsDir("", ""), "assets");
  fs::create_directories(prefix / "share" / "tilefall");
  EXPECT_EQ(FindAssetsDir(executable, buildTree.string()), (prefix / "share" / "tilefall").string());
  fs::remove_all(temp);
}

}  // namespace
}  // namespace tilefall::cli
