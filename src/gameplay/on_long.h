#pragma once
// A long tile: held from touch down until the finger lifts. Its height is the
// note's length in scroll units; a tail fills from the bottom as it is held and a
// head marker rides 120 units above the filled part. Its points are 1 for the head
// plus one per started 486 units of held length. While held the tail glows and
// pulses as it fills; once let go it stays, calmer, as the part that was played.
#include <string>

#include "gameplay/on_s_note.h"
#include "platform/ui/ui_sprite.h"

namespace tilefall {

class OnLong : public OnSNote {
 public:
  static constexpr float DOT_MARGIN = 120;  // tile bottom to the start of the guide line
  // Width the guide-line picture is taken at when it is stretched to length.
  static constexpr float kLineWidth = 3.2142856f;

  platform::UISprite* noteBg = nullptr;  // background, stretched to the tile's height
  platform::UISprite* line = nullptr;    // guide line along the tile
  platform::GameObject* noteHead = nullptr;  // marker rising with the hold
  platform::UISprite* noteTail = nullptr;  // filled part, growing from the bottom
  platform::GameObject* blinkAnimation = nullptr;  // effect shown while held

  OnLong() : OnSNote(Kind::Long) {}

  platform::Vector3 scale{};
  platform::Vector3 pos{};  // the tail's resting local position
  float sy = 0;             // the tail's Y scale at full height

  static constexpr platform::Color kHeldTail{1, 1, 1, 1};
  static constexpr platform::Color kPlayedTail{0.75f, 0.85f, 1, 0.55f};
  static constexpr const char* kMissedPicture = "tiles/tile_wrong";

  void OnTouchUpdate() override;
  void OnTouchDown(platform::Vector2 position) override;
  void OnTouchUp() override;
  void OnSetup(float unitsPerMs) override;
  void OnMissed() override;
  int score() override;
  // The filled part has risen to within one tile of the top: nothing more to hold.
  bool complete() const { return timeMs / duration + 366 / height > (height - DOT_MARGIN) / height; }

 private:
  std::string bodyPicture_;  // the body's own picture while it shows the miss; empty otherwise
};

}  // namespace tilefall
