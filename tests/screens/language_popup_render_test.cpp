// The language popup as the renderer draws it over the settings panel, in windows
// of 540 x 960, 1080 x 1920 and 1920 x 1080 at either resolution the HD option
// picks: its panel, title and close button inside the design area, every one of
// its 13 rows reachable inside the list, flags drawn from packed pictures (no
// placeholder), its rows running right to left in Arabic, in English, Japanese and
// Arabic. And the settings panel below it following a change of language at once:
// the language's name and, in Arabic, its rows mirrored and labels aligned right.
// TILEFALL_RENDER_SHOTS=<dir> keeps the pictures.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "core/config/game_consts.h"
#include "home_test_support.h"
#include "platform/player_prefs.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/render_view.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/widget.h"
#include "screens/popups/choose_language_item_view.h"
#include "screens/popups/choose_language_pop_up.h"
#include "screens/settings/setting_scene_controller.h"

namespace tilefall {
namespace {

using platform::OffscreenRenderer;

// A rectangle in output pixels, top-left origin.
struct PixelRect {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool Inside(const PixelRect& outer, float slack = 1) const {
    return left >= outer.left - slack && top >= outer.top - slack && right <= outer.right + slack &&
           bottom <= outer.bottom + slack;
  }
};

std::string Describe(const PixelRect& r) {
  return "[" + std::to_string(r.left) + ", " + std::to_string(r.top) + " .. " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + "]";
}

struct WindowCase {
  int width, height;           // the window
  int resolutionW, resolutionH;  // the screen resolution the cameras keep (HD off: 720 x 1280)
};

class LanguagePopupRenderTest : public testing::HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    camera_->SetCullingMask(0);  // the screens' own cameras draw
    platform::SceneRegistry::Instance().Register(GetSceneName(Scenes::Language), &ChooseLanguagePopUp::BuildScene);
  }

  void UseWindow(const WindowCase& c) {
    platform::Camera::SetScreenSize(c.resolutionW, c.resolutionH);
    output = OffscreenRenderer::Create(c.width, c.height);
    window = platform::DesignViewport::FitScreen(c.width, c.height);
  }

  ChooseLanguagePopUp* OpenPopup() {
    SceneManager::Instance().OpenPopup(Scenes::Language);
    // Its opening plays once the renderer has rasterised its texts.
    StepFrames(1);
    if (output) output->RenderFrame();
    StepSeconds(0.5);
    return dynamic_cast<ChooseLanguagePopUp*>(platform::ScreenStackManager::Instance().Top());
  }

  bool Draw(const std::string& shot) {
    if (!output) return false;
    StepFrames(1);
    output->RenderFrame();
    if (const char* dir = std::getenv("TILEFALL_RENDER_SHOTS"))
      output->CaptureScreenshot((std::filesystem::path(dir) / (shot + ".png")).c_str());
    return true;
  }

  // Where `object`'s widget is drawn, through the view its scene is drawn with.
  PixelRect RectOf(const platform::GameObject& object) const {
    const auto* widget = object.GetComponent<platform::Widget>();
    const auto view = platform::ViewOfObject(object, window);
    EXPECT_TRUE(widget && view) << object.name();
    if (!widget || !view) return {};
    const platform::Vector3 centre = object.position();
    const platform::Vector3 scale = object.lossyScale();
    const float hw = std::fabs(widget->width() * scale.x) / 2, hh = std::fabs(widget->height() * scale.y) / 2;
    const platform::Vector2 a = view->WorldToOutput({centre.x - hw, centre.y - hh});
    const platform::Vector2 b = view->WorldToOutput({centre.x + hw, centre.y + hh});
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmax(a.x, b.x), std::fmax(a.y, b.y)};
  }
  PixelRect DesignArea() const {
    return {static_cast<float>(window.x), static_cast<float>(window.y), static_cast<float>(window.x + window.width),
            static_cast<float>(window.y + window.height)};
  }

  int Magenta() const {
    int n = 0;
    for (int y = 0; y < output->height(); y += 2)
      for (int x = 0; x < output->width(); x += 2) {
        const SDL_Color c = output->PixelAt(x, y);
        n += c.r > 240 && c.g < 20 && c.b > 240;
      }
    return n;
  }

  // The columns of `r` holding text-white pixels: first and last, or {-1, -1}.
  std::pair<int, int> WhiteColumns(const PixelRect& r) const {
    int first = -1, last = -1;
    for (int x = static_cast<int>(r.left); x < static_cast<int>(r.right); ++x)
      for (int y = static_cast<int>(r.top); y < static_cast<int>(r.bottom); ++y) {
        const SDL_Color c = output->PixelAt(x, y);
        if (c.r > 220 && c.g > 220 && c.b > 220) {
          if (first < 0) first = x;
          last = x;
          break;
        }
      }
    return {first, last};
  }

  std::unique_ptr<OffscreenRenderer> output;
  platform::DesignViewport window;
};

