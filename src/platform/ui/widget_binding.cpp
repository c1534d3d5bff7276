/*
 * Resolves a table of declared widget paths to objects once, at construction, and answers later
 * lookups from that result without walking the tree again. Each entry is kept even when its object
 * is absent, so a lookup can tell a missing widget, which gives a plain null, from an undeclared
 * path, which is logged. A nested binding starts at an object already found and carries its path
 * along for messages.
 */
#include "platform/ui/widget_binding.h"

#include "platform/debug.h"
#include "platform/ui/layout.h"

namespace tilefall::platform {
namespace {

// The object at `path` below `root`, or null; logs nothing.
GameObject* FindWidgetPath(GameObject& root, std::string_view path) {
  GameObject* object = &root;
  while (object && !path.empty()) {
    const size_t slash = path.find('/');
    // Without a slash the count is npos, so the last segment is the whole rest; "TopBar/Glow"
    // looks up "TopBar", then "Glow".
    object = object->FindChild(std::string(path.substr(0, slash)));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return object;
}

}  // namespace

WidgetBinding::WidgetBinding(const Layout& layout, std::span<const WidgetPath> declared)
    : WidgetBinding(layout.gameObject(), layout.file(), declared) {}

WidgetBinding::WidgetBinding(GameObject& root, std::string layoutName, std::span<const WidgetPath> declared,
                             std::string rootPath)
    : layoutName_(std::move(layoutName)), rootPath_(std::move(rootPath)) {
  found_.reserve(declared.size());
  for (const WidgetPath& entry : declared) {
    GameObject* object = FindWidgetPath(root, entry.path);
    // Stores a view, not a copy: the text behind the declared paths must outlive this binding.
    found_.emplace_back(entry.path, object);
    if (object || entry.optional) continue;
    missing_.push_back(Whole(entry.path));
    Debug::LogError("Layout \"" + layoutName_ + "\" has no widget at \"" + missing_.back() + "\", which its screen binds");
  }
}

WidgetBinding::WidgetBinding(std::string layoutName, std::string rootPath, std::span<const WidgetPath> declared)
    : layoutName_(std::move(layoutName)), rootPath_(std::move(rootPath)) {
  found_.reserve(declared.size());
  // Leaves missing_ empty, as the absent parent accounts for all of these.
  for (const WidgetPath& entry : declared) found_.emplace_back(entry.path, nullptr);
}

WidgetBinding WidgetBinding::Below(std::string_view path, std::span<const WidgetPath> parts) const {
  if (GameObject* root = Object(path)) return WidgetBinding(*root, layoutName_, parts, Whole(path));
  return WidgetBinding(layoutName_, Whole(path), parts);
}

std::string WidgetBinding::Whole(std::string_view path) const {
  if (rootPath_.empty()) return std::string(path);
  // With root path "Tabs/Shop", "Icon" becomes "Tabs/Shop/Icon" and an empty path becomes
  // "Tabs/Shop".
  return path.empty() ? rootPath_ : rootPath_ + "/" + std::string(path);
}

GameObject* WidgetBinding::Object(std::string_view path) const {
  for (const auto& [declared, object] : found_)
    if (declared == path) return object;
  Debug::LogError("The screen of layout \"" + layoutName_ + "\" binds \"" + Whole(path) +
                  "\", which it does not declare");
  return nullptr;
}

}  // namespace tilefall::platform
