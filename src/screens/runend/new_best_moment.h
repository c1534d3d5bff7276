#pragma once
// The moment of a new best score on the result screen: the "New best" banner
// grows in past its size and settles, a shine sweeps across it and star sparks
// burst from it as it lands, with the popup-opening sound of the menus. Its
// sparks and shine are made once, when the screen is built; playing allocates
// nothing.
#include "platform/component.h"

namespace tilefall {

namespace platform {
class GameObject;
class ParticleEmitter;
}  // namespace platform

class NewBestMoment : public platform::Component {
 public:
  static constexpr float kSeconds = 0.6f;
  static constexpr float kLandsAt = 0.55f;  // share of the clip where the banner reaches full size
  static constexpr int kSparks = 18;

  // Makes the moment on `banner` (its "Shine" child, when there is one, sweeps).
  static NewBestMoment* Attach(platform::GameObject& banner);

  // Starts the moment (the sound); Pose then follows the clip.
  void Begin();
  // The banner at `t` (0..1) of the clip.
  void Pose(float t);

  bool landed() const { return landed_; }
  platform::ParticleEmitter* sparks() const { return sparks_; }

 private:
  platform::GameObject* shine_ = nullptr;
  platform::ParticleEmitter* sparks_ = nullptr;
  float shineFrom_ = 0;
  bool landed_ = false;
};

}  // namespace tilefall
