/*
 * Turns an anchor into a centre and size by solving x and y separately with the same arithmetic,
 * measured from the parent's centre, then negating the x centre when mirroring applies.
 */
#include "platform/ui/ui_anchor.h"

#include <algorithm>

#include "platform/ui/localization.h"

namespace tilefall::platform {
namespace {

struct AxisPlacement {
  float centre;
  float size;
};

AxisPlacement PlaceAxis(AxisAnchor anchor, float offset, float size, float parentSize) {
  const float half = parentSize / 2;
  switch (anchor) {
    case AxisAnchor::Min:
      return {-half + offset + size / 2, size};
    case AxisAnchor::Max:
      // With parent 200, offset -40 and size 60 the centre is 100 - 40 - 30 = 30, which puts the
      // far edge at 60.
      return {half + offset - size / 2, size};
    case AxisAnchor::Stretch:
      // The size is a difference here: parent 200 with -80 gives 120, and -300 would give -100, so
      // it is held at 0.
      return {offset, std::max(0.0f, parentSize + size)};
    case AxisAnchor::Center:
      break;
  }
  return {offset, size};
}

}  // namespace

Placement PlaceInParent(const AnchorSpec& anchor, Vector2 parentSize) {
  const AxisPlacement x = PlaceAxis(anchor.x, anchor.position.x, anchor.size.x, parentSize.x);
  const AxisPlacement y = PlaceAxis(anchor.y, anchor.position.y, anchor.size.y, parentSize.y);
  // Mirroring a place about the parent's centre swaps its anchor and offset.
  const float centreX = anchor.mirrored && Localization::rightToLeft() ? -x.centre : x.centre;
  return {{centreX, y.centre}, {x.size, y.size}};
}

}  // namespace tilefall::platform
