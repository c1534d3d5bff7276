// The home screen and the menu layer as the renderer draws them, at the
// window's 540 x 960 and the design 1080 x 1920, and in a taller and a wider
// aspect: the bars at the screen's edges, the song cards between them, nothing
// missing. TILEFALL_RENDER_SHOTS=<dir> keeps the pictures.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "home_test_support.h"
#include "core/levels/config_user_level.h"
#include "platform/render/design_viewport.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_root.h"
#include "screens/home/level_bar_in_menu.h"
#include "support/render_fixture.h"

namespace tilefall {
namespace {

using platform::OffscreenRenderer;

class HomeRenderTest : public testing::HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    camera_->SetCullingMask(0);  // the screens' own cameras draw
  }
  std::unique_ptr<OffscreenRenderer> Draw(int width, int height, const std::string& shot) {
    platform::Camera::SetScreenSize(width, height);
    platform::UIRoot::SetScreenSize(width, height);
    auto output = OffscreenRenderer::Create(width, height);
    if (!output) return nullptr;
    StepFrames(1);
    output->RenderFrame();
    if (const char* dir = std::getenv("TILEFALL_RENDER_SHOTS"))
      output->CaptureScreenshot((std::filesystem::path(dir) / (shot + ".png")).c_str());
    return output;
  }
  static int Magenta(const OffscreenRenderer& output) {
    int n = 0;
    for (int y = 0; y < output.height(); y += 4)
      for (int x = 0; x < output.width(); x += 4) {
        const SDL_Color c = output.PixelAt(x, y);
        n += c.r > 240 && c.g < 20 && c.b > 240;
      }
    return n;
  }
  // Bright green (the play buttons) somewhere on row y.
  static bool GreenOnRow(const OffscreenRenderer& output, int y) {
    for (int x = 0; x < output.width(); ++x) {
      const SDL_Color c = output.PixelAt(x, y);
      if (c.g > c.r + 60 && c.g > c.b + 40) return true;
    }
    return false;
  }
};

struct Aspect {
  int width, height;
  const char* name;
};

TEST_F(HomeRenderTest, TheSongListDrawsItsBarsCardsAndButtonsInEveryAspect) {
  for (const Aspect& aspect : {Aspect{540, 960, "song_list_540x960"}, Aspect{1080, 1920, "song_list_1080x1920"},
                               Aspect{540, 1170, "song_list_540x1170"}, Aspect{600, 800, "song_list_600x800"}}) {
    SCOPED_TRACE(aspect.name);
    platform::Camera::SetScreenSize(aspect.width, aspect.height);
    platform::UIRoot::SetScreenSize(aspect.width, aspect.height);
    OpenHome();
    StepSeconds(0.5);
    auto output = Draw(aspect.width, aspect.height, aspect.name);
    if (!output) GTEST_SKIP() << "no software renderer";
    EXPECT_EQ(Magenta(*output), 0);
    // The top bar's lives and the bottom bar's toggles lie at the edges whatever the aspect.
    const int h = output->height();
    const SDL_Color top = output->PixelAt(output->width() / 2, 2);
    const SDL_Color bottom = output->PixelAt(output->width() / 2, h - 3);
    EXPECT_LT(top.r + top.g + top.b, 3 * 90) << "the top bar's dark panel";
    EXPECT_LT(bottom.r + bottom.g + bottom.b, 3 * 200);
    // A free song's green play button is drawn in the list (the first card).
    bool green = false;
    for (int y = h / 3; y < h * 2 / 3 && !green; y += 2) green = GreenOnRow(*output, y);
    EXPECT_TRUE(green);
  }
}

// The level badge at the left of the top bar, in the accent colour, as the game
// draws its design screen into a window of each size (letterboxed in a wide one).
TEST_F(HomeRenderTest, TheLevelBadgeShowsInTheTopBarAtEverySize) {
  auto levels = std::make_shared<ConfigUserLevel>();
  ASSERT_TRUE(levels->AppendFromText("h\n" + std::to_string(ProfileHelper::Instance().Level()) + "\t0\t500\t0\t1\n"));
  GameManager::Instance().SetLevelTable(levels);
  platform::Camera::SetScreenSize(1080, 1920);
  platform::UIRoot::SetScreenSize(1080, 1920);
  OpenHome();
  StepSeconds(0.5);
  for (const Aspect& aspect : {Aspect{540, 960, "level_540x960"}, Aspect{1080, 1920, "level_1080x1920"},
                               Aspect{1920, 1080, "level_1920x1080"}}) {
    SCOPED_TRACE(aspect.name);
    auto output = OffscreenRenderer::Create(aspect.width, aspect.height);
    if (!output) GTEST_SKIP() << "no software renderer";
    StepFrames(1);
    output->RenderFrame();
    if (const char* dir = std::getenv("TILEFALL_RENDER_SHOTS"))
      output->CaptureScreenshot((std::filesystem::path(dir) / (std::string(aspect.name) + ".png")).c_str());
    // The badge's centre is 68 from the left and 80 from the top; sampled below
    // the number, inside the circle.
    const auto view = platform::DesignViewport::Fit(aspect.width, aspect.height, 1080, 1920);
    const platform::Vector2 at = view.DesignToOutput({68, 1920 - 116});
    const SDL_Color badge = output->PixelAt(static_cast<int>(at.x), static_cast<int>(at.y));
    // The accent's warm gold, as the round picture shades it.
    EXPECT_TRUE(badge.r > 140 && badge.r > badge.b + 30 && badge.g > badge.b + 20) << testing::Describe(badge);
  }
  EXPECT_EQ(Menu().levelBar->lblLevel->text(), std::to_string(ProfileHelper::Instance().Level()));
}

TEST_F(HomeRenderTest, TheBattleHomeAndThePremiumTabDraw) {
  OpenHome(GroupHomeSceneType::BattleHome);
  StepSeconds(0.5);
  auto output = Draw(540, 960, "battle_home_540x960");
  if (!output) GTEST_SKIP() << "no software renderer";
  EXPECT_EQ(Magenta(*output), 0);
  auto big = Draw(1080, 1920, "battle_home_1080x1920");
  EXPECT_EQ(Magenta(*big), 0);

  GroupHomeSceneManager::Instance().OpenPanel(GroupHomeSceneType::SongList);
  Panel().ShowPremiumTab();
  StepSeconds(0.5);
  auto premium = Draw(540, 960, "song_list_premium_540x960");
  EXPECT_EQ(Magenta(*premium), 0);
}

}  // namespace
}  // namespace tilefall
