// Two texts drawn over each other, or a text running into a button it is not
// part of: one hides the other, or a tap meant for the text's control lands on the
// button. Texts are where their letters are; letters that only touch (by less than
// a quarter of a line) are left alone, and so is a text drawn twice at almost one
// place (a shadow). A text that lies wholly on a button is its caption.
#include <algorithm>

#include "gallery/rules/rule.h"

namespace tilefall::gallery {
namespace {

constexpr int kMinimumOverlapPixels = 3;
constexpr float kTouchShare = 0.25f;  // of the lower text's height: letters closer than this only touch
constexpr int kShadowOffsetPixels = 6;

bool Text(const ShownWidget& w) {
  return w.kind == WidgetKind::Label && !w.covered && w.label && !w.label->text.empty() && !w.label->textRect.empty();
}

PixelRect TextSeen(const ShownWidget& w) { return w.SeenRect(w.label->textRect); }

// Whether the overlap of `a` and `b` is more than their line boxes' room.
bool Overlap(const PixelRect& a, const PixelRect& b) {
  const PixelRect both = a.Intersection(b);
  const int touch = std::max(kMinimumOverlapPixels, static_cast<int>(kTouchShare * std::min(a.h, b.h)));
  return both.w >= touch && both.h >= touch;
}

bool Shadow(const ShownWidget& a, const ShownWidget& b) {
  const PixelRect& x = a.label->textRect;
  const PixelRect& y = b.label->textRect;
  return a.label->text == b.label->text && std::abs(x.x - y.x) <= kShadowOffsetPixels &&
         std::abs(x.y - y.y) <= kShadowOffsetPixels;
}

bool Within(const std::string& path, const std::string& root) {
  return !root.empty() && (path == root || path.rfind(root + "/", 0) == 0);
}

// A text belongs to a button when it lies on it or within it in the tree, or is
// drawn wholly on it.
bool BelongsTo(const ShownWidget& text, const PixelRect& seen, const ShownWidget& button) {
  return Within(text.button, button.path) || Within(text.path, button.path) || Within(button.path, text.path) ||
         button.SeenRect(button.rect).Contains(seen);
}

std::string Where(const PixelRect& r) {
  return "[" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," + std::to_string(r.h) + "]";
}

std::vector<Finding> Check(const DrawnCase& drawn) {
  std::vector<Finding> findings;
  const auto& widgets = drawn.widgets;
  for (size_t i = 0; i < widgets.size(); ++i) {
    const ShownWidget& text = widgets[i];
    if (!Text(text)) continue;
    const PixelRect seen = TextSeen(text);
    for (size_t j = i + 1; j < widgets.size(); ++j) {
      const ShownWidget& other = widgets[j];
      if (!Text(other) || Shadow(text, other) || !Overlap(seen, TextSeen(other))) continue;
      findings.push_back({"", text.path, "text \"" + text.label->text + "\" " + Where(seen) + " overlaps the text \"" +
                                             other.label->text + "\" of " + other.path + " " + Where(TextSeen(other))});
    }
    for (const ShownWidget& button : widgets) {
      if (button.kind != WidgetKind::Button && button.kind != WidgetKind::Toggle) continue;
      if (button.covered || button.fullScreenDim || BelongsTo(text, seen, button)) continue;
      if (!Overlap(seen, button.SeenRect(button.rect))) continue;
      findings.push_back({"", text.path, "text \"" + text.label->text + "\" " + Where(seen) + " overlaps the " +
                                             WidgetKindName(button.kind) + " " + button.path + " " + Where(button.rect)});
    }
  }
  return findings;
}

}  // namespace

static const RuleRegistration kRule{
    {"overlapping-text", "two texts overlap, or a text overlaps a button it does not belong to", Check}};

}  // namespace tilefall::gallery
