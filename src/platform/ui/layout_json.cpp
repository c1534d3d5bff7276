// Layout files read with nlohmann/json (layout_json.h); the one file that includes
// it for layouts, as it is slow to compile. Sections:
//   Errors and positions   messages, line and column of a byte
//   Member readers         typed members with the widget's path in every error
//   Widgets                the members each kind takes, anchors, one widget and its children
//   Entry point            parsing the text, damaged files
#include "platform/ui/layout_json.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "platform/json_parse.h"
#include "platform/printable_text.h"

namespace tilefall::platform {
namespace {

using json = nlohmann::json;

// The root counts as 0, so a widget 32 levels below it is the deepest one accepted. List templates
// count as a level too. The limit also bounds the recursion of the functions that later walk the
// tree.
constexpr int kMaxNesting = 32;
// Largest "fontSize" accepted; a greater one is refused, not clamped.
constexpr int32_t kMaxFontSize = 1000;

// --- Errors and positions ---

// Thrown inside the reader with the complete message; caught at the entry point.
struct LayoutError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Names and values from the file pass through PrintableText before they go into a message.
std::string Quote(std::string_view s) { return "\"" + PrintableText(s) + "\""; }

// A JSON value as a message shows it; never throws on text that is not UTF-8.
std::string Shown(const json& value) { return PrintableText(value.dump(-1, ' ', false, json::error_handler_t::replace)); }

// A JSON number that a float holds: finite and within the float's range.
bool IsFloat(const json& value) {
  // The range is tested as a double, before narrowing: 1e39 is a finite double but lies above the
  // largest float, about 3.4e38, and is refused.
  if (!value.is_number()) return false;
  const double number = value.get<double>();
  return std::isfinite(number) && std::fabs(number) <= static_cast<double>(std::numeric_limits<float>::max());
}

// Line and column (both from 1) of the byte at `offset` (from 0).
std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t offset) {
  // An error at the end of the text may point past the last byte, so the offset is held to the
  // text's size.
  offset = std::min(offset, text.size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < offset; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return {line, offset - lineStart + 1};
}

// nlohmann's message without its "[json.exception...] parse error at ...: " prefix.
std::string ParseDetail(const json::parse_error& e) {
  std::string what = e.what();
  // Cuts after the first ": ", but only when "parse error" stands before it; a message of another
  // form is kept whole.
  if (auto at = what.find(": "); at != std::string::npos && what.find("parse error") < at) what = what.substr(at + 2);
  return PrintableText(what);
}

// Reads one parsed document into a tree of nodes, calling Widget again for each child and list
// template. The first problem throws a LayoutError that unwinds the whole recursion, so no
// half-read tree gets out. The file name is held by reference and must outlive the reader.
class Reader {
 public:
  explicit Reader(const std::string& file) : file_(file) {}

  LayoutNode Widget(const json& object, const std::string& parentPath, int nesting, bool mirrored = false);

 private:
  // Being noreturn lets Choice and FitValue end in a call to it without returning a value.
  [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
    throw LayoutError("Layout " + Quote(file_) + ": " + (path.empty() ? "the root" : Quote(path)) + " " + what);
  }

  // --- Member readers ---

  const json* Member(const json& object, const char* name) const {
    // Tells an absent member from one that is there with the value null. Absent gives the reader's
    // fallback, while null fails its type check and is refused.
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
  }

  // The readers below share this pattern: the fallback stands in only for an absent member, and a
  // value of the wrong type is an error naming the widget.
  std::string String(const json& object, const char* name, const std::string& path, std::string fallback = {}) const {
    const json* value = Member(object, name);
    if (!value) return fallback;
    if (!value->is_string()) Fail(path, "has " + Quote(name) + " that is not a text");
    return value->get<std::string>();
  }

  bool Bool(const json& object, const char* name, const std::string& path, bool fallback) const {
    const json* value = Member(object, name);
    if (!value) return fallback;
    if (!value->is_boolean()) Fail(path, "has " + Quote(name) + " that is not true or false");
    return value->get<bool>();
  }

  float Number(const json& object, const char* name, const std::string& path, float fallback) const {
    const json* value = Member(object, name);
    if (!value) return fallback;
    if (!IsFloat(*value))
      Fail(path, "has " + Quote(name) + " that is not a number");
    return value->get<float>();
  }

  int32_t Integer(const json& object, const char* name, const std::string& path, int32_t fallback, int32_t min,
                  int32_t max) const {
    const json* value = Member(object, name);
    if (!value) return fallback;
    // Unsigned first: a number above the largest int64 does not convert to one.
    bool inRange = false;
    if (value->is_number_unsigned()) {
      const uint64_t number = value->get<uint64_t>();
      // A min of zero or less cannot be undercut by an unsigned number, so it is not compared.
      // Cast to unsigned, -100000 would become a huge number and every depth would be refused.
      inRange = number <= static_cast<uint64_t>(max) && (min <= 0 || number >= static_cast<uint64_t>(min));
    } else if (value->is_number_integer()) {
      inRange = value->get<int64_t>() >= min && value->get<int64_t>() <= max;
    }
    // A value that is no integer at all, such as 1.5, 3.0 or "3", matches neither branch above and
    // is refused here too.
    if (!inRange)
      Fail(path, "has " + Quote(name) + " that is not a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max));
    // The range check has already held the value between two int32 limits, so neither conversion
    // loses anything.
    return static_cast<int32_t>(value->get<int64_t>());
  }

  Vector2 Pair(const json& value, const char* name, const std::string& path) const {
    // The size is checked before the elements are touched, and both numbers must fit a float.
    if (!value.is_array() || value.size() != 2 || !IsFloat(value[0]) || !IsFloat(value[1]))
      Fail(path, "has " + Quote(name) + " that is not a pair of numbers [x, y]");
    return {value[0].get<float>(), value[1].get<float>()};
  }

  Color ColorValue(const json& object, const char* name, const std::string& path, Color fallback) const {
    const json* value = Member(object, name);
    if (!value) return fallback;
    // A value that is not a string becomes an empty text, which fails the test below and gives the
    // same message.
    const std::string text = value->is_string() ? value->get<std::string>() : std::string();
    // This test is what lets std::stoi below run without throwing. The cast to unsigned char is
    // needed because isxdigit is undefined for negative values, which bytes above 127 can be.
    const bool hex = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                     std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (!hex) Fail(path, "has " + Quote(name) + " that is not a colour \"#rrggbb\" or \"#rrggbbaa\"");
    // Reads two hex digits: "#ff8000" gives 255, 128 and 0, so about 1, 0.5 and 0, with alpha 1 as
    // there is no fourth pair.
    auto channel = [&](size_t at) { return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f; };
    return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
  }

  // "fit": true (shrunk to the width), false, or "ellipsis" (shrunk to "fitFloor",
  // then cut with "…").
  UILabel::Fit FitValue(const json& object, const std::string& path) const {
    const json* value = Member(object, "fit");
    if (!value) return UILabel::Fit::None;
    if (value->is_boolean()) return value->get<bool>() ? UILabel::Fit::Shrink : UILabel::Fit::None;
    if (value->is_string() && value->get<std::string>() == "ellipsis") return UILabel::Fit::ShrinkThenCut;
    Fail(path, "has \"fit\" " + Shown(*value) + ", which is none of: true, false, \"ellipsis\"");
  }

  // Maps a text to a value from the given pairs. The error lists the same pairs, so a choice added
  // to a call shows up in its message by itself. A value that is not a string ends in that error
  // as well.
  template <typename E>
  E Choice(const json& object, const char* name, const std::string& path, E fallback,
           std::initializer_list<std::pair<const char*, E>> choices) const {
    const json* value = Member(object, name);
    if (!value) return fallback;
    if (value->is_string())
      for (const auto& [text, choice] : choices)
        if (value->get<std::string>() == text) return choice;
    std::string known;
    for (const auto& choice : choices) known += (known.empty() ? "" : ", ") + std::string(choice.first);
    Fail(path, "has " + Quote(name) + " " + Shown(*value) + ", which is none of: " + known);
  }

  // --- Widgets ---

  void CheckMembers(const json& object, WidgetKind kind, const std::string& path) const;
  // Fills in node.anchor except for "mirror", and needs node.path set for its messages.
  void ReadAnchor(const json& object, LayoutNode& node) const;

  const std::string& file_;
};

// Members each kind takes; any other member is refused, so a misspelt one is
// found at once rather than silently ignored.
const std::set<std::string>& MembersOf(WidgetKind kind) {
  // The sets are built once, on the first call, and in this order: "with" copies "common", so
  // "common" has to come first.
  static const std::set<std::string> common{"kind",  "name",        "anchor", "stretch", "position", "size",
                                            "depth", "active",      "color",  "blocksInput", "children", "mirror"};
  static const auto with = [](std::initializer_list<const char*> extra) {
    std::set<std::string> set = common;
    set.insert(extra.begin(), extra.end());
    return set;
  };
  static const std::set<std::string> group = common;
  static const std::set<std::string> sprite = with({"picture", "sliced", "fill", "fillAmount"});
  static const std::set<std::string> label =
      with({"text", "key", "fontSize", "font", "align", "wrap", "fit", "fitFloor", "outline", "outlineColor"});
  static const std::set<std::string> button = with({"picture", "sliced", "onClick", "interactable"});
  static const std::set<std::string> toggle =
      with({"picture", "pictureOn", "sliced", "onChange", "interactable", "isOn", "group", "optionCanBeNone"});
  static const std::set<std::string> progress = with({"picture", "fillPicture", "sliced", "fill", "value"});
  static const std::set<std::string> list = with(
      {"picture", "sliced", "item", "direction", "spacing", "padding", "paging", "onPageChanged", "interactable"});
  switch (kind) {
    case WidgetKind::Group: return group;
    case WidgetKind::Sprite: return sprite;
    case WidgetKind::Label: return label;
    case WidgetKind::Button: return button;
    case WidgetKind::Toggle: return toggle;
    case WidgetKind::ProgressBar: return progress;
    case WidgetKind::ScrollList: return list;
  }
  // Reached only by a value outside the enumerators above.
  return group;
}

// Used in both directions: Widget looks up a kind by its text, KindName a text by its kind. A new
// kind also needs its set in MembersOf and a place in the list of known kinds that Widget's error
// spells out.
constexpr std::pair<const char*, WidgetKind> kKinds[] = {
    {"group", WidgetKind::Group},   {"sprite", WidgetKind::Sprite},        {"label", WidgetKind::Label},
    {"button", WidgetKind::Button}, {"toggle", WidgetKind::Toggle},        {"progress", WidgetKind::ProgressBar},
    {"list", WidgetKind::ScrollList},
};

void Reader::CheckMembers(const json& object, WidgetKind kind, const std::string& path) const {
  // Looks at the names only; the values are checked by the member readers afterwards.
  const auto& allowed = MembersOf(kind);
  for (const auto& [name, value] : object.items())
    if (!allowed.count(name)) Fail(path, "has the member " + Quote(name) + ", which a " + KindName(kind) + " does not take");
}

void Reader::ReadAnchor(const json& object, LayoutNode& node) const {
  using A = AxisAnchor;
  // Holds both axes, so that one Choice can turn a word such as "top-left" into a pair.
  struct Both {
    A x, y;
  };
  const Both anchor = Choice<Both>(object, "anchor", node.path, {A::Center, A::Center},
                                   {{"center", {A::Center, A::Center}},
                                    {"top", {A::Center, A::Max}},
                                    {"bottom", {A::Center, A::Min}},
                                    {"left", {A::Min, A::Center}},
                                    {"right", {A::Max, A::Center}},
                                    {"top-left", {A::Min, A::Max}},
                                    {"top-right", {A::Max, A::Max}},
                                    {"bottom-left", {A::Min, A::Min}},
                                    {"bottom-right", {A::Max, A::Min}}});
  node.anchor.x = anchor.x;
  node.anchor.y = anchor.y;
  enum class Stretch { None, Width, Height, Both };
  const Stretch stretch = Choice(object, "stretch", node.path, Stretch::None,
                                 {{"none", Stretch::None}, {"width", Stretch::Width}, {"height", Stretch::Height},
                                  {"both", Stretch::Both}});
  // Stretching replaces the anchor on its axis and leaves the other alone: "top" with "width"
  // spans the parent's width and stays pinned to the top.
  if (stretch == Stretch::Width || stretch == Stretch::Both) node.anchor.x = A::Stretch;
  if (stretch == Stretch::Height || stretch == Stretch::Both) node.anchor.y = A::Stretch;
  if (const json* position = Member(object, "position")) node.anchor.position = Pair(*position, "position", node.path);
  if (const json* size = Member(object, "size")) {
    node.anchor.size = Pair(*size, "size", node.path);
    // A negative size makes sense only as a margin on a stretched axis: -40 in a parent 720 wide
    // leaves 680. On any other axis it would be the size itself.
    if ((node.anchor.x != A::Stretch && node.anchor.size.x < 0) || (node.anchor.y != A::Stretch && node.anchor.size.y < 0))
      Fail(node.path, "has a negative \"size\" on an axis it is not stretched along");
  } else {
    // No size: as large as the parent.
    node.anchor.x = node.anchor.y = A::Stretch;
    // Replaces what "anchor" and "stretch" chose on both axes; a "position" read above still
    // applies.
    node.anchor.size = {0, 0};
  }
}

// Reads one widget and everything below it. An empty parentPath marks the root, which works
// because names may not be empty. The argument mirrored says whether the parent is mirrored.
LayoutNode Reader::Widget(const json& object, const std::string& parentPath, int nesting, bool mirrored) {
  LayoutNode node;
  const std::string where = parentPath.empty() ? "the root" : "a widget under " + Quote(parentPath);
  // Errors up to the name are thrown directly and speak of the parent, since the widget has no
  // path of its own yet.
  if (!object.is_object()) throw LayoutError("Layout " + Quote(file_) + ": " + where + " is not an object {...}");
  const json* name = Member(object, "name");
  if (!name || !name->is_string() || name->get<std::string>().empty())
    throw LayoutError("Layout " + Quote(file_) + ": " + where + " has no \"name\"");
  node.name = name->get<std::string>();
  // Paths in messages start with the root's name, unlike those given to Layout::Find, which start
  // below it.
  node.path = parentPath.empty() ? node.name : parentPath + "/" + node.name;
  if (node.name.find('/') != std::string::npos) Fail(node.path, "has a name with \"/\", which separates paths");
  if (nesting > kMaxNesting) Fail(node.path, "is nested deeper than " + std::to_string(kMaxNesting) + " widgets");

  if (const json* kind = Member(object, "kind")) {
    // A kind that is not a string is turned into its printed form, so it ends in the same error as
    // an unknown word.
    const std::string text = kind->is_string() ? kind->get<std::string>() : Shown(*kind);
    const auto* found = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const auto& k) { return text == k.first; });
    if (found == std::end(kKinds))
      Fail(node.path, "is of the unknown kind " + Quote(text) +
                          " (known: group, sprite, label, button, toggle, progress, list)");
    node.kind = found->second;
  }
  // Has to run before the members are read. The code below reads the members of nearly all kinds
  // for every widget, and relies on this check to have refused those that do not belong.
  CheckMembers(object, node.kind, node.path);
  ReadAnchor(object, node);
  // The parent's state is the fallback, so mirroring passes down without being repeated. An
  // explicit false below a mirrored widget is refused by the next line, not ignored.
  node.anchor.mirrored = Bool(object, "mirror", node.path, mirrored);
  if (mirrored && !node.anchor.mirrored) Fail(node.path, "has \"mirror\" false below a mirrored widget");
  node.depth = Integer(object, "depth", node.path, 0, -100000, 100000);
  node.active = Bool(object, "active", node.path, true);
  node.blocksInput = Bool(object, "blocksInput", node.path, false);
  node.color = ColorValue(object, "color", node.path, Color{});

  node.picture = String(object, "picture", node.path);
  node.pictureOn = String(object, "pictureOn", node.path);
  node.fillPicture = String(object, "fillPicture", node.path);
  node.drawType = Bool(object, "sliced", node.path, false) ? UISprite::DrawType::Sliced : UISprite::DrawType::Simple;
  node.fillMethod = Choice(object, "fill", node.path, UISprite::FillMethod::Horizontal,
                           {{"horizontal", UISprite::FillMethod::Horizontal},
                            {"vertical", UISprite::FillMethod::Vertical},
                            {"radial", UISprite::FillMethod::Radial360}});
  // Fractions out of range are clamped, not refused: 1.5 becomes 1.
  node.fillAmount = Clamp01(Number(object, "fillAmount", node.path, 1));

  node.text = String(object, "text", node.path);
  node.key = String(object, "key", node.path);
  // Either may be missing, and so may both; only two non-empty ones clash.
  if (!node.text.empty() && !node.key.empty()) Fail(node.path, "has both \"text\" and \"key\": give one");
  node.fontSize = Integer(object, "fontSize", node.path, 40, 1, kMaxFontSize);
  node.font = String(object, "font", node.path);
  node.alignment = Choice(object, "align", node.path, UILabel::Alignment::Center,
                          {{"left", UILabel::Alignment::Left},
                           {"center", UILabel::Alignment::Center},
                           {"right", UILabel::Alignment::Right}});
  node.wrap = Bool(object, "wrap", node.path, false);
  node.fit = FitValue(object, node.path);
  node.fitFloor = Number(object, "fitFloor", node.path, UILabel::kDefaultFitFloor);
  // Unlike the fill amounts this one is refused when out of range. The default is used if the
  // member is absent.
  if (node.fitFloor < UILabel::kMinFitFloor || node.fitFloor > 1)
    Fail(node.path, "has \"fitFloor\" that is not a number from 0.1 to 1 (a fraction of \"fontSize\")");
  // A negative width counts as no outline.
  node.outlineWidth = std::max(0.0f, Number(object, "outline", node.path, 0));
  node.outlineColor = ColorValue(object, "outlineColor", node.path, Color{0, 0, 0, 1});

  // Three member names feed one field, each being the fallback of the one before. CheckMembers
  // allows a kind only one of them, so they cannot compete; the kind later tells which sort of
  // handler is meant.
  node.handler = String(object, "onClick", node.path, String(object, "onChange", node.path,
                                                             String(object, "onPageChanged", node.path)));
  node.interactable = Bool(object, "interactable", node.path, true);
  node.isOn = Bool(object, "isOn", node.path, false);
  node.group = Integer(object, "group", node.path, 0, 0, 1000000);
  node.optionCanBeNone = Bool(object, "optionCanBeNone", node.path, false);
  node.value = Clamp01(Number(object, "value", node.path, 0));

  if (node.kind == WidgetKind::ScrollList) {
    const json* item = Member(object, "item");
    if (!item) Fail(node.path, "is a list without an \"item\" template");
    // The template is read like a child, one level deeper and with the list's mirroring. It is
    // shared because the row factory keeps it after the rest of the tree is gone.
    node.itemTemplate = std::make_shared<const LayoutNode>(Widget(*item, node.path, nesting + 1, node.anchor.mirrored));
    node.direction = Choice(object, "direction", node.path, UIScrollList::Direction::Vertical,
                            {{"vertical", UIScrollList::Direction::Vertical},
                             {"horizontal", UIScrollList::Direction::Horizontal}});
    // Negative gaps are raised to zero.
    node.spacing = std::max(0.0f, Number(object, "spacing", node.path, 0));
    node.padding = std::max(0.0f, Number(object, "padding", node.path, 0));
    node.paging = Bool(object, "paging", node.path, false);
  }

  if (const json* children = Member(object, "children")) {
    if (!children->is_array()) Fail(node.path, "has \"children\" that is not a list [...]");
    std::set<std::string> names;
    // The template's name is taken as well, so a child of the list cannot have the same path.
    if (node.itemTemplate) names.insert(node.itemTemplate->name);
    for (const json& child : *children) {
      LayoutNode built = Widget(child, node.path, nesting + 1, node.anchor.mirrored);
      // Layout::Find goes by name at each level, so two siblings of one name could not be told
      // apart. The check comes after the child is read, which means a fault inside the child is
      // reported first.
      if (!names.insert(built.name).second) Fail(built.path, "is there twice: names of siblings must differ");
      node.children.push_back(std::move(built));
    }
  }
  return node;
}

}  // namespace

