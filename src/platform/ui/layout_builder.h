#pragma once
// Turns checked layout nodes into scene objects with their widgets and controls,
// for the loader and for a list's rows. Also the checks that need more than the
// file itself: handler names against the controller's table, pictures against
// the assets.
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ui/handler_table.h"
#include "platform/ui/layout_node.h"

namespace tilefall::platform {

class GameObject;
class UIScrollList;

// An object placed by its anchor, so the layout can be fitted again.
struct PlacedWidget {
  std::weak_ptr<GameObject> object;
  AnchorSpec anchor;
};

struct BuildContext {
  std::shared_ptr<const HandlerTable> handlers;
  UIScrollList* list = nullptr;                 // set while building a list's row
  // Where placements are recorded; of a row, only its mirrored parts (the list
  // places the row itself), so that they move over when the language changes.
  std::vector<PlacedWidget>* placed = nullptr;
  bool rowRoot = false;                         // the widget built is a row (its parts are not)
};

// Builds `node` and everything below it as a child of `parent`, sized within
// `parentSize`, its widget depths counted from `parentDepth`.
GameObject* BuildWidget(const LayoutNode& node, GameObject& parent, Vector2 parentSize, int32_t parentDepth,
                        const BuildContext& context);

// The first handler or picture the tree names that does not exist, as a message
// naming the file and the widget path; empty when all are there.
std::string CheckReferences(const LayoutNode& root, const HandlerTable& handlers, const std::string& file);

// A picture by its name under assets/pictures, with its folder ("icons/icon_play")
// or without ("icon_play": found in any folder); the extension may be left out.
bool PictureExists(const std::string& name);

// Size of an object as a parent of widgets: its widget's, a UI root's view, else
// the design screen.
Vector2 ParentSizeOf(const GameObject& object);

}  // namespace tilefall::platform
