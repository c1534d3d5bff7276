#pragma once
// One drawn case of the screen gallery as its rules see it: which screen, state,
// language and window size, where the design screen sits in the window, and every
// widget a player sees, measured in window pixels. The gallery's driver fills it
// from the composed game; a rule's test writes one by hand.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tilefall::gallery {

// A rectangle in window pixels, top-left origin.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;

  int right() const { return x + w; }
  int bottom() const { return y + h; }
  bool empty() const { return w <= 0 || h <= 0; }
  bool Contains(const PixelRect& other) const {
    return other.x >= x && other.y >= y && other.right() <= right() && other.bottom() <= bottom();
  }
  bool Overlaps(const PixelRect& other) const {
    return !empty() && !other.empty() && x < other.right() && other.x < right() && y < other.bottom() &&
           other.y < bottom();
  }
  PixelRect Intersection(const PixelRect& other) const;
};

enum class WidgetKind { Label, Sprite, Button, Toggle, List, Progress };
const char* WidgetKindName(WidgetKind kind);

// A label's text as the label painter draws it (platform/render/label_fit.h).
struct DrawnText {
  int width = 0, height = 0;  // its letters' widest line and its lines' height, window pixels
  bool shrunk = false, cut = false, wrapped = false;  // to fit its box: drawn smaller, cut with "…", wrapped
  bool tooWide = false, tooTall = false;              // its letters pass its box all the same
  std::vector<char32_t> missing;                      // characters no font of its chain has, once each
};

// What a label shows and how it is drawn.
struct ShownLabel {
  std::string text;
  DrawnText drawn;
  std::string font;                // the font file it is drawn in
  std::optional<std::string> key;  // the localisation key it shows, when it shows one
  int pixelSize = 0;               // its font's size in window pixels
  bool wrap = false;               // wraps at its box's width
  bool shrinkToFit = false;        // drawn smaller when a line is wider than its box
  PixelRect textRect;              // where its letters are drawn (their ink); empty when it draws nothing
};

struct ShownWidget {
  std::string path;  // from the scene's root: "Panel/Title", siblings of one name as "Row[2]"
  WidgetKind kind = WidgetKind::Sprite;
  PixelRect rect;                  // the widget's box (a control's: where it takes presses)
  std::optional<PixelRect> clip;   // rows of a scroll list show only within the list's rectangle
  std::optional<ShownLabel> label;
  std::string picture;             // a sprite's picture
  bool placeholder = false;        // the picture was missing and the placeholder was drawn instead
  std::string button;              // path of the button or toggle it belongs to (itself for one); empty: none
  bool fullScreenDim = false;      // a backdrop over the whole screen (a popup's dim, a background)
  bool covered = false;            // drawn under a backdrop or panel drawn over the whole of it (a popup's dim)

  // What of it can be seen: its box within its list's rectangle.
  PixelRect SeenRect(const PixelRect& r) const { return clip ? r.Intersection(*clip) : r; }
};

// The localisation table as it is packed: every language's cell of every key,
// exactly as written (an empty cell is a text the language lacks).
struct LocalisationTable {
  std::vector<std::string> languages;                      // the column names, the first is the reference
  std::map<std::string, std::vector<std::string>> texts;   // key -> one cell per language

  // The cell of `key` in `language`; none when the key or language is not in the table.
  std::optional<std::string> Text(const std::string& key, const std::string& language) const;
  const std::string& referenceLanguage() const;
};

struct DrawnCase {
  std::string screen, state, language;
  int width = 0, height = 0;  // the window
  PixelRect designArea;       // the design screen in the window (letterboxed when the aspect differs)
  std::vector<ShownWidget> widgets;
  const LocalisationTable* table = nullptr;  // none: the localisation rules have nothing to check
};

// One broken check: the widget's path and what is wrong. The rule's name is added
// by the one who runs the rules.
struct Finding {
  std::string rule;
  std::string widget;
  std::string message;
};

}  // namespace tilefall::gallery
