/*
 * Takes a snapshot of the user interface on screen as a flat JSON array. VisibleControls walks the
 * object trees of the loaded scenes, then of the persistent scene, and a Walker collects the
 * entries, parents before children. An object gets an entry when KindOf finds something seen on it
 * and a camera view draws it; its children are visited either way. Rectangles are converted from
 * world to output coordinates through that view.
 */
#include "ui_state.h"

#include <cmath>
#include <string>

#include "core/catalogue/song_item_state.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render/render_view.h"
#include "platform/scene.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_progress_bar.h"
#include "platform/ui/ui_scroll_list.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_toggle.h"

namespace tilefall::app {
namespace {

using platform::GameObject;
using platform::Vector2;

// The widget an object shows itself with: seen when enabled and not faded out.
bool Seen(const platform::Widget* widget) { return widget && widget->isVisible() && widget->finalAlpha() > 0; }

// Gives an object one kind, the first that fits: button, toggle, list, progress bar, label,
// sprite. `control` is set only for the first three, and `shown` may then be null, since a control
// need not have a widget. Null means no entry, and the two outputs are not to be used.
const char* KindOf(const GameObject& object, const platform::Widget*& shown, const platform::UIControl*& control) {
  shown = nullptr;
  control = nullptr;
  // A disabled component does not count, so an object whose button is disabled can still be
  // reported as the label or sprite it also carries.
  auto pick = [&](auto* c) { return c && c->enabled(); };
  if (auto* c = object.GetComponent<platform::UIButton>(); pick(c)) control = c;
  else if (auto* t = object.GetComponent<platform::UIToggle>(); pick(t)) control = t;
  else if (auto* l = object.GetComponent<platform::UIScrollList>(); pick(l)) control = l;
  if (control) {
    // A control with a hidden widget ends the search here; it does not fall through to the label
    // or sprite checks.
    shown = object.GetComponent<platform::Widget>();
    // A control is seen unless the widget it draws with is hidden.
    if (shown && !Seen(shown)) return nullptr;
    if (dynamic_cast<const platform::UIButton*>(control)) return "button";
    if (dynamic_cast<const platform::UIToggle*>(control)) return "toggle";
    return "list";
  }
  // From here on the component is itself the widget, so `shown` is never null when one of these
  // kinds is returned.
  if (auto* p = object.GetComponent<platform::UIProgressBar>(); Seen(p)) {
    shown = p;
    return "progress";
  }
  if (auto* l = object.GetComponent<platform::UILabel>(); Seen(l)) {
    shown = l;
    return "label";
  }
  if (auto* s = object.GetComponent<platform::UISprite>(); Seen(s)) {
    shown = s;
    return "sprite";
  }
  return nullptr;
}

// A control's text: its own label, else the label of a direct child (a button's caption).
std::string TextOf(const GameObject& object) {
  // The object's own label is used even when it is not seen, while a child's label must be active
  // and seen. Seen also covers a child without a label.
  if (auto* label = object.GetComponent<platform::UILabel>()) return label->text();
  for (const auto& child : object.children())
    if (auto* label = child->GetComponent<platform::UILabel>(); child->activeInHierarchy() && Seen(label))
      return label->text();
  return "";
}

const SongItemState* ItemOf(const GameObject& object) {
  // Starts at the object itself and climbs, so a button inside a song's row gets the row's item,
  // and the nearest one wins.
  for (const GameObject* o = &object; o; o = o->parent())
    for (const auto& component : o->components())
      if (auto* item = dynamic_cast<const SongItemState*>(component.get())) return item;
  return nullptr;
}

// Gives [x, y, width, height]. The conversion may flip an axis, so the corners are sorted again.
// Edges are rounded before subtracting: corners (10.4, 50.6) and (30.6, 20.2) give [10, 20, 21,
// 31].
nlohmann::ordered_json Rect(const platform::RenderView& view, Vector2 min, Vector2 max) {
  const Vector2 a = view.WorldToOutput(min), b = view.WorldToOutput(max);
  const long x = std::lround(std::fmin(a.x, b.x)), y = std::lround(std::fmin(a.y, b.y));
  return {x, y, std::lround(std::fmax(a.x, b.x)) - x, std::lround(std::fmax(a.y, b.y)) - y};
}

class Walker {
 public:
  explicit Walker(const platform::DesignViewport& window) : window_(window) {}

