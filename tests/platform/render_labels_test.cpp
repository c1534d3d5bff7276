// Labels drawn through SDL_ttf: direction, the text cache, the digit atlas and
// missing fonts, checked by pixels and the renderer's counters.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/debug.h"
#include "platform/render/font_cache.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_label.h"
#include "support/render_fixture.h"

namespace tilefall {
namespace {

using platform::UILabel;

class RenderLabelsTest : public testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    AddCamera({0, 0, 0}, {0, 0, 0, 1});
    Output(540, 960);
  }
  UILabel* AddLabel(const std::string& text, int size = 80) {
    auto* label = engine().CreateObject("Label")->AddComponent<UILabel>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetSize({1000, 200});
    label->SetColor({1, 1, 1, 1});
    return label;
  }
  // The box around every lit pixel whose row is at or above `rowLimit`.
  struct Ink {
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    bool any() const { return maxX >= 0; }
  };
  Ink InkBox(int rowLimit = 1 << 30) {
    Ink ink;
    for (int y = 0; y < output_->height() && y <= rowLimit; ++y)
      for (int x = 0; x < output_->width(); ++x)
        if (output_->PixelAt(x, y).r > 128) {
          ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
          ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
  }
  // The pixels inside the ink box, row by row (red channel).
  struct InkPicture {
    int width = 0, height = 0;
    std::vector<int> values;
  };
  InkPicture InkPictureOf() {
    const Ink box = InkBox();
    InkPicture picture;
    if (!box.any()) return picture;
    picture.width = box.maxX - box.minX + 1;
    picture.height = box.maxY - box.minY + 1;
    for (int y = box.minY; y <= box.maxY; ++y)
      for (int x = box.minX; x <= box.maxX; ++x) picture.values.push_back(output_->PixelAt(x, y).r);
    return picture;
  }
  // The mean difference of two ink pictures of one size; 255 when their sizes differ.
  static double Difference(const InkPicture& a, const InkPicture& b) {
    if (a.width != b.width || a.height != b.height || a.values.empty()) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.values.size(); ++i) sum += std::abs(a.values[i] - b.values[i]);
    return sum / static_cast<double>(a.values.size());
  }
};

TEST_F(RenderLabelsTest, ArabicIsShapedAndDrawnRightToLeft) {
  // Alef, the first letter, is the only tall one: drawn right to left, its stroke
  // is at the right end of the word; the five behs run on to its left.
  AddLabel("\u0627\u0628\u0628\u0628\u0628\u0628");
  Draw();
  const Ink word = InkBox();
  ASSERT_TRUE(word.any());
  const Ink tallest = InkBox(word.minY + 5);  // the top rows: only alef reaches them
  EXPECT_GT(tallest.minX, (word.minX + word.maxX) / 2) << "alef is not on the right";
  EXPECT_GT(word.maxX - word.minX, 4 * (tallest.maxX - tallest.minX));
}

TEST_F(RenderLabelsTest, LatinTextInAnArabicLineKeepsItsOwnOrder) {
  // An Arabic word (of low letters) then Latin capitals: the paragraph runs right
  // to left, so the Arabic word is at the right and the Latin run, still left to
  // right, at the left end.
  AddLabel("\u0628\u0628\u0628\u0628 LLLL");
  Draw();
  const Ink line = InkBox();
  const Ink tops = InkBox(line.minY + 3);  // the capitals' tops
  EXPECT_LT(tops.maxX, (line.minX + line.maxX) / 2 + 5) << "the Latin run is not at the left";
}

TEST_F(RenderLabelsTest, AnUnchangedLabelIsRasterisedOnceAndAFadingOneKeepsItsTexture) {
  auto* label = AddLabel("Song title");
  Draw();
  EXPECT_EQ(output_->stats().rasterisations, 1);
  EXPECT_EQ(output_->stats().uploads, 1);
  for (int i = 0; i < 5; ++i) {
    label->SetAlpha(1 - i * 0.1f);
    Draw();
  }
  EXPECT_EQ(output_->stats().rasterisations, 1);
  EXPECT_EQ(output_->stats().uploads, 1);
  EXPECT_TRUE(InkBox().any());
  label->SetText("Another title");
  Draw();
  EXPECT_EQ(output_->stats().rasterisations, 2);
  label->SetText("Song title");  // back to a text still cached
  Draw();
  EXPECT_EQ(output_->stats().rasterisations, 2);
}

