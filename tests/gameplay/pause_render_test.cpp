// The pause's parts of the play field as the renderer draws them: the pause
// button, the count over a field held still, and the hint and glow over a
// revived run's next tile.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/offscreen_renderer.h"
#include "platform/ui/ui_button.h"
#include "play_fixture.h"

namespace tilefall {
namespace {

int Brightness(SDL_Color c) { return (c.r + c.g + c.b) / 3; }

class PauseRenderTest : public testing::PlayTest {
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
  // Output pixel of a point of the UI (design units from the screen's centre).
  static SDL_Point OutputOfUI(float x, float y) {
    return {static_cast<int>((x + 540) / 2), static_cast<int>((960 - y) / 2)};
  }
  SDL_Color Pixel(SDL_Point p) const { return output_->PixelAt(p.x, p.y); }
  // Dark pixels (outlines, panels, tiles) in a square of `half` pixels around `centre`.
  int DarkPixelsAround(SDL_Point centre, int half) const {
    int dark = 0;
    for (int y = centre.y - half; y <= centre.y + half; ++y)
      for (int x = centre.x - half; x <= centre.x + half; ++x)
        if (Brightness(output_->PixelAt(x, y)) < 110) ++dark;
    return dark;
  }
  void Keep(const char* name) {
    if (const char* dir = std::getenv("TILEFALL_RENDER_SHOTS"))
      output_->CaptureScreenshot((std::filesystem::path(dir) / name).c_str());
  }
  std::unique_ptr<platform::OffscreenRenderer> output_;
};

TEST_F(PauseRenderTest, ThePauseButtonShowsInTheCornerAndTheCountOverTheStillField) {
  Begin(testing::EvenChart(120, 40, 500, 2000));
  StartRun();
  StepSeconds(0.5);
  output_->RenderFrame();
  // A dark disc with two light bars, in the top left corner.
  const auto centre = m->pauseControls().pauseButton->gameObject().position();
  const SDL_Point disc = OutputOfUI(centre.x, centre.y);
  EXPECT_LT(Brightness(Pixel(disc)), 110);                       // between the bars
  EXPECT_GT(Brightness(Pixel({disc.x - 5, disc.y})), 200);       // on a bar
  EXPECT_LT(Brightness(Pixel({disc.x - 30, disc.y})), 110);      // the disc beyond them

  ASSERT_TRUE(m->PauseRun());
  StepFrames(1);
  output_->RenderFrame();
  const SDL_Point count = OutputOfUI(0, 160);
  const int withoutCount = DarkPixelsAround(count, 60);
  m->ResumeRun();
  StepFrames(1);
  output_->RenderFrame();
  Keep("pause_count.png");
  // The field stands still: what changed is the outlined "3".
  EXPECT_GT(DarkPixelsAround(count, 60), withoutCount + 100);
}

TEST_F(PauseRenderTest, ARevivedRunShowsItsHintAndTheWaitingTileLightsUp) {
  Begin(testing::EvenChart(120, 20, 1000));
  StartRun();
  while (!m->runState().dead) StepFrames(1);
  StepSeconds(1.6);
  ASSERT_EQ(m->runDeath().deadStatus, DeadStatus::IDLE);
  output_->RenderFrame();
  const OnSNote* next = m->runTiles().noteToTouch;
  const auto tile = next->gameObject().position();
  const auto onScreen = m->field().noteCamera->WorldToScreenPoint({tile.x, tile.y + 100, 0});
  const SDL_Point body{static_cast<int>(onScreen.x / 2), static_cast<int>((1920 - onScreen.y) / 2)};
  const SDL_Point hint = OutputOfUI(-420, -960 + 486 - 120);  // the hint's panel, left of its text
  const int bodyBefore = Brightness(Pixel(body));
  EXPECT_GT(Brightness(Pixel(hint)), 180);  // the light field below the touch line

  m->Continue();
  StepSeconds(0.4);  // half a breath: the glow at its brightest
  output_->RenderFrame();
  Keep("revived_hint.png");
  EXPECT_GT(Brightness(Pixel(body)), bodyBefore + 40);
  EXPECT_LT(Brightness(Pixel(hint)), 150);
}

}  // namespace
}  // namespace tilefall
