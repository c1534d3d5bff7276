#pragma once
// A temporary assets folder that shows the packed one through symbolic links,
// in which a test leaves out or replaces single data tables of the packed data
// folder ("MusData.csv", "boot4.json", ...). `Use()` points the resources at it;
// the folder is removed when the overlay goes.
#include <string>

namespace tilefall::testing {

class PackedAssetsOverlay {
 public:
  // Mirrors the folder TILEFALL_ASSETS names (or the current assets path).
  PackedAssetsOverlay();
  ~PackedAssetsOverlay();
  PackedAssetsOverlay(const PackedAssetsOverlay&) = delete;
  PackedAssetsOverlay& operator=(const PackedAssetsOverlay&) = delete;

  void Use() const;
  // A file of the packed data folder: gone, given new content, or linked again.
  void Remove(const std::string& dataFile) const;
  void Replace(const std::string& dataFile, const std::string& text) const;
  void Restore(const std::string& dataFile) const;

  const std::string& path() const { return root_; }

 private:
  std::string source_;
  std::string root_;
};

}  // namespace tilefall::testing
