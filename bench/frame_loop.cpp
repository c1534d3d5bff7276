// Cost of one engine frame: empty, and with 1,000 active objects each running an
// Update, which is the order of a busy gameplay scene.
#include <benchmark/benchmark.h>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"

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

}  // namespace
