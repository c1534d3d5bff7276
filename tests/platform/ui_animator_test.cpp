/*
 * Checks two components by stepping frames of known length. The animator plays one named clip at a
 * time, started by name or through a trigger, hands its progress from 0 to 1 to a pose function
 * and reports a clip that ran to its end. The particle emitter fills a pool of limited size at a
 * given rate and drops particles when their lifetime is over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/ui/particle_emitter.h"
#include "platform/ui/ui_animator.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using namespace platform;

class UIAnimatorTest : public testing::WorldTest {};

TEST_F(UIAnimatorTest, ClipsPlayByNameOrTriggerAndReportTheirEnd) {
  auto* animator = engine().CreateObject("panel")->AddComponent<UIAnimator>();
  std::vector<float> poses;
  std::vector<std::string> ended;
  animator->AddClip("showtoright", 0.5f, [&](float t) { poses.push_back(t); });
  animator->AddClip("hidetoleft", 0.25f);
  // This clip has no pose function and loops, so it never reports an end.
  animator->AddClip("pulse", 0.5f, {}, true);
  animator->MapTrigger("default", "hidetoleft");
  animator->onClipFinished.push_back([&](const std::string& clip) { ended.push_back(clip); });

  EXPECT_TRUE(animator->SetTrigger("showtoright"));  // no mapping: the clip of that name
  EXPECT_EQ(animator->currentClip(), "showtoright");
  EXPECT_TRUE(animator->IsPlaying());
  StepFrames(6, 0.125);
  // The pose for 0 comes on top of one per frame: 0.125 s is a quarter of the clip, so four frames
  // reach 1 and the last two add nothing.
  EXPECT_EQ(poses, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  EXPECT_FALSE(animator->IsPlaying());
  EXPECT_EQ(animator->normalizedTime(), 1);
  EXPECT_EQ(ended, (std::vector<std::string>{"showtoright"}));

  EXPECT_TRUE(animator->SetTrigger("default"));
  EXPECT_EQ(animator->currentClip(), "hidetoleft");
  StepFrames(1, 0.125);
  EXPECT_EQ(animator->normalizedTime(), 0.5f);
  animator->Play("pulse");  // interrupts: the interrupted clip does not report an end
  StepFrames(5, 0.125);
  EXPECT_TRUE(animator->IsPlaying());
  // Five frames make 0.625 s, or 1.25 passes of the 0.5 s loop: 0.25 into the second.
  EXPECT_EQ(animator->normalizedTime(), 0.25f);
  EXPECT_EQ(ended.size(), 1u);

  LogCapture log;
  // A trigger with neither mapping nor clip changes nothing: the running clip goes on.
  EXPECT_FALSE(animator->SetTrigger("NewBest"));
  EXPECT_TRUE(log.Contains("Animator on 'panel' has no clip 'NewBest'"));
  EXPECT_EQ(animator->currentClip(), "pulse");
}

TEST_F(UIAnimatorTest, AClipEndCanStartTheNext) {
  auto* animator = engine().CreateObject("effect")->AddComponent<UIAnimator>();
  animator->AddClip("in", 0.25f);
  animator->AddClip("out", 0.25f);
  std::vector<std::string> ended;
  animator->onClipFinished.push_back([&](const std::string& clip) {
    ended.push_back(clip);
    // Play is called while the animator is still reporting the end of `in`; the new clip must not
    // be undone when that report returns.
    if (clip == "in") animator->Play("out");
  });
  animator->Play("in");
  StepFrames(5, 0.125);
  EXPECT_EQ(ended, (std::vector<std::string>{"in", "out"}));
}

class ParticleEmitterTest : public testing::WorldTest {};

TEST_F(ParticleEmitterTest, NeverHoldsMoreThanItsLimit) {
  auto* bubbles = engine().CreateObject("bubbles")->AddComponent<ParticleEmitter>();
  bubbles->emissionRate = 1000;
  bubbles->lifetime = 10;
  bubbles->SetMaxParticles(30);
  const ParticleEmitter::Particle* pool = bubbles->particles();
  bubbles->Play();
  for (int frame = 0; frame < 60; ++frame) {
    engine().Step(1.0 / 60.0);
    ASSERT_LE(bubbles->particleCount(), 30);
  }
  // At 1000 a second a frame brings about 16 particles, so the second frame reaches the limit;
  // none dies within this one second, as each lives ten.
  EXPECT_EQ(bubbles->particleCount(), 30);
  EXPECT_EQ(bubbles->particles(), pool);  // the pool is never reallocated by frames
  bubbles->Emit(5);
  EXPECT_EQ(bubbles->particleCount(), 30);

  bubbles->SetMaxParticles(40);
  StepFrames(1);
  EXPECT_EQ(bubbles->particleCount(), 40);
  bubbles->SetMaxParticles(20);
  EXPECT_EQ(bubbles->particleCount(), 20);
  bubbles->Clear();
  EXPECT_EQ(bubbles->particleCount(), 0);
}

TEST_F(ParticleEmitterTest, EmitsAtItsRateAndLetsParticlesRunOutAfterStop) {
  auto* snow = engine().CreateObject("snow")->AddComponent<ParticleEmitter>();
  snow->emissionRate = 8;
  snow->lifetime = 0.5f;
  snow->SetMaxParticles(20);
  StepFrames(4, 0.125);
  EXPECT_EQ(snow->particleCount(), 0);  // not playing yet
  snow->Play();
  EXPECT_TRUE(snow->isPlaying());
  StepFrames(10, 0.125);
  EXPECT_EQ(snow->particleCount(), 4);  // one per frame, each living four frames
  snow->Stop();
  EXPECT_FALSE(snow->isPlaying());
  // The four living particles are one frame apart in age, so they go one per frame.
  StepFrames(3, 0.125);
  EXPECT_EQ(snow->particleCount(), 1);
  StepFrames(1, 0.125);
  EXPECT_EQ(snow->particleCount(), 0);
}

}  // namespace
}  // namespace tilefall
