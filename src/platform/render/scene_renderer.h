#pragma once
// Draws the loaded scenes through one SDL renderer, on any output size:
//   - the design screen is fitted into the output with black bars (DesignViewport);
//   - cameras draw in depth order, each into its rectangle of the screen, clearing
//     it first when their clear flags say so; a camera draws the objects of its own
//     scene whose layer its culling mask holds;
//   - a scene without a camera of its own (a popup, the persistent overlay) is
//     drawn after the cameras through a plain view of the design screen centred on
//     the world origin;
//   - within a view, sprites, labels and particles by depth, then in hierarchy
//     order; only those on active objects, enabled, with final alpha above 0, and
//     on screen (the rest cost a rectangle test);
//   - texts asked for ahead (TextPreparation) are rasterised first, within a
//     budget of time per frame; a root held until its texts are ready is not drawn;
//   - a clear or fill that the first thing drawn over it hides (an opaque picture
//     covering the whole of it: a full-screen background) is left out.
// Per frame nothing is allocated once the lists have grown to the scene's size.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/design_viewport.h"
#include "platform/render/render_stats.h"

namespace tilefall::platform {

class UIScrollList;

class Camera;
class Component;
class FontCache;
class GameObject;
class LabelPainter;
class PictureCache;
class Scene;
class ScreenPictures;
class TextPreparation;
struct RenderView;

class SceneRenderer {
 public:
  explicit SceneRenderer(SDL_Renderer* renderer);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Draws one frame into the renderer's target of `outputWidth` x `outputHeight` pixels.
  void Draw(int outputWidth, int outputHeight);

  // The time each frame may spend rasterising texts ahead (TextPreparation);
  // at least one text is prepared in a frame when any waits.
  void SetTextPreparationBudget(double seconds) { textBudgetSeconds_ = seconds; }
  static constexpr double kDefaultTextBudgetSeconds = 0.008;
  // Whether a root is held back until its texts are prepared: the next drawn
  // frame prepares them and lets it show.
  bool holdsTexts() const;

  const DesignViewport& viewport() const { return viewport_; }
  const RenderStats& stats() const { return stats_; }
  PictureCache& pictures() { return *pictures_; }
  SDL_Renderer* sdlRenderer() const { return renderer_; }

 private:
  enum class Kind : uint8_t { Sprite, Label, Particles };
  struct Item {
    Component* component;
    Scene* scene;
    int32_t depth;
    uint32_t order;  // hierarchy order
    float alpha;     // final alpha
    int layer;
    Kind kind;
    const UIScrollList* clipList;  // the scroll list whose rectangle the item is drawn within, if any
  };
  // A camera's (or the plain view's) mapping from world units to output pixels.
  struct View {
    SDL_Rect clip;
    float centreX, centreY;  // output pixel the eye looks at
    float eyeX, eyeY;        // world point at the centre
    float pixelsPerUnit;
  };

  void Collect();
  SDL_Rect ClipOf(const View& view, const UIScrollList& list) const;
  void CollectObject(const GameObject& object, Scene* scene, float groupAlpha, const UIScrollList* clipList);
  static View FromRenderView(const RenderView& view);
  View CameraView(const Camera& camera) const;
  View PlainView() const;
  void DrawView(const View& view, const Scene* scene, const Camera* camera);
  // The item `view` draws first: lowest depth, then first in hierarchy order; -1 when none.
  int FirstItem(const Scene* scene, const Camera* camera) const;
  // Whether item `index` is an opaque picture, drawn whole, that covers all of `area`.
  bool CoversOpaquely(const View& view, int index, const SDL_Rect& area);
  // Where a sprite item is drawn (output pixels).
  SDL_FRect SpriteRect(const View& view, const Item& item) const;
  void Fill(const SDL_Rect* area);
  void DrawItem(const View& view, const Item& item);
  SDL_Texture* Dot();

  SDL_Renderer* renderer_;
  std::unique_ptr<PictureCache> pictures_;
  std::unique_ptr<ScreenPictures> screenPictures_;  // which of them are loaded
  std::unique_ptr<FontCache> fonts_;
  std::unique_ptr<LabelPainter> labels_;
  std::unique_ptr<TextPreparation> preparation_;
  double textBudgetSeconds_ = kDefaultTextBudgetSeconds;
  RenderStats stats_;
  DesignViewport viewport_;
  std::vector<Item> items_;        // this frame's drawables, in hierarchy order
  std::vector<uint32_t> visible_;  // indices into items_ for the view being drawn
  std::vector<Scene*> scenesWithCamera_;
  uint32_t nextOrder_ = 0;
  SDL_Texture* dot_ = nullptr;
};

}  // namespace tilefall::platform
