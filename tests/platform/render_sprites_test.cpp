// Sprites, cameras and the letterbox, checked by the pixels the software renderer draws.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/box_collider_2d.h"
#include "platform/debug.h"
#include "platform/input.h"
#include "platform/physics2d.h"
#include "platform/render/design_viewport.h"
#include "platform/sdl_input.h"
#include "platform/ui/particle_emitter.h"
#include "platform/ui/ui_sprite.h"
#include "support/render_fixture.h"

namespace tilefall {
namespace {

using platform::Color;
using platform::UISprite;
using platform::Vector2;
using platform::Vector3;

constexpr Color kBackground{0, 0, 1, 1};  // pure blue
constexpr SDL_Color kBlue{0, 0, 255, 255};
constexpr SDL_Color kBlack{0, 0, 0, 255};

class RenderSpritesTest : public testing::RenderTest {
 protected:
  UISprite* AddSprite(Vector3 position, Vector2 size, Color tint, const char* picture = "test/white") {
    auto* object = engine().CreateObject("Sprite");
    object->SetLocalPosition(position);
    auto* sprite = object->AddComponent<UISprite>();
    sprite->SetSpriteName(picture);
    sprite->SetSize(size);
    sprite->SetColor(tint);
    return sprite;
  }
  SDL_Color At(int x, int y) { return output_->PixelAt(x, y); }
};

TEST_F(RenderSpritesTest, ATileShowsInItsColourWhereItsWorldPositionMapsOnScreen) {
  // The camera looks 500 units up the world; a 270 x 486 tile at (135, 700) sits
  // 200 units above the screen's centre, right of it by 135: at half size in a
  // 540 x 960 output its centre is at (337.5, 380).
  AddCamera({0, 500, 0}, kBackground);
  AddSprite({135, 700, 0}, {270, 486}, {1, 0, 0, 1});
  AddSprite({135, 5000, 0}, {270, 486}, {0, 1, 0, 1});  // far above the view
  Draw();
  EXPECT_TRUE(testing::SameColor(At(337, 380), {255, 0, 0, 255})) << testing::Describe(At(337, 380));
  EXPECT_TRUE(testing::SameColor(At(337 - 66, 380), {255, 0, 0, 255}));  // just inside its left edge (at 270)
  EXPECT_TRUE(testing::SameColor(At(337 - 70, 380), kBlue));               // just outside it
  EXPECT_TRUE(testing::SameColor(At(337, 380 - 124), kBlue));              // above its top (at 258.5)
  EXPECT_EQ(output_->stats().spritesDrawn, 1);
  EXPECT_EQ(output_->stats().culled, 1);  // the tile off screen costs a rectangle test, no drawing
}

TEST_F(RenderSpritesTest, DepthThenHierarchyOrderDecideWhatIsOnTopAndHiddenWidgetsAreNotDrawn) {
  AddCamera({0, 0, 0}, kBackground);
  auto* top = AddSprite({0, 0, 0}, {400, 400}, {1, 0, 0, 1});
  top->SetDepth(5);
  AddSprite({0, 0, 0}, {400, 400}, {0, 1, 0, 1});  // later in the hierarchy, lower depth: below
  auto* late = AddSprite({150, 0, 0}, {100, 100}, {1, 1, 0, 1});
  late->SetDepth(5);  // same depth as the red one, later: above it
  AddSprite({-150, 0, 0}, {100, 100}, {1, 1, 1, 0});  // fully transparent
  auto* inactive = AddSprite({-150, 150, 0}, {100, 100}, {1, 1, 1, 1});
  inactive->gameObject().SetActive(false);
  auto* disabled = AddSprite({-150, -150, 0}, {100, 100}, {1, 1, 1, 1});
  disabled->SetEnabled(false);
  Draw();
  EXPECT_TRUE(testing::SameColor(At(270, 480), {255, 0, 0, 255})) << testing::Describe(At(270, 480));
  EXPECT_TRUE(testing::SameColor(At(270 + 75, 480), {255, 255, 0, 255}));
  EXPECT_TRUE(testing::SameColor(At(270 - 75, 480), {255, 0, 0, 255}));
  EXPECT_TRUE(testing::SameColor(At(270 - 75, 480 - 75), {255, 0, 0, 255}));
  EXPECT_TRUE(testing::SameColor(At(270 - 75, 480 + 75), {255, 0, 0, 255}));
  EXPECT_EQ(output_->stats().spritesDrawn, 3);
}

TEST_F(RenderSpritesTest, AGroupFadesWhatIsBelowItAndTintMultipliesThePicture) {
  AddCamera({0, 0, 0}, {0, 0, 0, 1});
  auto* group = engine().CreateObject("Group");
  group->AddComponent<platform::Widget>()->SetAlpha(0.5f);
  auto* child = AddSprite({0, 0, 0}, {200, 200}, {1, 0.5f, 1, 1});
  child->gameObject().SetParent(group);
  Draw();
  const SDL_Color c = At(270, 480);
  EXPECT_TRUE(testing::SameColor(c, {128, 64, 128, 255}, 4)) << testing::Describe(c);
}

TEST_F(RenderSpritesTest, CamerasDrawInDepthOrderIntoTheirRectanglesAndOnlyTheirLayers) {
  auto* back = AddCamera({0, 0, 0}, kBackground);
  auto* front = AddCamera({0, 0, 0}, {0, 0, 0, 1});
  front->SetDepth(1);
  front->SetRect({0.5f, 0, 0.5f, 1});  // the right half of the screen
  front->SetOrthographicHeight(1920);
  back->SetCullingMask(1 << 0);
  front->SetCullingMask(1 << 3);
  auto* red = AddSprite({0, 0, 0}, {200, 200}, {1, 0, 0, 1});
  auto* green = AddSprite({0, 0, 0}, {200, 200}, {0, 1, 0, 1});
  green->gameObject().SetLayer(3);
  Draw();
  // The back camera: blue ground, the red square in the middle of the screen.
  EXPECT_TRUE(testing::SameColor(At(100, 480), kBlue));
  EXPECT_TRUE(testing::SameColor(At(260, 480), {255, 0, 0, 255})) << testing::Describe(At(260, 480));
  // The front camera cleared the right half black and drew the green square in its centre.
  EXPECT_TRUE(testing::SameColor(At(300, 100), kBlack));
  EXPECT_TRUE(testing::SameColor(At(405, 480), {0, 255, 0, 255})) << testing::Describe(At(405, 480));
  (void)red;
}

TEST_F(RenderSpritesTest, TheDesignScreenIsFittedIntoAnyWindowWithBlackBars) {
  struct Case {
    int width, height;
    SDL_Point bar, inside;
  };
  const Case cases[] = {
      {800, 960, {100, 480}, {200, 480}},  // wider: 540-pixel picture, 130-pixel bars left and right
      {540, 1200, {270, 100}, {270, 130}},  // taller: 960-pixel picture, 120-pixel bars above and below
      {1080, 1920, {-1, -1}, {0, 0}},       // the design aspect: no bars
  };
  AddCamera({0, 0, 0}, kBackground);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Output(c.width, c.height);
    Draw();
    if (c.bar.x >= 0) {
      EXPECT_TRUE(testing::SameColor(At(c.bar.x, c.bar.y), kBlack)) << testing::Describe(At(c.bar.x, c.bar.y));
    }
    EXPECT_TRUE(testing::SameColor(At(c.inside.x, c.inside.y), kBlue)) << testing::Describe(At(c.inside.x, c.inside.y));
  }
  const auto wide = platform::DesignViewport::Fit(800, 960, 1080, 1920);
  EXPECT_EQ(wide.x, 130);
  EXPECT_EQ(wide.width, 540);
}

TEST_F(RenderSpritesTest, AClickOnTheWindowReachesTheHitAreaDrawnUnderIt) {
  // A window wider than the design aspect, so the bars shift everything right.
  AddCamera({0, 0, 0}, kBackground);
  auto* target = AddSprite({-300, 400, 0}, {200, 200}, {1, 0, 0, 1});
  target->gameObject().AddComponent<platform::BoxCollider2D>(Vector2{200, 200}, Vector2{0, 0});
  Output(800, 960);
  Draw();
  // Find the red square on screen and click its middle.
  int minX = 800, maxX = -1, minY = 960, maxY = -1;
  for (int y = 0; y < 960; y += 2)
    for (int x = 0; x < 800; x += 2)
      if (testing::SameColor(At(x, y), {255, 0, 0, 255})) {
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  ASSERT_GE(maxX, 0) << "the square was not drawn";
  const float cx = (minX + maxX) / 2.0f, cy = (minY + maxY) / 2.0f;
  EXPECT_NEAR(cx, 130 + 270 - 150, 2);  // bar + centre - 300 units at half size
  SDL_Event click{};
  click.type = SDL_FINGERDOWN;
  click.tfinger.touchId = SDL_MOUSE_TOUCHID;
  click.tfinger.x = cx / 800;
  click.tfinger.y = cy / 960;
  const auto viewport = output_->scene().viewport();
  platform::SdlInput::HandleEvent(click, &viewport);
  StepFrames(1);
  ASSERT_EQ(platform::Input::touchCount(), 1);
  const Vector2 touch = platform::Input::GetTouch(0).position;
  EXPECT_NEAR(touch.x, 540 - 300, 3);
  EXPECT_NEAR(touch.y, 960 + 400, 3);
  const auto* camera = platform::Camera::allCameras().front();
  const Vector3 world = camera->ScreenToWorldPoint({touch.x, touch.y, 0});
  EXPECT_EQ(platform::Physics2D::OverlapPoint({world.x, world.y}), target->gameObject().GetComponent<platform::BoxCollider2D>());
}

TEST_F(RenderSpritesTest, FillCutsThePictureFromTheLeftFromTheBottomOrClockwiseFromTheTop) {
  AddCamera({0, 0, 0}, kBackground);
  auto* bar = AddSprite({-270, 0, 0}, {400, 400}, {1, 0, 0, 1});
  bar->SetFillAmount(0.5f);
  auto* column = AddSprite({270, 0, 0}, {400, 400}, {0, 1, 0, 1});
  column->SetFillMethod(UISprite::FillMethod::Vertical);
  column->SetFillAmount(0.25f);
  auto* ring = AddSprite({0, 600, 0}, {400, 400}, {1, 1, 0, 1});
  ring->SetFillMethod(UISprite::FillMethod::Radial360);
  ring->SetFillAmount(0.25f);
  Draw();
  // Horizontal: left half of the box (output x 35..135) drawn, right half not.
  EXPECT_TRUE(testing::SameColor(At(60, 480), {255, 0, 0, 255}));
  EXPECT_TRUE(testing::SameColor(At(160, 480), kBlue));
  // Vertical: the bottom quarter (output y 530..580) only.
  EXPECT_TRUE(testing::SameColor(At(405, 570), {0, 255, 0, 255}));
  EXPECT_TRUE(testing::SameColor(At(405, 500), kBlue));
  // Radial: a quarter clockwise from the top is the top-right quarter.
  EXPECT_TRUE(testing::SameColor(At(270 + 50, 180 - 50), {255, 255, 0, 255})) << testing::Describe(At(320, 130));
  EXPECT_TRUE(testing::SameColor(At(270 - 50, 180 - 50), kBlue));
  EXPECT_TRUE(testing::SameColor(At(270 + 50, 180 + 50), kBlue));
}

TEST_F(RenderSpritesTest, AMissingPictureIsAMagentaPlaceholderWithOneErrorPerName) {
  platform::LogCapture log;
  AddCamera({0, 0, 0}, kBackground);
  AddSprite({0, 0, 0}, {400, 400}, {0.2f, 0.2f, 0.2f, 1}, "test/no_such_picture");
  AddSprite({0, 600, 0}, {100, 100}, {1, 1, 1, 1}, "test/no_such_picture");
  for (int i = 0; i < 3; ++i) Draw();
  // Magenta and black quarters, untinted so that they stand out.
  EXPECT_TRUE(testing::SameColor(At(270 - 50, 480 - 50), {255, 0, 255, 255}, 10)) << testing::Describe(At(220, 430));
  EXPECT_TRUE(testing::SameColor(At(270 + 50, 480 - 50), kBlack, 10));
  int errors = 0;
  for (const auto& line : log.Lines()) errors += line.text.find("no_such_picture") != std::string::npos;
  EXPECT_EQ(errors, 1);
}

TEST_F(RenderSpritesTest, PanelsKeepTheirBordersAtTheirOwnSizeWhenSliced) {
  UsePackedAssets();
  AddCamera({0, 0, 0}, kBackground);
  // The packed panel (288 x 288, 60-unit borders) drawn at 1000 x 300: sliced,
  // its rounded corner stays 60 units (30 output pixels) big instead of stretching.
  auto* panel = AddSprite({0, 0, 0}, {1000, 300}, {1, 1, 1, 1}, "buttons/panel");
  panel->SetDrawType(UISprite::DrawType::Sliced);
  Output(540, 960);
  Draw();
  auto inkRow = [&](int y) {
    for (int x = 0; x < 540; ++x)
      if (!testing::SameColor(At(x, y), kBlue, 20)) return x;
    return -1;
  };
  const int top = 480 - 75;
  // Near the top edge the rounded corner indents the ink by its own radius (a
  // stretched corner would indent it three times as far); below the border the
  // edge is straight at the panel's left side (x = 20).
  EXPECT_GT(inkRow(top + 3), 20 + 5);
  EXPECT_LT(inkRow(top + 3), 20 + 25);
  EXPECT_NEAR(inkRow(top + 20), 20, 2);
  EXPECT_NEAR(inkRow(top + 45), 20, 2);
}

TEST_F(RenderSpritesTest, PicturesOfTilesKeepASharpEdgeAtTheSizeTheyShow) {
  UsePackedAssets();
  AddCamera({0, 0, 0}, {1, 1, 1, 1});
  AddSprite({0, 0, 0}, {270, 486}, {1, 1, 1, 1}, "tiles/tile_short");
  Output(1080, 1920);
  Draw();
  // Across the tile's left edge at mid-height: from the white ground to the tile's
  // body within two pixels.
  const int y = 960;
  const SDL_Color body = At(540, y);
  int between = 0;
  for (int x = 540 - 150; x < 540 - 100; ++x) {
    const SDL_Color c = At(x, y);
    const bool ground = testing::SameColor(c, {255, 255, 255, 255}, 12);
    const bool inside = testing::SameColor(c, body, 24);
    between += !ground && !inside;
  }
  EXPECT_LE(between, 2);
  EXPECT_FALSE(testing::SameColor(body, {255, 255, 255, 255}, 40)) << "the tile was not drawn";
}

TEST_F(RenderSpritesTest, ParticlesDrawAsFadingDotsWhereTheyFly) {
  AddCamera({0, 0, 0}, {0, 0, 0, 1});
  auto* object = engine().CreateObject("Sparks");
  auto* sparks = object->AddComponent<platform::ParticleEmitter>();
  sparks->SetMaxParticles(8);
  sparks->startSpeed = 0;
  sparks->startSize = 80;
  sparks->lifetime = 10;
  sparks->startColor = {1, 0.5f, 0, 1};
  StepFrames(1);
  sparks->Emit(1);
  Draw();
  const SDL_Color c = At(270, 480);
  EXPECT_GT(c.r, 150) << testing::Describe(c);
  EXPECT_LT(c.b, 10);
  EXPECT_EQ(output_->stats().particlesDrawn, 1);
}

TEST_F(RenderSpritesTest, AScreenshotIsAPngOfTheDrawnFrame) {
  AddCamera({0, 0, 0}, kBackground);
  AddSprite({0, 0, 0}, {540, 960}, {1, 0, 0, 1});
  Output(540, 960);
  StepFrames(1);
  const std::string path = dataDir() + "/shot.png";
  ASSERT_TRUE(output_->CaptureScreenshot(path.c_str()));
  SDL_Surface* png = IMG_Load(path.c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, 540);
  EXPECT_EQ(png->h, 960);
  SDL_Color c;
  SDL_GetRGBA(static_cast<Uint32*>(png->pixels)[480 * (png->pitch / 4) + 270] , png->format, &c.r, &c.g, &c.b, &c.a);
  SDL_FreeSurface(png);
  EXPECT_TRUE(testing::SameColor(c, {255, 0, 0, 255})) << testing::Describe(c);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp-" + std::to_string(getpid())));
}

}  // namespace
}  // namespace tilefall
