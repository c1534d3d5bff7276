/*
 * Each frame collects the drawables of the live scenes into one list, then draws that list through
 * every active camera and, for scenes without one, through the plain view. Draw sets the order of
 * the steps; DrawView filters and sorts indices into the shared list, so the list must stay
 * unchanged from Collect until the last view is done. Items hold raw pointers to components and
 * scenes and serve only the frame that collected them. FirstItem and CoversOpaquely predict what
 * will be drawn first, so clears it would hide can be left out.
 */
#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render/font_cache.h"
#include "platform/render/label_painter.h"
#include "platform/render/picture_cache.h"
#include "platform/render/render_view.h"
#include "platform/render/screen_pictures.h"
#include "platform/render/sprite_painter.h"
#include "platform/render/text_preparation.h"
#include "platform/scene.h"
#include "platform/ui/particle_emitter.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_scroll_list.h"
#include "platform/ui/ui_sprite.h"

namespace tilefall::platform {
namespace {

constexpr SDL_Color kEmptyScreen{18, 20, 38, 255};  // the design screen when no camera clears it

// Rounds to the nearest byte: 0.999 becomes 255 and 0.997 becomes 254. CoversOpaquely tests alpha
// through this function too, so it judges the value that is really drawn.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); }

// The comparisons are strict, so rectangles that merely share an edge do not overlap: with a clip
// from x 0 to 100, a rectangle starting at 100 is outside.
bool Overlaps(const SDL_FRect& r, const SDL_Rect& clip) {
  return r.x < clip.x + clip.w && r.x + r.w > clip.x && r.y < clip.y + clip.h && r.y + r.h > clip.y;
}

// Whether `camera` clears its rectangle to its background colour before drawing.
bool ClearsView(const Camera& camera) {
  return camera.clearFlags() == CameraClearFlags::SolidColor || camera.clearFlags() == CameraClearFlags::Skybox;
}

}  // namespace

// Initialisation follows the declaration order in the class: pictures_ before screenPictures_,
// fonts_ before labels_, labels_ before preparation_. Reordering those members would dereference
// pointers that are not set yet.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : renderer_(renderer),
      pictures_(std::make_unique<PictureCache>(renderer)),
      screenPictures_(std::make_unique<ScreenPictures>(*pictures_)),
      fonts_(std::make_unique<FontCache>()),
      labels_(std::make_unique<LabelPainter>(renderer, *fonts_, stats_)),
      preparation_(std::make_unique<TextPreparation>(*labels_)) {
  items_.reserve(256);
  visible_.reserve(256);
}

SceneRenderer::~SceneRenderer() {
  preparation_.reset();  // before the painter it prepares with
  // The renderer is not owned here and must still be alive at this point, because destroying an
  // SDL renderer frees its textures as well.
  if (dot_) SDL_DestroyTexture(dot_);
}

bool SceneRenderer::holdsTexts() const { return preparation_->holdsAny(); }

// --- Collecting ---

void SceneRenderer::Collect() {
  items_.clear();
  // One counter runs through all roots of all scenes, so no two items share an order and it can
  // settle equal depths.
  nextOrder_ = 0;
  Engine& engine = Engine::Instance();
  for (const auto& scene : engine.loadedSceneList())
    for (const auto& root : scene->roots()) CollectObject(*root, scene.get(), 1, nullptr);
  if (Scene* persistent = engine.PersistentScene())
    for (const auto& root : persistent->roots()) CollectObject(*root, persistent, 1, nullptr);
}

// Walks depth first: an object's own components are numbered before its children's. `groupAlpha`
// is the product of the fades above. With 0.5 coming in and a first widget at 0.5, that widget and
// the group below get 0.25; a second widget at 0.8 on the same object draws at 0.4 and does not
// affect the children.
void SceneRenderer::CollectObject(const GameObject& object, Scene* scene, float groupAlpha,
                                  const UIScrollList* clipList) {
  if (!object.activeSelf() || object.IsDestroyed()) return;
  if (preparation_->holdsAny() && preparation_->Holds(object)) return;  // its texts are not ready yet
  // A list clips only what lies below its object; items on the object itself keep the clip that
  // came in. For nested lists the inner one replaces the outer one.
  const UIScrollList* childClip = clipList;
  bool groupSeen = false;
  float ownGroup = groupAlpha;
  for (const auto& c : object.components()) {
    if (c->IsDestroyed()) continue;
    // Rows of a scroll list show only within the list's rectangle.
    if (auto* list = dynamic_cast<const UIScrollList*>(c.get()); list && list->enabled()) childClip = list;
    if (auto* widget = dynamic_cast<Widget*>(c.get())) {
      // The first widget of an object fades everything below it.
      if (!groupSeen) {
        // This happens before the enabled test, so a disabled first widget still fades the
        // children.
        groupSeen = true;
        ownGroup = groupAlpha * widget->alpha();
      }
      if (!widget->enabled()) continue;
      const float alpha = groupAlpha * widget->alpha();
      auto* label = dynamic_cast<UILabel*>(widget);
      // A transparent label that keeps its text prepared is still visited (and
      // draws nothing), so its texture stays in the painter's cache.
      if (!(alpha > 0) && !(label && label->keepPrepared())) continue;
      Kind kind;
      if (label) kind = Kind::Label;
      else if (dynamic_cast<UISprite*>(widget)) kind = Kind::Sprite;
      else continue;
      items_.push_back({widget, scene, widget->depth(), nextOrder_++, alpha, object.layer(), kind, clipList});
    } else if (auto* emitter = dynamic_cast<ParticleEmitter*>(c.get())) {
      // Particles fade with the groups above their object, not with a widget that sits on the same
      // object.
      if (emitter->enabled() && emitter->particleCount() > 0 && groupAlpha > 0)
        items_.push_back({emitter, scene, emitter->depth, nextOrder_++, groupAlpha, object.layer(), Kind::Particles, clipList});
    }
  }
  // The stop also applies to labels that keep their text prepared: one whose own alpha is 0 is
  // collected, one below a group faded to 0 is not.
  if (!(ownGroup > 0)) return;  // nothing below a fully faded group shows
  for (const auto& child : object.children()) CollectObject(*child, scene, ownGroup, childClip);
}

// --- Views ---

SceneRenderer::View SceneRenderer::FromRenderView(const RenderView& r) {
  // The values are positional and must follow the order of View's fields.
  return View{{r.clipX, r.clipY, r.clipW, r.clipH}, r.centreX, r.centreY, r.eyeX, r.eyeY, r.pixelsPerUnit};
}

SceneRenderer::View SceneRenderer::CameraView(const Camera& camera) const {
  return FromRenderView(CameraRenderView(camera, viewport_));
}

SceneRenderer::View SceneRenderer::PlainView() const { return FromRenderView(PlainRenderView(viewport_)); }

// --- Drawing ---

void SceneRenderer::Draw(int outputWidth, int outputHeight) {
  screenPictures_->Follow();  // a screen opened or closed: its pictures loaded or released first
  ++stats_.frames;
  viewport_ = DesignViewport::FitScreen(outputWidth, outputHeight);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);  // the bars
  // Without room for the design screen the frame is a single black clear: no texts are prepared,
  // nothing is collected and the label painter's EndFrame is not called.
  if (viewport_.empty()) {
    Fill(nullptr);
    return;
  }
  const SDL_Rect screen{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
  // Preparation runs before Collect because Collect skips roots that are still held; a root whose
  // texts become ready here can show in this same frame.
  preparation_->Run(viewport_, textBudgetSeconds_);
  Collect();

  // The first camera drawn hides the whole screen when it clears all of it or
  // draws first an opaque picture over all of it: then neither the bars' clear
  // (when there are no bars) nor the empty screen's fill would show.
  bool screenHidden = false;
  for (const Camera* camera : Camera::allCameras()) {
    if (!camera->isActiveAndEnabled()) continue;
    const View view = CameraView(*camera);
    // The intersection equals the screen only when the view contains all of it. For a screen of
    // 800 x 600 at the origin, a 400 x 600 view gives 400 x 600, so the screen does not count as
    // hidden.
    SDL_Rect covered{};
    if (view.pixelsPerUnit > 0 && SDL_IntersectRect(&view.clip, &screen, &covered) &&
        SDL_RectEquals(&covered, &screen))
      screenHidden = ClearsView(*camera) ||
                     CoversOpaquely(view, FirstItem(camera->gameObject().scene(), camera), screen);
    // Only the first active camera matters, since later ones draw over what it left.
    break;
  }
  // The clear paints the whole output, bars included, so bars force it even when the screen is
  // hidden. An 800-wide screen in a 1000-wide output then costs one clear and skips one fill; with
  // no bars both are skipped. If the screen is not hidden, both are drawn.
  const bool bars = screen.x > 0 || screen.y > 0 || screen.w < outputWidth || screen.h < outputHeight;
  if (!screenHidden || bars) Fill(nullptr);
  else ++stats_.clearsSkipped;
  if (!screenHidden) {
    SDL_SetRenderDrawColor(renderer_, kEmptyScreen.r, kEmptyScreen.g, kEmptyScreen.b, 255);
    Fill(&screen);
  } else {
    ++stats_.clearsSkipped;
  }

  scenesWithCamera_.clear();
  for (const Camera* camera : Camera::allCameras()) {
    if (!camera->isActiveAndEnabled()) continue;
    Scene* scene = camera->gameObject().scene();
    // A scene with two cameras is drawn once for each but listed once. The list then keeps the
    // plain view from drawing that scene again.
    if (std::find(scenesWithCamera_.begin(), scenesWithCamera_.end(), scene) == scenesWithCamera_.end())
      scenesWithCamera_.push_back(scene);
    DrawView(CameraView(*camera), scene, camera);
  }
  const View plain = PlainView();
  Engine& engine = Engine::Instance();
  for (const auto& scene : engine.loadedSceneList())
    if (std::find(scenesWithCamera_.begin(), scenesWithCamera_.end(), scene.get()) == scenesWithCamera_.end())
      DrawView(plain, scene.get(), nullptr);
  Scene* persistent = engine.PersistentScene();
  if (persistent && std::find(scenesWithCamera_.begin(), scenesWithCamera_.end(), persistent) == scenesWithCamera_.end())
    DrawView(plain, persistent, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // This waits for the last view, as several views can paint the same label in one frame.
  labels_->EndFrame();
}

// A null `camera` means the plain view: no layer is masked out and no background is cleared.
void SceneRenderer::DrawView(const View& view, const Scene* scene, const Camera* camera) {
  if (view.clip.w <= 0 || view.clip.h <= 0 || !(view.pixelsPerUnit > 0)) return;
  SDL_RenderSetClipRect(renderer_, &view.clip);
  visible_.clear();
  for (uint32_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (item.scene != scene) continue;
    if (camera && !camera->DrawsLayer(item.layer)) continue;
    visible_.push_back(i);
  }
  // Sorting indices leaves items_ in hierarchy order for the next view. Since orders are unique,
  // the unstable sort still has one result: depths 5, 1, 5 collected in that order draw as second,
  // first, third.
  std::sort(visible_.begin(), visible_.end(), [this](uint32_t a, uint32_t b) {
    const Item& x = items_[a];
    const Item& y = items_[b];
    return x.depth != y.depth ? x.depth < y.depth : x.order < y.order;
  });
  if (camera && ClearsView(*camera)) {
    // After the sort the front index is the item drawn first, the only one that can stand in for
    // the clear.
    if (!visible_.empty() && CoversOpaquely(view, static_cast<int>(visible_.front()), view.clip)) {
      ++stats_.clearsSkipped;
    } else {
      const Color bg = camera->backgroundColor();
      // With blending off the background replaces the pixels beneath it instead of mixing with
      // them.
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
      Fill(&view.clip);
    }
  }
  // Items inside a scroll list draw clipped to it (and are culled against it).
  const UIScrollList* clipping = nullptr;
  View current = view;
  for (uint32_t i : visible_) {
    const Item& item = items_[i];
    if (item.clipList != clipping) {
      clipping = item.clipList;
      // The clip is derived from `view`, not from `current`, which may still hold the previous
      // list's rectangle. Depth order can interleave lists, so it is recomputed at each change.
      current.clip = clipping ? ClipOf(view, *clipping) : view.clip;
      SDL_RenderSetClipRect(renderer_, &current.clip);
    }
    // A list wholly outside the view has an empty clip; its items are passed over without being
    // counted as culled.
    if (current.clip.w > 0 && current.clip.h > 0) DrawItem(current, item);
  }
  if (clipping) SDL_RenderSetClipRect(renderer_, &view.clip);
}

// Draw needs this answer before any view has filled visible_. The scene and layer filter and the
// ordering must match DrawView's, or Draw could skip a fill on account of an item that is not
// drawn first.
int SceneRenderer::FirstItem(const Scene* scene, const Camera* camera) const {
  int first = -1;
  for (uint32_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    if (item.scene != scene || (camera && !camera->DrawsLayer(item.layer))) continue;
    if (first < 0 || item.depth < items_[first].depth ||
        (item.depth == items_[first].depth && item.order < items_[first].order))
      first = static_cast<int>(i);
  }
  return first;
}

// The cheap tests come first and the picture lookup last, as Get may have to load the picture. An
// item inside a scroll list is refused because the list may cut it. Edges may coincide with the
// area's: an 800-wide sprite centred on an 800-wide area covers it, while a 799-wide one starts at
// 0.5 and fails.
bool SceneRenderer::CoversOpaquely(const View& view, int index, const SDL_Rect& area) {
  if (index < 0) return false;
  const Item& item = items_[index];
  if (item.kind != Kind::Sprite || item.clipList || Byte(item.alpha) != 255) return false;
  const auto& sprite = static_cast<const UISprite&>(*item.component);
  if (sprite.fillAmount() < 1) return false;
  const SDL_FRect rect = SpriteRect(view, item);
  if (rect.x > area.x || rect.y > area.y || rect.x + rect.w < area.x + area.w || rect.y + rect.h < area.y + area.h)
    return false;
  const Picture& picture = pictures_->Get(sprite.spriteName());
  return picture.opaque && picture.texture && !picture.placeholder;
}

// Null means the whole target, which SDL_RenderClear fills regardless of the clip rectangle. A
// given area is filled under the current clip and blend mode, so callers set those and the colour
// beforehand.
void SceneRenderer::Fill(const SDL_Rect* area) {
  if (area) SDL_RenderFillRect(renderer_, area);
  else SDL_RenderClear(renderer_);
  ++stats_.clears;
}

SDL_Rect SceneRenderer::ClipOf(const View& view, const UIScrollList& list) const {
  const Bounds2D b = list.hitBounds();
  const float left = view.centreX + (b.min.x - view.eyeX) * view.pixelsPerUnit;
  const float right = view.centreX + (b.max.x - view.eyeX) * view.pixelsPerUnit;
  const float top = view.centreY - (b.max.y - view.eyeY) * view.pixelsPerUnit;
  const float bottom = view.centreY - (b.min.y - view.eyeY) * view.pixelsPerUnit;
  // The rectangle is rounded outwards to keep partly covered pixels: left 10.4 and right 20.2 give
  // x 10 and width 11. World y points up, so the top edge comes from the maximum y.
  SDL_Rect r{static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)), 0, 0};
  r.w = static_cast<int>(std::ceil(right)) - r.x;
  r.h = static_cast<int>(std::ceil(bottom)) - r.y;
  SDL_Rect out{};
  // A list that misses the view yields a rectangle of zero size, which DrawView tests for.
  if (!SDL_IntersectRect(&r, &view.clip, &out)) out = {view.clip.x, view.clip.y, 0, 0};
  return out;
}

