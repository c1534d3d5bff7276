#pragma once
// A song card's moment when the song has just been bought or unlocked: the card
// flashes in the accent colour, a shine sweeps across it and star sparks burst
// from its icon. Its pieces are made the first time a card celebrates and kept
// with the card (a list reuses its few cards), so later ones allocate nothing.
#include "platform/component.h"

namespace tilefall {

namespace platform {
class GameObject;
class ParticleEmitter;
class Widget;
}  // namespace platform

class SongUnlockCelebration : public platform::Component {
 public:
  static constexpr float kSeconds = 0.7f;
  static constexpr int kSparks = 16;

  // Plays the moment on the card whose visuals are `card` (the item's layout root).
  static SongUnlockCelebration* PlayOn(platform::GameObject& card);

  bool playing() const { return elapsed_ < kSeconds; }
  platform::GameObject* flash() const { return flash_; }
  platform::ParticleEmitter* sparks() const { return sparks_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Build(platform::GameObject& card);
  void Play();
  void Pose(float t);

  platform::GameObject* flash_ = nullptr;
  platform::GameObject* shine_ = nullptr;
  platform::ParticleEmitter* sparks_ = nullptr;
  float width_ = 0;
  float elapsed_ = kSeconds;
};

}  // namespace tilefall
