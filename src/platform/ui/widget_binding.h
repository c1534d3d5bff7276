#pragma once
// How a controller finds the widgets it drives in a layout. The controller
// declares every path it binds once, in a table beside its binding code:
//
//   constexpr platform::WidgetPath kWidgets[] = {
//       {"TopBar/Diamonds/Count"},
//       {"TopBar/Glow", platform::kOptionalWidget},  // only some layouts have it
//   };
//   const platform::WidgetBinding widgets(*layout_, kWidgets);
//   lbDiamond = widgets.Get<platform::UILabel>("TopBar/Diamonds/Count");
//
// Binding looks every declared path up at once: a required one the layout lacks
// is one logged error naming the layout and the path, and comes back null, which
// the controller handles as a part left out. Asking for a path the table does not
// declare is an error too, so the table stays the whole list of what is bound
// (tests bind every screen to its packed layout and expect no error).
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/game_object.h"

namespace tilefall::platform {

class Layout;

inline constexpr bool kOptionalWidget = true;

// A path from a layout's root ("TopBar/Diamonds", "" for the root itself).
struct WidgetPath {
  std::string_view path;
  bool optional = false;  // present in some of the layouts the controller binds only
};

class WidgetBinding {
 public:
  // Binds below `layout`'s root; messages name `layout.file()`.
  WidgetBinding(const Layout& layout, std::span<const WidgetPath> declared);
  // Binds below any object built from a layout (a list's row); `layoutName` names
  // the layout in messages, and `rootPath` (when given) where the root is in it.
  WidgetBinding(GameObject& root, std::string layoutName, std::span<const WidgetPath> declared,
                std::string rootPath = {});

  // Binds `parts` below the widget at the declared `path` (each of a screen's
  // tabs, each star of a row): messages name the whole path. When that widget is
  // missing (already reported), every part is null without another error.
  WidgetBinding Below(std::string_view path, std::span<const WidgetPath> parts) const;

  // The widget at a declared path; null when the layout lacks it, or (with an
  // error) when the path is not declared.
  GameObject* Object(std::string_view path) const;
  template <typename T>
  T* Get(std::string_view path) const {
    GameObject* object = Object(path);
    return object ? object->GetComponent<T>() : nullptr;
  }

  // The required paths the layout lacks, in declaration order.
  const std::vector<std::string>& missing() const { return missing_; }

 private:
  WidgetBinding(std::string layoutName, std::string rootPath, std::span<const WidgetPath> declared);  // all absent
  std::string Whole(std::string_view path) const;

  std::string layoutName_;
  std::string rootPath_;  // where the root sits in the layout, "" for the layout's root
  std::vector<std::pair<std::string_view, GameObject*>> found_;  // every declared path, null when absent
  std::vector<std::string> missing_;
};

}  // namespace tilefall::platform
