// A screen layout as the renderer draws it: its pictures, nine-slice buttons,
// labels and progress fill where the layout puts them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/offscreen_renderer.h"
#include "platform/ui/layout.h"
#include "platform/game_object.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_scroll_list.h"
#include "platform/ui/ui_sprite.h"
#include "support/ui_fixture.h"

namespace tilefall {
namespace {

using namespace platform;

class RenderLayoutTest : public testing::UITest {};

TEST_F(RenderLayoutTest, TheExampleMenuDrawsItsPicturesWhereItsAnchorsPlaceThem) {
  HandlerTable handlers;
  handlers.OnClick("OnPlay", [] {}).OnClick("OnSettings", [] {}).OnToggle("OnSound", [](bool) {}).OnItemClick(
      "OnBuy", [](int32_t) {});
  Localization::LoadCsv("KEY,English\nmenu.play,Play\n");
  Localization::LoadAndSelect("English");
  ASSERT_NE(Layout::Load("example_menu", *ui_, handlers), nullptr);
  auto output = OffscreenRenderer::Create(540, 960);
  ASSERT_NE(output, nullptr);
  StepFrames(1);
  output->RenderFrame();
  if (const char* dir = std::getenv("TILEFALL_RENDER_SHOTS"))
    output->CaptureScreenshot((std::filesystem::path(dir) / "example_menu.png").c_str());

  // The green Play button at (0, 200): 480 x 160 units, so 240 x 80 pixels around (270, 380).
  const SDL_Color play = output->PixelAt(270 - 100, 380);
  EXPECT_GT(play.g, play.r + 40) << "not the green button";
  // Its label: light text in the button's middle.
  int light = 0;
  for (int x = 230; x < 310; ++x) light += output->PixelAt(x, 380).r > 200 && output->PixelAt(x, 380).g > 200;
  EXPECT_GT(light, 3);
  // The background picture fills the screen: no empty screen colour in a corner.
  const SDL_Color corner = output->PixelAt(5, 955);
  EXPECT_FALSE(corner.r == 18 && corner.g == 20 && corner.b == 38);
  // Nothing is missing: no magenta placeholder anywhere.
  int magenta = 0;
  for (int y = 0; y < 960; y += 4)
    for (int x = 0; x < 540; x += 4) {
      const SDL_Color c = output->PixelAt(x, y);
      magenta += c.r > 240 && c.g < 20 && c.b > 240;
    }
  EXPECT_EQ(magenta, 0);
}

}  // namespace
}  // namespace tilefall

namespace tilefall {
namespace {

using namespace platform;

TEST_F(RenderLayoutTest, RowsOfAScrollListShowOnlyWithinTheList) {
  GameObject* list = engine().CreateObject("List");
  list->SetParent(ui_);
  list->AddComponent<Widget>()->SetSize({400, 200});
  list->AddComponent<UIScrollList>();
  GameObject* row = engine().CreateObject("Row");
  row->SetParent(list);
  auto* sprite = row->AddComponent<UISprite>();
  sprite->SetSpriteName("buttons/btn_green");
  sprite->SetSize({400, 600});  // three times as tall as the list
  auto output = OffscreenRenderer::Create(540, 960);
  ASSERT_NE(output, nullptr);
  StepFrames(1);
  output->RenderFrame();

  // The list spans design y -100..100, that is pixels 430..530 at half scale.
  const auto green = [&](int x, int y) {
    const SDL_Color c = output->PixelAt(x, y);
    return c.g > c.r + 40;
  };
  EXPECT_TRUE(green(270, 480));
  EXPECT_FALSE(green(270, 420)) << "drawn above the list";
  EXPECT_FALSE(green(270, 540)) << "drawn below the list";
}

}  // namespace
}  // namespace tilefall

namespace tilefall {
namespace {

using namespace platform;

TEST_F(RenderLayoutTest, ASlicedButtonHasNoSeamsAtAScaleBetweenPixels) {
  GameObject* button = engine().CreateObject("Button");
  button->SetParent(ui_);
  auto* sprite = button->AddComponent<UISprite>();
  sprite->SetSpriteName("buttons/btn_green");
  sprite->SetDrawType(UISprite::DrawType::Sliced);
  sprite->SetSize({481, 167});
  // 600 x 800 shows the design screen at 800/1920 of its size: edges fall between pixels.
  auto output = OffscreenRenderer::Create(600, 800);
  ASSERT_NE(output, nullptr);
  StepFrames(1);
  output->RenderFrame();
  const int cx = 300, cy = 400;
  const int halfW = static_cast<int>(481 * 800.0 / 1920 / 2), halfH = static_cast<int>(167 * 800.0 / 1920 / 2);
  const SDL_Color middle = output->PixelAt(cx, cy);
  for (int x = cx - halfW + 8; x <= cx + halfW - 8; ++x) {
    const SDL_Color c = output->PixelAt(x, cy);
    ASSERT_LE(std::abs(c.g - middle.g) + std::abs(c.r - middle.r) + std::abs(c.b - middle.b), 24) << "seam at x " << x;
  }
  for (int y = cy - halfH + 8; y <= cy + halfH - 8; ++y) {
    const SDL_Color c = output->PixelAt(cx, y);
    ASSERT_GT(c.g, c.r + 40) << "seam at y " << y;
  }
}

}  // namespace
}  // namespace tilefall
