// The play field as the renderer draws it: tiles where the note camera puts
// them, the UI over them, labels that cost nothing once drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "gameplay/hit_feedback.h"
#include "gameplay/lane_touch_point.h"
#include "platform/application.h"
#include "platform/keyboard_lanes.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/picture_cache.h"
#include "platform/ui/localization.h"
#include "platform/ui/particle_emitter.h"
#include "platform/ui/ui_label.h"
#include "gameplay/player_bot.h"
#include "play_fixture.h"
#include "support/render_fixture.h"

namespace tilefall {
namespace {
using testing::Describe;
using testing::SameColor;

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
  StepSeconds(0.5);  // running still: the first tile is leaving the touch line
  output_->RenderFrame();
  Keep("play_field_run.png");

  ASSERT_FALSE(m->runTiles().notes.empty());
  int checked = 0;
  for (OnSNote* note : m->runTiles().notes) {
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
  ASSERT_TRUE(m->Init(testing::EvenChart(120, 20, 500)));
  StepFrames(1);
  output_->RenderFrame();
  Keep("play_field_loading.png");
  EXPECT_LT(Brightness(output_->PixelAt(60, 800)), 120);  // the light lanes are dimmed
  StepSeconds(1.25);
  output_->RenderFrame();
  EXPECT_GT(Brightness(output_->PixelAt(60, 800)), 180);
}

TEST_F(PlayFieldRenderTest, AnAutoplayedRunShowsItsScoreAndSparksWithoutRedrawingUnchangedText) {
  OnManagerAccess::SongInfo(*m).title = "Twinkle, Twinkle, Little Star";
  Begin(testing::EvenChart(120, 80, 400, 0, 100));
  engine().CreateObject("PlayerBot")->AddComponent<PlayerBot>(m);
  StartRun();
  StepSeconds(6);
  ASSERT_FALSE(m->runState().dead);
  ASSERT_GT(m->Outcome().score, 5);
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
  // The score's white digits are drawn near the top centre, on the dark strip
  // that keeps them readable over tiles; nothing there is an error's red.
  int white = 0, red = 0, dark = 0;
  for (int y = 60; y < 160; ++y)
    for (int x = 170; x < 370; ++x) {
      const SDL_Color c = output_->PixelAt(x, y);
      white += c.r > 230 && c.g > 230 && c.b > 230;
      red += c.r > 180 && c.g < 110 && c.b < 120;
      dark += Brightness(c) < 70;
    }
  EXPECT_GT(white, 100);
  EXPECT_EQ(red, 0);
  EXPECT_GT(dark, 2000);  // the strip under the digits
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
  ASSERT_FALSE(m->runState().dead);
  EXPECT_GT(m->Outcome().score, 10);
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


// --- Hit feedback ---

class HitFeedbackRenderTest : public PlayFieldRenderTest {
 protected:
  void SetUp() override {
    PlayFieldRenderTest::SetUp();
    platform::Localization::LoadCsv(
        "KEY,English\nrating_perfect,Perfect\nrating_great,Great\nrating_cool,Cool\n");
    platform::Localization::LoadAndSelect("English");
  }
  // The sparks are left out of a picture that is to show the words alone.
  void ClearSparks() {
    const auto& f = m->field();
    for (platform::ParticleEmitter* e : {f.vfxPerfect, f.vfxTextPerfect, f.vfxGreat, f.vfxTextGreat, f.vfxTextCool}) {
      e->Stop();
      e->Clear();
    }
  }
  HitFeedback& feedback() { return *m->field().hitFeedback; }
};

bool IsWordColour(SDL_Color c, SDL_Color fill) { return SameColor(c, fill, 40); }

SDL_Color Fill(const platform::UILabel& word) {
  const auto c = word.color();
  return {Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), 255};
}

TEST_F(HitFeedbackRenderTest, TheRatingWordShowsOverTheLaneThatWasHit) {
  Begin(testing::EvenChart(120, 40, 500, 0, 100));
  StartRun();
  StepSeconds(0.3);
  output_->RenderFrame();  // the words were prepared ahead, with the field's other texts
  const auto textWork = output_->stats().rasterisations;
  std::vector<int> lanes;
  for (int hit = 0; hit < 4; ++hit) {
    ASSERT_NE(m->runTiles().noteToTouch, nullptr);
    const int lane = LaneOf(m->runTiles().noteToTouch);
    HitNext();
    Release(1);
    StepFrames(2);
    ClearSparks();
    output_->RenderFrame();
    if (hit == 0) Keep("play_field_rating_word.png");
    const platform::UILabel* word = feedback().shownWord();
    ASSERT_NE(word, nullptr);
    EXPECT_FALSE(word->text().empty());
    // Where the word's colour is drawn, in output pixels: its middle lies over the hit lane.
    const SDL_Color fill = Fill(*word);
    long sumX = 0, count = 0;
    for (int y = 0; y < 960; y += 2)
      for (int x = 0; x < 540; x += 2)
        if (IsWordColour(output_->PixelAt(x, y), fill)) {
          sumX += x;
          ++count;
        }
    ASSERT_GT(count, 150) << "hit " << hit << ": no word drawn";
    const int middle = static_cast<int>(sumX / count);
    EXPECT_EQ(middle / 135, lane) << "hit " << hit << ": the word's middle at x " << middle;
    lanes.push_back(lane);
  }
  EXPECT_NE(lanes[0], lanes[1]);  // next tiles change lane: the word followed
  EXPECT_EQ(output_->stats().rasterisations, textWork) << "no hit rasterises its word";
  // Once its short life is over the word is gone.
  StepSeconds(HitFeedback::kWordSeconds + 0.1);
  EXPECT_EQ(feedback().shownWord(), nullptr);
}

TEST_F(HitFeedbackRenderTest, ALaneLightsWhileItsKeyIsHeldAndDimsAfter) {
  platform::KeyboardLanes::GetSeams().lanePoint = TouchLinePoint;
  Begin(testing::EvenChart(120, 40, 500, 0, 100));
  // Below the touch line, where no tile lies before the start.
  const auto sample = [&](int lane) { return output_->PixelAt(lane * 135 + 67, 900); };
  output_->RenderFrame();
  const SDL_Color dark = sample(3);
  platform::KeyboardLanes::Press(3);
  StepFrames(2);
  output_->RenderFrame();
  Keep("play_field_lit_lane.png");
  EXPECT_TRUE(feedback().laneLit(3));
  EXPECT_FALSE(feedback().laneLit(2));
  const SDL_Color lit = sample(3);
  EXPECT_LT(lit.r + 25, dark.r) << "a blue wash: " << Describe(dark) << " -> " << Describe(lit);
  EXPECT_TRUE(SameColor(sample(2), sample(0))) << "the other lanes stay as they were";
  platform::KeyboardLanes::Release(3);
  StepSeconds(0.4);
  output_->RenderFrame();
  EXPECT_FALSE(feedback().laneLit(3));
  EXPECT_TRUE(SameColor(sample(3), dark)) << Describe(sample(3));
}

TEST_F(HitFeedbackRenderTest, AHitTileFlashesThenStaysAsAPaleMark) {
  Begin(testing::EvenChart(120, 40, 500, 0, 100));
  StartRun();
  StepSeconds(0.3);
  OnSNote* tile = m->runTiles().noteToTouch;
  ASSERT_NE(tile, nullptr);
  const auto centre = [&] {
    const auto p = tile->gameObject().position();
    return OutputOf(p.x, std::max(p.y, m->screenBottom()) + 120);
  };
  output_->RenderFrame();
  const SDL_Point at = centre();
  EXPECT_LT(Brightness(output_->PixelAt(at.x, at.y)), 70) << "an unplayed tile is dark";
  HitNext();
  Release(1);
  StepFrames(1);
  output_->RenderFrame();
  const SDL_Point flashAt = centre();
  const SDL_Color flash = output_->PixelAt(flashAt.x, flashAt.y);
  EXPECT_GT(Brightness(flash), 200) << "the flash: " << Describe(flash);
  StepSeconds(0.3);
  output_->RenderFrame();
  const SDL_Point markAt = centre();
  const SDL_Color mark = output_->PixelAt(markAt.x, markAt.y);
  EXPECT_GT(Brightness(mark), 120) << "played: " << Describe(mark);
  EXPECT_LT(Brightness(mark), Brightness(flash)) << "the flash has faded";
}

TEST_F(HitFeedbackRenderTest, AHeldLongTileShowsItsFillingPart) {
  Begin(testing::Chart(120, {{0, 2000}, {3000, 100}}));
  StartRun();
  StepSeconds(0.25);  // the long tile's bottom has just reached the touch line
  OnSNote* tile = m->runTiles().noteToTouch;
  ASSERT_NE(dynamic_cast<OnLong*>(tile), nullptr);
  HitNext();
  StepSeconds(0.3);
  output_->RenderFrame();
  Keep("play_field_long_held.png");
  // Below the touch line the filled part shows in its light blue.
  const auto p = tile->gameObject().position();
  const SDL_Point at = OutputOf(p.x + 60, m->touchLineY() - 100);
  const SDL_Color held = output_->PixelAt(at.x, at.y);
  EXPECT_GT(held.b, 200) << Describe(held);
  EXPECT_GT(Brightness(held), 150) << Describe(held);
  Release(1);
  StepFrames(1);
  output_->RenderFrame();
  const SDL_Color played = output_->PixelAt(at.x, at.y);
  EXPECT_FALSE(SameColor(played, held, 10)) << "let go, the part calms down: " << Describe(played);
}

TEST_F(HitFeedbackRenderTest, TheTileThatLeftTheScreenShowsRedAtTheDeathAndTheFieldShakes) {
  Begin(testing::EvenChart(120, 40, 500, 0, 100));
  StartRun();
  StepSeconds(0.5);
  // Nobody plays: the first tile leaves the screen and the run dies.
  for (int i = 0; i < 600 && !m->runState().dead; ++i) StepFrames(1);
  ASSERT_TRUE(m->runState().dead);
  ASSERT_FALSE(m->runDeath().missedTap);
  OnSNote* culprit = m->runTiles().noteToTouch;
  ASSERT_NE(culprit, nullptr);
  const float baseX = 0;
  StepFrames(3);
  EXPECT_NE(m->field().noteCamera->gameObject().localPosition().x, baseX) << "the field shakes";
  StepSeconds(HitFeedback::kShakeSeconds);
  EXPECT_EQ(m->field().noteCamera->gameObject().localPosition().x, baseX) << "and stands still again";
  StepSeconds(1.3);  // the blinking is over: the culprit stays shown
  ASSERT_TRUE(culprit->gameObject().activeSelf());
  output_->RenderFrame();
  Keep("play_field_death_culprit.png");
  const auto p = culprit->gameObject().position();
  const SDL_Point at = OutputOf(p.x, p.y + culprit->height / 2);
  const SDL_Color c = output_->PixelAt(at.x, at.y);
  EXPECT_GT(c.r, 180) << Describe(c);
  EXPECT_LT(c.g, 110) << Describe(c);
}

}  // namespace
}  // namespace tilefall
