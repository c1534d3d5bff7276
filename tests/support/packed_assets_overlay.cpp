/*
 * Builds a temporary mirror of an assets folder in which single data files can be swapped. The
 * constructor makes real folders down to the data folder and links the rest, so edits land in the
 * mirror while untouched entries are still read from the source.
 */
#include "support/packed_assets_overlay.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/config/packed_data_folder.h"
#include "platform/application.h"
#include "support/world_fixture.h"

namespace tilefall::testing {
namespace {

namespace fs = std::filesystem;

// Links every entry of `from` into `to`, except `keep`, which becomes a real
// folder so that what lies below it can be changed.
void LinkEntries(const fs::path& from, const fs::path& to, const std::string& keep) {
  for (const auto& entry : fs::directory_iterator(from)) {
    const fs::path target = to / entry.path().filename();
    if (entry.path().filename() == keep) {
      fs::create_directory(target);
    } else {
      fs::create_symlink(entry.path(), target);
    }
  }
}

fs::path DataFolder(const std::string& root) { return fs::path(root) / std::string(kBuiltinDataFolder); }

}  // namespace

PackedAssetsOverlay::PackedAssetsOverlay() {
  const char* assets = std::getenv("TILEFALL_ASSETS");
  source_ = assets ? assets : platform::Application::assetsPath();
  root_ = MakeTempDir("tilefall-assets");
  // Real folders along the data folder's path, links for everything else.
  fs::path from = source_;
  fs::path to = root_;
  // For a path "a/b" the first pass makes a real a and links its neighbours, the second does so
  // for a/b, and the call after the loop links what b holds.
  for (const auto& part : fs::path(std::string(kBuiltinDataFolder))) {
    if (part.empty()) continue;
    LinkEntries(from, to, part.string());
    from /= part;
    to /= part;
  }
  LinkEntries(from, to, "");
}

PackedAssetsOverlay::~PackedAssetsOverlay() {
  std::error_code ec;
  // Deletes the links themselves, not what they point to.
  fs::remove_all(root_, ec);
}

void PackedAssetsOverlay::Use() const { platform::Application::SetAssetsPath(root_); }

void PackedAssetsOverlay::Remove(const std::string& dataFile) const {
  std::error_code ec;
  fs::remove(DataFolder(root_) / dataFile, ec);
}

void PackedAssetsOverlay::Replace(const std::string& dataFile, const std::string& text) const {
  // Writing through the link would overwrite the source file, so the link goes first.
  Remove(dataFile);
  std::ofstream(DataFolder(root_) / dataFile, std::ios::binary) << text;
}

void PackedAssetsOverlay::Restore(const std::string& dataFile) const {
  // create_symlink fails when the name is taken, so a replacement or an existing link has to go
  // first.
  Remove(dataFile);
  fs::create_symlink(DataFolder(source_) / dataFile, DataFolder(root_) / dataFile);
}

}  // namespace tilefall::testing
