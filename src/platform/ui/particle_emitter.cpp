/*
 * Simulates particles in a pool whose first count_ entries are the living ones. Each update ages
 * and moves those, then emits what the rate has made due, so a newborn stays at the origin with
 * age 0 until the next update. The limit starts at 0, so nothing is emitted before
 * SetMaxParticles.
 */
#include "platform/ui/particle_emitter.h"

#include <cmath>
#include <string>

#include "platform/debug.h"
#include "platform/frame_time.h"
#include "platform/game_object.h"

namespace tilefall::platform {
namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

void ParticleEmitter::SetMaxParticles(int32_t max) {
  if (max < 0) {
    Debug::LogError("Particle emitter '" + gameObject().name() + "' cannot hold " + std::to_string(max) +
                    " particles; 0 is used");
    max = 0;
  }
  maxParticles_ = max;
  pool_.resize(static_cast<size_t>(max));
  // Shrinking drops the living particles beyond the new limit.
  if (count_ > max) count_ = max;
}

void ParticleEmitter::ReserveParticles(int32_t count) {
  if (count > 0) pool_.reserve(static_cast<size_t>(count));
}

float ParticleEmitter::NextRandom() {
  // xorshift32: cheap, allocation-free and repeatable from run to run.
  randomState_ ^= randomState_ << 13;
  randomState_ ^= randomState_ >> 17;
  randomState_ ^= randomState_ << 5;
  // The 24 bits kept fit a float exactly, so the result stays below 1.
  return static_cast<float>(randomState_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::Play() {
  isPlaying_ = true;
  ResumeUpdates();
}

void ParticleEmitter::Emit(int32_t count) {
  if (count > 0 && count_ < maxParticles_) ResumeUpdates();
  const Vector3 origin = gameObject().position();
  // A NaN lifetime would never satisfy the age test in Update; as 0 the particle dies at its next
  // update.
  const float life = std::isnan(lifetime) || lifetime < 0 ? 0.0f : lifetime;
  for (int32_t i = 0; i < count && count_ < maxParticles_; ++i) {
    const float angle = (NextRandom() - 0.5f) * spread * kPi / 180.0f;
    Particle& p = pool_[static_cast<size_t>(count_++)];
    p.position = origin;
    p.velocity = {std::sin(angle) * startSpeed, std::cos(angle) * startSpeed, 0};
    p.age = 0;
    p.lifetime = life;
  }
}

void ParticleEmitter::Update() {
  const float dt = Time::deltaTime();
  // Age and move; the dead are replaced by the last living particle.
  for (int32_t i = 0; i < count_;) {
    Particle& p = pool_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The index stays put, so the particle moved into this slot is aged in this same pass.
      p = pool_[static_cast<size_t>(--count_)];
      continue;
    }
    p.position = p.position + p.velocity * dt;
    ++i;
  }
  if (!isPlaying_ && count_ == 0) {
    SuspendUpdates();  // idle: costs nothing until Play or Emit
    return;
  }
  if (!isPlaying_ || !(emissionRate > 0)) return;
  // At rate 10 and a step of 0.25 s, 2.5 are due: 2 are emitted and 0.5 carries over.
  pendingEmission_ += static_cast<double>(emissionRate) * dt;
  const double due = std::floor(pendingEmission_);
  pendingEmission_ -= due;
  Emit(due >= maxParticles_ ? maxParticles_ : static_cast<int32_t>(due));  // what does not fit under the limit is dropped, not saved up
}

}  // namespace tilefall::platform