TEST_F(LanguagePopupRenderTest, ThePopupFitsEveryWindowWithEveryRowReachableAndPackedFlags) {
  const WindowCase cases[] = {{540, 960, 720, 1280}, {1080, 1920, 720, 1280}, {1920, 1080, 720, 1280},
                              {540, 960, 1080, 1920}, {1920, 1080, 1080, 1920}};
  OpenHome(GroupHomeSceneType::SettingUI);
  for (const std::string language : {"English", "Japanese", "Arabic"}) {
    for (const WindowCase& c : cases) {
      const std::string name = language + "__" + std::to_string(c.width) + "x" + std::to_string(c.height) + "__" +
                               std::to_string(c.resolutionW) + "x" + std::to_string(c.resolutionH);
      SCOPED_TRACE(name);
      UseWindow(c);
      platform::Localization::SetLanguage(language);
      ChooseLanguagePopUp* popup = OpenPopup();
      ASSERT_NE(popup, nullptr);
      if (!Draw("language_popup__" + name)) GTEST_SKIP() << "no software renderer";
      // The row of the language in use shows whole as the popup opens.
      int32_t current = -1;
      for (size_t i = 0; i < popup->offered().size(); ++i)
        if (popup->offered()[i].first == language) current = static_cast<int32_t>(i);
      const ChooseLanguageItemView* currentRow = popup->RowOf(current);
      ASSERT_NE(currentRow, nullptr);
      EXPECT_TRUE(RectOf(currentRow->gameObject()).Inside(RectOf(popup->contan->gameObject())));
      EXPECT_EQ(Magenta(), 0) << "a placeholder picture is drawn";

      const PixelRect area = DesignArea();
      const platform::GameObject& root = popup->gameObject();
      for (const char* path : {"Panel", "Title", "Close", "Languages"}) {
        const platform::GameObject* part = root.FindDescendant(path);
        ASSERT_NE(part, nullptr) << path;
        EXPECT_TRUE(RectOf(*part).Inside(area)) << path << " at " << Describe(RectOf(*part)) << " outside "
                                                << Describe(area);
      }
      // Every row, scrolled to, lies whole inside the list, its flag a packed picture.
      const PixelRect list = RectOf(popup->contan->gameObject());
      ASSERT_EQ(popup->offered().size(), 13u);
      for (int32_t i = 0; i < 13; ++i) {
        popup->contan->ScrollToItem(i);
        StepFrames(1);
        const ChooseLanguageItemView* row = popup->RowOf(i);
        ASSERT_NE(row, nullptr) << i;
        EXPECT_TRUE(RectOf(row->gameObject()).Inside(list)) << row->language << " at " << Describe(RectOf(row->gameObject()))
                                                               << " outside " << Describe(list);
        EXPECT_EQ(row->flagIcon->spriteName(), "Ensign/" + popup->offered()[static_cast<size_t>(i)].second);
        // The row runs in the language's direction: the flag first, then the name.
        const PixelRect flag = RectOf(row->flagIcon->gameObject()), label = RectOf(row->lbLanguage->gameObject());
        if (language == "Arabic") EXPECT_GT(flag.left, label.right - 1) << row->language;
        else EXPECT_LT(flag.right, label.left + 1) << row->language;
      }
      Draw("language_popup_scrolled__" + name);
      EXPECT_EQ(Magenta(), 0) << "a placeholder picture is drawn";
      popup->ClosePopUp();
      StepSeconds(0.5);
    }
  }
}

TEST_F(LanguagePopupRenderTest, TheOpenSettingsPanelFollowsAChoiceOfArabicAtOnce) {
  UseWindow({540, 960, 720, 1280});
  OpenHome(GroupHomeSceneType::SettingUI);
  SettingSceneController* settings = nullptr;
  for (HomePanel* panel : GroupHomeSceneManager::Instance().panels)
    if (auto* found = panel->GetComponent<SettingSceneController>()) settings = found;
  ASSERT_NE(settings, nullptr);
  ASSERT_NE(settings->languageLabel, nullptr);
  platform::UILabel* title = settings->layout()->Find<platform::UILabel>("Rows/Music/Title");
  ASSERT_NE(title, nullptr);
  ASSERT_EQ(title->authoredAlignment(), platform::UILabel::Alignment::Left);
  if (!Draw("settings__English")) GTEST_SKIP() << "no software renderer";
  const PixelRect titleBox = RectOf(title->gameObject());
  const auto english = WhiteColumns(titleBox);
  ASSERT_GE(english.first, 0);
  EXPECT_EQ(settings->languageLabel->text(), "English");

  ChooseLanguagePopUp* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  int32_t arabic = -1;
  for (size_t i = 0; i < popup->offered().size(); ++i)
    if (popup->offered()[i].first == "Arabic") arabic = static_cast<int32_t>(i);
  ASSERT_GE(arabic, 0);
  popup->contan->ScrollToItem(arabic);
  StepFrames(1);
  ASSERT_TRUE(popup->RowOf(arabic)->btnChoose->Click());
  StepSeconds(0.6);  // the choice is kept and the popup has closed
  EXPECT_EQ(platform::PlayerPrefs::GetString(GameConsts::CACHE_LANGUAGE), "Arabic");
  EXPECT_EQ(platform::ScreenStackManager::Instance().StackSize(), 1u);

  // The panel never closed, yet it names the new language and its labels start on the right.
  EXPECT_EQ(settings->languageLabel->text(), "العربية");
  EXPECT_EQ(title->alignment(), platform::UILabel::Alignment::Right);
  EXPECT_EQ(title->text(), platform::Localization::Get("settings_music"));
  Draw("settings__Arabic");
  // The rows run right to left: the title's box is at the row's right, its text ending
  // at the box's right edge, where English text starts at the left edge of the box on the left.
  const PixelRect arabicBox = RectOf(title->gameObject());
  const auto arabicColumns = WhiteColumns(arabicBox);
  ASSERT_GE(arabicColumns.first, 0);
  EXPECT_LT(english.first - titleBox.left, 12) << Describe(titleBox);
  EXPECT_NEAR(arabicBox.right, output->width() - titleBox.left, 2) << Describe(arabicBox);
  EXPECT_LT(arabicBox.right - arabicColumns.second, 12) << Describe(arabicBox);
  EXPECT_GT(arabicColumns.first - arabicBox.left, 24) << Describe(arabicBox);
}

}  // namespace
}  // namespace tilefall
