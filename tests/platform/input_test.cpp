#include "platform/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/render/design_viewport.h"
#include "platform/sdl_input.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::Input;
using platform::Touch;
using platform::TouchPhase;
using platform::Vector2;

std::vector<Touch> CurrentTouches() {
  std::vector<Touch> touches;
  for (int i = 0; i < Input::touchCount(); ++i) touches.push_back(Input::GetTouch(i));
  return touches;
}

// "finger:phase" per touch, in the order the frame lists them.
std::string Describe() {
  static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  std::string out;
  for (const Touch& t : CurrentTouches()) {
    if (!out.empty()) out += " ";
    out += std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)];
  }
  return out;
}

class InputTest : public testing::WorldTest {};

TEST_F(InputTest, ATouchGoesThroughItsPhasesOverFrames) {
  Input::BeginTouch(0, {100, 200});
  EXPECT_EQ(Input::touchCount(), 0);  // queued for the next frame
  StepFrames(1);
  ASSERT_EQ(Describe(), "0:Began");
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{100, 200}));

  StepFrames(1);
  EXPECT_EQ(Describe(), "0:Stationary");

  Input::MoveTouch(0, {110, 260});
  Input::MoveTouch(0, {130, 300});  // moves of one frame add up
  StepFrames(1);
  ASSERT_EQ(Describe(), "0:Moved");
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{130, 300}));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{30, 100}));

  StepFrames(1);
  EXPECT_EQ(Describe(), "0:Stationary");
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 0}));

  Input::EndTouch(0, {140, 300});
  StepFrames(1);
  ASSERT_EQ(Describe(), "0:Ended");
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{140, 300}));
  StepFrames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, EveryPhaseIsSeenWhenEventsArriveTogether) {
  // A tap quicker than a frame, a cancel, and a finger lifted and put down again.
  Input::Tap(0, {10, 10});
  StepFrames(1);
  EXPECT_EQ(Describe(), "0:Began");
  StepFrames(1);
  EXPECT_EQ(Describe(), "0:Ended");
  StepFrames(1);
  EXPECT_EQ(Describe(), "");

  Input::BeginTouch(1, {0, 0});
  Input::MoveTouch(1, {5, 0});
  Input::CancelTouch(1, {5, 0});
  Input::BeginTouch(1, {50, 50});
  const char* expected[] = {"1:Began", "1:Canceled", "1:Began", "1:Stationary"};
  for (const char* frame : expected) {
    StepFrames(1);
    EXPECT_EQ(Describe(), frame);
  }
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{50, 50}));
}

TEST_F(InputTest, TouchesAreListedInTheOrderTheirFingersWentDown) {
  Input::BeginTouch(3, {0, 0});
  StepFrames(1);
  Input::BeginTouch(1, {0, 0});
  Input::BeginTouch(7, {0, 0});
  StepFrames(1);
  EXPECT_EQ(Describe(), "3:Stationary 1:Began 7:Began");

  Input::EndTouch(3, {0, 0});
  Input::MoveTouch(7, {0, 9});
  StepFrames(1);
  EXPECT_EQ(Describe(), "3:Ended 1:Stationary 7:Moved");
  Input::BeginTouch(3, {0, 0});  // the same finger again: a new touch, listed last
  StepFrames(1);
  EXPECT_EQ(Describe(), "1:Stationary 7:Stationary 3:Began");
}

// Records the touches each Update sees and injects a touch at one frame.
class TouchProbe : public platform::Component {
 public:
  std::vector<std::string> seen;
  int injectAtFrame = -1;

 protected:
  void Update() override {
    seen.push_back(Describe());
    if (static_cast<int>(seen.size()) == injectAtFrame) Input::BeginTouch(4, {1, 1});
  }
};

TEST_F(InputTest, TheListIsRefreshedBeforeUpdatesAndInjectionsWaitForTheNextFrame) {
  auto* probe = engine().CreateObject("probe")->AddComponent<TouchProbe>();
  probe->injectAtFrame = 2;
  Input::BeginTouch(0, {1, 1});
  StepFrames(4);
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"0:Began", "0:Stationary", "0:Stationary 4:Began",
                                                   "0:Stationary 4:Stationary"}));
}

TEST_F(InputTest, StrayAndBadEventsAreDropped) {
  platform::LogCapture log;
  Input::MoveTouch(2, {1, 1});  // never went down
  Input::EndTouch(2, {1, 1});
  Input::InjectTouch(-1, {1, 1}, TouchPhase::Began);
  StepFrames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(log.Contains("Touch of finger -1 ignored: finger ids are not negative"));

  const Touch outside = Input::GetTouch(0);
  EXPECT_EQ(outside.fingerId, -1);
  EXPECT_EQ(outside.phase, TouchPhase::Canceled);
  EXPECT_TRUE(log.Contains("Input::GetTouch(0) is out of range: 0 touches this frame"));

  for (int finger = 0; finger <= Input::kMaxTouches; ++finger) Input::BeginTouch(finger, {0, 0});
  StepFrames(1);
  EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);
  EXPECT_TRUE(log.Contains("Touch of finger 10 ignored: already 10 touches on the screen"));
}

