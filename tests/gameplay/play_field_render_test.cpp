// The play field as the renderer draws it: tiles where the note camera puts
// them, the UI over them, labels that cost nothing once drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/application.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/picture_cache.h"
#include "platform/ui/ui_label.h"
#include "gameplay/player_bot.h"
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
    EXPECT_LT(Brightness(body), 70) << "tile at " << at.x << "," << at.y;
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST_F(PlayFieldRenderTest, TheLoadingOverlayCoversTheFieldUntilTheRunIsReady) {
  m->song = testing::EvenChart(120, 20, 500);
  ASSERT_TRUE(m->Init());
  StepFrames(1);
  output_->RenderFrame();
  Keep("play_field_loading.png");
  EXPECT_LT(Brightness(output_->PixelAt(60, 800)), 120);  // the light lanes are dimmed
  StepSeconds(1.25);
  output_->RenderFrame();
  EXPECT_GT(Brightness(output_->PixelAt(60, 800)), 180);
}

TEST_F(PlayFieldRenderTest, AnAutoplayedRunShowsItsScoreAndSparksWithoutRedrawingUnchangedText) {
  m->currentSongInfo.title = "Twinkle, Twinkle, Little Star";
  Begin(testing::EvenChart(120, 80, 400, 0, 100));
  engine().CreateObject("PlayerBot")->AddComponent<PlayerBot>(m);
  StartRun();
  StepSeconds(6);
  ASSERT_FALSE(m->run.dead);
  ASSERT_GT(m->score, 5);
  output_->RenderFrame();
  Keep("play_field_autoplay.png");
  EXPECT_GT(output_->stats().particlesDrawn, 0);
  // Ten more frames: the score keeps changing (digits come from the atlas), the
  // song name does not; neither makes new text.
  const auto before = output_->stats();
  for (int i = 0; i < 10; ++i) {
    StepFrames(1);
    output_->RenderFrame();
  }
  EXPECT_EQ(output_->stats().rasterisations, before.rasterisations);
  EXPECT_EQ(output_->stats().uploads, before.uploads);
  // The score's red digits are drawn near the top centre.
  int red = 0;
  for (int y = 60; y < 160; ++y)
    for (int x = 170; x < 370; ++x) {
      const SDL_Color c = output_->PixelAt(x, y);
      red += c.r > 180 && c.g < 110 && c.b < 120;
    }
  EXPECT_GT(red, 100);
}

TEST_F(PlayFieldRenderTest, ARunReadsNoPictureAfterItsFirstDrawnFrame) {
  // Short and long tiles, held and hit, with stars and sparks: what a run shows.
  std::vector<OnSSong::Note> notes;
  for (int i = 0; i < 16; ++i) notes.push_back({500.0f * i, i % 4 == 3 ? 1200.0f : 100.0f});
  Begin(testing::Chart(120, notes));
  output_->RenderFrame();  // the run's first frame: no tile has fallen yet
  const long loaded = output_->scene().pictures().uploads();
  EXPECT_GT(loaded, 0);
  engine().CreateObject("PlayerBot")->AddComponent<PlayerBot>(m);
  StartRun();
  for (int frame = 0; frame < 8 * 60; ++frame) {
    StepFrames(1);
    output_->RenderFrame();
  }
  ASSERT_FALSE(m->run.dead);
  EXPECT_GT(m->score, 10);
  EXPECT_GT(output_->stats().particlesDrawn, 0);
  EXPECT_EQ(output_->scene().pictures().uploads(), loaded);
}

TEST_F(PlayFieldRenderTest, AFailedDownloadShowsItsMessageAndTheRetryAndHomeButtons) {
  m->DownloadFail("Couldn't connect to server");
  StepSeconds(1.15);
  output_->RenderFrame();
  Keep("play_field_download_failed.png");
  // The output is half the design size: the retry button (green) left of the
  // home button (blue), both 400 units below the centre.
  const SDL_Color retry = output_->PixelAt(270 - 110 - 60, 480 + 200);
  const SDL_Color home = output_->PixelAt(270 + 110 + 60, 480 + 200);
  EXPECT_GT(retry.g, retry.r + 40) << "retry button";
  EXPECT_GT(home.b, home.r + 40) << "home button";
  EXPECT_FALSE(m->field().messageLabel->text().empty());
}

}  // namespace
}  // namespace tilefall
