/*
 * Maintains the shared list of enabled controls that hit tests walk, and works out each control's
 * hit area and depth. Enabling appends the control under a fresh serial; disabling zeroes the
 * serial and removes it. The destructor removes it too, so the list keeps no pointer to a
 * destroyed control.
 */
#include "platform/ui/ui_control.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/singleton.h"
#include "platform/ui/widget.h"

namespace tilefall::platform {
namespace {

// A world reset drops the list with the objects.
struct ControlRegistry : Singleton<ControlRegistry> {
  ControlRegistry() { controls.reserve(64); }
  std::vector<UIControl*> controls;
  uint64_t nextSerial = 1;
};

void Unlist(UIControl* control) {
  // A control may outlive the registry; then there is no list to clean.
  if (!ControlRegistry::IsInstanceValid()) return;
  auto& controls = ControlRegistry::Instance().controls;
  controls.erase(std::remove(controls.begin(), controls.end(), control), controls.end());
}

}  // namespace

const std::vector<UIControl*>& UIControl::enabledControls() { return ControlRegistry::Instance().controls; }

UIControl::~UIControl() { Unlist(this); }

void UIControl::OnEnable() {
  ControlRegistry& registry = ControlRegistry::Instance();
  // Serials start at 1, which leaves 0 free to mean "not enabled".
  enableSerial_ = registry.nextSerial++;
  registry.controls.push_back(this);
}

void UIControl::OnDisable() {
  enableSerial_ = 0;
  Unlist(this);
}

Bounds2D UIControl::hitBounds() const {
  // A disabled collider does not count, and the widget's rectangle is used instead.
  if (const auto* collider = GetComponent<BoxCollider2D>(); collider && collider->enabled()) return collider->bounds();
  const Vector3 centre = gameObject().position();
  const Vector3 scale = gameObject().lossyScale();
  // Without a widget the size stays zero and the area shrinks to the object's position.
  Vector2 size{};
  if (const auto* widget = GetComponent<Widget>()) size = widget->size();
  const Vector2 half{size.x * scale.x / 2, size.y * scale.y / 2};
  return Bounds2D::FromCorners({centre.x - half.x, centre.y - half.y}, {centre.x + half.x, centre.y + half.y});
}

int32_t UIControl::hitDepth() const {
  const auto* widget = GetComponent<Widget>();
  return widget ? widget->depth() : 0;
}

}  // namespace tilefall::platform
