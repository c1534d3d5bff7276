// A control or a text that is partly off the screen: a player sees it cut, or
// cannot reach it. The screen is the design area (with letterbox bars, what lies
// in the bars is off the screen too). A widget wholly off the screen is parked
// there (a panel waiting to slide in) and is not seen; full-screen backdrops may
// overhang; what a popup's dim covers is checked where it is not covered.
#include <string>

#include "gallery/rules/rule.h"

namespace tilefall::gallery {
namespace {

constexpr int kRoundingPixels = 1;  // rectangles are rounded to whole pixels

bool Checked(const ShownWidget& widget) {
  if (widget.fullScreenDim || widget.covered) return false;
  switch (widget.kind) {
    case WidgetKind::Button:
    case WidgetKind::Toggle:
    case WidgetKind::List:
    case WidgetKind::Progress: return true;
    case WidgetKind::Label: return widget.label && !widget.label->text.empty();
    case WidgetKind::Sprite: return false;
  }
  return false;
}

std::string Describe(const PixelRect& r) {
  return "[" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
         std::to_string(r.h) + "]";
}

std::vector<Finding> Check(const DrawnCase& drawn) {
  std::vector<Finding> findings;
  const PixelRect& screen = drawn.designArea;
  const PixelRect allowed{screen.x - kRoundingPixels, screen.y - kRoundingPixels, screen.w + 2 * kRoundingPixels,
                          screen.h + 2 * kRoundingPixels};
  for (const ShownWidget& widget : drawn.widgets) {
    if (!Checked(widget)) continue;
    const bool text = widget.kind == WidgetKind::Label && !widget.label->textRect.empty();
    const PixelRect seen = widget.SeenRect(text ? widget.label->textRect : widget.rect);
    if (seen.empty() || !seen.Overlaps(screen) || allowed.Contains(seen)) continue;
    findings.push_back({"", widget.path,
                        std::string(text ? "text" : WidgetKindName(widget.kind)) + " " + Describe(seen) +
                            " is partly outside the screen " + Describe(screen)});
  }
  return findings;
}

}  // namespace

static const RuleRegistration kRule{
    {"outside-screen", "a visible control or text lies partly outside the screen", Check}};

}  // namespace tilefall::gallery
