#pragma once
// Fixture for drawing tests: an empty world, assets of plain test pictures
// (pictures/test/white, a 64 x 64 opaque white square, with the packed fonts
// beside them) and an offscreen software renderer to read pixels from.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/camera.h"
#include "platform/math.h"
#include "platform/render/offscreen_renderer.h"
#include "support/world_fixture.h"

namespace tilefall::testing {

class RenderTest : public WorldTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new offscreen output of the given size (replacing the last one).
  platform::OffscreenRenderer& Output(int width = 540, int height = 960);
  // A camera at `position` looking at `height` world units, clearing to `background`.
  platform::Camera* AddCamera(platform::Vector3 position, platform::Color background, float height = 1920);
  // Uses the packed assets instead of the test pictures.
  void UsePackedAssets();
  // Renders one frame (after an engine step, so components are awake).
  void Draw();

  std::unique_ptr<platform::OffscreenRenderer> output_;
  std::string assetsDir_;
};

bool SameColor(SDL_Color a, SDL_Color b, int tolerance = 3);
std::string Describe(SDL_Color c);

}  // namespace tilefall::testing
