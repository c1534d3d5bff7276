// A label's letters are wider or taller than its box, drawn as the label painter
// draws them: a line that neither shrinks, wraps nor is cut with "…" runs past
// its box, and wrapped lines that need more height than the box has run below it.
// A line is as tall as its font's size here: the spacing above and below its
// letters may pass the box.
#include <string>

#include "gallery/rules/rule.h"
#include "platform/printable_text.h"

namespace tilefall::gallery {
namespace {

std::string Pixels(int n) { return std::to_string(n) + " px"; }

std::vector<Finding> Check(const DrawnCase& drawn) {
  std::vector<Finding> findings;
  const PixelRect window{0, 0, drawn.width, drawn.height};
  for (const ShownWidget& widget : drawn.widgets) {
    if (!widget.label || widget.label->text.empty() || !widget.SeenRect(widget.rect).Overlaps(window)) continue;
    const DrawnText& text = widget.label->drawn;
    const std::string quoted = "text \"" + platform::PrintableText(widget.label->text) + "\"";
    if (text.tooWide)
      findings.push_back({"", widget.path,
                          quoted + " is " + Pixels(text.width) + " wide in its box of " + Pixels(widget.rect.w) +
                              (widget.label->wrap ? ": a word is longer than the wrapped lines"
                                                  : ", and neither shrinks, wraps nor is cut with \u2026")});
    if (text.tooTall)
      findings.push_back({"", widget.path,
                          quoted + " is " + Pixels(text.height) + " tall in its box of " + Pixels(widget.rect.h) +
                              (text.wrapped ? ", wrapped" : "")});
  }
  return findings;
}

}  // namespace

static const RuleRegistration kRule{
    {"text-overflow", "a label's text is wider or taller than its box and neither shrinks, wraps nor is cut", Check}};

}  // namespace tilefall::gallery
