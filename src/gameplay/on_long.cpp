#include "gameplay/on_long.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "gameplay/sprite_metrics.h"
#include "platform/set_shown.h"

namespace tilefall {
namespace {

using platform::SetShown;

// Multiplies a sprite's local Y scale so that, taken at `refWidth` wide, it is
// `length` tall. A degenerate picture (no size) keeps its scale.
void StretchTo(platform::UISprite& sprite, float length, float refWidth) {
  const platform::Vector2 drawn = DrawnSize(sprite);
  const float factor = length / (drawn.y / (drawn.x / refWidth));
  if (!std::isfinite(factor) || factor <= 0) return;
  auto& object = sprite.gameObject();
  auto s = object.localScale();
  object.SetLocalScale({s.x, s.y * factor, s.z});
}

void SetLocalY(platform::GameObject& object, float y) {
  auto p = object.localPosition();
  object.SetLocalPosition({p.x, y, p.z});
}

}  // namespace

void OnLong::OnSetup(float unitsPerMs) {
  if (!bodyPicture_.empty() && noteBg) noteBg->SetSpriteName(std::move(bodyPicture_));
  bodyPicture_.clear();
  if (noteTail) noteTail->SetColor(kHeldTail);
  SetShown(noteTail, false);
  SetShown(noteHead, false);
  SetShown(blinkAnimation, false);

  height = duration * unitsPerMs;

  if (noteBg) {
    StretchTo(*noteBg, height, kLaneWidth);
    SetLocalY(noteBg->gameObject(), height / 2);
  }
  if (noteTail) {
    auto& tail = noteTail->gameObject();
    pos = tail.localPosition();
    sy = noteBg ? noteBg->gameObject().localScale().y : 1;
    scale = tail.localScale();
    tail.SetLocalScale({scale.x, 0, scale.z});
  }
  if (line) {
    StretchTo(*line, height - DOT_MARGIN, kLineWidth);
    SetLocalY(line->gameObject(), (height - DOT_MARGIN) / 2 + DOT_MARGIN);
  }
}

void OnLong::OnTouchDown(platform::Vector2 position) {
  const float bgBottom = noteBg ? DrawnBottom(*noteBg) : gameObject().position().y;
  const float p0 = std::max(0.0f, (position.y - bgBottom - kTileSize) / height);
  timeMs = duration * p0;
  SetShown(noteTail, true);
  SetShown(noteHead, true);
  SetShown(blinkAnimation, true);
  if (noteTail) noteTail->SetColor(kHeldTail);
  OnTouchUpdate();
}

void OnLong::OnTouchUpdate() {
  const float p = timeMs / duration;
  float fill = p + 366 / height;
  if (fill > (height - DOT_MARGIN) / height) {
    // Complete: the filled part has risen to within one tile of the top.
    SetShown(noteHead, false);
    SetShown(blinkAnimation, false);
    fill = 1;
  } else if (noteHead) {
    noteHead->SetLocalPosition({pos.x, height * std::min(p + kTileSize / height, 1.0f), pos.z});
  }
  if (noteTail) {
    auto& tail = noteTail->gameObject();
    auto s = tail.localScale();
    tail.SetLocalScale({s.x, fill * sy, s.z});
    tail.SetLocalPosition({pos.x, fill * height / 2, pos.z});
    // The filling part breathes while the finger holds it (four times a second).
    const float pulse = 0.5f + 0.5f * std::cos(timeMs * 0.025f);
    noteTail->SetAlpha(0.78f + 0.22f * pulse);
  }
}

void OnLong::OnTouchUp() {
  SetShown(blinkAnimation, false);
  if (noteTail) noteTail->SetColor(kPlayedTail);
}

void OnLong::OnMissed() {
  if (!noteBg || !bodyPicture_.empty()) return;
  bodyPicture_ = noteBg->spriteName();
  noteBg->SetSpriteName(kMissedPicture);
}

int OnLong::score() {
  // ceil(height × (timeMs / duration + 486 / height) / 486) is 1 for the head plus
  // ceil(held / 486), with held = height × timeMs / duration. Taken in that form,
  // in double, the exact cases stay exact: a tap released at once holds nothing
  // and scores 1 (in float, height × (486 / height) / 486 often lands just above
  // 1), and a hold of exactly k tiles, rounded in float on its way here, still
  // counts k.
  constexpr double kTolerance = 1e-4;  // of a tile: about a twentieth of a unit
  const double ratio = static_cast<double>(timeMs) / static_cast<double>(duration);
  const double head = kTileSize / static_cast<double>(height);
  double points = std::numeric_limits<double>::quiet_NaN();
  if (std::isfinite(ratio) && std::isfinite(head)) {
    const double heldTiles = static_cast<double>(height) * ratio / kTileSize;
    points = 1.0 + std::ceil(heldTiles - kTolerance);
  }
  // Out of int range (or not a number, as for a tile without height) reads as the smallest int.
  if (!(points >= -2147483648.0 && points < 2147483648.0)) return std::numeric_limits<int32_t>::min();
  return static_cast<int>(points);
}

}  // namespace tilefall
