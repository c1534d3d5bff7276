#pragma once
// A short tile: one tap, one point, always one tile (486 units) tall.
#include "gameplay/on_s_note.h"
#include "platform/ui/ui_sprite.h"

namespace tilefall {

class OnSimp : public OnSNote {
 public:
  static constexpr platform::Color PRESSED_COLOR{0, 0, 0, 0.15f};
  static constexpr float HEIGHT = 486;

  platform::UISprite* noteBg = nullptr;   // background
  platform::UISprite* noteBg2 = nullptr;  // overlay, tinted while pressed

  OnSimp() : OnSNote(Kind::Short) {}

  void OnTouchUpdate() override {}
  void OnTouchDown(platform::Vector2 position) override;
  void OnTouchUp() override {}
  void OnSetup(float unitsPerMs) override;
  int score() override { return 1; }
};

}  // namespace tilefall
