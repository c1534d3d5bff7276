#pragma once
// Draws labels. A label's text becomes a texture once and is kept, keyed by its
// text, font, pixel size, colours, outline, wrap width and alignment, so a label
// that did not change costs no rasterisation and no upload. Labels of digits
// (scores, countdowns, counts) are drawn glyph by glyph from a cached atlas
// instead, so a changing number never makes a new texture. What is drawn, and
// at what size, is what label_fit.h measures: a text shrunk or cut with "…" to
// its box. Alpha is applied when drawing: a fading label keeps its texture.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/math.h"
#include "platform/render/render_stats.h"
#include "platform/render/text_rasteriser.h"

namespace tilefall::platform {

class FontCache;
class UILabel;

class LabelPainter {
 public:
  LabelPainter(SDL_Renderer* renderer, FontCache& fonts, RenderStats& stats);
  ~LabelPainter();
  LabelPainter(const LabelPainter&) = delete;
  LabelPainter& operator=(const LabelPainter&) = delete;

  // Draws `label` in its box centred at `centre` (output pixels). `pixelsPerUnit`
  // sizes the font, `scale` is the object's scale (drawn, not rasterised), `alpha`
  // the label's final alpha.
  void Paint(const UILabel& label, SDL_FPoint centre, float pixelsPerUnit, Vector2 scale, float alpha);
  // Whether `label` as it is now would be drawn at `pixelsPerUnit` without any
  // rasterisation.
  bool IsPrepared(const UILabel& label, float pixelsPerUnit);
  // Rasterises and uploads what `label` needs to be drawn at `pixelsPerUnit`,
  // ahead of the frame that shows it.
  void Prepare(const UILabel& label, float pixelsPerUnit);
  // Lets go of texts no label has shown for a while.
  void EndFrame();

  // Whether `text` is drawn from the glyph atlas.
  static bool IsAtlasText(const std::string& text);

 private:
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int64_t lastUsed = 0;
    ~TextTexture();
  };
  struct Atlas;
  // What a label showed last frame, to see without building a key that nothing changed.
  struct LabelSlot {
    std::string text;
    TextStyle style;
    float box = 0;  // the box's width in pixels
    UILabel::Fit fit = UILabel::Fit::None;
    float fitFloor = 0;
    std::shared_ptr<TextTexture> texture;
    Atlas* atlas = nullptr;       // drawn from it, or else from `texture`
    Atlas* styleAtlas = nullptr;  // the atlas of `style`, once looked up
    float scale = 1;              // of the fit to the box
    int64_t lastSeen = 0;
  };

  // Whether `slot` holds `label`'s current look.
  static bool SameSlot(const LabelSlot& slot, const UILabel& label, const std::string& font, const TextStyle& look,
                       float box);
  // The label's slot, its texture or atlas made for its current text and style.
  LabelSlot& SlotFor(const UILabel& label, float pixelsPerUnit);

  std::shared_ptr<TextTexture> TextureFor(const std::string& text, const TextStyle& style);
  Atlas* AtlasFor(const TextStyle& style);
  void PaintAtlasText(const Atlas& atlas, const std::string& text, const UILabel& label, SDL_FPoint centre,
                      float boxWidth, Vector2 scale, Uint8 alpha);

  SDL_Renderer* renderer_;
  FontCache& fonts_;
  RenderStats& stats_;
  int64_t frame_ = 0;
  std::unordered_map<std::string, std::shared_ptr<TextTexture>> textures_;
  std::unordered_map<const UILabel*, LabelSlot> slots_;
  std::map<std::string, std::unique_ptr<Atlas>> atlases_;
};

}  // namespace tilefall::platform
