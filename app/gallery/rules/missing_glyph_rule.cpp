// A label's text has a character that no font of its chain has (the chosen font,
// then the fallbacks of assets/fonts/fonts.json): the player sees the font's
// missing-glyph box in its place.
#include <cstdio>
#include <string>

#include "gallery/rules/rule.h"
#include "platform/printable_text.h"

namespace tilefall::gallery {
namespace {

std::string CodepointName(char32_t c) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

std::vector<Finding> Check(const DrawnCase& drawn) {
  std::vector<Finding> findings;
  const PixelRect window{0, 0, drawn.width, drawn.height};
  for (const ShownWidget& widget : drawn.widgets) {
    if (!widget.label || widget.label->drawn.missing.empty() || !widget.SeenRect(widget.rect).Overlaps(window))
      continue;
    std::string characters;
    for (char32_t c : widget.label->drawn.missing) characters += (characters.empty() ? "" : ", ") + CodepointName(c);
    findings.push_back({"", widget.path,
                        "text \"" + platform::PrintableText(widget.label->text) + "\" has " + characters + ", which no font of " +
                            widget.label->font + "'s chain draws: a missing-glyph box is shown"});
  }
  return findings;
}

}  // namespace

static const RuleRegistration kRule{
    {"missing-glyph", "a label's text has a character that no font in its fallback chain can draw", Check}};

}  // namespace tilefall::gallery
