#pragma once
// A screen's widgets, read from a layout file and built under a scene object.
// The controller hands over its table of public handlers by name; the layout
// builds the tree, wires each control to the handler it names, and lets the
// controller find widgets by path ("TopBar/Diamonds", from below the root).
// A layout that names an unknown handler, picture or kind, or is damaged, is
// refused whole: nothing is built and the error names the file and the place.
//
// --- The file: assets/layouts/<name>.json ---
// One widget object, the root; every widget is an object with these members
// (all optional but "name"):
//   "name"      its name, unique among its siblings, no "/"
//   "kind"      group (default) | sprite | label | button | toggle | progress | list
//   "anchor"    center (default) | top | bottom | left | right | top-left | top-right
//               | bottom-left | bottom-right: the parent's edge, corner or centre it
//               is pinned to; "position" [x, y] offsets its matching edge from there
//               (its centre for center)
//   "stretch"   none (default) | width | height | both: spans the parent on that
//               axis, "size" adding to the parent's size (negative leaves margins)
//   "size"      [width, height]; without it the widget fills its parent
//   "depth"     draw order over the parent's depth (default 0; later siblings draw
//               over earlier ones at the same depth)
//   "active"    false to build it hidden;  "color" "#rrggbb" or "#rrggbbaa"
//   "blocksInput" true: stops touches reaching what lies beneath (dim backgrounds)
//   "mirror"    true: in a right-to-left language this widget and everything below
//               it (a list's rows too) sit mirrored, left and right swapped; they
//               move over as the language changes
//   "children"  [widgets]
// sprite:   "picture" (name under assets/pictures, folder optional), "sliced" (nine
//           slices), "fill" horizontal|vertical|radial, "fillAmount" 0..1
// label:    "text" or "key" (localisation key), "fontSize", "font", "align"
//           left|center|right, "wrap", "fit", "outline" (width), "outlineColor";
//           "fit" says what a line longer than the width does: false (default) runs
//           past it, true shrinks it as much as it takes, "ellipsis" shrinks it down
//           to "fitFloor" (a fraction of "fontSize", 0.1..1, default 0.75) and then
//           cuts it at the width by whole characters, ending it with "…"
// button:   "picture", "sliced", "onClick" (handler), "interactable"
// toggle:   "picture", "pictureOn" (shown while on), "sliced", "onChange"
//           (handler), "isOn", "group" (radio group), "optionCanBeNone", "interactable"
// progress: "picture" (background), "fillPicture", "sliced", "fill", "value" 0..1;
//           builds children "Background" and "Fill"
// list:     "item" (the row template, a widget), "direction" vertical|horizontal,
//           "spacing", "padding", "paging" (snaps page by page), "onPageChanged"
//           (handler), "picture", "sliced", "interactable"
// Controls in a list's row may name item handlers (called with the row's item
// index) or plain ones.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/ui/handler_table.h"
#include "platform/ui/layout_builder.h"

namespace tilefall::platform {

class Layout : public Component {
 public:
  // Loads assets/layouts/<name>.json under `parent`. On failure: nullptr, the
  // error logged and, when asked, given back.
  static Layout* Load(const std::string& name, GameObject& parent, const HandlerTable& handlers,
                      std::string* error = nullptr);
  // The same from text; `file` names it in messages.
  static Layout* LoadText(std::string_view text, const std::string& file, GameObject& parent,
                          const HandlerTable& handlers, std::string* error = nullptr);

  const std::string& file() const { return file_; }
  // The widget at a path below the root ("" is the root); nullptr, with a logged
  // error, when the layout has none there.
  GameObject* Find(std::string_view path) const;
  template <typename T>
  T* Find(std::string_view path) const;

  // Places every widget by its anchor again, after the parent's size changed.
  void Refit();
  // Moves a widget of this layout by `delta` from where its anchor puts it, kept
  // through later refits (a row that closes the gap a hidden row leaves). False
  // when the widget is not one this layout placed.
  bool MoveAnchoredPosition(const GameObject& widget, Vector2 delta);
  // Every picture the layout names, its list rows' and toggles' "on" pictures
  // included: what its screen needs loaded while it lives.
  const std::vector<std::string>& pictures() const { return pictures_; }

  void OnDestroy() override;

 private:
  static Layout* Build(std::string_view text, const std::string& file, GameObject& parent,
                       const HandlerTable& handlers, std::string* error);

  std::string file_;
  // Shared with the lists' row factories, which add their rows' parts as they make them.
  std::shared_ptr<std::vector<PlacedWidget>> placed_;
  uint64_t languageListener_ = 0;  // refits mirrored widgets when the language changes
  std::vector<std::string> pictures_;
};

template <typename T>
T* Layout::Find(std::string_view path) const {
  GameObject* object = Find(path);
  return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace tilefall::platform
