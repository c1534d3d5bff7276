#pragma once
// One widget of a layout file as read and checked, before any object exists: the
// loader builds objects from these, and a recycling list keeps its item template
// in this form to make more rows later.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ui/ui_anchor.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_scroll_list.h"
#include "platform/ui/ui_sprite.h"

namespace tilefall::platform {

enum class WidgetKind { Group, Sprite, Label, Button, Toggle, ProgressBar, ScrollList };

struct LayoutNode {
  WidgetKind kind = WidgetKind::Group;
  std::string name;
  std::string path;  // from the layout's root, for messages ("Home/SongList")

  // Placement.
  AnchorSpec anchor;
  int32_t depth = 0;        // added to the parent's depth
  bool active = true;
  bool blocksInput = false;
  Color color{};

  // Pictures (sprites, buttons, toggles, progress bars, lists).
  std::string picture;
  std::string pictureOn;    // toggles: shown while on
  std::string fillPicture;  // progress bars: the part that fills
  UISprite::DrawType drawType = UISprite::DrawType::Simple;
  UISprite::FillMethod fillMethod = UISprite::FillMethod::Horizontal;
  float fillAmount = 1;

  // Text (labels).
  std::string text;
  std::string key;  // localisation key; the text shown is looked up
  int32_t fontSize = 40;
  std::string font;
  UILabel::Alignment alignment = UILabel::Alignment::Center;
  bool wrap = false;
  UILabel::Fit fit = UILabel::Fit::None;  // what a line longer than the label's width does
  float fitFloor = UILabel::kDefaultFitFloor;
  float outlineWidth = 0;
  Color outlineColor{0, 0, 0, 1};

  // Controls.
  std::string handler;  // onClick (buttons), onChange (toggles), onPageChanged (lists)
  bool interactable = true;
  bool isOn = false;
  int32_t group = 0;
  bool optionCanBeNone = false;
  float value = 0;

  // Lists.
  std::shared_ptr<const LayoutNode> itemTemplate;
  UIScrollList::Direction direction = UIScrollList::Direction::Vertical;
  float spacing = 0;
  float padding = 0;
  bool paging = false;

  std::vector<LayoutNode> children;
};

// The kind's name as layout files spell it.
const char* KindName(WidgetKind kind);

}  // namespace tilefall::platform
