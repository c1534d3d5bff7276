#include "platform/render/sprite_painter.h"

#include <algorithm>
#include <cmath>

namespace tilefall::platform {
namespace {

constexpr float kPi = 3.14159265358979f;

int Copy(SDL_Renderer* renderer, SDL_Texture* texture, SDL_Rect src, SDL_FRect dst) {
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return 0;
  SDL_RenderCopyF(renderer, texture, &src, &dst);
  return 1;
}

// Nine pieces: corners at the border's size, edges stretched one way, the middle both.
int PaintSliced(SDL_Renderer* renderer, const Picture& picture, SDL_FRect dst, float borderScale) {
  const SliceBorder& b = picture.border;
  float l = b.left * borderScale, r = b.right * borderScale, t = b.top * borderScale, bt = b.bottom * borderScale;
  // Borders wider than the rectangle shrink together, keeping their proportion.
  if (l + r > dst.w && l + r > 0) {
    const float k = dst.w / (l + r);
    l *= k;
    r *= k;
  }
  if (t + bt > dst.h && t + bt > 0) {
    const float k = dst.h / (t + bt);
    t *= k;
    bt *= k;
  }
  const int sx[4] = {0, static_cast<int>(b.left), picture.width - static_cast<int>(b.right), picture.width};
  const int sy[4] = {0, static_cast<int>(b.top), picture.height - static_cast<int>(b.bottom), picture.height};
  // Piece edges on whole pixels: at scales that put them between pixels, pieces
  // drawn edge to edge would otherwise leave faint seams where both half-cover a pixel.
  const float dx[4] = {std::round(dst.x), std::round(dst.x + l), std::round(dst.x + dst.w - r),
                       std::round(dst.x + dst.w)};
  const float dy[4] = {std::round(dst.y), std::round(dst.y + t), std::round(dst.y + dst.h - bt),
                       std::round(dst.y + dst.h)};
  int calls = 0;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      calls += Copy(renderer, picture.texture, {sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]},
                    {dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]});
  return calls;
}

// A point on the rectangle's edge at `angle` clockwise from straight up, as a
// fraction of the rectangle (0..1 both ways, top-left origin).
SDL_FPoint EdgePoint(float angle) {
  const float dx = std::sin(angle), dy = -std::cos(angle);
  const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
  return {0.5f + dx * k, 0.5f + dy * k};
}

int PaintRadial(SDL_Renderer* renderer, const Picture& picture, SDL_FRect dst, SDL_Color color, float fill) {
  // A fan from the centre: the start at the top, a point at every corner the
  // sweep passes, the end where the fill stops.
  constexpr int kMaxPoints = 8;
  SDL_FPoint edge[kMaxPoints];
  int n = 0;
  const float end = fill * 2 * kPi;
  edge[n++] = EdgePoint(0);
  for (int corner = 0; corner < 4; ++corner) {
    const float a = (corner * 2 + 1) * kPi / 4;  // top-right, bottom-right, bottom-left, top-left
    if (a < end) edge[n++] = EdgePoint(a);
  }
  edge[n++] = EdgePoint(end);

  SDL_Vertex vertices[(kMaxPoints - 1) * 3];
  int count = 0;
  auto vertex = [&](SDL_FPoint f) {
    return SDL_Vertex{{dst.x + f.x * dst.w, dst.y + f.y * dst.h}, color, {f.x, f.y}};
  };
  for (int i = 0; i + 1 < n; ++i) {
    vertices[count++] = vertex({0.5f, 0.5f});
    vertices[count++] = vertex(edge[i]);
    vertices[count++] = vertex(edge[i + 1]);
  }
  SDL_RenderGeometry(renderer, picture.texture, vertices, count, nullptr, 0);
  return 1;
}

}  // namespace

int PaintSprite(SDL_Renderer* renderer, const Picture& picture, const SpritePaint& paint) {
  if (!picture.texture || paint.color.a == 0 || paint.fillAmount <= 0) return 0;
  SDL_SetTextureColorMod(picture.texture, paint.color.r, paint.color.g, paint.color.b);
  SDL_SetTextureAlphaMod(picture.texture, paint.color.a);

  const bool sliced = paint.drawType == UISprite::DrawType::Sliced && !picture.border.empty();
  const float fill = std::min(1.0f, paint.fillAmount);
  if (fill < 1 && paint.fillMethod == UISprite::FillMethod::Radial360)
    return PaintRadial(renderer, picture, paint.rect, paint.color, fill);

  SDL_FRect dst = paint.rect;
  SDL_Rect src{0, 0, picture.width, picture.height};
  if (fill < 1 && paint.fillMethod == UISprite::FillMethod::Horizontal) {
    dst.w *= fill;
    if (!sliced) src.w = static_cast<int>(std::lround(src.w * fill));
  } else if (fill < 1 && paint.fillMethod == UISprite::FillMethod::Vertical) {
    const float cut = dst.h * (1 - fill);
    dst.y += cut;
    dst.h -= cut;
    if (!sliced) {
      const int keep = static_cast<int>(std::lround(src.h * fill));
      src.y = src.h - keep;
      src.h = keep;
    }
  }
  if (sliced) return PaintSliced(renderer, picture, dst, paint.borderScale);
  return Copy(renderer, picture.texture, src, dst);
}

}  // namespace tilefall::platform
