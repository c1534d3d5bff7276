/*
 * Maps a resource name to a file under the assets folder and reads it whole. The loaders go
 * through Resolve, which checks the name before it touches the disk, and then through
 * ReadWholeFile. A refused name, a missing file or one that can't be opened comes back as an empty
 * optional.
 */
#include "platform/resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/application.h"
#include "platform/debug.h"

namespace tilefall::platform {
namespace fs = std::filesystem;

// Judges the path by its text alone. Whole parts are compared, so "a/../b" is refused while "a..b"
// passes.
bool IsContainedRelativePath(const fs::path& name) {
  if (name.empty() || name.is_absolute() || name.has_root_name() || name.has_root_directory()) return false;
  return std::none_of(name.begin(), name.end(), [](const fs::path& part) { return part == ".."; });
}

std::optional<fs::path> Resources::Resolve(const std::string& name) {
  const fs::path relative(name);
  if (!IsContainedRelativePath(relative)) {
    Debug::LogError("Resource name refused: " + name);
    return std::nullopt;
  }
  const fs::path root(Application::assetsPath());
  const fs::path exact = root / relative;
  // The overloads taking an error code report a missing file as false instead of throwing.
  std::error_code error;
  if (fs::is_regular_file(exact, error)) return exact;

  const fs::path folder = exact.parent_path();
  // The full last part of the name, dots included: "icon.small" matches "icon.small.png". It is
  // empty when the name ends in a slash.
  const std::string stem = exact.filename().string();
  if (stem.empty() || !fs::is_directory(folder, error)) return std::nullopt;
  std::optional<fs::path> best;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    const fs::path& candidate = entry.path();
    if (candidate.stem().string() != stem || !candidate.has_extension()) continue;
    // Directory order is unspecified, so the smallest file name wins: "logo.jpg" before
    // "logo.png".
    if (!best || candidate.filename() < best->filename()) best = candidate;
  }
  return best;
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  // An empty file sets the fail bit on `content`, not on `in`, so it gives an empty string and not
  // an absent one.
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(content).str();
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
  const auto path = Resolve(name);
  if (!path) return std::nullopt;
  return ReadWholeFile(*path);
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(const std::string& name) {
  auto text = LoadText(name);
  if (!text) return std::nullopt;
  return std::vector<uint8_t>(text->begin(), text->end());
}

}  // namespace tilefall::platform
