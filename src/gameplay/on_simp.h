#pragma once
// A short tile: one tap, one point, always one tile (486 units) tall. A hit
// answers with a flash: the dark body gives way to its light underlay, which
// fades from a bright flash to a pale, see-through mark of a tile played.
#include "gameplay/on_s_note.h"
#include "platform/ui/ui_sprite.h"

namespace tilefall {

class OnSimp : public OnSNote {
 public:
  // The dark body's tint once pressed: gone, so the underlay shows.
  static constexpr platform::Color PRESSED_COLOR{1, 1, 1, 0};
  static constexpr platform::Color kFlashColor{0.85f, 0.95f, 1, 1};
  static constexpr platform::Color kPlayedColor{0.55f, 0.72f, 1, 0.28f};
  static constexpr platform::Color kMissedColor{0.91f, 0.28f, 0.31f, 1};
  static constexpr float kFlashSeconds = 0.22f;
  static constexpr float HEIGHT = 486;

  platform::UISprite* noteBg = nullptr;   // light underlay: the flash, the played mark, the miss
  platform::UISprite* noteBg2 = nullptr;  // dark body, tinted while pressed

  OnSimp() : OnSNote(Kind::Short) {}

  void OnTouchUpdate() override {}
  void OnTouchDown(platform::Vector2 position) override;
  void OnTouchUp() override {}
  void OnSetup(float unitsPerMs) override;
  void OnMissed() override;
  int score() override { return 1; }

 protected:
  void Update() override;  // the flash's fade; off the frame's updates once it is over

 private:
  float flashAge_ = -1;  // s since the hit; < 0: no flash running
};

}  // namespace tilefall