TEST_F(RenderLabelsTest, ChangingDigitsDrawFromOneGlyphAtlas) {
  auto* score = AddLabel("0");
  Draw();
  const auto after = output_->stats().rasterisations;
  for (int value = 1; value < 200; value += 7) {
    score->SetText(std::to_string(value));
    Draw();
  }
  EXPECT_EQ(output_->stats().rasterisations, after);
  EXPECT_EQ(output_->stats().uploads, 1);
  // "111" is three glyphs wide, each where the atlas puts it.
  score->SetText("111");
  Draw();
  const Ink three = InkBox();
  score->SetText("1");
  Draw();
  const Ink one = InkBox();
  EXPECT_NEAR((three.minX + three.maxX) / 2.0, (one.minX + one.maxX) / 2.0, 2);  // centred alike
  EXPECT_GT(three.maxX - three.minX, 2 * (one.maxX - one.minX));
}

TEST_F(RenderLabelsTest, AlignmentPlacesTheTextInItsBoxAndWrapBreaksLongLines) {
  auto* label = AddLabel("Left", 60);
  label->SetAlignment(UILabel::Alignment::Left);
  Draw();
  EXPECT_NEAR(InkBox().minX, 270 - 250, 6);  // the box is 1000 units (500 pixels) wide
  label->SetAlignment(UILabel::Alignment::Right);
  Draw();
  EXPECT_NEAR(InkBox().maxX, 270 + 250, 6);

  label->SetAlignment(UILabel::Alignment::Center);
  label->SetText("one two three four five six seven eight");
  Draw();
  const Ink oneLine = InkBox();
  label->SetWrap(true);
  label->SetWidth(500);
  Draw();
  const Ink wrapped = InkBox();
  EXPECT_GT(oneLine.maxX - oneLine.minX, 500 / 2);
  EXPECT_LE(wrapped.maxX - wrapped.minX, 500 / 2 + 2);
  EXPECT_GT(wrapped.maxY - wrapped.minY, 2 * (oneLine.maxY - oneLine.minY));
}

TEST_F(RenderLabelsTest, ALineTooLongForItsBoxIsDrawnSmallerWhenItShrinksToFit) {
  auto* label = AddLabel("Wolfgang Amadeus Mozart", 60);
  label->SetAlignment(UILabel::Alignment::Left);
  label->SetWidth(400);  // 200 pixels
  Draw();
  const Ink spilling = InkBox();
  EXPECT_GT(spilling.maxX - spilling.minX, 200 + 20);
  label->SetShrinkToFit(true);
  Draw();
  const Ink fitted = InkBox();
  EXPECT_GE(fitted.minX, 270 - 100 - 1);
  EXPECT_LE(fitted.maxX, 270 + 100 + 1);
  EXPECT_LT(fitted.maxY - fitted.minY, spilling.maxY - spilling.minY);  // smaller, not cut
  // A line that fits keeps its size.
  label->SetText("Mozart");
  Draw();
  const Ink shortFitted = InkBox();
  label->SetShrinkToFit(false);
  Draw();
  const Ink shortPlain = InkBox();
  EXPECT_EQ(shortFitted.maxX - shortFitted.minX, shortPlain.maxX - shortPlain.minX);
  EXPECT_EQ(shortFitted.maxY - shortFitted.minY, shortPlain.maxY - shortPlain.minY);
}

TEST_F(RenderLabelsTest, AnOutlineDrawsAroundTheGlyphsInItsColour) {
  auto* label = AddLabel("I", 120);
  label->SetColor({0, 0, 0, 1});
  Draw();
  EXPECT_FALSE(InkBox().any());  // black on black
  label->SetOutlineWidth(6);
  label->SetOutlineColor({1, 1, 1, 1});
  Draw();
  EXPECT_TRUE(InkBox().any());
}

