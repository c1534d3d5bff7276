#pragma once
// A line (or block) of text in one font size, drawn in the widget's colour within
// its size: wrapped at its width when the width is not 0, aligned left, centre or
// right, optionally outlined. The font follows the current language unless one is
// named. Left and right are where a line starts and ends: while the language in
// use runs right to left they swap, so a label aligned left (at the start)
// aligns right in Arabic.
#include <cstdint>
#include <string>

#include "platform/ui/widget.h"

namespace tilefall::platform {

class UILabel : public Widget {
 public:
  enum class Alignment { Left, Center, Right };

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  int32_t fontSize() const { return fontSize_; }
  void SetFontSize(int32_t size) { fontSize_ = size < 1 ? 1 : size; }

  // A font of assets/fonts by file name; empty: the current language's font.
  const std::string& fontName() const { return fontName_; }
  void SetFontName(std::string name) { fontName_ = std::move(name); }

  // The alignment drawn: the one set, left and right swapped in a right-to-left language.
  Alignment alignment() const;
  // The alignment as set (by the layout's "align"), whatever the language.
  Alignment authoredAlignment() const { return alignment_; }
  void SetAlignment(Alignment alignment) { alignment_ = alignment; }
  // Whether long text wraps at the widget's width (else it stays one line).
  bool wrap() const { return wrap_; }
  void SetWrap(bool wrap) { wrap_ = wrap; }

  // What a line longer than the widget's width does (a label that wraps breaks
  // its lines instead):
  //   None            it runs past the widget;
  //   Shrink          it is drawn smaller, as small as it takes;
  //   ShrinkThenCut   it is drawn smaller down to fitFloor() of its size, then
  //                   cut at the widget's edge by whole characters, "…" ending it
  //                   (titles and names of any length).
  enum class Fit { None, Shrink, ShrinkThenCut };
  Fit fit() const { return fit_; }
  void SetFit(Fit fit) { fit_ = fit; }
  bool shrinkToFit() const { return fit_ != Fit::None; }
  void SetShrinkToFit(bool shrink) { fit_ = shrink ? Fit::Shrink : Fit::None; }
  // The smallest a ShrinkThenCut line is drawn, as a fraction of its size.
  static constexpr float kDefaultFitFloor = 0.75f;
  static constexpr float kMinFitFloor = 0.1f;
  float fitFloor() const { return fitFloor_; }
  void SetFitFloor(float floor) { fitFloor_ = !(floor >= kMinFitFloor) ? kMinFitFloor : floor > 1 ? 1 : floor; }

  // Outline around the glyphs in UI units; 0 draws none.
  float outlineWidth() const { return outlineWidth_; }
  void SetOutlineWidth(float width) { outlineWidth_ = width < 0 ? 0 : width; }
  Color outlineColor() const { return outlineColor_; }
  void SetOutlineColor(Color color) { outlineColor_ = color; }

  // Kept rasterised while its object is active, also when fully transparent: a
  // word that flashes up now and then (a hit's rating) costs no text work when
  // it shows. The renderer visits such a label every frame without drawing it.
  bool keepPrepared() const { return keepPrepared_; }
  void SetKeepPrepared(bool keep) { keepPrepared_ = keep; }

 private:
  std::string text_;
  std::string fontName_;
  int32_t fontSize_ = 40;
  Alignment alignment_ = Alignment::Center;
  bool wrap_ = false;
  Fit fit_ = Fit::None;
  float fitFloor_ = kDefaultFitFloor;
  bool keepPrepared_ = false;
  float outlineWidth_ = 0;
  Color outlineColor_{0, 0, 0, 1};
};

}  // namespace tilefall::platform
