#include "gallery/widget_survey.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gallery/label_extent.h"
#include "ui_state.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render/design_viewport.h"
#include "platform/render/picture_cache.h"
#include "platform/render/render_view.h"
#include "platform/scene.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_localize.h"
#include "platform/ui/ui_progress_bar.h"
#include "platform/ui/ui_scroll_list.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_toggle.h"

namespace tilefall::gallery {
namespace {

using platform::GameObject;
using platform::Vector2;

constexpr float kCoveringAlpha = 0.5f;     // a picture at least this opaque hides what is under it
constexpr int kCoveringShareOfScreen = 8;  // and covers at least an eighth of the screen

// Seen as the renderer sees it: enabled on an active object and not faded out.
bool Seen(const platform::Widget* widget) { return widget && widget->isVisible() && widget->finalAlpha() > 0; }

PixelRect ToPixels(const platform::RenderView& view, Vector2 min, Vector2 max) {
  const Vector2 a = view.WorldToOutput(min), b = view.WorldToOutput(max);
  const int x = static_cast<int>(std::lround(std::fmin(a.x, b.x))), y = static_cast<int>(std::lround(std::fmin(a.y, b.y)));
  return {x, y, static_cast<int>(std::lround(std::fmax(a.x, b.x))) - x,
          static_cast<int>(std::lround(std::fmax(a.y, b.y))) - y};
}

PixelRect BoxOf(const platform::RenderView& view, const GameObject& object, const platform::Widget& widget) {
  const platform::Vector3 centre = object.position();
  const platform::Vector3 scale = object.lossyScale();
  const Vector2 half{std::fabs(widget.width() * scale.x) / 2, std::fabs(widget.height() * scale.y) / 2};
  return ToPixels(view, {centre.x - half.x, centre.y - half.y}, {centre.x + half.x, centre.y + half.y});
}

// The enabled control an object carries, if any.
const platform::UIControl* ControlOf(const GameObject& object, WidgetKind& kind) {
  if (auto* b = object.GetComponent<platform::UIButton>(); b && b->enabled()) {
    kind = WidgetKind::Button;
    return b;
  }
  if (auto* t = object.GetComponent<platform::UIToggle>(); t && t->enabled()) {
    kind = WidgetKind::Toggle;
    return t;
  }
  if (auto* l = object.GetComponent<platform::UIScrollList>(); l && l->enabled()) {
    kind = WidgetKind::List;
    return l;
  }
  return nullptr;
}

class Walker {
 public:
  Walker(const platform::DesignViewport& window, platform::PictureCache& pictures, LabelExtents& extents)
      : window_(window), pictures_(pictures), extents_(extents) {}

  struct Context {
    std::string button;            // the nearest button or toggle above
    std::optional<PixelRect> clip;  // the nearest scroll list above
  };

  // The scene the widgets walked next belong to, by its place in the drawing order.
  int sceneOrder = 0;

  void Walk(const GameObject& object, const std::string& parentPath, const std::string& name, Context context) {
    if (!object.activeInHierarchy() || object.IsDestroyed()) return;
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    const auto view = platform::ViewOfObject(object, window_);
    if (view) Describe(object, path, *view, context);
    const auto& children = object.children();
    for (size_t i = 0; i < children.size(); ++i)
      Walk(*children[i], path, app::ChildPathName(object, i), context);
  }

  std::vector<ShownWidget> widgets;
  // When each widget is drawn: by scene, then depth, then hierarchy order.
  struct DrawOrder {
    int scene = 0, depth = 0, index = 0;
    float alpha = 1;
    bool operator<(const DrawOrder& o) const {
      return scene != o.scene ? scene < o.scene : depth != o.depth ? depth < o.depth : index < o.index;
    }
  };
  std::vector<DrawOrder> order;

  // Marks what lies wholly under a picture drawn after it: a popup's dim, a panel
  // over part of a screen. Only pictures that mostly hide what is under them, and
  // big ones (a panel, not an icon), count.
  void MarkCovered() {
    const int screenArea = window_.width * window_.height;
    for (size_t i = 0; i < widgets.size(); ++i) {
      const PixelRect seen = widgets[i].SeenRect(widgets[i].rect);
      for (size_t j = 0; j < widgets.size() && !widgets[i].covered; ++j) {
        const ShownWidget& cover = widgets[j];
        if (cover.kind != WidgetKind::Sprite || !(order[i] < order[j]) || order[j].alpha < kCoveringAlpha) continue;
        const PixelRect area = cover.SeenRect(cover.rect);
        if (area.w * area.h * kCoveringShareOfScreen < screenArea) continue;
        widgets[i].covered = cover.fullScreenDim || area.Contains(seen);
      }
    }
  }

