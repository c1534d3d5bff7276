/*
 * Each clip is a closure that turns a progress value into a pose, holding the panel weakly so that
 * a clip outliving its panel does nothing.
 */
#include "screens/home/panel_animations.h"

#include "platform/game_object.h"
#include "platform/ui/widget.h"

namespace tilefall {
namespace {

using platform::GameObject;

// Poses x from `fromX` to `toX` and alpha from `fromAlpha` to `toAlpha`, eased out.
platform::UIAnimator::Apply Slide(GameObject& target, float fromX, float toX, float fromAlpha, float toAlpha) {
  return [object = target.Weak(), fromX, toX, fromAlpha, toAlpha](float t) {
    auto self = object.lock();
    if (!self) return;
    // Quadratic ease-out: at t = 0.5, e is 0.75, so "showtoleft", coming from x = 240, already
    // stands at 60 with alpha 0.75.
    const float e = 1 - (1 - t) * (1 - t);
    // y and z are read afresh on each call, so a clip changes only x and keeps the height the
    // panel has.
    const auto p = self->localPosition();
    self->SetLocalPosition({fromX + (toX - fromX) * e, p.y, p.z});
    if (auto* widget = self->GetComponent<platform::Widget>()) widget->SetAlpha(fromAlpha + (toAlpha - fromAlpha) * e);
  };
}

}  // namespace

void AddPanelClips(platform::UIAnimator& animator, GameObject& target) {
  const float d = kPanelSlideDistance;
  animator.AddClip("showtoleft", kPanelShowSeconds, Slide(target, d, 0, 0, 1));
  animator.AddClip("showtoright", kPanelShowSeconds, Slide(target, -d, 0, 0, 1));
  animator.AddClip("hidetoleft", kPanelHideSeconds, Slide(target, 0, -d, 1, 0));
  animator.AddClip("hidetoright", kPanelHideSeconds, Slide(target, 0, d, 1, 0));
}

}  // namespace tilefall