TEST_F(InputTest, CancelAllTouchesEndsFingersDownAndQueued) {
  Input::BeginTouch(0, {1, 1});
  StepFrames(1);
  Input::BeginTouch(1, {2, 2});  // still queued
  Input::BeginTouch(2, {3, 3});
  Input::EndTouch(2, {3, 3});  // queued to go down and up again: nothing to cancel
  Input::CancelAllTouches();
  StepFrames(1);
  EXPECT_EQ(Describe(), "0:Canceled 1:Began 2:Began");
  StepFrames(1);
  EXPECT_EQ(Describe(), "1:Canceled 2:Ended");
  StepFrames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, BackKeyCountsForOneFrame) {
  EXPECT_FALSE(Input::backKeyPressedThisFrame());
  Input::InjectBackKey();
  EXPECT_FALSE(Input::backKeyPressedThisFrame());
  StepFrames(1);
  EXPECT_TRUE(Input::backKeyPressedThisFrame());
  StepFrames(1);
  EXPECT_FALSE(Input::backKeyPressedThisFrame());
}

TEST_F(InputTest, WorksAgainAfterAWorldReset) {
  Input::BeginTouch(0, {1, 1});
  StepFrames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  platform::Engine::ResetWorld();  // hooks and touches are gone
  EXPECT_EQ(Input::touchCount(), 0);
  Input::BeginTouch(5, {1, 1});
  StepFrames(1);
  EXPECT_EQ(Describe(), "5:Began");
}

TEST_F(InputTest, TheFirstTouchMayComeFromAFrameHook) {
  // The touch list then hooks itself in while another hook runs; the running
  // hook keeps its own state and may remove itself.
  int calls = 0;
  const std::string label(64, 'x');  // state that lives outside the hook object's inline storage
  platform::Engine::HookId id = 0;
  id = engine().AddHook(platform::FrameStage::Input, [&calls, &id, label, this] {
    Input::BeginTouch(0, {1, 1});
    for (int i = 0; i < 16; ++i) engine().AddHook(platform::FrameStage::Render, [] {});
    calls += static_cast<int>(label.size()) / 64;
    engine().RemoveHook(id);
  });
  StepFrames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Describe(), "0:Stationary");
}

// SDL's events as the window pumps them --------------------------------------------

SDL_Event FingerEvent(Uint32 type, SDL_TouchID device, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST_F(InputTest, SdlFingersBecomeTouchesOnTheDesignScreen) {
  using platform::SdlInput;
  // Positions are fractions of the window from its top-left; touches count pixels from the bottom-left.
  EXPECT_TRUE(SdlInput::HandleEvent(FingerEvent(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.25f, 0.75f), nullptr));
  StepFrames(1);
  ASSERT_EQ(Describe(), "0:Began");
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{270, 480}));

  // A second finger of a touch screen gets the next small id; ids are reused once free.
  SdlInput::HandleEvent(FingerEvent(SDL_FINGERDOWN, 77, 123456789, 1, 0), nullptr);
  SdlInput::HandleEvent(FingerEvent(SDL_FINGERMOTION, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f), nullptr);
  StepFrames(1);
  EXPECT_EQ(Describe(), "0:Moved 1:Began");
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{540, 960}));
  EXPECT_EQ(Input::GetTouch(1).position, (Vector2{1080, 1920}));

  SdlInput::HandleEvent(FingerEvent(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f), nullptr);
  SdlInput::HandleEvent(FingerEvent(SDL_FINGERDOWN, 77, 99, 0, 1), nullptr);
  StepFrames(1);
  EXPECT_EQ(Describe(), "0:Ended 1:Stationary");
  StepFrames(1);
  EXPECT_EQ(Describe(), "1:Stationary 0:Began");
  EXPECT_EQ(Input::GetTouch(1).position, (Vector2{0, 0}));

  // The mouse's own button events are left alone: the finger events already carry the click.
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  EXPECT_FALSE(SdlInput::HandleEvent(click, nullptr));
  StepFrames(1);
  EXPECT_EQ(Input::touchCount(), 2);

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SdlInput::HandleEvent(focus, nullptr);
  StepFrames(1);
  EXPECT_EQ(Describe(), "1:Canceled 0:Canceled");
  SdlInput::HandleEvent(FingerEvent(SDL_FINGERUP, 77, 123456789, 1, 0), nullptr);  // too late: already cancelled
  StepFrames(2);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, EscapeBackspaceAndAndroidBackAreTheBackKey) {
  using platform::SdlInput;
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = key;
    EXPECT_TRUE(SdlInput::HandleEvent(press, nullptr));
    StepFrames(1);
    EXPECT_TRUE(Input::backKeyPressedThisFrame());
    press.key.repeat = 1;  // a held key repeats: not another press
    EXPECT_FALSE(SdlInput::HandleEvent(press, nullptr));
    StepFrames(1);
    EXPECT_FALSE(Input::backKeyPressedThisFrame());
  }
  SDL_Event other{};
  other.type = SDL_KEYDOWN;
  other.key.keysym.sym = SDLK_SPACE;
  EXPECT_FALSE(platform::SdlInput::HandleEvent(other, nullptr));
}

