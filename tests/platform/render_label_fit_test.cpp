// Labels fitted to their boxes (shrunk, then cut with "…") and the one
// measurement of a label as drawn, checked against the pixels the painter draws.
#include "platform/render/label_fit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/font_cache.h"
#include "platform/render/utf8_text.h"
#include "platform/ui/ui_label.h"
#include "support/render_fixture.h"

namespace tilefall {
namespace {

using platform::LabelFit;
using platform::UILabel;

constexpr float kPixelsPerUnit = 0.5f;  // 1920 units high on 960 pixels
constexpr const char* kEllipsis = "\u2026";

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class LabelFitTest : public testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    AddCamera({0, 0, 0}, {0, 0, 0, 1});
    Output(540, 960);
    fonts_ = std::make_unique<platform::FontCache>();  // once the assets are in place
  }
  // A white label centred on the screen, `width` units wide (`width` / 2 pixels).
  UILabel* AddLabel(const std::string& text, int size, float width, UILabel::Fit fit) {
    auto* label = engine().CreateObject("Label")->AddComponent<UILabel>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetSize({width, 200});
    label->SetColor({1, 1, 1, 1});
    label->SetFit(fit);
    return label;
  }
  LabelFit Fit(const UILabel& label) { return platform::FitLabel(*fonts_, label, kPixelsPerUnit); }

