// A picture that is missing is drawn as the placeholder: the player sees a
// magenta square where art should be. What a popup's dim covers is checked where
// it is not covered.
#include "gallery/rules/rule.h"

namespace tilefall::gallery {
namespace {

std::vector<Finding> Check(const DrawnCase& drawn) {
  std::vector<Finding> findings;
  const PixelRect window{0, 0, drawn.width, drawn.height};
  for (const ShownWidget& widget : drawn.widgets) {
    if (!widget.placeholder || widget.covered || !widget.SeenRect(widget.rect).Overlaps(window)) continue;
    findings.push_back({"", widget.path, "picture '" + widget.picture + "' is missing: the placeholder is drawn"});
  }
  return findings;
}

}  // namespace

static const RuleRegistration kRule{{"placeholder-picture", "a missing picture is drawn as the placeholder", Check}};

}  // namespace tilefall::gallery
