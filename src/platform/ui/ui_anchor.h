#pragma once
// Where a widget sits in its parent: pinned to one of the parent's edges, a
// corner or the centre, offset by a position, and optionally stretched along an
// axis. Widgets are centred on their object's position, so placing one gives the
// object's local position (from the parent's centre) and the widget's size.
//
// On a pinned axis the widget's matching edge sits at the parent's edge plus the
// offset: anchored "top" with position y = -40, its top edge is 40 units below
// the parent's top edge. Anchored to the centre, the offset moves its centre.
// On a stretched axis the widget spans the parent, its size on that axis added
// to the parent's (a size of -80 leaves 40 units free on each side).
#include "platform/math.h"

namespace tilefall::platform {

enum class AxisAnchor { Min, Center, Max, Stretch };  // left/bottom, centre, right/top, whole span

struct AnchorSpec {
  AxisAnchor x = AxisAnchor::Center;
  AxisAnchor y = AxisAnchor::Center;
  Vector2 position{};
  Vector2 size{100, 100};
  // In a right-to-left language the widget sits where its mirror image would:
  // left and right anchors and offsets swap (layouts whose rows have a direction).
  bool mirrored = false;
};

struct Placement {
  Vector2 localPosition;
  Vector2 size;
};

// Mirrored anchors follow the language in use (Localization::rightToLeft).
Placement PlaceInParent(const AnchorSpec& anchor, Vector2 parentSize);

}  // namespace tilefall::platform
