/*
 * Finds the content folder by trying candidates in a fixed order: the first that is a directory
 * wins, and the last is returned unchecked.
 */
#include "cli/assets_location.h"

#include <filesystem>
#include <system_error>

namespace tilefall::cli {
namespace fs = std::filesystem;

namespace {
constexpr const char* kInstalledAssets = "../share/tilefall";  // from the executable's folder
constexpr const char* kWorkingDirectoryAssets = "assets";

bool IsFolder(const fs::path& path) {
  // With an error_code a failed look-up gives false instead of throwing, so the search moves on.
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}
}  // namespace

std::string FindAssetsDir(const std::string& executable, const std::string& buildTreeAssets) {
  if (!executable.empty()) {
    const fs::path installed = fs::path(executable).parent_path() / kInstalledAssets;
    // For /opt/t/bin/tilefall this tests /opt/t/bin/../share/tilefall and returns
    // /opt/t/share/tilefall.
    if (IsFolder(installed)) return installed.lexically_normal().string();
  }
  if (IsFolder(buildTreeAssets)) return buildTreeAssets;
  return kWorkingDirectoryAssets;
}

std::string DefaultAssetsDir() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);  // the executable itself, wherever it was started from
#ifdef TILEFALL_BUILD_TREE_ASSETS
  const std::string buildTree = TILEFALL_BUILD_TREE_ASSETS;
#else
  const std::string buildTree;
#endif
  return FindAssetsDir(ec ? std::string() : self.string(), buildTree);
}

}  // namespace tilefall::cli
