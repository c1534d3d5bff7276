/*
 * Mirrors an assets folder into a temporary one, copying a single directory and linking every
 * other entry, and switches the application's assets path between the two. The constructor fills
 * the mirror but leaves the path alone; Use() switches it, and the destructor puts back the path
 * found at construction. Files() and Original() read the source folder, so they still give the
 * unchanged text after Write() has altered the copy.
 */
#include "support/layouts_copy.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/application.h"
#include "support/world_fixture.h"

namespace tilefall::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLayouts = "layouts";

}  // namespace

LayoutsCopy::LayoutsCopy() {
  const char* assets = std::getenv("TILEFALL_ASSETS");
  source_ = assets ? assets : platform::Application::assetsPath();
  previous_ = platform::Application::assetsPath();
  root_ = MakeTempDir("tilefall-layouts");
  for (const auto& entry : fs::directory_iterator(source_)) {
    const fs::path target = fs::path(root_) / entry.path().filename();
    if (entry.path().filename() == kLayouts) {
      fs::copy(entry.path(), target, fs::copy_options::recursive);
    } else {
      // Made absolute because a relative link target would be resolved from the temporary folder
      // instead of the working directory.
      fs::create_symlink(fs::absolute(entry.path()), target);
    }
  }
}

LayoutsCopy::~LayoutsCopy() {
  platform::Application::SetAssetsPath(previous_);
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(root_, ec);
}

void LayoutsCopy::Use() const { platform::Application::SetAssetsPath(root_); }

std::vector<std::string> LayoutsCopy::Files() const {
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(fs::path(source_) / kLayouts))
    if (entry.path().extension() == ".json") files.push_back(entry.path().filename().string());
  // directory_iterator promises no order.
  std::sort(files.begin(), files.end());
  return files;
}

std::string LayoutsCopy::Original(const std::string& file) const {
  std::ifstream in(fs::path(source_) / kLayouts / file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void LayoutsCopy::Write(const std::string& file, const std::string& text) const {
  std::ofstream(fs::path(root_) / kLayouts / file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace tilefall::testing