TEST_F(InputTest, MenuKeysLastOneFrameAndRepeatWhileHeld) {
  using platform::NavigationKey;
  struct Case {
    SDL_Keycode key;
    uint16_t mod;
    NavigationKey expected;
  };
  const Case cases[] = {{SDLK_UP, 0, NavigationKey::Up},           {SDLK_DOWN, 0, NavigationKey::Down},
                        {SDLK_LEFT, 0, NavigationKey::Left},       {SDLK_RIGHT, 0, NavigationKey::Right},
                        {SDLK_RETURN, 0, NavigationKey::Confirm},  {SDLK_KP_ENTER, 0, NavigationKey::Confirm},
                        {SDLK_TAB, 0, NavigationKey::Next},        {SDLK_TAB, KMOD_LSHIFT, NavigationKey::Previous},
                        {SDLK_PAGEUP, 0, NavigationKey::PageUp},   {SDLK_PAGEDOWN, 0, NavigationKey::PageDown}};
  for (const Case& c : cases) {
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.sym = c.key;
    press.key.keysym.mod = c.mod;
    press.key.repeat = 1;  // held: each repeat moves once more
    EXPECT_TRUE(platform::SdlInput::HandleEvent(press, nullptr));
    StepFrames(1);
    EXPECT_TRUE(Input::navigationKeyPressedThisFrame(c.expected)) << c.key;
    EXPECT_FALSE(Input::navigationKeyPressedThisFrame(c.expected == NavigationKey::Up ? NavigationKey::Down
                                                                                       : NavigationKey::Up));
    StepFrames(1);
    EXPECT_FALSE(Input::navigationKeyPressedThisFrame(c.expected)) << c.key;
  }
}

TEST_F(InputTest, SdlPositionsFollowTheLetterboxedDesignScreen) {
  // A window taller than the design aspect: the 1080 x 1920 picture is drawn at
  // half size with 60-pixel bars above and below.
  const auto viewport = platform::DesignViewport::Fit(540, 1080, 1080, 1920);
  platform::SdlInput::HandleEvent(FingerEvent(SDL_FINGERDOWN, 1, 1, 0.5f, 60.0f / 1080), &viewport);
  platform::SdlInput::HandleEvent(FingerEvent(SDL_FINGERDOWN, 1, 2, 0.25f, 1020.0f / 1080), &viewport);
  platform::SdlInput::HandleEvent(FingerEvent(SDL_FINGERDOWN, 1, 3, 0.5f, 10.0f / 1080), &viewport);
  StepFrames(1);
  ASSERT_EQ(Input::touchCount(), 3);
  EXPECT_NEAR(Input::GetTouch(0).position.x, 540, 2);
  EXPECT_NEAR(Input::GetTouch(0).position.y, 1920, 2);  // the top edge of the picture
  EXPECT_NEAR(Input::GetTouch(1).position.x, 270, 2);
  EXPECT_NEAR(Input::GetTouch(1).position.y, 0, 2);  // its bottom edge
  EXPECT_GT(Input::GetTouch(2).position.y, 1920);     // in the bar above: off the design screen
}

TEST_F(InputTest, WheelTurnsAddUpForOneFrame) {
  Input::InjectScroll({100, 200}, {0, 1});
  Input::InjectScroll({110, 210}, {0.5f, 2});
  StepFrames(1);
  EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0.5f, 3}));
  EXPECT_EQ(Input::mouseScrollPosition(), (Vector2{110, 210}));  // where the pointer was last
  StepFrames(1);
  EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, 0}));

  // From SDL: a natural-scrolling ("flipped") wheel turns the other way.
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_TRUE(platform::SdlInput::HandleEvent(wheel, nullptr));
  StepFrames(1);
  EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, -1}));
}

}  // namespace
}  // namespace tilefall
