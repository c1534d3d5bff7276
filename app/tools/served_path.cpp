/*
 * Decides whether a request path may be answered: control bytes are refused first, then root and
 * target are made canonical and compared.
 */
#include "tools/served_path.h"

#include <algorithm>

namespace tilefall::tools {
namespace fs = std::filesystem;

namespace {

bool HasControlByte(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

// True when `path` is `folder` or lies below it (both canonical).
bool IsWithin(const fs::path& path, const fs::path& folder) {
  // Compares whole path parts, so /srv/web2 is not within /srv/web although its text begins with
  // it.
  auto [folderEnd, pathAt] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return folderEnd == folder.end();
}

}  // namespace

ServedPath CheckServedPath(const fs::path& root, const std::string& requestPath) {
  if (HasControlByte(requestPath)) return ServedPath::BadRequest;
  std::error_code error;
  const fs::path canonicalRoot = fs::canonical(root, error);
  if (error) return ServedPath::Outside;
  // relative_path() drops the leading slash; joining an absolute path would discard canonicalRoot.
  fs::path target = canonicalRoot / fs::path(requestPath).relative_path();
  // A folder is answered with its index page.
  if (fs::is_directory(target, error)) target /= "index.html";
  // Asked before canonical(), which fails on a missing file.
  if (!fs::exists(target, error)) return ServedPath::Allowed;
  const fs::path resolved = fs::canonical(target, error);
  if (error || !IsWithin(resolved, canonicalRoot)) return ServedPath::Outside;
  return ServedPath::Allowed;
}

}  // namespace tilefall::tools
