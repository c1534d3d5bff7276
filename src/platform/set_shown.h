#pragma once
// Shows or hides a scene object, or the object a component sits on. A part a
// layout left out (null) is skipped, so controllers call it on whatever they
// found without checking first.
#include "platform/component.h"
#include "platform/game_object.h"

namespace tilefall::platform {

inline void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
inline void SetShown(Component* component, bool shown) {
  if (component) component->gameObject().SetActive(shown);
}

}  // namespace tilefall::platform
