#pragma once
// A world with a UI camera at the origin showing the 1080 x 1920 design screen
// (world units equal screen pixels, the origin at the screen's centre) and a UI
// root to build widgets under, with helpers to touch widgets where they are.
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "support/world_fixture.h"

namespace tilefall::testing {

class UITest : public WorldTest {
 protected:
  void SetUp() override;

  platform::Vector2 ScreenAt(platform::Vector2 world) const;
  platform::Vector2 ScreenOf(const platform::GameObject& object) const;
  // Press and release on the spot, two frames.
  void TapAt(platform::Vector2 world);
  void Tap(const platform::GameObject& object) { TapAt(WorldOf(object)); }
  // A finger from `from` to `to` in `frames` moves of one frame each (and a frame
  // for the press), then lifted (one more frame) unless `lift` is false.
  void Swipe(platform::Vector2 from, platform::Vector2 to, int frames, bool lift = true);
  static platform::Vector2 WorldOf(const platform::GameObject& object);

  platform::Camera* camera_ = nullptr;
  platform::GameObject* ui_ = nullptr;
};

}  // namespace tilefall::testing