// `view.clip` is already narrowed to the item's scroll list, so culling works against that. The
// static casts below rely on `kind` having been set by CollectObject from the matching dynamic
// casts.
void SceneRenderer::DrawItem(const View& view, const Item& item) {
  const GameObject& object = item.component->gameObject();
  const Vector3 position = object.position();
  const float cx = view.centreX + (position.x - view.eyeX) * view.pixelsPerUnit;
  const float cy = view.centreY - (position.y - view.eyeY) * view.pixelsPerUnit;

  if (item.kind == Kind::Particles) {
    const auto& emitter = static_cast<const ParticleEmitter&>(*item.component);
    SDL_Texture* texture = emitter.spriteName.empty() ? Dot() : pictures_->Get(emitter.spriteName).texture;
    if (!texture) return;
    const Color c = emitter.startColor;
    // Colour and alpha modulation are state of the texture. The colour is shared by the whole
    // emitter and set once; the alpha changes with each particle.
    SDL_SetTextureColorMod(texture, Byte(c.r), Byte(c.g), Byte(c.b));
    const float size = emitter.startSize * view.pixelsPerUnit;
    for (int32_t i = 0; i < emitter.particleCount(); ++i) {
      const ParticleEmitter::Particle& p = emitter.particles()[i];
      // The remaining share of life scales the alpha: age 0.5 of lifetime 2 gives 0.75. A lifetime
      // of 0 gives 0 instead of a division by zero.
      const float life = p.lifetime > 0 ? 1 - p.age / p.lifetime : 0;
      const SDL_FRect dst{view.centreX + (p.position.x - view.eyeX) * view.pixelsPerUnit - size / 2,
                          view.centreY - (p.position.y - view.eyeY) * view.pixelsPerUnit - size / 2, size, size};
      if (!Overlaps(dst, view.clip)) continue;
      SDL_SetTextureAlphaMod(texture, Byte(c.a * item.alpha * life));
      SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
      ++stats_.particlesDrawn;
    }
    return;
  }

  const auto& widget = static_cast<const Widget&>(*item.component);
  const Vector3 scale = object.lossyScale();
  if (item.kind == Kind::Label) {
    const auto& label = static_cast<const UILabel&>(widget);
    // A label's box: wide as the widget, text-high; a generous test before any text work.
    const float w = std::max(label.width(), static_cast<float>(label.fontSize()) * label.text().size()) *
                    view.pixelsPerUnit * std::fabs(scale.x);
    // Width and height each take the larger of the widget's size and an estimate from the font.
    // Twelve ASCII letters at font size 20 in a label of 80 x 30 are tested as 240 x 40 units, so
    // text overflowing its widget is not culled too early.
    const float h = std::max(label.height(), static_cast<float>(label.fontSize()) * 2) * view.pixelsPerUnit *
                    std::fabs(scale.y);
    if (!Overlaps({cx - w / 2, cy - h / 2, w, h}, view.clip)) {
      ++stats_.culled;
      return;
    }
    labels_->Paint(label, {cx, cy}, view.pixelsPerUnit, {scale.x, scale.y}, item.alpha);
    return;
  }

  const auto& sprite = static_cast<const UISprite&>(widget);
  const SDL_FRect rect = SpriteRect(view, item);
  // A sprite without area is left out before the overlap test and does not count as culled.
  if (rect.w <= 0 || rect.h <= 0) return;
  if (!Overlaps(rect, view.clip)) {
    ++stats_.culled;
    return;
  }
  const Picture& picture = pictures_->Get(sprite.spriteName());
  const Color c = sprite.color();
  SpritePaint paint;
  paint.rect = rect;
  // The alpha is the one collected with all group fades; the sprite colour's own alpha is not read
  // here.
  paint.color = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(item.alpha)};
  paint.drawType = sprite.drawType();
  paint.fillMethod = sprite.fillMethod();
  paint.fillAmount = sprite.fillAmount();
  paint.borderScale = view.pixelsPerUnit * std::fabs(scale.x);
  // White leaves the placeholder's colours untinted, while the fade still applies.
  if (picture.placeholder) paint.color = {255, 255, 255, paint.color.a};
  if (PaintSprite(renderer_, picture, paint) > 0) ++stats_.spritesDrawn;
}

