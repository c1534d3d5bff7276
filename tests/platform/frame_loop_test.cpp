/*
 * Checks the engine's frame loop and the life of its objects, components, scenes, routines and
 * delayed calls. Recorder writes each callback it receives into a shared trace, and the tests
 * compare that trace with the exact order they expect, clearing it between steps. Time moves only
 * when a test steps the engine, so what appears before a step happened at once and what appears
 * after it was done by the frame. Other tests cover world positions, lookup by type, and
 * components that throw or destroy themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/debug.h"
#include "platform/engine.h"
#include "support/world_fixture.h"

namespace tilefall::platform {
namespace {

using Trace = std::vector<std::string>;

class Recorder : public Component {
 public:
  explicit Recorder(Trace* trace, std::string tag = "c") : trace_(trace), tag_(std::move(tag)) {}
  int updates = 0;

 protected:
  void Awake() override { trace_->push_back(tag_ + ".Awake"); }
  void OnEnable() override { trace_->push_back(tag_ + ".OnEnable"); }
  void Start() override { trace_->push_back(tag_ + ".Start"); }
  void Update() override {
    ++updates;
    trace_->push_back(tag_ + ".Update");
  }
  void OnDisable() override { trace_->push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { trace_->push_back(tag_ + ".OnDestroy"); }
  void OnApplicationPause(bool paused) override { trace_->push_back(tag_ + (paused ? ".Pause" : ".Resume")); }

 private:
  // Not owned. The trace must outlive the component, because OnDisable and OnDestroy still write
  // to it when the world is torn down.
  Trace* trace_;
  std::string tag_;
};

class FrameLoopTest : public testing::WorldTest {
 protected:
  Trace trace;  // outlives the world's teardown in TearDown
};

Routine TraceRoutine(Trace* trace) {
  for (;;) {
    trace->push_back("routine");
    // Awaiting hands control back to the engine; without it this endless loop would never let the
    // frame finish.
    co_await NextFrame();
  }
}

Routine TraceEndOfFrame(Trace* trace) {
  for (;;) {
    // The wait comes first, so nothing is recorded until a frame reaches its end.
    co_await EndOfFrame();
    trace->push_back("endOfFrame");
  }
}

TEST_F(FrameLoopTest, RunsTheStagesOfAFrameInOrder) {
  auto* object = engine().CreateObject("probe");
  auto* recorder = object->AddComponent<Recorder>(&trace);
  engine().AddHook(FrameStage::Input, [&] { trace.push_back("input"); });
  engine().AddHook(FrameStage::LateWork, [&] { trace.push_back("late"); });
  engine().AddHook(FrameStage::Render, [&] { trace.push_back("render"); });
  recorder->StartRoutine(TraceRoutine(&trace));
  recorder->StartRoutine(TraceEndOfFrame(&trace));
  // Even with a delay of zero the call waits for the frame, where it runs after Update and the
  // routines.
  recorder->Invoke("delayed", 0, [&] { trace.push_back("delayed"); });
  // Drops what the setup recorded, such as Awake and OnEnable, so that only the frame itself is
  // compared.
  trace.clear();

  engine().Step(1.0 / 60);
  EXPECT_EQ(trace, (Trace{"input", "c.Start", "c.Update", "routine", "delayed", "late", "render", "endOfFrame"}));
  trace.clear();
  engine().Step(1.0 / 60);
  // Start and the delayed call are missing from the second frame because each runs only once.
  EXPECT_EQ(trace, (Trace{"input", "c.Update", "routine", "late", "render", "endOfFrame"}));
}

TEST_F(FrameLoopTest, ComponentLifecycleFollowsActivationAndDestruction) {
  auto* parent = engine().CreateObject("parent");
  auto* child = parent->AddChild("child");
  child->AddComponent<Recorder>(&trace, "child");
  EXPECT_EQ(trace, (Trace{"child.Awake", "child.OnEnable"}));

  trace.clear();
  // The child keeps its own active flag and is off only through its parent. It is disabled before
  // its first frame, so its Start is still due and comes after the parent is switched on again;
  // Awake does not repeat.
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  StepFrames(1);
  EXPECT_EQ(trace, (Trace{"child.OnDisable"}));  // no Update while inactive

  trace.clear();
  parent->SetActive(true);
  StepFrames(1);
  EXPECT_EQ(trace, (Trace{"child.OnEnable", "child.Start", "child.Update"}));

  trace.clear();
  // The callbacks run inside Destroy and the object counts as destroyed at once. The lookup by
  // name is checked only after a further frame.
  engine().Destroy(parent);
  EXPECT_TRUE(child->IsDestroyed());
  EXPECT_EQ(trace, (Trace{"child.OnDisable", "child.OnDestroy"}));
  StepFrames(1);
  EXPECT_EQ(engine().Find("parent"), nullptr);
  EXPECT_EQ(engine().LiveComponentCount(), 0u);
}

TEST_F(FrameLoopTest, AwakeOfAnInactiveObjectWaitsForItsActivation) {
  auto* object = engine().CreateObject("late");
  object->SetActive(false);
  object->AddComponent<Recorder>(&trace);
  EXPECT_TRUE(trace.empty());
  object->SetActive(true);
  EXPECT_EQ(trace, (Trace{"c.Awake", "c.OnEnable"}));
}

TEST_F(FrameLoopTest, ObjectsKeepTheirWorldPositionThroughTheHierarchy) {
  auto* root = engine().CreateObject("root");
  root->SetLocalPosition({100, 50, 0});
  root->SetLocalScale({2, 2, 1});
  auto* child = root->AddChild("child");
  child->SetLocalPosition({10, -5, 1});
  // The parent's scale applies to the local position before its own position is added: 100 + 2 *
  // 10 = 120 and 50 + 2 * -5 = 40.
  EXPECT_EQ(child->position(), (Vector3{120, 40, 1}));
  child->SetPosition({0, 0, 0});
  // Setting a world position solves the same sum backwards: (0 - 100) / 2 = -50 and (0 - 50) / 2 =
  // -25.
  EXPECT_EQ(child->localPosition(), (Vector3{-50, -25, 0}));
  EXPECT_EQ(child->lossyScale(), (Vector3{2, 2, 1}));
}

TEST_F(FrameLoopTest, AWorldPositionFollowsEveryMoveAboveIt) {
  auto* root = engine().CreateObject("root");
  auto* middle = root->AddChild("middle");
  auto* leaf = middle->AddChild("leaf");
  leaf->SetLocalPosition({1, 1, 0});
  EXPECT_EQ(leaf->position(), (Vector3{1, 1, 0}));  // read once: kept from here on
  root->SetLocalPosition({10, 0, 0});
  EXPECT_EQ(leaf->position(), (Vector3{11, 1, 0}));
  middle->SetLocalScale({3, 3, 1});
  // The middle object sits at 10 and now scales by 3, so the leaf is at 10 + 3 * 1 = 13. A
  // position kept from the earlier read would still say 11.
  EXPECT_EQ(leaf->position(), (Vector3{13, 3, 0}));
  EXPECT_EQ(leaf->lossyScale(), (Vector3{3, 3, 1}));
  root->SetLocalPosition({20, 0, 0});  // the middle was read last through the leaf
  EXPECT_EQ(middle->position(), (Vector3{20, 0, 0}));
  EXPECT_EQ(leaf->position(), (Vector3{23, 3, 0}));
  auto* other = engine().CreateObject("other");
  other->SetLocalPosition({0, 100, 0});
  // The local position (1, 1) is kept and the world position changes: the new parent at (0, 100)
  // gives (1, 101), and the scale of 3 from the old parent is gone.
  leaf->SetParent(other);
  EXPECT_EQ(leaf->position(), (Vector3{1, 101, 0}));
  EXPECT_EQ(leaf->lossyScale(), (Vector3{1, 1, 1}));
  leaf->SetPosition({5, 5, 0});
  // The new parent stands at y = 100, so a world y of 5 needs a local y of -95.
  EXPECT_EQ(leaf->localPosition(), (Vector3{5, -95, 0}));
  EXPECT_EQ(leaf->position(), (Vector3{5, 5, 0}));
}

TEST_F(FrameLoopTest, ScenesAreBuiltByNameAndSurvivorsOutliveThem) {
  SceneRegistry::Instance().Register("TestLevel", [&](Scene& scene) {
    auto* object = scene.CreateObject("level-object");
    object->AddComponent<Recorder>(&trace, "level");
    trace.push_back("built");  // Awake comes after the whole layout
  });
  SceneRegistry::Instance().Register("Other", [](Scene&) {});

  auto* survivor = engine().CreateObject("survivor");
  // Marked before the first scene is loaded, so the object is still found after two scene changes.
  engine().DontDestroyOnLoad(survivor);
  ASSERT_NE(engine().LoadScene("TestLevel"), nullptr);
  EXPECT_EQ(trace, (Trace{"built", "level.Awake", "level.OnEnable"}));
  EXPECT_NE(engine().Find("level-object"), nullptr);

  trace.clear();
  // Loading the next scene disables and destroys the components of the old one during the call,
  // before any frame is stepped.
  engine().LoadScene("Other");
  EXPECT_EQ(trace, (Trace{"level.OnDisable", "level.OnDestroy"}));
  StepFrames(1);
  EXPECT_EQ(engine().Find("level-object"), nullptr);
  EXPECT_EQ(engine().Find("survivor"), survivor);

  LogCapture log;
  // An unknown name gives null and a log line that names it.
  EXPECT_EQ(engine().LoadScene("Missing"), nullptr);
  EXPECT_TRUE(log.ContainsSubstring("Missing"));
}

TEST_F(FrameLoopTest, FindsComponentsByTypeAcrossScenes) {
  auto* a = engine().CreateObject("a");
  a->AddComponent<Recorder>(&trace, "a");
  auto* hidden = engine().CreateObject("hidden");
  // Switched off before the component is added, so the default search must leave it out; passing
  // true includes inactive objects.
  hidden->SetActive(false);
  auto* hiddenRecorder = hidden->AddComponent<Recorder>(&trace, "h");
  EXPECT_EQ(engine().FindObjectsOfType<Recorder>().size(), 1u);
  EXPECT_EQ(engine().FindObjectsOfType<Recorder>(true).size(), 2u);
  engine().Destroy(a);
  // A destroyed object drops out of the search at once, without a frame in between.
  EXPECT_EQ(engine().FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(engine().FindObjectOfType<Recorder>(true), hiddenRecorder);
}

TEST_F(FrameLoopTest, ApplicationPauseAndResumeReachEveryComponent) {
  engine().CreateObject("a")->AddComponent<Recorder>(&trace, "a");
  engine().CreateObject("b")->AddComponent<Recorder>(&trace, "b");
  trace.clear();
  engine().SetApplicationPaused(true);
  engine().SetApplicationPaused(false);
  // Each change reaches both components, in the order they were created, before the next change is
  // sent.
  EXPECT_EQ(trace, (Trace{"a.Pause", "b.Pause", "a.Resume", "b.Resume"}));
}

class Thrower : public Component {
 protected:
  void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(FrameLoopTest, AComponentThatThrowsIsLoggedAndTheFrameGoesOn) {
  engine().CreateObject("bad")->AddComponent<Thrower>();
  engine().CreateObject("good")->AddComponent<Recorder>(&trace);
  LogCapture log;
  StepFrames(2);
  EXPECT_TRUE(log.ContainsSubstring("boom"));
  // Two updates in two frames show that the exception from the other component cost this one no
  // frame.
  EXPECT_EQ(engine().FindObjectOfType<Recorder>()->updates, 2);
}

TEST_F(FrameLoopTest, DestroyingItselfDuringUpdateIsSafe) {
  // The object is destroyed while its own Update is still running, so the component must stay
  // usable until that call returns. A local class cannot reach the fixture's engine(), hence
  // Instance().
  struct SelfDestroyer : Component {
    void Update() override { Engine::Instance().Destroy(&gameObject()); }
  };
  engine().CreateObject("doomed")->AddComponent<SelfDestroyer>();
  StepFrames(2);
  EXPECT_EQ(engine().Find("doomed"), nullptr);
}

TEST_F(FrameLoopTest, DelayedCallsRunByNameAfterTheirDelayAndCanBeCancelled) {
  auto* object = engine().CreateObject("caller");
  auto* c = object->AddComponent<Recorder>(&trace);
  std::vector<std::string> calls;
  // Registered before the shorter call, so the final order shows that the delay decides and not
  // the order of registration.
  c->Invoke("second", 0.5, [&] { calls.push_back("second"); });
  c->Invoke("first", 0.25, [&] { calls.push_back("first"); });
  c->Invoke("cancelled", 0.1, [&] { calls.push_back("cancelled"); });
  EXPECT_TRUE(c->IsInvoking("cancelled"));
  c->CancelInvoke("cancelled");
  EXPECT_FALSE(c->IsInvoking("cancelled"));

  // Time adds up over the steps: at 0.2 s nothing is due except the cancelled call, at about 0.3 s
  // the 0.25 s call has run, and at about 0.55 s the 0.5 s call as well.
  StepSeconds(0.2);
  EXPECT_TRUE(calls.empty());
  StepSeconds(0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  StepSeconds(0.25);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

  // Calls of a destroyed object never run.
  c->Invoke("orphan", 0.1, [&] { calls.push_back("orphan"); });
  // Destroyed before the 0.1 s have passed; the half second that follows would be ample for the
  // call to run.
  engine().Destroy(object);
  StepSeconds(0.5);
  EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
}  // namespace tilefall::platform
