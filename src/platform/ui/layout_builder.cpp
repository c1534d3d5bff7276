/*
 * Builds a node tree into scene objects from the top down: BuildWidget makes the object, gives it
 * the widget that carries size and colour, places it, adds the control for its kind and then
 * builds the children within its size. The BuildContext handed down decides how handlers are wired
 * and which placements are recorded. A list gets no rows here; BuildList leaves it a factory that
 * calls BuildWidget again for a row. CheckReferences should pass on the tree first, because the
 * wiring skips a handler it cannot find without a word.
 */
#include "platform/ui/layout_builder.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "platform/application.h"
#include "platform/game_object.h"
#include "platform/printable_text.h"
#include "platform/resources.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_control.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_localize.h"
#include "platform/ui/ui_progress_bar.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_scroll_list.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_toggle.h"
#include "platform/ui/widget.h"

namespace tilefall::platform {
namespace fs = std::filesystem;
namespace {

std::string Quote(const std::string& s) { return "\"" + PrintableText(s) + "\""; }

// --- Objects ---

GameObject* Child(GameObject& parent, const std::string& name) {
  GameObject* object = parent.AddChild(name);
  // Layers are handed down from parent to child, so the whole tree ends up on the layer of the
  // object it is loaded under.
  object->SetLayer(parent.layer());
  return object;
}

void Place(GameObject& object, Widget& widget, const AnchorSpec& anchor, Vector2 parentSize,
           const BuildContext& context) {
  const Placement placement = PlaceInParent(anchor, parentSize);
  object.SetLocalPosition({placement.localPosition.x, placement.localPosition.y, 0});
  widget.SetSize(placement.size);
  // Outside a list every placement is recorded. Inside a row the unmirrored parts are left out, so
  // Layout::Refit and Layout::MoveAnchoredPosition do not reach them.
  if (context.placed && !context.rowRoot && (!context.list || anchor.mirrored))
    context.placed->push_back({object.Weak(), anchor});
}

// Serves plain sprites, the pictures of controls and both parts of a progress bar. The fill comes
// from the node, so the progress parts set their own amount afterwards.
UISprite* AddPicture(GameObject& object, const LayoutNode& node, const std::string& picture) {
  auto* sprite = object.AddComponent<UISprite>();
  sprite->SetSpriteName(picture);
  sprite->SetDrawType(node.drawType);
  sprite->SetFillMethod(node.fillMethod);
  sprite->SetFillAmount(node.fillAmount);
  return sprite;
}

// The widget that gives the object its size and colour.
Widget* AddWidget(GameObject& object, const LayoutNode& node) {
  switch (node.kind) {
    case WidgetKind::Label: {
      auto* label = object.AddComponent<UILabel>();
      label->SetText(node.text);
      // A key's text comes from the localisation table and follows its language.
      if (!node.key.empty()) object.AddComponent<UILocalize>()->SetKey(node.key);
      label->SetFontSize(node.fontSize);
      label->SetFontName(node.font);
      label->SetAlignment(node.alignment);
      label->SetWrap(node.wrap);
      label->SetFit(node.fit);
      label->SetFitFloor(node.fitFloor);
      label->SetOutlineWidth(node.outlineWidth);
      label->SetOutlineColor(node.outlineColor);
      return label;
    }
    case WidgetKind::ProgressBar:
      return object.AddComponent<UIProgressBar>();
    case WidgetKind::Sprite:
      return AddPicture(object, node, node.picture);
    default:
      // A toggle that starts on needs its "on" picture now, because the swap added in WireToggle
      // acts only on later changes. A control without a picture gets a bare Widget for its size
      // and colour.
      if (!node.picture.empty()) return AddPicture(object, node, node.isOn && !node.pictureOn.empty() ? node.pictureOn : node.picture);
      return object.AddComponent<Widget>();
  }
}

// --- Handlers ---

void WireButton(UIButton& button, const LayoutNode& node, const BuildContext& context) {
  if (node.handler.empty()) return;
  // In a row an item handler wins over a plain one of the same name. The index is asked for at the
  // click, not captured here, as the object may stand for another item by then. The handler is
  // copied into the closure, so the click does not depend on the table still being there.
  if (context.list) {
    if (const auto* item = context.handlers->FindItemClick(node.handler)) {
      button.onClick.push_back([list = context.list, self = &button.gameObject(), call = *item] {
        call(list->IndexOfItem(self));
      });
      return;
    }
  }
  if (const auto* click = context.handlers->FindClick(node.handler)) button.onClick.push_back(*click);
}

void WireToggle(UIToggle& toggle, const LayoutNode& node, const BuildContext& context) {
  // Comes before the check for a handler, so that a toggle naming none still swaps its pictures.
  // Without a "picture" the object has no UISprite and nothing is swapped.
  if (!node.pictureOn.empty())
    if (auto* sprite = toggle.GetComponent<UISprite>())
      toggle.onChange.push_back([sprite, on = node.pictureOn, off = node.picture](bool isOn) {
        sprite->SetSpriteName(isOn ? on : off);
      });
  if (node.handler.empty()) return;
  if (context.list) {
    if (const auto* item = context.handlers->FindItemToggle(node.handler)) {
      toggle.onChange.push_back([list = context.list, self = &toggle.gameObject(), call = *item](bool on) {
        call(list->IndexOfItem(self), on);
      });
      return;
    }
  }
  if (const auto* change = context.handlers->FindToggle(node.handler)) toggle.onChange.push_back(*change);
}

void BuildProgressParts(GameObject& object, UIProgressBar& bar, const LayoutNode& node, const BuildContext& context) {
  // Stretched on both axes with nothing added, so each part covers exactly the bar's own size.
  AnchorSpec fill;
  fill.x = fill.y = AxisAnchor::Stretch;
  fill.size = {};
  if (!node.picture.empty()) {
    GameObject* back = Child(object, "Background");
    UISprite* sprite = AddPicture(*back, node, node.picture);
    // The background shows whole; only the front part follows the bar's value.
    sprite->SetFillAmount(1);
    sprite->SetDepth(bar.depth());
    Place(*back, *sprite, fill, bar.size(), context);
  }
  if (!node.fillPicture.empty()) {
    GameObject* front = Child(object, "Fill");
    UISprite* sprite = AddPicture(*front, node, node.fillPicture);
    sprite->SetDepth(bar.depth());
    // The starting value is put on the sprite directly, so the first picture does not depend on
    // SetValue below reporting a change.
    sprite->SetFillAmount(node.value);
    Place(*front, *sprite, fill, bar.size(), context);
    bar.onChange.push_back([sprite](float value) { sprite->SetFillAmount(value); });
  }
  bar.SetValue(node.value);
}

void BuildList(GameObject& object, const Widget& view, const LayoutNode& node, const BuildContext& context) {
  auto* list = object.AddComponent<UIScrollList>();
  list->SetDirection(node.direction);
  list->SetSpacing(node.spacing);
  list->SetPadding(node.padding);
  list->SetPaging(node.paging);
  list->SetInteractable(node.interactable);
  if (!node.handler.empty())
    if (const auto* page = context.handlers->FindPageChanged(node.handler)) list->onPageChanged.push_back(*page);
  // Worked out once, from the list's size at building. A template stretched in width with "size"
  // [0, 120] in a list 600 wide gives rows of 600 by 120.
  const Vector2 itemSize = PlaceInParent(node.itemTemplate->anchor, view.size()).size;
  // The factory runs long after the node tree is gone, so it keeps what it needs: a share of the
  // template and of the handler table, and the row size and depth by value. The last member marks
  // the template itself as the row's root.
  BuildContext rows{context.handlers, list, context.placed, true};
  list->SetItemFactory(
      [item = node.itemTemplate, rows, itemSize, depth = view.depth()](GameObject& parent) {
        return BuildWidget(*item, parent, itemSize, depth, rows);
      },
      itemSize);
}

// --- Checks ---

class ReferenceCheck {
 public:
  // Both arguments are kept by reference, so a check must not outlive the call that makes it.
  ReferenceCheck(const HandlerTable& handlers, const std::string& file) : handlers_(handlers), file_(file) {}

