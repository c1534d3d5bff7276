/*
 * Drives alpha and position tweens through fixed frame steps and checks the value they write after
 * a known share of their duration. The fixture builds one sprite with a fade from 0.2 to 0.9 over
 * 0.5 s, and a handler counts its ends in `finished`. The fade tests start it with a play call and
 * then step 0.125 s at a time, a quarter of the fade. That step is exact in binary, so frames add
 * up without rounding and a frame count fixes where the tween stands.
 */
#include <gtest/gtest.h>

#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/ui/tween_alpha.h"
#include "platform/ui/tween_position.h"
#include "platform/ui/ui_sprite.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using namespace platform;

class UITweenerTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    auto* object = engine().CreateObject("star");
    sprite = object->AddComponent<UISprite>();
    fade = object->AddComponent<TweenAlpha>();
    fade->from = 0.2f;
    fade->to = 0.9f;
    fade->duration = 0.5f;
    fade->onFinished.push_back([this] { ++finished; });
  }
  UISprite* sprite = nullptr;
  TweenAlpha* fade = nullptr;
  int finished = 0;
};

TEST_F(UITweenerTest, AlphaPlaysForwardThenReverseAndEndsExactly) {
  StepFrames(4, 0.125);
  EXPECT_FALSE(fade->enabled());  // added idle: a layout adds it, the game plays it
  EXPECT_EQ(sprite->alpha(), 1);

  fade->PlayForward();
  EXPECT_TRUE(fade->enabled());
  // Two steps are half the duration: 0.2 + 0.7 * 0.5 = 0.55. The end is compared exactly, as it
  // must be `to` itself and not a sum close to it.
  StepFrames(2, 0.125);
  EXPECT_FLOAT_EQ(sprite->alpha(), 0.55f);
  StepFrames(2, 0.125);
  EXPECT_EQ(sprite->alpha(), 0.9f);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(fade->enabled());
  StepFrames(4, 0.125);
  EXPECT_EQ(finished, 1);

  fade->PlayReverse();
  // One step back from factor 1 leaves 0.75, so 0.2 + 0.7 * 0.75 = 0.725. Three more reach `from`;
  // the two after that must not finish it again.
  StepFrames(1, 0.125);
  EXPECT_FLOAT_EQ(sprite->alpha(), 0.725f);
  StepFrames(5, 0.125);
  EXPECT_EQ(sprite->alpha(), 0.2f);
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(fade->tweenFactor(), 0);

  // Playing towards the end it already stands at finishes at the next frame.
  fade->PlayReverse();
  StepFrames(1, 0.125);
  EXPECT_EQ(finished, 3);
  EXPECT_EQ(sprite->alpha(), 0.2f);
}

TEST_F(UITweenerTest, DelayIsWaitedEachTimeItStarts) {
  fade->delay = 0.25f;
  fade->PlayForward();
  StepFrames(1, 0.125);
  EXPECT_EQ(sprite->alpha(), 1);  // untouched while waiting
  StepFrames(1, 0.125);
  EXPECT_EQ(sprite->alpha(), 0.2f);  // the wait is over: it starts from `from`
  StepFrames(2, 0.125);
  EXPECT_FLOAT_EQ(sprite->alpha(), 0.55f);
  StepFrames(2, 0.125);
  EXPECT_EQ(sprite->alpha(), 0.9f);
  EXPECT_EQ(finished, 1);

  fade->PlayReverse();
  // A reverse play waits too: two frames leave 0.9, then four quarters reach `from`.
  StepFrames(2, 0.125);
  EXPECT_EQ(sprite->alpha(), 0.9f);
  StepFrames(4, 0.125);
  EXPECT_EQ(sprite->alpha(), 0.2f);
  EXPECT_EQ(finished, 2);
}

TEST_F(UITweenerTest, TimeWhileInactiveIsNotCountedAndRealTimeCanBeUsed) {
  fade->PlayForward();
  StepFrames(1, 0.125);
  sprite->gameObject().SetActive(false);
  // These ten frames add nothing: one quarter before them and one after give 0.5.
  StepFrames(10, 0.125);
  sprite->gameObject().SetActive(true);
  StepFrames(1, 0.125);
  EXPECT_FLOAT_EQ(fade->tweenFactor(), 0.5f);

  engine().SetTimeScale(0);
  StepFrames(4, 0.125);
  EXPECT_FLOAT_EQ(fade->tweenFactor(), 0.5f);
  fade->ignoreTimeScale = true;
  fade->PlayForward();  // already running: keeps going
  // The reset writes `from` without needing a frame. Four steps of real time then cover the whole
  // 0.5 s although the time scale is still 0.
  fade->ResetToBeginning();
  EXPECT_EQ(sprite->alpha(), 0.2f);
  StepFrames(4, 0.125);
  EXPECT_EQ(sprite->alpha(), 0.9f);
  EXPECT_EQ(finished, 1);
}

TEST_F(UITweenerTest, PositionSamplesResetsAndPingPongs) {
  auto* bar = engine().CreateObject("topBar");
  auto* slide = bar->AddComponent<TweenPosition>();
  slide->from = {0, 1200, 0};
  slide->to = {0, 900, 0};
  slide->duration = 0.25f;
  slide->Sample(0.5f);
  EXPECT_EQ(bar->localPosition(), (Vector3{0, 1050, 0}));
  slide->PlayReverse();
  slide->ResetToBeginning();  // the beginning of a reverse play is the `to` end
  EXPECT_EQ(bar->localPosition(), slide->to);
  StepFrames(3, 0.125);
  EXPECT_EQ(bar->localPosition(), slide->from);

  slide->style = UITweener::Style::PingPong;
  slide->PlayForward();
  StepFrames(3, 0.125);  // 0.375 s: to the far end and half way back
  // 1.5 durations fold back to factor 0.5, the same 1050 as the sample above.
  EXPECT_EQ(bar->localPosition(), (Vector3{0, 1050, 0}));
  EXPECT_TRUE(slide->enabled());
}

TEST_F(UITweenerTest, AlphaWithoutAWidgetIsReportedOnce) {
  auto* bare = engine().CreateObject("bare")->AddComponent<TweenAlpha>();
  LogCapture log;
  bare->PlayForward();
  StepFrames(3, 0.5);
  EXPECT_EQ(bare->value(), 1);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, "TweenAlpha on 'bare' has no widget to fade");
}

}  // namespace
}  // namespace tilefall
