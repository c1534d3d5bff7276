#pragma once
// What the play field answers a player with, beside the rules: the rating word
// of a hit popping up where the tile was hit, the lanes lit under the fingers
// and keys that are down, and a short shake of the field at a death. It only
// moves, fades and scales its parts; the words are rasterised once per
// language (their labels keep their texts prepared while hidden), so a frame
// costs no text work and allocates nothing.
#include <array>
#include <cstdint>

#include "platform/component.h"
#include "platform/math.h"

namespace tilefall {

namespace platform {
class Camera;
class UILabel;
class UISprite;
}  // namespace platform

class HitFeedback : public platform::Component {
 public:
  enum class Rating { Perfect, Great, Cool };
  static constexpr int kLanes = 4;
  static constexpr float kWordSeconds = 0.7f;    // a word's whole life on screen
  static constexpr float kShakeSeconds = 0.35f;  // the field's shake at a death

  // --- Parts (the layout sets them; a null part is skipped) ---
  std::array<platform::UILabel*, 3> words{};  // by Rating, each on an object of its own
  std::array<platform::UISprite*, kLanes> laneLights{};  // left to right, in the background
  platform::Camera* noteCamera = nullptr;  // turns touches into lanes; shaken at a death
  float fieldLeft = -540;                  // world x of the left lane's left edge

  // The word of `rating`, centred at `at` (UI units from the screen's centre);
  // any other word goes out at once.
  void ShowWord(Rating rating, platform::Vector2 at);
  void HideWords();
  // Shakes the note camera sideways for kShakeSeconds, then puts it back.
  void ShakeField();

  // What tests read.
  const platform::UILabel* shownWord() const;
  bool laneLit(int lane) const;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void StepWord(float dt);
  void StepLanes(float dt);
  void StepShake(float dt);
  void EndShake();
  float shakeOffset() const;  // how far the shake has moved the note camera now

  int word_ = -1;           // the word on screen, or -1
  float wordAge_ = 0;       // s since it showed
  platform::Vector2 wordAt_{};
  std::array<float, kLanes> laneGlow_{};  // 0..1 per lane
  bool anyLaneGlows_ = false;
  float shakeAge_ = -1;     // s since the shake began; < 0: none
  float shakeBaseX_ = 0;    // the note camera's x before the shake
};

}  // namespace tilefall