  // `name` is the object's path segment: its name, with "[k]" when siblings share it.
  void Walk(const GameObject& object, const std::string& parentPath, const std::string& name) {
    // Returning here cuts off the whole branch, children included.
    if (!object.activeInHierarchy() || object.IsDestroyed()) return;
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    Describe(object, path);
    const auto& children = object.children();
    for (size_t i = 0; i < children.size(); ++i)
      Walk(*children[i], path, ChildPathName(object, i));
  }

  // Filled by Describe during the walks and moved out by VisibleControls at the end.
  nlohmann::ordered_json controls = nlohmann::ordered_json::array();

 private:
  void Describe(const GameObject& object, const std::string& path) {
    const platform::Widget* widget = nullptr;
    const platform::UIControl* control = nullptr;
    const char* kind = KindOf(object, widget, control);
    if (!kind) return;
    const auto view = platform::ViewOfObject(object, window_);
    if (!view) return;  // no camera of its scene draws it
    nlohmann::ordered_json entry;
    entry["path"] = path;
    entry["kind"] = kind;
    // Progress bars and sprites get an empty text, so the key is present in every entry.
    entry["text"] = control ? TextOf(object) : (dynamic_cast<const platform::UILabel*>(widget)
                                                    ? static_cast<const platform::UILabel*>(widget)->text()
                                                    : std::string());
    // A control reports the area that takes hits, which does not depend on its widget; `widget`
    // may be null in this branch.
    if (control) {
      const platform::Bounds2D bounds = control->hitBounds();
      entry["rect"] = Rect(*view, bounds.min, bounds.max);
    } else {
      // A plain widget has no hit area, so its box is its scaled size around the object's
      // position. fabs keeps the box upright under a mirrored scale: width 200 at scale -0.5 gives
      // a half width of 50.
      const platform::Vector3 centre = object.position();
      const platform::Vector3 scale = object.lossyScale();
      const Vector2 half{std::fabs(widget->width() * scale.x) / 2, std::fabs(widget->height() * scale.y) / 2};
      entry["rect"] = Rect(*view, {centre.x - half.x, centre.y - half.y}, {centre.x + half.x, centre.y + half.y});
    }
    entry["enabled"] = control ? control->interactable() : true;
    if (const SongItemState* item = ItemOf(object)) {
      entry["item"] = {{"storeID", item->StateStoreID()}, {"lock", std::string(SongItemLockName(item->StateLock()))}};
    }
    controls.push_back(std::move(entry));
  }

  // Held by reference, so the viewport must outlive the Walker.
  const platform::DesignViewport& window_;
};

}  // namespace

std::string ChildPathName(const GameObject& object, size_t index) {
  const auto& children = object.children();
  const std::string& name = children[index]->name();
  // `same` counts the children with this name, `before` those ahead of `index`. For Row, Title,
  // Row the segments are "Row[0]", "Title" and "Row[1]". `index` must be below the number of
  // children.
  int before = 0, same = 0;
  for (size_t j = 0; j < children.size(); ++j) {
    if (children[j]->name() != name) continue;
    ++same;
    if (j < index) ++before;
  }
  return same > 1 ? name + "[" + std::to_string(before) + "]" : name;
}

nlohmann::ordered_json VisibleControls(const platform::DesignViewport& window) {
  Walker walker(window);
  platform::Engine& engine = platform::Engine::Instance();
  for (const auto& scene : engine.loadedSceneList())
    for (const auto& root : scene->roots()) walker.Walk(*root, "", root->name());
  // The engine may have no persistent scene, hence the null check.
  if (const platform::Scene* persistent = engine.PersistentScene())
    for (const auto& root : persistent->roots()) walker.Walk(*root, "", root->name());
  // A member is not moved implicitly on return as a local variable is; without std::move the whole
  // array would be copied.
  return std::move(walker.controls);
}

}  // namespace tilefall::app
