/*
 * Gives a test a world whose assets are one generated picture and a link to the packed fonts, and
 * renders it offscreen for pixel checks. SetUp builds on the world fixture and then redirects the
 * assets path. A test adds a camera, calls Draw and reads from the renderer held in output_.
 */
#include "support/render_fixture.h"

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "platform/application.h"
#include "platform/engine.h"
#include "platform/game_object.h"

namespace tilefall::testing {
namespace fs = std::filesystem;

void RenderTest::SetUp() {
  WorldTest::SetUp();
  assetsDir_ = MakeTempDir("tilefall-render");
  fs::create_directories(fs::path(assetsDir_) / "pictures" / "test");
  SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
  IMG_SavePNG(white, (fs::path(assetsDir_) / "pictures" / "test" / "white.png").c_str());
  SDL_FreeSurface(white);
  const char* packed = std::getenv("TILEFALL_ASSETS");
  // A relative link target would be resolved from the link's own folder, hence the absolute path.
  fs::create_directory_symlink(fs::absolute(fs::path(packed ? packed : "assets") / "fonts"),
                               fs::path(assetsDir_) / "fonts");
  // Has to follow WorldTest::SetUp, which sets the assets path itself when TILEFALL_ASSETS is set.
  platform::Application::SetAssetsPath(assetsDir_);
}

void RenderTest::TearDown() {
  output_.reset();
  WorldTest::TearDown();
  std::error_code error;
  fs::remove_all(assetsDir_, error);
}

void RenderTest::UsePackedAssets() {
  const char* packed = std::getenv("TILEFALL_ASSETS");
  platform::Application::SetAssetsPath(packed ? packed : "assets");
}

platform::OffscreenRenderer& RenderTest::Output(int width, int height) {
  // Assigning destroys the previous renderer, so references from earlier calls must not be used
  // afterwards.
  output_ = platform::OffscreenRenderer::Create(width, height);
  if (!output_) throw std::runtime_error("no offscreen renderer");
  return *output_;
}

platform::Camera* RenderTest::AddCamera(platform::Vector3 position, platform::Color background, float height) {
  auto* object = engine().CreateObject("Camera");
  object->SetLocalPosition(position);
  auto* camera = object->AddComponent<platform::Camera>();
  camera->SetOrthographicHeight(height);
  camera->SetBackgroundColor(background);
  return camera;
}

void RenderTest::Draw() {
  StepFrames(1);
  if (!output_) Output();
  output_->RenderFrame();
}

bool SameColor(SDL_Color a, SDL_Color b, int tolerance) {
  // Alpha is not compared. With tolerance 3, a channel of 255 matches 252 but not 251.
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Describe(SDL_Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

}  // namespace tilefall::testing
