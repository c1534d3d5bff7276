#pragma once
// A logical particle system: particles are born at the object's position at
// `emissionRate` per second while playing, fly at `startSpeed` within `spread`
// degrees of straight up, and die after `lifetime` seconds. Particles live in a
// pool sized by maxParticles, so frames allocate nothing; a renderer reads them.
// An emitter that neither plays nor has living particles is off the engine's
// per-frame updates until it plays or emits again.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace tilefall::platform {

class ParticleEmitter : public Component {
 public:
  struct Particle {
    Vector3 position{};
    Vector3 velocity{};
    float age = 0;
    float lifetime = 0;
  };

  float emissionRate = 10;  // particles per second while playing
  float lifetime = 1;       // seconds
  float startSpeed = 100;   // units per second
  float spread = 360;       // degrees around straight up

  // Looks: each particle is a picture (empty: a soft round dot) of startSize UI
  // units in startColor, fading out over its life; drawn at `depth` among the
  // widgets of its camera.
  std::string spriteName;
  float startSize = 24;
  Color startColor{1, 1, 1, 1};
  int32_t depth = 0;

  int32_t maxParticles() const { return maxParticles_; }
  // Sets the most particles alive at once (the pool is sized here, not per frame).
  void SetMaxParticles(int32_t max);
  // Room for `count` particles ahead of a SetMaxParticles up to it, which then
  // allocates nothing.
  void ReserveParticles(int32_t count);

  void Play();
  // Stops emitting; living particles run out their lifetime.
  void Stop() { isPlaying_ = false; }
  // Removes every living particle.
  void Clear() { count_ = 0; }
  // Emits up to `count` particles at once, within the limit.
  void Emit(int32_t count);

  bool isPlaying() const { return isPlaying_; }
  int32_t particleCount() const { return count_; }
  const Particle* particles() const { return pool_.data(); }

 protected:
  void Update() override;

 private:
  float NextRandom();  // 0..1, deterministic per emitter

  std::vector<Particle> pool_;
  int32_t maxParticles_ = 0;
  int32_t count_ = 0;
  double pendingEmission_ = 0;
  uint32_t randomState_ = 0x9e3779b9u;
  bool isPlaying_ = false;
};

}  // namespace tilefall::platform