TEST_F(RenderLabelsTest, AMissingFontFallsBackToTheDefaultWithOneWarning) {
  platform::LogCapture log;
  auto* label = AddLabel("Hello");
  label->SetFontName("NoSuchFont.ttf");
  for (int i = 0; i < 3; ++i) Draw();
  EXPECT_TRUE(InkBox().any());
  int warnings = 0;
  for (const auto& line : log.Lines()) warnings += line.text.find("NoSuchFont.ttf") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST_F(RenderLabelsTest, CharactersTheFontLacksComeFromTheFallbacksWithoutACrash) {
  // Japanese in a Latin label's font: DejaVu Sans has no kana, the fallback has.
  auto* label = AddLabel("\u3042\u3044 abc \U0001FFFF");
  Draw();
  const Ink mixed = InkBox();
  EXPECT_TRUE(mixed.any());
  label->SetText("abc");
  Draw();
  EXPECT_GT(mixed.maxX - mixed.minX, InkBox().maxX - InkBox().minX);
}

TEST_F(RenderLabelsTest, LatinLettersDigitsAndPunctuationOfAJapaneseLabelAreDrawnByTheLatinFont) {
  // The Japanese font has no Latin glyphs at all: drawn from it, each of these
  // would be its missing-glyph box. Taken from the fallback, each looks exactly
  // as in the Latin font, spaces and brackets included; the numbers are drawn
  // from the digit atlas, the others as texts.
  auto* label = AddLabel("");
  for (const char* text : {"Score HD", "(A) B", "D F J K", "720 x 1280", "1:05", "+5"}) {
    SCOPED_TRACE(text);
    label->SetText(text);
    label->SetFontName("DejaVuSans.ttf");
    Draw();
    const InkPicture latin = InkPictureOf();
    label->SetFontName("DroidSansFallbackFull.ttf");
    Draw();
    const InkPicture japanese = InkPictureOf();
    ASSERT_GT(latin.width, 0);
    EXPECT_EQ(japanese.width, latin.width);
    EXPECT_EQ(japanese.height, latin.height);
    EXPECT_LT(Difference(latin, japanese), 2.0);
  }
}

TEST_F(RenderLabelsTest, JapaneseAndLatinOfOneLineStandOnOneBaseline) {
  // "Hエ" in the Japanese font: H comes from the Latin font, whose baseline lies
  // higher in its glyphs' picture than the Japanese font's. On one baseline, H's
  // foot and エ's bottom stroke are level, in either label font.
  for (const char* font : {"DroidSansFallbackFull.ttf", "DejaVuSans.ttf"}) {
    SCOPED_TRACE(font);
    auto* label = AddLabel("H\u30A8", 160);
    label->SetAlignment(UILabel::Alignment::Left);
    label->SetFontName(font);
    Draw();
    const Ink line = InkBox();
    ASSERT_TRUE(line.any());
    auto lowestInk = [&](int x) {
      int lowest = -1;
      for (int y = 0; y < output_->height(); ++y)
        if (output_->PixelAt(x, y).r > 128) lowest = y;
      return lowest;
    };
    const int hFoot = lowestInk(line.minX + 3);        // H's left stem
    EXPECT_NEAR(line.maxY, hFoot, 3);                  // エ's bottom stroke is level with it
    engine().Destroy(&label->gameObject());
  }
}

TEST_F(RenderLabelsTest, TheLanguagesFontIsUsedWhenTheLabelNamesNone) {
  platform::FontCache fonts;
  EXPECT_EQ(fonts.Resolve(""), "DejaVuSans.ttf");
  platform::Localization::LoadAndSelect("Korean");
  EXPECT_EQ(fonts.Resolve(""), "NanumGothic.ttf");
  EXPECT_EQ(fonts.Resolve("DejaVuSans-Bold.ttf"), "DejaVuSans-Bold.ttf");  // a named font stays
  AddLabel("\ud55c\uad6d\uc5b4");  // Korean
  Draw();
  EXPECT_TRUE(InkBox().any());
}

}  // namespace
}  // namespace tilefall
