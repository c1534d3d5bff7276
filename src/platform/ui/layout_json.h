#pragma once
// Reads the text of a layout file into its widget tree (see layout.h for the
// format). Structure is checked here: JSON syntax, member names and types, kinds,
// anchors, names; handlers and pictures are checked by the loader, which knows
// the controller's table and the assets.
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/layout_node.h"

namespace tilefall::platform {

struct LayoutParse {
  std::optional<LayoutNode> root;
  std::string error;  // when there is no root: names the file and where it went wrong
};

// `file` names the layout in messages ("layouts/home.json").
LayoutParse ParseLayoutJson(std::string_view text, const std::string& file);

}  // namespace tilefall::platform
