/*
 * Builds the input of a rule test and reads back its outcome without drawing anything. Label,
 * Control and Sprite each make one widget, WindowCase gathers them in the order given, and Broken
 * runs a single named rule over the case and keeps just the widget paths. The helpers share no
 * state, and a test may set further fields, such as a clip or a cover, on a widget before passing
 * it on.
 */
#pragma once
// Tiny hand-made drawn cases for the gallery's rule tests: a 540 x 960 window
// whose design area fills it, and widgets placed by hand.
#include <string>
#include <vector>

#include "gallery/drawn_case.h"
#include "gallery/rules/rule.h"

namespace tilefall::gallery::testing {

// The design area does not follow width and height: a case of another size passes its own, as a
// letterboxed one must.
inline DrawnCase WindowCase(std::vector<ShownWidget> widgets, int width = 540, int height = 960,
                            PixelRect designArea = {0, 0, 540, 960}) {
  DrawnCase drawn;
  drawn.screen = "test";
  drawn.state = "hand_made";
  drawn.language = "English";
  drawn.width = width;
  drawn.height = height;
  drawn.designArea = designArea;
  drawn.widgets = std::move(widgets);
  return drawn;
}

// The text fills the widget's whole rectangle, and its height doubles as the pixel size.
inline ShownWidget Label(std::string path, PixelRect text, std::string words = "Play", std::string button = "") {
  ShownWidget widget;
  widget.path = std::move(path);
  widget.kind = WidgetKind::Label;
  widget.rect = text;
  widget.button = std::move(button);
  ShownLabel label;
  label.text = std::move(words);
  label.font = "DejaVuSans.ttf";
  label.pixelSize = text.h;
  label.textRect = text;
  widget.label = std::move(label);
  return widget;
}

inline ShownWidget Control(std::string path, PixelRect rect, WidgetKind kind = WidgetKind::Button) {
  ShownWidget widget;
  widget.path = path;
  widget.kind = kind;
  widget.rect = rect;
  // A button or toggle is its own button, named by its path; a caption belongs to it by giving the
  // same path as its button.
  widget.button = kind == WidgetKind::Button || kind == WidgetKind::Toggle ? path : "";
  return widget;
}

inline ShownWidget Sprite(std::string path, PixelRect rect, std::string picture = "ui/panel", bool placeholder = false) {
  ShownWidget widget;
  widget.path = std::move(path);
  widget.kind = WidgetKind::Sprite;
  widget.rect = rect;
  widget.picture = std::move(picture);
  widget.placeholder = placeholder;
  return widget;
}

// The widget paths a rule finds broken in `drawn`.
inline std::vector<std::string> Broken(const DrawnCase& drawn, std::string_view rule) {
  std::vector<std::string> paths;
  for (const Finding& finding : CheckCase(drawn, rule)) paths.push_back(finding.widget);
  return paths;
}

}  // namespace tilefall::gallery::testing
