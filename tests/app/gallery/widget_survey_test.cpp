// What the gallery reads of a drawn screen, against the pixels drawn: a label's
// text rectangle holds its letters and little else (also when it shrinks to fit),
// a missing picture is named as the placeholder, a caption belongs to its button,
// and a full-screen backdrop drawn over a widget covers it.
#include <gtest/gtest.h>

#include <algorithm>

#include "gallery/widget_survey.h"
#include "platform/game_object.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"
#include "support/render_fixture.h"

namespace tilefall::gallery {
namespace {

using platform::UILabel;

// Both tests draw real objects into a 540 by 960 frame, then compare the survey with the lit
// pixels or with what the objects were given. Draw has to come before Survey, which is handed the
// pictures of the output's scene.
class WidgetSurveyTest : public tilefall::testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    AddCamera({0, 0, 0}, {0, 0, 0, 1});
    Output(540, 960);
  }
  // The label is white, which Lit relies on to tell letters from background. With a null parent
  // the object's path is just its name.
  UILabel* AddLabel(platform::GameObject* parent, const std::string& name, const std::string& text,
                    platform::Vector3 at) {
    platform::GameObject* object = engine().CreateObject(name);
    if (parent) object->SetParent(parent);
    object->SetLocalPosition(at);
    auto* label = object->AddComponent<UILabel>();
    label->SetText(text);
    label->SetFontSize(60);
    label->SetSize({600, 100});
    label->SetColor({1, 1, 1, 1});
    return label;
  }
  // The box around every lit pixel of the frame.
  PixelRect Lit() {
    // The edges start out reversed, so the first lit pixel sets all four, and right stays at -1
    // when nothing is lit. Both ends are inclusive: lit columns 100 to 149 give x 100 and width
    // 149 - 100 + 1 = 50.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    for (int y = 0; y < output_->height(); ++y)
      for (int x = 0; x < output_->width(); ++x)
        if (output_->PixelAt(x, y).r > 40) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return right < 0 ? PixelRect{} : PixelRect{left, top, right - left + 1, bottom - top + 1};
  }
  std::vector<ShownWidget> Survey() { return survey_.Survey(540, 960, output_->scene().pictures()); }
  // The path alone is not enough: an object with several components has an entry for each kind, as
  // Play has for its sprite and its button. The pointer goes into the caller's vector and is valid
  // only as long as that is.
  static const ShownWidget* Find(const std::vector<ShownWidget>& widgets, const std::string& path, WidgetKind kind) {
    for (const ShownWidget& w : widgets)
      if (w.path == path && w.kind == kind) return &w;
    return nullptr;
  }
  static void ExpectClose(const PixelRect& measured, const PixelRect& lit) {
    const int slack = 2;  // rounding and the letters' softened edges
    EXPECT_NEAR(measured.x, lit.x, slack);
    EXPECT_NEAR(measured.y, lit.y, slack);
    EXPECT_NEAR(measured.right(), lit.right(), slack);
    EXPECT_NEAR(measured.bottom(), lit.bottom(), slack);
  }

  WidgetSurvey survey_;
};

TEST_F(WidgetSurveyTest, ALabelsTextRectangleHoldsItsLetters) {
  UILabel* label = AddLabel(nullptr, "Title", "Tilefall", {-100, 300, 0});
  label->SetAlignment(UILabel::Alignment::Left);
  Draw();
  const auto widgets = Survey();
  const ShownWidget* shown = Find(widgets, "Title", WidgetKind::Label);
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(shown->label);
  EXPECT_EQ(shown->label->text, "Tilefall");
  // Lit measures the whole frame, so this holds only while the label is the sole bright thing in
  // the scene.
  ExpectClose(shown->label->textRect, Lit());

  label->SetText("A title far too long for its box, drawn smaller");
  label->SetShrinkToFit(true);
  Draw();
  const auto shrunk = Survey();
  const ShownWidget* small = Find(shrunk, "Title", WidgetKind::Label);
  ASSERT_NE(small, nullptr);
  ExpectClose(small->label->textRect, Lit());
  // The rectangle could match the letters and still spill out of the box along with them; this
  // rules that out, with one pixel to spare.
  EXPECT_LE(small->label->textRect.w, small->rect.w + 1);
}

TEST_F(WidgetSurveyTest, NamesThePlaceholderTheButtonAndWhatABackdropCovers) {
  platform::GameObject* button = engine().CreateObject("Play");
  button->AddComponent<platform::UISprite>()->SetSpriteName("test/white");
  button->GetComponent<platform::UISprite>()->SetSize({400, 120});
  button->AddComponent<platform::UIButton>();
  AddLabel(button, "Caption", "Play", {0, 0, 0})->SetDepth(1);
  platform::GameObject* flag = engine().CreateObject("Flag");
  auto* missing = flag->AddComponent<platform::UISprite>();
  missing->SetSpriteName("test/no_such_picture");
  missing->SetSize({100, 60});
  flag->SetLocalPosition({0, -400, 0});
  Draw();
  auto widgets = Survey();
  const ShownWidget* caption = Find(widgets, "Play/Caption", WidgetKind::Label);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->button, "Play");
  ASSERT_NE(Find(widgets, "Play", WidgetKind::Button), nullptr);
  const ShownWidget* placeholder = Find(widgets, "Flag", WidgetKind::Sprite);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_TRUE(placeholder->placeholder);
  // The entry keeps the name that was asked for, so a finding can say which picture is missing.
  EXPECT_EQ(placeholder->picture, "test/no_such_picture");
  EXPECT_FALSE(Find(widgets, "Play", WidgetKind::Sprite)->placeholder);
  EXPECT_FALSE(caption->covered);

  platform::GameObject* dim = engine().CreateObject("Dim");
  auto* backdrop = dim->AddComponent<platform::UISprite>();
  backdrop->SetSpriteName("test/white");
  backdrop->SetSize({1080, 1920});
  // Black at 0.7 opacity lets what lies below show through, yet it is expected to count as
  // covering.
  backdrop->SetColor({0, 0, 0, 0.7f});
  // This must be above the caption's depth of 1, or the backdrop would not be drawn over it.
  backdrop->SetDepth(10);
  Draw();
  // Replacing the vector makes the caption and placeholder pointers stale, so each widget is
  // looked up again from here on.
  widgets = Survey();
  EXPECT_TRUE(Find(widgets, "Dim", WidgetKind::Sprite)->fullScreenDim);
  EXPECT_TRUE(Find(widgets, "Play/Caption", WidgetKind::Label)->covered);
  EXPECT_TRUE(Find(widgets, "Flag", WidgetKind::Sprite)->covered);
  EXPECT_FALSE(Find(widgets, "Dim", WidgetKind::Sprite)->covered);
}

}  // namespace
}  // namespace tilefall::gallery