  // Goes depth first and stops at the first problem: the widget's own names, then its template,
  // then its children. inRow turns true at a template and stays so for everything below, which is
  // where item handlers are allowed.
  std::string Check(const LayoutNode& node, bool inRow) {
    for (const std::string* picture : {&node.picture, &node.pictureOn, &node.fillPicture})
      if (!picture->empty() && !KnownPicture(*picture))
        return Fail(node, "names the picture " + Quote(*picture) + ", which is not in assets/pictures");
    if (!node.handler.empty() && !KnownHandler(node, inRow)) {
      // The parser lets only buttons, toggles and lists name a handler, so what is neither of the
      // first two is a list.
      const char* what = node.kind == WidgetKind::Button   ? "click"
                         : node.kind == WidgetKind::Toggle ? "toggle"
                                                           : "page";
      return Fail(node, std::string("names the unknown ") + what + " handler " + Quote(node.handler));
    }
    if (node.itemTemplate)
      if (std::string error = Check(*node.itemTemplate, true); !error.empty()) return error;
    for (const LayoutNode& child : node.children)
      if (std::string error = Check(child, inRow); !error.empty()) return error;
    return {};
  }

 private:
  bool KnownHandler(const LayoutNode& node, bool inRow) const {
    switch (node.kind) {
      case WidgetKind::Button:
        return handlers_.FindClick(node.handler) || (inRow && handlers_.FindItemClick(node.handler));
      case WidgetKind::Toggle:
        return handlers_.FindToggle(node.handler) || (inRow && handlers_.FindItemToggle(node.handler));
      case WidgetKind::ScrollList:
        return handlers_.FindPageChanged(node.handler) != nullptr;
      default:
        return false;
    }
  }