 private:
  // Adds the object's entries (its control, label and sprite, as it has them) and
  // narrows `context` for its children.
  void Describe(const GameObject& object, const std::string& path, const platform::RenderView& view,
                Context& context) {
    const PixelRect screen{window_.x, window_.y, window_.width, window_.height};
    WidgetKind controlKind{};
    const platform::UIControl* control = ControlOf(object, controlKind);
    const auto* ownWidget = object.GetComponent<platform::Widget>();
    // A control is seen unless the widget it draws with is hidden.
    const bool controlSeen = control && (!ownWidget || Seen(ownWidget));
    if (controlSeen && controlKind != WidgetKind::List) context.button = path;

    auto entry = [&](WidgetKind kind, PixelRect rect, const platform::Widget* drawn) {
      ShownWidget widget;
      widget.path = path;
      widget.kind = kind;
      widget.rect = rect;
      widget.clip = context.clip;
      widget.button = context.button;
      widget.fullScreenDim = rect.Contains(screen);
      order.push_back({sceneOrder, drawn ? drawn->depth() : 0, static_cast<int>(order.size()),
                       drawn ? drawn->finalAlpha() : 1});
      return widget;
    };
    if (controlSeen) {
      const platform::Bounds2D bounds = control->hitBounds();
      widgets.push_back(entry(controlKind, ToPixels(view, bounds.min, bounds.max), ownWidget));
    }
    if (auto* progress = object.GetComponent<platform::UIProgressBar>(); Seen(progress))
      widgets.push_back(entry(WidgetKind::Progress, BoxOf(view, object, *progress), progress));
    if (auto* label = object.GetComponent<platform::UILabel>(); Seen(label)) {
      ShownWidget widget = entry(WidgetKind::Label, BoxOf(view, object, *label), label);
      widget.fullScreenDim = false;
      ShownLabel shown;
      shown.text = label->text();
      shown.font = extents_.FontOf(*label);
      if (auto* localize = object.GetComponent<platform::UILocalize>(); localize && !localize->key().empty())
        shown.key = localize->key();
      const platform::Vector3 scale = object.lossyScale();
      shown.pixelSize = static_cast<int>(std::lround(label->fontSize() * view.pixelsPerUnit * std::fabs(scale.y)));
      shown.wrap = label->wrap();
      shown.shrinkToFit = label->shrinkToFit();
      shown.drawn = extents_.Drawn(*label, view.pixelsPerUnit, {scale.x, scale.y});
      const platform::Vector3 centre = object.position();
      shown.textRect = extents_.TextRect(*label, view.WorldToOutput({centre.x, centre.y}), view.pixelsPerUnit,
                                         {scale.x, scale.y});
      widget.label = std::move(shown);
      widgets.push_back(std::move(widget));
    }
    if (auto* sprite = object.GetComponent<platform::UISprite>(); Seen(sprite)) {
      ShownWidget widget = entry(WidgetKind::Sprite, BoxOf(view, object, *sprite), sprite);
      widget.picture = sprite->spriteName();
      widget.placeholder = pictures_.Get(sprite->spriteName()).placeholder;
      widgets.push_back(std::move(widget));
    }
    if (auto* list = object.GetComponent<platform::UIScrollList>(); list && list->enabled()) {
      const platform::Bounds2D bounds = list->hitBounds();
      const PixelRect rect = ToPixels(view, bounds.min, bounds.max);
      context.clip = context.clip ? context.clip->Intersection(rect) : rect;
    }
  }

  const platform::DesignViewport& window_;
  platform::PictureCache& pictures_;
  LabelExtents& extents_;
};

// As the renderer draws them: scenes by their cameras' depth, then the scenes
// without a camera (popups), then the persistent scene (the session's overlays).
std::vector<const platform::Scene*> ScenesInDrawingOrder() {
  std::vector<const platform::Scene*> scenes;
  auto add = [&](const platform::Scene* scene) {
    if (scene && std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) scenes.push_back(scene);
  };
  for (const platform::Camera* camera : platform::Camera::allCameras())
    if (camera->isActiveAndEnabled()) add(camera->gameObject().scene());
  platform::Engine& engine = platform::Engine::Instance();
  for (const auto& scene : engine.loadedSceneList()) add(scene.get());
  add(engine.PersistentScene());
  return scenes;
}

}  // namespace

WidgetSurvey::WidgetSurvey() : extents_(std::make_unique<LabelExtents>()) {}
WidgetSurvey::~WidgetSurvey() = default;

std::vector<ShownWidget> WidgetSurvey::Survey(int width, int height, platform::PictureCache& pictures) {
  const platform::DesignViewport window = platform::DesignViewport::FitScreen(width, height);
  Walker walker(window, pictures, *extents_);
  for (const platform::Scene* scene : ScenesInDrawingOrder()) {
    for (const auto& root : scene->roots()) walker.Walk(*root, "", root->name(), {});
    ++walker.sceneOrder;
  }
  walker.MarkCovered();
  return std::move(walker.widgets);
}

}  // namespace tilefall::gallery
