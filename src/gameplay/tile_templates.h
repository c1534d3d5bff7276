#pragma once
// The short and long tile templates of the gameplay scene: each call lays out one
// new tile object (hidden) under `parent` with its sprites and parts.
#include "platform/game_object.h"

namespace tilefall {

class OnSimp;
class OnLong;

OnSimp* CreateSimpleNoteObject(platform::GameObject* parent);
OnLong* CreateLongNoteObject(platform::GameObject* parent);

}  // namespace tilefall
