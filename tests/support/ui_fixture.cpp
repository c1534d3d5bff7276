/*
 * Drives touch input from world coordinates: positions go through the fixture's camera to screen
 * points, reach Input as finger 0, and frames are stepped so that the engine can react.
 */
#include "support/ui_fixture.h"

#include "platform/ui/ui_root.h"

namespace tilefall::testing {

using platform::Input;
using platform::Vector2;

void UITest::SetUp() {
  WorldTest::SetUp();
  camera_ = engine().CreateObject("UICamera")->AddComponent<platform::Camera>();
  ui_ = engine().CreateObject("UIRoot");
  ui_->AddComponent<platform::UIRoot>();
}

Vector2 UITest::WorldOf(const platform::GameObject& object) {
  const auto p = object.position();
  return {p.x, p.y};
}

Vector2 UITest::ScreenAt(Vector2 world) const {
  const auto p = camera_->WorldToScreenPoint({world.x, world.y, 0});
  return {p.x, p.y};
}

Vector2 UITest::ScreenOf(const platform::GameObject& object) const { return ScreenAt(WorldOf(object)); }

void UITest::TapAt(Vector2 world) {
  Input::Tap(0, ScreenAt(world));
  StepFrames(2);
}

void UITest::Swipe(Vector2 from, Vector2 to, int frames, bool lift) {
  Input::BeginTouch(0, ScreenAt(from));
  StepFrames(1);
  // With 4 frames t runs 0.25, 0.5, 0.75, 1, so the last move lands on `to`; with 0 there is no
  // move and no division.
  for (int i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    Input::MoveTouch(0, ScreenAt({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}));
    StepFrames(1);
  }
  // Finger 0 is still down here, so the caller can go on with the gesture.
  if (!lift) return;
  Input::EndTouch(0, ScreenAt(to));
  StepFrames(1);
}

}  // namespace tilefall::testing
