/*
 * Switches a star's filled picture and reads the star's state back from it; without a picture it
 * counts as inactive.
 */
#include "screens/popups/rate_item_view.h"

#include "platform/game_object.h"
#include "platform/set_shown.h"

namespace tilefall {

void RateItemView::SetActive(bool active) {
  platform::SetShown(starActive, active);
}

bool RateItemView::active() const { return starActive && starActive->activeSelf(); }

}  // namespace tilefall
