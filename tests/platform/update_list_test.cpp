// The engine visits only the components that update: these tests hold the
// frame's observable order and calls to what they were when every live component
// was visited, through the cases that move components on and off the list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/particle_emitter.h"
#include "support/world_fixture.h"

namespace tilefall::platform {
namespace {

using Trace = std::vector<std::string>;

// Updates, and may run a piece of the test inside its Update.
class Ticker : public Component {
 public:
  Ticker(Trace* trace, std::string tag) : trace_(trace), tag_(std::move(tag)) {}
  std::function<void()> onUpdate;
  void Suspend() { SuspendUpdates(); }
  void Resume() { ResumeUpdates(); }

 protected:
  void Start() override { trace_->push_back(tag_ + ".Start"); }
  void Update() override {
    trace_->push_back(tag_ + ".Update");
    if (onUpdate) onUpdate();
  }

 private:
  Trace* trace_;
  std::string tag_;
};

// Starts, but keeps the empty Update.
class Quiet : public Component {
 public:
  Quiet(Trace* trace, std::string tag) : trace_(trace), tag_(std::move(tag)) {}

 protected:
  void Start() override { trace_->push_back(tag_ + ".Start"); }

 private:
  Trace* trace_;
  std::string tag_;
};

class UpdateListTest : public testing::WorldTest {
 protected:
  Ticker* AddTicker(const std::string& tag) { return engine().CreateObject(tag)->AddComponent<Ticker>(&trace, tag); }
  Trace Frame() {
    trace.clear();
    engine().Step(1.0 / 60);
    return trace;
  }
  Trace trace;
};

TEST_F(UpdateListTest, AComponentWithoutItsOwnUpdateStartsOnceAndIsThenLeftOut) {
  AddTicker("a");
  auto* quiet = engine().CreateObject("q")->AddComponent<Quiet>(&trace, "q");
  AddTicker("b");
  EXPECT_EQ(Frame(), (Trace{"a.Start", "a.Update", "q.Start", "b.Start", "b.Update"}));
  EXPECT_EQ(Frame(), (Trace{"a.Update", "b.Update"}));
  // Still a live component: found, paused and destroyed like any other.
  EXPECT_EQ(engine().FindObjectOfType<Quiet>(), quiet);
  EXPECT_EQ(engine().LiveComponentCount(), 3u);
}

TEST_F(UpdateListTest, ComponentsKeepTheirOrderThroughDisablingSuspendingAndResuming) {
  auto* a = AddTicker("a");
  auto* b = AddTicker("b");
  auto* c = AddTicker("c");
  Frame();
  b->gameObject().SetActive(false);
  a->Suspend();
  EXPECT_EQ(Frame(), (Trace{"c.Update"}));
  EXPECT_EQ(Frame(), (Trace{"c.Update"}));
  c->Suspend();
  b->gameObject().SetActive(true);
  a->Resume();
  EXPECT_EQ(Frame(), (Trace{"a.Update", "b.Update"}));
  c->Resume();
  EXPECT_EQ(Frame(), (Trace{"a.Update", "b.Update", "c.Update"}));
}

TEST_F(UpdateListTest, ChangesDuringTheWalkTakeEffectAsTheyWouldInAFullWalk) {
  auto* a = AddTicker("a");
  auto* b = AddTicker("b");
  auto* c = AddTicker("c");
  auto* d = AddTicker("d");
  Frame();
  b->Suspend();
  d->gameObject().SetActive(false);
  Frame();
  // From c: a component before it resumes (its turn has passed this frame), one
  // after it comes back (its turn is still to come), and a new one waits a frame.
  bool once = true;
  c->onUpdate = [&] {
    if (!std::exchange(once, false)) return;
    b->Resume();
    d->gameObject().SetActive(true);
    AddTicker("e");
  };
  EXPECT_EQ(Frame(), (Trace{"a.Update", "c.Update", "d.Update"}));
  EXPECT_EQ(Frame(), (Trace{"a.Update", "b.Update", "c.Update", "d.Update", "e.Start", "e.Update"}));
  // A component destroying a later one and suspending itself.
  once = true;
  a->onUpdate = [&] {
    if (!std::exchange(once, false)) return;
    engine().Destroy(&c->gameObject());
    a->Suspend();
  };
  EXPECT_EQ(Frame(), (Trace{"a.Update", "b.Update", "d.Update", "e.Update"}));
  EXPECT_EQ(Frame(), (Trace{"b.Update", "d.Update", "e.Update"}));
}

TEST_F(UpdateListTest, ASuspendedComponentStillStartsFirst) {
  auto* a = AddTicker("a");
  a->Suspend();
  EXPECT_EQ(Frame(), (Trace{"a.Start"}));
  a->Resume();
  EXPECT_EQ(Frame(), (Trace{"a.Update"}));
}

TEST_F(UpdateListTest, AnIdleEmitterWakesWhenItPlaysOrEmits) {
  auto* emitter = engine().CreateObject("fx")->AddComponent<ParticleEmitter>();
  emitter->SetMaxParticles(10);
  emitter->emissionRate = 60;
  emitter->lifetime = 0.05f;
  for (int i = 0; i < 3; ++i) engine().Step(1.0 / 60);
  EXPECT_EQ(emitter->particleCount(), 0);

  emitter->Play();
  engine().Step(1.0 / 60);
  EXPECT_EQ(emitter->particleCount(), 1);
  emitter->Stop();
  for (int i = 0; i < 5; ++i) engine().Step(1.0 / 60);
  EXPECT_EQ(emitter->particleCount(), 0);  // its particles ran out while it was no longer playing

  emitter->Emit(3);
  EXPECT_EQ(emitter->particleCount(), 3);
  engine().Step(1.0 / 60);
  engine().Step(1.0 / 60);
  engine().Step(1.0 / 60);
  EXPECT_EQ(emitter->particleCount(), 0);  // emitted while idle, and still aged
}

TEST_F(UpdateListTest, AHookMayRemoveItselfOrAddAnotherWhileItRuns) {
  Engine::HookId self = 0;
  int ran = 0, added = 0;
  self = engine().AddHook(FrameStage::Input, [&] {
    ++ran;
    engine().AddHook(FrameStage::Input, [&] { ++added; });
    engine().RemoveHook(self);
  });
  engine().Step(1.0 / 60);
  engine().Step(1.0 / 60);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(added, 2);  // added during the first frame's input stage, and run in it
}

TEST_F(UpdateListTest, AHookMayResetTheWorld) {
  int after = 0;
  engine().AddHook(FrameStage::Input, [&] { Engine::ResetWorld(); });
  engine().AddHook(FrameStage::Input, [&] { ++after; });
  engine().Step(1.0 / 60);
  engine().Step(1.0 / 60);
  EXPECT_EQ(after, 0);
}

}  // namespace
}  // namespace tilefall::platform
