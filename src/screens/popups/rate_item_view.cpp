/*
 * Switches a star's filled picture; without one, setting does nothing and the star reads as
 * inactive.
 */
#include "screens/popups/rate_item_view.h"

#include "platform/game_object.h"

namespace tilefall {

void RateItemView::SetActive(bool active) {
  if (starActive && starActive->activeSelf() != active) starActive->SetActive(active);
}

bool RateItemView::active() const { return starActive && starActive->activeSelf(); }

}  // namespace tilefall
