/*
 * Sets a short tile's look: setup clears the tint and fixes the height, and a touch tints the
 * overlay until the next setup.
 */
#include "gameplay/on_simp.h"

namespace tilefall {

void OnSimp::OnSetup(float unitsPerMs) {
  if (noteBg2) noteBg2->SetColor({1, 1, 1, 1});
  height = HEIGHT;
  if (noteBg) {
    auto& bg = noteBg->gameObject();
    auto p = bg.localPosition();
    // The tile's origin is its bottom edge, so the centre lies at 243.
    bg.SetLocalPosition({p.x, HEIGHT / 2, p.z});
  }
}

void OnSimp::OnTouchDown(platform::Vector2) {
  if (noteBg2) noteBg2->SetColor(PRESSED_COLOR);
}

}  // namespace tilefall
