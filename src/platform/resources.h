#pragma once
// Resources packed with the application, read by name from the assets folder.
// A name may carry folders ("bin/data/MusData") and may leave out the file's
// extension; a missing resource is absent, never an error that stops the game.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tilefall::platform {

class Resources {
 public:
  // The file a resource name stands for: the exact file when it exists, else the
  // file in that folder whose name without extension matches (first by name when
  // several do). Names that would leave the assets folder are refused.
  static std::optional<std::filesystem::path> Resolve(const std::string& name);
  static bool Exists(const std::string& name) { return Resolve(name).has_value(); }

  static std::optional<std::string> LoadText(const std::string& name);
  static std::optional<std::vector<uint8_t>> LoadBytes(const std::string& name);
  // Pictures are drawn by the renderer from their file; this gives the file to load.
  static std::optional<std::filesystem::path> PicturePath(const std::string& name) { return Resolve(name); }
};

// A relative name that stays inside the folder it is taken from: not absolute,
// no root, no "..". Names of resources and data files may come from downloaded data.
bool IsContainedRelativePath(const std::filesystem::path& name);

// Whole-file reads shared by resources and the data directory.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace tilefall::platform