  bool KnownPicture(const std::string& name) {
    // Only names that were found are remembered, as a missing one ends the check. This spares
    // repeated names the search through folders.
    if (known_.count(name)) return true;
    if (!PictureExists(name)) return false;
    known_.insert(name);
    return true;
  }

  std::string Fail(const LayoutNode& node, const std::string& what) const {
    return "Layout " + Quote(file_) + ": " + Quote(node.path) + " " + what;
  }

  const HandlerTable& handlers_;
  const std::string& file_;
  std::set<std::string> known_;
};

}  // namespace

// --- Building ---

GameObject* BuildWidget(const LayoutNode& node, GameObject& parent, Vector2 parentSize, int32_t parentDepth,
                        const BuildContext& context) {
  GameObject* object = Child(parent, node.name);
  Widget* widget = AddWidget(*object, node);
  widget->SetColor(node.color);
  // Depths add up along the tree: a node of depth 2 under a widget at 5 is drawn at 7.
  widget->SetDepth(parentDepth + node.depth);
  // Has to come before the switch: progress parts and list rows are measured from the size set
  // here.
  Place(*object, *widget, node.anchor, parentSize, context);

  switch (node.kind) {
    case WidgetKind::Button: {
      auto* button = object->AddComponent<UIButton>();
      button->SetInteractable(node.interactable);
      WireButton(*button, node, context);
      break;
    }
    case WidgetKind::Toggle: {
      auto* toggle = object->AddComponent<UIToggle>();
      toggle->SetGroup(node.group);
      toggle->SetOptionCanBeNone(node.optionCanBeNone);
      toggle->SetIsOn(node.isOn);  // before the handlers: building is not a change
      toggle->SetInteractable(node.interactable);
      WireToggle(*toggle, node, context);
      break;
    }
    case WidgetKind::ProgressBar:
      // The cast holds because AddWidget makes a UIProgressBar for this same kind.
      BuildProgressParts(*object, *static_cast<UIProgressBar*>(widget), node, context);
      if (node.blocksInput) object->AddComponent<UIInputBlocker>();
      break;
    case WidgetKind::ScrollList:
      BuildList(*object, *widget, node, context);
      break;
    default:
      if (node.blocksInput) object->AddComponent<UIInputBlocker>();
      break;
  }
  BuildContext parts = context;
  // Only the outermost widget of a row is its root. Its parts keep the list for their handlers,
  // but drop the mark so that mirrored ones are recorded.
  parts.rowRoot = false;
  for (const LayoutNode& child : node.children) BuildWidget(child, *object, widget->size(), widget->depth(), parts);
  // Hiding comes last, once the controls and children are in place.
  object->SetActive(node.active);
  return object;
}

std::string CheckReferences(const LayoutNode& root, const HandlerTable& handlers, const std::string& file) {
  return ReferenceCheck(handlers, file).Check(root, false);
}

bool PictureExists(const std::string& name) {
  // An empty name, or one that IsContainedRelativePath turns down, counts as missing before any
  // file is looked for.
  if (name.empty() || !IsContainedRelativePath(name)) return false;
  if (Resources::Exists("pictures/" + name)) return true;
  // A name with a folder is tried at that one place only. "icon_play" is tried directly under
  // pictures and then one folder down, not deeper.
  if (name.find('/') != std::string::npos) return false;
  // A bare name: look in each folder of pictures.
  const fs::path root = fs::path(Application::assetsPath()) / "pictures";
  // With an error code a missing pictures folder gives an empty loop instead of an exception.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(root, error))
    if (entry.is_directory(error) && Resources::Exists("pictures/" + entry.path().filename().string() + "/" + name))
      return true;
  return false;
}

Vector2 ParentSizeOf(const GameObject& object) {
  if (const auto* widget = object.GetComponent<Widget>()) return widget->size();
  // A root's width is the design width whatever the screen; only its height varies.
  if (const auto* root = object.GetComponent<UIRoot>()) return {static_cast<float>(UIRoot::kDesignWidth), root->activeHeight()};
  return {static_cast<float>(UIRoot::kDesignWidth), static_cast<float>(UIRoot::kDesignHeight)};
}

}  // namespace tilefall::platform