const char* KindName(WidgetKind kind) {
  // The first entry of the kind wins; "group" answers for a value the table lacks.
  for (const auto& [name, k] : kKinds)
    if (k == kind) return name;
  return "group";
}

// --- Entry point ---

LayoutParse ParseLayoutJson(std::string_view text, const std::string& file) {
  LayoutParse result;
  json document;
  // A parse_error is itself a json::exception, so its handler has to stand first or the position
  // would be lost.
  try {
    document = ParseJsonOrThrow(text);
  } catch (const json::parse_error& e) {
    // nlohmann counts the byte it stopped at from 1.
    const size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    const auto [line, column] = LineAndColumn(text, offset);
    result.error = "Layout " + Quote(file) + " is damaged at line " + std::to_string(line) + ", column " +
                   std::to_string(column) + " (byte " + std::to_string(offset) + "): " + ParseDetail(e) +
                   "; nothing of it was loaded";
    return result;
  } catch (const json::exception& e) {
    // A number beyond a double's range ("1e999") is out_of_range, not a parse error.
    result.error = "Layout " + Quote(file) + " is damaged: " + PrintableText(e.what()) + "; nothing of it was loaded";
    return result;
  }
  try {
    // The empty path and nesting 0 mark the root. If this throws, result.root is not assigned,
    // which is how Layout::Build tells a failure.
    result.root = Reader(file).Widget(document, "", 0);
  } catch (const LayoutError& e) {
    // The message already names the file and the widget, so it is passed on as it is.
    result.error = e.what();
  } catch (const json::exception& e) {
    // Catches what the library itself throws while values are read, so that such an error also
    // comes back in the result.
    result.error = "Layout " + Quote(file) + " could not be read: " + PrintableText(e.what());
  }
  return result;
}

}  // namespace tilefall::platform
