#pragma once
// Draws one picture into an output rectangle: stretched whole or sliced in nine,
// tinted, and cut to its fill amount (from the left, from the bottom, or
// clockwise from the top around the centre through SDL_RenderGeometry).
#include <SDL.h>

#include "platform/render/picture_cache.h"
#include "platform/ui/ui_sprite.h"

namespace tilefall::platform {

struct SpritePaint {
  SDL_FRect rect{};  // output pixels, top-left origin
  SDL_Color color{255, 255, 255, 255};
  UISprite::DrawType drawType = UISprite::DrawType::Simple;
  UISprite::FillMethod fillMethod = UISprite::FillMethod::Horizontal;
  float fillAmount = 1;
  float borderScale = 1;  // output pixels per picture pixel of a slice border
};

// Returns the number of SDL draw calls made.
int PaintSprite(SDL_Renderer* renderer, const Picture& picture, const SpritePaint& paint);

}  // namespace tilefall::platform
