// The cues the widgets and the screen stack sound: one per press however many
// handlers ask, one per popup opening or closing, none for screens or for values
// set by code, and counting steps spaced in game time.
#include "platform/ui/ui_sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_toggle.h"
#include "support/world_fixture.h"

namespace tilefall::platform {
namespace {

using Cues = std::vector<UISoundCue>;

class UISoundTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    UISound::GetSeams().play = [this](UISoundCue cue) { heard_.push_back(cue); };
    for (const char* name : {"Home", "Play", "Notice", "Exit"})
      SceneRegistry::Instance().Register(
          name, [name = std::string(name)](Scene& scene) { scene.CreateObject(name)->AddComponent<ScreenController>(); });
    StepFrames(1);
  }
  // The cues heard since the last call.
  Cues Heard() {
    Cues cues = std::move(heard_);
    heard_.clear();
    return cues;
  }
  Cues heard_;
};

TEST_F(UISoundTest, APressSoundsOnceWhateverItsHandlersAskAndCodeSetValuesAreSilent) {
  auto* button = engine().CreateObject("button")->AddComponent<UIButton>();
  // A handler that asks for its own click (as the home panel switch does).
  button->onClick.push_back([] { UISound::Play(UISoundCue::Press); });
  auto* tab = engine().CreateObject("tab")->AddComponent<UIToggle>();
  tab->onChange.push_back([](bool) { UISound::Play(UISoundCue::Press); });
  StepFrames(1);

  EXPECT_TRUE(button->Click());
  EXPECT_EQ(Heard(), Cues{UISoundCue::Press});
  StepFrames(1);
  EXPECT_TRUE(tab->Click());
  EXPECT_EQ(Heard(), Cues{UISoundCue::Switch}) << "the switch is heard, not the click its handler asks for";
  StepFrames(1);
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(Heard(), Cues{UISoundCue::Press}) << "the next frame's press sounds again";

  tab->SetIsOn(false);
  button->SetInteractable(false);
  EXPECT_FALSE(button->Click());
  EXPECT_EQ(Heard(), Cues{}) << "a value set by code and a refused press make no sound";
}

TEST_F(UISoundTest, PopupsSoundOpeningAndClosingScreensDoNot) {
  ScreenStackManager& stack = ScreenStackManager::Instance();
  stack.OpenScreen("Home");
  EXPECT_EQ(Heard(), Cues{});
  stack.OpenPopup("Notice");
  stack.OpenPopup("Exit");  // stacked in the same frame: heard once
  EXPECT_EQ(Heard(), Cues{UISoundCue::PopupOpen});
  StepFrames(1);
  stack.CloseTop(false);
  EXPECT_EQ(Heard(), Cues{UISoundCue::PopupClose});
  StepFrames(1);
  stack.CloseTop(true);
  StepSeconds(ScreenStackManager::kCloseAnimationSeconds + 0.1);
  EXPECT_EQ(Heard(), Cues{UISoundCue::PopupClose}) << "an animated close sounds once, as it starts";
  EXPECT_EQ(stack.StackNames(), std::vector<std::string>{"Home"});

  stack.PushScreen("Play");  // a screen over the home: no popup sound, nor when it goes
  StepFrames(1);
  stack.CloseTop(false);
  StepFrames(1);
  stack.OpenPopup("Notice");
  StepFrames(1);
  stack.OpenScreen("Play");  // the popup goes with its screen: a screen change, not a close
  EXPECT_EQ(Heard(), Cues{UISoundCue::PopupOpen});
}

TEST_F(UISoundTest, CountingStepsTickAtMostEvery40Ms) {
  // A counter stepping every frame (60 a second) ticks every third frame.
  int ticks = 0;
  for (int frame = 0; frame < 60; ++frame) {
    UISound::Play(UISoundCue::CountStep);
    ticks += static_cast<int>(Heard().size());
    StepFrames(1);
  }
  EXPECT_EQ(ticks, 20);
  UISound::GetSeams().play = nullptr;
  UISound::Play(UISoundCue::Press);  // unwired: nothing, and no failure
}

}  // namespace
}  // namespace tilefall::platform
