#pragma once
// Small null-safe changes to scene objects, for the play controller: a part the
// layout left out (null) is skipped.
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/set_shown.h"

namespace tilefall {

using platform::SetShown;
inline void SetComponentEnabled(platform::Component* component, bool enabled) {
  if (component) component->SetEnabled(enabled);
}
inline void SetLocalY(platform::GameObject* object, float y) {
  if (!object) return;
  auto p = object->localPosition();
  object->SetLocalPosition({p.x, y, p.z});
}

}  // namespace tilefall
