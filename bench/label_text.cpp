// What turning a label's text into pixels costs, with characters taken from the
// font chain (a Japanese label's Latin letters and digits come from the Latin
// font), and what fitting a long title to its box costs (shrunk, then cut with
// "…"). Both run when a text changes, never per frame:
//   BM_RasteriseLatinTitle         a Latin title in the Latin font
//   BM_RasteriseJapaneseWithLatin  a Japanese title with Latin words and digits
//   BM_MeasureJapaneseWithLatin    the same measured, not drawn
//   BM_FitLongTitle                a title cut to a song row's box
//   BM_FontChainLookup             the font of one character, per character
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/application.h"
#include "platform/render/font_cache.h"
#include "platform/render/font_chain.h"
#include "platform/render/label_fit.h"
#include "platform/render/text_rasteriser.h"
#include "platform/ui/ui_label.h"

namespace {
using namespace tilefall::platform;

constexpr const char* kLatin = "Wolfgang Amadeus Mozart: Symphony No. 40";
constexpr const char* kJapanese = "\u685c\u306e\u6b4c Sakura Song 2024 (Piano ver.)";

FontCache& Fonts() {
  static FontCache* fonts = [] {
    const char* assets = std::getenv("TILEFALL_ASSETS");
    Application::SetAssetsPath(assets ? assets : TILEFALL_BENCH_DATA "/../../assets");
    return new FontCache();
  }();
  return *fonts;
}

TextStyle Style(const char* font) {
  TextStyle style;
  style.font = font;
  style.pixelSize = 22;
  return style;
}

void Rasterise(benchmark::State& state, const char* text, const char* font) {
  FontCache& fonts = Fonts();
  const TextStyle style = Style(font);
  for (auto _ : state) {
    SDL_Surface* surface = RasteriseText(fonts, text, style);
    benchmark::DoNotOptimize(surface);
    SDL_FreeSurface(surface);
  }
}

void BM_RasteriseLatinTitle(benchmark::State& state) { Rasterise(state, kLatin, "DejaVuSans.ttf"); }
void BM_RasteriseJapaneseWithLatin(benchmark::State& state) {
  Rasterise(state, kJapanese, "DroidSansFallbackFull.ttf");
}

void BM_MeasureJapaneseWithLatin(benchmark::State& state) {
  FontCache& fonts = Fonts();
  const TextStyle style = Style("DroidSansFallbackFull.ttf");
  for (auto _ : state) benchmark::DoNotOptimize(MeasureText(fonts, kJapanese, style));
}

void BM_FitLongTitle(benchmark::State& state) {
  FontCache& fonts = Fonts();
  UILabel label;
  label.SetText(std::string(kLatin) + " in G minor, first movement");
  label.SetFontSize(44);
  label.SetSize({448, 56});
  label.SetFit(UILabel::Fit::ShrinkThenCut);
  for (auto _ : state) benchmark::DoNotOptimize(FitLabel(fonts, label, 0.5f));
}

void BM_FontChainLookup(benchmark::State& state) {
  FontChain chain(Fonts(), "DroidSansFallbackFull.ttf", 22);
  const char32_t chars[] = {U'S', U'2', U'\u685c', U' ', U'(', U'\u306e'};
  for (auto _ : state)
    for (char32_t c : chars) benchmark::DoNotOptimize(chain.For(c));
  state.SetItemsProcessed(state.iterations() * 6);
}

BENCHMARK(BM_RasteriseLatinTitle);
BENCHMARK(BM_RasteriseJapaneseWithLatin);
BENCHMARK(BM_MeasureJapaneseWithLatin);
BENCHMARK(BM_FitLongTitle);
BENCHMARK(BM_FontChainLookup);

}  // namespace
