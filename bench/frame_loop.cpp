// Cost of one engine frame: empty; with 1,000 active objects each running an
// Update, which is the order of a busy gameplay scene; and with 1,000 idle
// components (no Update of their own, and particle emitters with nothing to do),
// which a frame should not pay for.
#include <benchmark/benchmark.h>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/particle_emitter.h"

namespace {
using namespace tilefall::platform;

class Spinner : public Component {
 protected:
  void Update() override { angle_ += 0.5f; }

 private:
  float angle_ = 0;
};

void BM_EmptyFrame(benchmark::State& state) {
  Engine::ResetWorld();
  Engine& engine = Engine::Instance();
  for (auto _ : state) engine.Step(1.0 / 60.0);
  Engine::ResetWorld();
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWithActiveObjects(benchmark::State& state) {
  Engine::ResetWorld();
  Engine& engine = Engine::Instance();
  SceneRegistry::Instance().Register("bench", [count = state.range(0)](Scene& scene) {
    for (int64_t i = 0; i < count; ++i) {
      GameObject* object = scene.CreateObject("spinner");
      object->AddComponent<Spinner>();
    }
  });
  engine.LoadScene("bench");
  engine.Step(1.0 / 60.0);  // Awake and Start happen outside the measured frames
  for (auto _ : state) engine.Step(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Engine::ResetWorld();
}
BENCHMARK(BM_FrameWithActiveObjects)->Arg(1000);

class Marker : public Component {};

void BM_FrameWithIdleComponents(benchmark::State& state) {
  Engine::ResetWorld();
  Engine& engine = Engine::Instance();
  SceneRegistry::Instance().Register("bench", [count = state.range(0)](Scene& scene) {
    for (int64_t i = 0; i < count; ++i) {
      GameObject* object = scene.CreateObject("idle");
      if (i % 10 == 0) object->AddComponent<ParticleEmitter>()->SetMaxParticles(8);
      else object->AddComponent<Marker>();
    }
  });
  engine.LoadScene("bench");
  engine.Step(1.0 / 60.0);  // Awake and Start happen outside the measured frames
  for (auto _ : state) engine.Step(1.0 / 60.0);
  Engine::ResetWorld();
}
BENCHMARK(BM_FrameWithIdleComponents)->Arg(1000);

}  // namespace
