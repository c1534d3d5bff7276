#pragma once
// The labels and controls a player sees now, read from the widget tree of every
// loaded scene (screens, the popups over them, the menu layer, the session's
// overlays): one entry per object that carries a button, toggle, list, progress
// bar, label or sprite, with its path, kind, text, rectangle in window pixels
// (measured through the renderer's own views, so it is where it is drawn and
// where a click lands) and whether it takes presses. Controls of a song item add
// the item's song (SongItemState). A path names the objects from the scene's root;
// siblings of one name are told apart as "Row[0]", "Row[1]", …. Generic: a new screen shows up by itself.
#include <nlohmann/json.hpp>

#include <string>

#include "platform/game_object.h"
#include "platform/render/design_viewport.h"

namespace tilefall::app {

// The path part of `object`'s child `index`: its name, with "[k]" added when
// siblings share it. The state file and the screen gallery name widgets alike.
std::string ChildPathName(const platform::GameObject& object, size_t index);

// `window` fits the design screen into the window's coordinates.
nlohmann::ordered_json VisibleControls(const platform::DesignViewport& window);

}  // namespace tilefall::app
