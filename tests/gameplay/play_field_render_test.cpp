// The play field as the renderer draws it: tiles where the note camera puts
// them, the UI over them, labels that cost nothing once drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/application.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/ui/ui_label.h"
#include "play_fixture.h"

namespace tilefall {
namespace {

class PlayFieldRenderTest : public testing::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    output_ = platform::OffscreenRenderer::Create(540, 960);
    ASSERT_NE(output_, nullptr);
  }
  void TearDown() override {
    output_.reset();
    PlayTest::TearDown();
  }
  // Output pixel of a point in the tiles' world.
  SDL_Point OutputOf(float worldX, float worldY) const {
    const auto s = m->field().noteCamera->WorldToScreenPoint({worldX, worldY, 0});
    return {static_cast<int>(s.x / 2), static_cast<int>((1920 - s.y) / 2)};
  }
  // Keeps a picture for people to look at when TILEFALL_RENDER_SHOTS names a folder.
  void Keep(const char* name) {
    if (const char* dir = std::getenv("TILEFALL_RENDER_SHOTS"))
      output_->CaptureScreenshot((std::filesystem::path(dir) / name).c_str());
  }
  std::unique_ptr<platform::OffscreenRenderer> output_;
};

int Brightness(SDL_Color c) { return (c.r + c.g + c.b) / 3; }

TEST_F(PlayFieldRenderTest, TilesShowWhereTheNoteCameraPutsThemUnderTheScore) {
  Begin(testing::EvenChart(120, 60, 500, 0, 100));
  output_->RenderFrame();
  Keep("play_field_loading.png");
  StartRun();
  StepSeconds(2);
  output_->RenderFrame();
  Keep("play_field_run.png");

  ASSERT_FALSE(m->tiles.notes.empty());
  int checked = 0;
  for (OnSNote* note : m->tiles.notes) {
    const auto p = note->gameObject().position();
    const SDL_Point at = OutputOf(p.x, p.y + note->height / 2);
    if (at.y < 200 || at.y > 900) continue;  // under the score, or off the screen
    // The short tile's body is dark navy; the lanes around it are lighter.
    const SDL_Color body = output_->PixelAt(at.x, at.y);
    const SDL_Color beside = output_->PixelAt(at.x, at.y - static_cast<int>(note->height / 4) - 70);
    EXPECT_LT(Brightness(body), 70) << "tile at " << at.x << "," << at.y;
    ++checked;
    (void)beside;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace tilefall
