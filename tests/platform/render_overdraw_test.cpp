// Clears and fills that an opaque full-screen picture hides are left out, and the
// frame's pixels are the same as if they were drawn.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/ui_sprite.h"
#include "support/render_fixture.h"

namespace tilefall {
namespace {

using platform::Color;
using platform::UISprite;
using platform::Vector2;
using platform::Vector3;

constexpr Color kRed{1, 0, 0, 1};
constexpr SDL_Color kRedPixel{255, 0, 0, 255};
constexpr SDL_Color kWhitePixel{255, 255, 255, 255};
constexpr SDL_Color kBlackPixel{0, 0, 0, 255};

class RenderOverdrawTest : public testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // 64 x 64, white, its left half fully transparent.
    SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(half, nullptr, SDL_MapRGBA(half->format, 255, 255, 255, 255));
    const SDL_Rect left{0, 0, 32, 64};
    SDL_FillRect(half, &left, SDL_MapRGBA(half->format, 255, 255, 255, 0));
    IMG_SavePNG(half, (std::filesystem::path(assetsDir_) / "pictures" / "test" / "half.png").c_str());
    SDL_FreeSurface(half);
  }

  UISprite* AddBackground(const char* picture = "test/white", Vector2 size = {1080, 1920}) {
    auto* object = engine().CreateObject("Background");
    auto* sprite = object->AddComponent<UISprite>();
    sprite->SetSpriteName(picture);
    sprite->SetSize(size);
    return sprite;
  }

  // Draws a frame and returns how many clears it drew and left out.
  std::pair<int64_t, int64_t> DrawCountingClears() {
    const platform::RenderStats before = output_->stats();
    Draw();
    return {output_->stats().clears - before.clears, output_->stats().clearsSkipped - before.clearsSkipped};
  }

  // The number of pixels in `rect` of the output that are not `expected`.
  int PixelsNot(SDL_Color expected, SDL_Rect rect) {
    int wrong = 0;
    for (int y = rect.y; y < rect.y + rect.h; ++y)
      for (int x = rect.x; x < rect.x + rect.w; ++x)
        if (!testing::SameColor(output_->PixelAt(x, y), expected, 0)) ++wrong;
    return wrong;
  }
};

TEST_F(RenderOverdrawTest, AnOpaqueFullScreenPictureHidesEveryClearAndLeavesNoPixelOfTheFrameBefore) {
  Output(540, 960);
  AddCamera({0, 0, 0}, kRed);
  Draw();  // a red frame first: nothing of it may show through what is skipped next
  ASSERT_EQ(PixelsNot(kRedPixel, {0, 0, 540, 960}), 0);

  AddBackground();
  const auto [drawn, skipped] = DrawCountingClears();
  EXPECT_EQ(drawn, 0);
  EXPECT_EQ(skipped, 3);  // the whole output, the empty screen, the camera's background
  EXPECT_EQ(PixelsNot(kWhitePixel, {0, 0, 540, 960}), 0);
}

TEST_F(RenderOverdrawTest, WithBarsOnlyTheBarsAreClearedUnderTheFullScreenPicture) {
  Output(800, 960);  // the 540-wide screen in the middle, 130 pixels of bars each side
  AddCamera({0, 0, 0}, kRed);
  AddBackground("test/white", {4000, 4000});  // far wider than the screen: cut to it
  const auto [drawn, skipped] = DrawCountingClears();
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(skipped, 2);
  EXPECT_EQ(PixelsNot(kBlackPixel, {0, 0, 130, 960}), 0);
  EXPECT_EQ(PixelsNot(kWhitePixel, {130, 0, 540, 960}), 0);
  EXPECT_EQ(PixelsNot(kBlackPixel, {670, 0, 130, 960}), 0);
}

TEST_F(RenderOverdrawTest, APictureThatDoesNotHideTheWholeScreenKeepsTheCamerasClear) {
  struct Case {
    const char* name;
    const char* picture;
    Vector2 size;
    float alpha;
    float fill;
    SDL_Point redAt;  // a pixel where the camera's background must show
  };
  const Case cases[] = {
      {"see-through pixels", "test/half", {1080, 1920}, 1, 1, {60, 480}},
      {"faded", "test/white", {1080, 1920}, 0.5f, 1, {-1, -1}},
      {"smaller than the screen", "test/white", {1000, 1920}, 1, 1, {5, 480}},
      {"partly filled", "test/white", {1080, 1920}, 1, 0.5f, {500, 480}},
  };
  Output(540, 960);
  AddCamera({0, 0, 0}, kRed);
  UISprite* background = AddBackground();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    background->SetSpriteName(c.picture);
    background->SetSize(c.size);
    background->SetAlpha(c.alpha);
    background->SetFillAmount(c.fill);
    // The camera's own clear still hides the output's clear and the empty screen.
    const auto [drawn, skipped] = DrawCountingClears();
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(skipped, 2);
    if (c.redAt.x >= 0) {
      EXPECT_TRUE(testing::SameColor(output_->PixelAt(c.redAt.x, c.redAt.y), kRedPixel))
          << testing::Describe(output_->PixelAt(c.redAt.x, c.redAt.y));
    } else {
      // Half white over red.
      EXPECT_TRUE(testing::SameColor(output_->PixelAt(270, 480), {255, 128, 128, 255}, 2))
          << testing::Describe(output_->PixelAt(270, 480));
    }
  }
}

TEST_F(RenderOverdrawTest, WithNothingCoveringTheScreenEveryClearIsDrawn) {
  Output(540, 960);
  AddCamera({0, 0, 0}, kRed)->SetClearFlags(platform::CameraClearFlags::Depth);
  AddBackground("test/white", {500, 500});
  const auto [drawn, skipped] = DrawCountingClears();
  EXPECT_EQ(drawn, 2);  // the output and the empty screen; the camera clears nothing
  EXPECT_EQ(skipped, 0);
  EXPECT_TRUE(testing::SameColor(output_->PixelAt(5, 5), {18, 20, 38, 255})) << testing::Describe(output_->PixelAt(5, 5));
  EXPECT_EQ(PixelsNot(kWhitePixel, {146, 356, 248, 248}), 0);
}

}  // namespace
}  // namespace tilefall