// DrawItem and CoversOpaquely both use this rectangle, so the coverage test matches what is drawn.
// The absolute values keep the size positive under a mirrored scale: width 100 at scale -1 and 2
// pixels per unit is 200 pixels. The item must be a sprite.
SDL_FRect SceneRenderer::SpriteRect(const View& view, const Item& item) const {
  const auto& sprite = static_cast<const UISprite&>(*item.component);
  const GameObject& object = sprite.gameObject();
  const Vector3 position = object.position();
  const Vector3 scale = object.lossyScale();
  const float cx = view.centreX + (position.x - view.eyeX) * view.pixelsPerUnit;
  const float cy = view.centreY - (position.y - view.eyeY) * view.pixelsPerUnit;
  const float w = std::fabs(sprite.width() * scale.x * view.pixelsPerUnit);
  const float h = std::fabs(sprite.height() * scale.y * view.pixelsPerUnit);
  return {cx - w / 2, cy - h / 2, w, h};
}

// Made on first use and kept until the destructor. After a failure dot_ stays null, so the next
// call tries again and the caller draws no particles meanwhile.
SDL_Texture* SceneRenderer::Dot() {
  if (dot_) return dot_;
  // A soft round dot: white, its alpha falling off towards the rim.
  constexpr int kSize = 32;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  auto* pixels = static_cast<Uint32*>(surface->pixels);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Pixel centres map to the range -1 to 1: x 0 gives -0.96875 and x 16 gives 0.03125.
      const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      const float a = Clamp01(1 - std::sqrt(dx * dx + dy * dy));
      // Squaring softens the falloff: halfway to the rim `a` is 0.5 and the stored alpha 63.
      // Transparent pixels stay white so that linear filtering does not darken the rim. The pitch
      // is in bytes, hence the division by 4.
      pixels[y * (surface->pitch / 4) + x] = (static_cast<Uint32>(a * a * 255) << 24) | 0x00FFFFFFu;
    }
  dot_ = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (dot_) {
    ++stats_.uploads;
    SDL_SetTextureBlendMode(dot_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(dot_, SDL_ScaleModeLinear);
  }
  return dot_;
}

}  // namespace tilefall::platform
