#pragma once
// Base of a tile on the play field. A tile is a scene object whose position is its
// bottom edge in the lane centre; the play loop takes it from a pool, calls Setup,
// places it, and drives it with TouchDown / UpdateActions / TouchUp. Per use it goes
// untouched (touchId -1) -> held (touchId >= 0, touched) -> released (touchId -1,
// touched) and only Setup makes it untouched again.
#include <list>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"

namespace tilefall {
namespace platform {
class BoxCollider2D;
}

class OnSNote : public platform::Component {
 public:
  // Shared play-field geometry (units of the note camera's world).
  static constexpr float kLaneWidth = 270;
  static constexpr float kTileSize = 486;  // one short tile; touch line height; score step
  static constexpr int kTileLayer = 11;
  static constexpr int kTileLayerMask = 1 << kTileLayer;
  // The two kinds of tile, each with its own pool.
  enum class Kind { Short, Long };

  float duration = 0;  // ms, from the chart
  int touchId = -1;    // finger holding the tile, -1 when none
  float height = 0;    // drawn height in units
  float timeMs = 0;    // ms held, counted from where the hold started
  bool touched = false;
  float time = 0;      // ms, the note's start in the chart
  // Set by the play controller: the tile's hit area, found once when it takes the
  // tile in, and its place in the field's list while it is on the field (so that
  // the tile after it is found without a walk).
  platform::BoxCollider2D* hitArea = nullptr;
  std::list<OnSNote*>::iterator fieldPlace{};

  Kind kind() const { return kind_; }

  bool NeedUpdate() const { return touchId >= 0; }
  bool Hold() const { return touchId >= 0; }
  int TouchId() const { return touchId; }
  float Height() const { return height; }
  float Bottom() const { return gameObject().localPosition().y; }
  float Top() const { return Bottom() + height; }
  bool Touched() const { return touched; }
  float Time() const { return time; }

  void Setup(float time, float duration, float unitsPerMs);
  void TouchDown(int touchId, platform::Vector2 position);
  void TouchUp(int touchId);
  void UpdateActions(float deltaMs);

  virtual void OnTouchUpdate() = 0;
  virtual void OnTouchDown(platform::Vector2 position) = 0;
  virtual void OnTouchUp() = 0;
  virtual void OnSetup(float unitsPerMs) = 0;
  // Shown as the culprit of a death (the tile that left the screen unplayed);
  // the next Setup gives the tile its usual look back.
  virtual void OnMissed() {}
  // Points the tile yields when its finger is lifted.
  virtual int score() = 0;

 protected:
  explicit OnSNote(Kind kind) : kind_(kind) {}

 private:
  Kind kind_;
};

}  // namespace tilefall
