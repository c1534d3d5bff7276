#pragma once
// A temporary assets folder that shows the game's assets through symbolic links,
// except assets/layouts, which is a real copy whose files a test may damage.
// `Use()` points the resources at it; the resources' former folder comes back
// and the copy is removed when the object goes.
#include <string>
#include <vector>

namespace tilefall::testing {

class LayoutsCopy {
 public:
  // Mirrors the folder TILEFALL_ASSETS names (or the current assets path).
  LayoutsCopy();
  ~LayoutsCopy();
  LayoutsCopy(const LayoutsCopy&) = delete;
  LayoutsCopy& operator=(const LayoutsCopy&) = delete;

  void Use() const;
  // The layout files ("result.json", ...), in name order.
  std::vector<std::string> Files() const;
  // The shipped text of a layout file.
  std::string Original(const std::string& file) const;
  // Gives a layout file new content.
  void Write(const std::string& file, const std::string& text) const;

  const std::string& path() const { return root_; }

 private:
  std::string source_, root_, previous_;
};

}  // namespace tilefall::testing