  struct Ink {
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    bool any() const { return maxX >= 0; }
    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
  };
  // The box around every lit pixel in columns [fromX, toX].
  Ink InkBox(int fromX = 0, int toX = 1 << 30) {
    Ink ink;
    for (int y = 0; y < output_->height(); ++y)
      for (int x = std::max(0, fromX); x < output_->width() && x <= toX; ++x)
        if (output_->PixelAt(x, y).r > 100) {
          ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
          ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
  }

  std::unique_ptr<platform::FontCache> fonts_;
};

TEST_F(LabelFitTest, ALongTitleShrinksToItsFloorThenIsCutWithAnEllipsisAtItsBox) {
  const std::string title = "Wolfgang Amadeus Mozart: Symphony No. 40 in G minor";
  auto* label = AddLabel(title, 60, 400, UILabel::Fit::None);  // 200 pixels wide, centred at 270
  label->SetAlignment(UILabel::Alignment::Left);
  Draw();
  const Ink spilling = InkBox();
  ASSERT_GT(spilling.maxX, 270 + 100 + 50);

  label->SetFit(UILabel::Fit::ShrinkThenCut);
  const LabelFit fit = Fit(*label);
  EXPECT_TRUE(fit.cut);
  EXPECT_TRUE(fit.shrunk);
  EXPECT_FLOAT_EQ(fit.scale, UILabel::kDefaultFitFloor);
  ASSERT_TRUE(EndsWith(fit.text, kEllipsis));
  const std::string kept = fit.text.substr(0, fit.text.size() - std::string(kEllipsis).size());
  EXPECT_EQ(title.compare(0, kept.size(), kept), 0) << fit.text;
  EXPECT_FALSE(EndsWith(kept, " "));
  EXPECT_LE(fit.drawnWidth(), 200.0f);
  EXPECT_FALSE(fit.TooWide());

  Draw();
  const Ink cut = InkBox();
  EXPECT_GE(cut.minX, 270 - 100 - 1);
  EXPECT_LE(cut.maxX, 270 + 100 + 1);
  EXPECT_GT(cut.maxX, 270 + 100 - 20) << "the cut leaves the box's end empty";
  // Drawn at the floor size: three quarters as tall as at full size.
  EXPECT_NEAR(cut.height(), spilling.height() * UILabel::kDefaultFitFloor, 2.5);

  // A title a little too long only shrinks, whole.
  label->SetText("Wolfgang Mozart");
  const LabelFit shrunk = Fit(*label);
  EXPECT_FALSE(shrunk.cut);
  EXPECT_TRUE(shrunk.shrunk);
  EXPECT_EQ(shrunk.text, "Wolfgang Mozart");
  EXPECT_GT(shrunk.scale, UILabel::kDefaultFitFloor);
  EXPECT_NEAR(shrunk.drawnWidth(), 200.0f, 0.5f);
  // A floor of its own: a larger floor cuts the same title.
  label->SetFitFloor(0.95f);
  EXPECT_TRUE(Fit(*label).cut);
  // A title that fits is left as it is.
  label->SetText("Mozart");
  const LabelFit fits = Fit(*label);
  EXPECT_FALSE(fits.cut || fits.shrunk);
  EXPECT_EQ(fits.text, "Mozart");
  EXPECT_FLOAT_EQ(fits.scale, 1);
}

TEST_F(LabelFitTest, ACutKeepsWholeCharactersOfTheTextsLogicalStart) {
  const struct Case {
    const char* what;
    const char* text;
  } cases[] = {
      {"Japanese", "\u3055\u304f\u3089\u3055\u304f\u3089\u3084\u3088\u3044\u306e\u305d\u3089\u306f\u898b\u308f\u305f\u3059\u304b\u304e\u308a"},
      {"Arabic", "\u0623\u063a\u0646\u064a\u0629 \u0627\u0644\u0635\u0628\u0627\u062d \u0627\u0644\u062c\u0645\u064a\u0644\u0629 \u0641\u064a \u0627\u0644\u0631\u064a\u0641"},
      {"Russian", "\u041f\u0435\u0441\u043d\u044f \u043e \u0434\u0430\u043b\u0451\u043a\u043e\u0439 \u0420\u043e\u0434\u0438\u043d\u0435 \u0438 \u043b\u0435\u0441\u0435"},
      {"combining accents", "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"},
      {"mixed scripts", "Tokyo \u6771\u4eac \u0410\u0411\u0412 \u05e9\u05dc\u05d5\u05dd 2024 \u00e9t\u00e9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* label = AddLabel(c.text, 60, 300, UILabel::Fit::ShrinkThenCut);
    const LabelFit fit = Fit(*label);
    ASSERT_TRUE(fit.cut) << fit.text;
    EXPECT_FALSE(fit.TooWide());
    ASSERT_TRUE(EndsWith(fit.text, kEllipsis));
    const std::string kept = fit.text.substr(0, fit.text.size() - std::string(kEllipsis).size());
    const std::string original = c.text;
    ASSERT_LT(kept.size(), original.size());
    EXPECT_EQ(original.compare(0, kept.size(), kept), 0);
    // Whole characters: the start decodes cleanly and the original goes on with
    // a character of its own there, not a byte inside one nor a combining mark.
    for (uint32_t ch : platform::DecodeUtf8(kept).chars) EXPECT_NE(ch, 0xFFFDu);
    const auto rest = platform::DecodeUtf8(original, kept.size(), original.size()).chars;
    ASSERT_FALSE(rest.empty());
    EXPECT_NE(rest.front(), 0xFFFDu);
    EXPECT_NE(rest.front(), 0x0301u);
    EXPECT_TRUE(fit.missing.empty());
    engine().Destroy(&label->gameObject());
  }
}

TEST_F(LabelFitTest, TheEllipsisEndsTheTextWhereItsDirectionEndsIt) {
  // Capitals and Hebrew letters reach high; the ellipsis is three dots on the
  // baseline. Cut, a left-to-right text ends in the dots at its right, a
  // right-to-left one at its left.
  const struct Case {
    const char* what;
    const char* text;
    bool dotsAtTheRight;
  } cases[] = {
      {"left to right", "HHHH HHHH HHHH HHHH HHHH", true},
      {"right to left", "\u05de\u05e0\u05d4\u05de\u05e0\u05d4 \u05de\u05e0\u05d4\u05de\u05e0\u05d4 \u05de\u05e0\u05d4\u05de\u05e0\u05d4 \u05de\u05e0\u05d4", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* label = AddLabel(c.text, 80, 500, UILabel::Fit::ShrinkThenCut);
    ASSERT_TRUE(Fit(*label).cut);
    Draw();
    const Ink line = InkBox();
    ASSERT_TRUE(line.any());
    const int dots = line.height() / 2;  // about the ellipsis' width
    const Ink left = InkBox(line.minX, line.minX + dots);
    const Ink right = InkBox(line.maxX - dots, line.maxX);
    const Ink& dotsEnd = c.dotsAtTheRight ? right : left;
    const Ink& lettersEnd = c.dotsAtTheRight ? left : right;
    EXPECT_GT(dotsEnd.minY, line.minY + line.height() * 2 / 3) << "no ellipsis at that end";
    EXPECT_LT(lettersEnd.minY, line.minY + line.height() / 3) << "no letters at the other end";
    engine().Destroy(&label->gameObject());
  }
}

TEST_F(LabelFitTest, TheMeasureIsTheSizeThePainterDraws) {
  const struct Case {
    const char* what;
    const char* text;
    UILabel::Fit fit;
    bool wrap;
  } cases[] = {
      {"a text", "Song title", UILabel::Fit::None, false},
      {"a text running past its box", "A very long song title for a box", UILabel::Fit::None, false},
      {"a shrunk text", "A very long song title for a box", UILabel::Fit::Shrink, false},
      {"a cut text", "A very long song title for a much too small box", UILabel::Fit::ShrinkThenCut, false},
      {"a number", "1234", UILabel::Fit::None, false},
      {"a shrunk number", "12345678901234", UILabel::Fit::ShrinkThenCut, false},
      {"a cut number", "123456789012345678901234", UILabel::Fit::ShrinkThenCut, false},
      {"a wrapped text", "one two three four five six", UILabel::Fit::None, true},
      {"Japanese with Latin", "\u30b9\u30b3\u30a2 Score 120", UILabel::Fit::ShrinkThenCut, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* label = AddLabel(c.text, 60, 500, c.fit);
    label->SetWrap(c.wrap);
    const LabelFit fit = Fit(*label);
    Draw();
    const Ink ink = InkBox();
    ASSERT_TRUE(ink.any());
    // The ink lies within the measured glyphs, side bearings aside.
    const float glyphs = fit.lineWidth * fit.scale;
    EXPECT_LE(ink.width(), glyphs + 2) << fit.text;
    EXPECT_GE(ink.width(), glyphs - fit.style.pixelSize * fit.scale * 0.3f) << fit.text;
    EXPECT_LE(ink.height(), fit.drawnHeight() + 1) << fit.text;
    EXPECT_EQ(fit.TooWide(), ink.width() > 250 + 2) << fit.text;
    engine().Destroy(&label->gameObject());
  }
}

TEST_F(LabelFitTest, JapaneseWrapsBetweenItsCharactersButNotBeforeAClosingMark) {
  // Kana are one em wide each: a wrap width of three and a half holds three.
  // "。" may not begin a line, so "う" goes down with it.
  const struct Case {
    const char* text;
    int lines;
  } cases[] = {
      {"\u3042\u3044\u3046\u3048\u304a\u304b", 2},        // あいう|えおか
      {"\u3042\u3044\u3046\u3002\u3048\u304a", 3},        // あい|う。え|お
      {"\u30ec\u30d9\u30eb101\u3067\u89e3\u653e", 3},     // レベル|101で|解放: digits stay together
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto* label = AddLabel(c.text, 80, 280, UILabel::Fit::None);  // 40-pixel kana, 140 pixels
    label->SetFontName("DroidSansFallbackFull.ttf");
    label->SetWrap(true);
    const LabelFit fit = Fit(*label);
    EXPECT_TRUE(fit.wrapped);
    EXPECT_EQ(fit.lines, c.lines);
    EXPECT_FALSE(fit.TooWide());
    engine().Destroy(&label->gameObject());
  }
}

TEST_F(LabelFitTest, ItSaysWhatWasWrappedTooTallOrMissingFromEveryFont) {
  auto* label = AddLabel("one two three four five six seven", 60, 400, UILabel::Fit::None);
  label->SetSize({400, 100});  // 200 x 50 pixels: one line of 30-pixel text
  LabelFit fit = Fit(*label);
  EXPECT_FALSE(fit.wrapped);
  EXPECT_TRUE(fit.TooWide());
  EXPECT_FALSE(fit.TooTall());

  label->SetWrap(true);
  fit = Fit(*label);
  EXPECT_TRUE(fit.wrapped);
  EXPECT_GT(fit.lines, 2);
  EXPECT_FALSE(fit.TooWide());
  EXPECT_TRUE(fit.TooTall());
  label->SetSize({400, 400});
  EXPECT_FALSE(Fit(*label).TooTall());

  // Lines the text breaks itself are no wrapping.
  label->SetText("one\ntwo");
  EXPECT_FALSE(Fit(*label).wrapped);
  EXPECT_EQ(Fit(*label).lines, 2);

  // U+1FFFF is in no font: named once; line breaks, joiners and direction marks
  // draw nothing and are never missing; Latin in a Japanese label is found.
  label->SetText("A\U0001FFFF b \U0001FFFF\u200D\u200F\n\u0627 \u3042");
  EXPECT_EQ(Fit(*label).missing, std::vector<char32_t>{0x1FFFF});
  label->SetFontName("DroidSansFallbackFull.ttf");
  label->SetText("Score 120 \u3042 \u2026");
  EXPECT_TRUE(Fit(*label).missing.empty());
}

}  // namespace
}  // namespace tilefall
