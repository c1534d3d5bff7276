/*
 * Sends SDL key and window events through the same handler the window uses and checks the touches
 * that come out of the input list a frame later. A lane key acts as a finger held on its lane: key
 * down begins a touch, key up ends it, and losing the window cancels it. The point each lane
 * touches comes from a replaceable function, which the fixture sets so that no game screen is
 * needed. The window tests also check that overlapping focus and visibility events pause and
 * resume the application once.
 */
#include "platform/keyboard_lanes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/sdl_input.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::Input;
using platform::KeyboardLanes;
using platform::SdlInput;
using platform::TouchPhase;
using platform::Vector2;

// Zeroed first, so the modifiers and all other fields read as unset. With repeat true it stands
// for the key-down events SDL sends while a key is held.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}
SDL_Event Window(SDL_WindowEventID what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// "finger:phase@x,y" per touch this frame.
std::string Describe() {
  // Indexed by the numeric value of TouchPhase, so the names must stay in the order of that enum.
  static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
  std::string out;
  for (int i = 0; i < Input::touchCount(); ++i) {
    const auto t = Input::GetTouch(i);
    if (!out.empty()) out += " ";
    out += std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)] + "@" +
           std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y));
  }
  return out;
}

// Keeps every pause call in order, so a doubled pause or resume shows up where the final paused
// state would hide it.
class PauseRecorder : public platform::Component {
 public:
  std::vector<bool> calls;

 protected:
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

class KeyboardLanesTest : public testing::WorldTest {
 protected:
  // Each lane gets its own x, so a described touch shows which lane it came from: lane 2 reads as
  // "@120,300".
  void SetUp() override {
    WorldTest::SetUp();
    // Lane i touches at x = 100 + 10 i on a touch line 300 pixels up.
    KeyboardLanes::GetSeams().lanePoint = [](int lane) { return std::optional<Vector2>({100.0f + 10 * lane, 300}); };
  }
  void TearDown() override {
    // Puts back the setting that one test turns on, so that focus loss pauses again in the tests
    // after it.
    platform::Application::SetNoFocusPause(false);
    WorldTest::TearDown();
  }
};

// Every lane has two keys, a letter and a digit, and each goes through a whole press, hold and
// release.
TEST_F(KeyboardLanesTest, LaneKeysPressAndHoldTheirLanesAsFingers) {
  struct Case {
    SDL_Keycode key;
    int lane;
  };
  const Case cases[] = {{SDLK_d, 0}, {SDLK_f, 1}, {SDLK_j, 2}, {SDLK_k, 3},
                        {SDLK_1, 0}, {SDLK_2, 1}, {SDLK_3, 2}, {SDLK_4, 3}};
  for (const Case& c : cases) {
    // Finger ids run on from kFirstFingerId by lane. The other tests here spell them out: lane 0
    // is finger 20 and lane 3 is finger 23.
    const std::string finger = std::to_string(KeyboardLanes::kFirstFingerId + c.lane);
    const std::string at = "@" + std::to_string(100 + 10 * c.lane) + ",300";
    EXPECT_TRUE(SdlInput::HandleEvent(Key(SDL_KEYDOWN, c.key), nullptr));
    StepFrames(1);
    EXPECT_EQ(Describe(), finger + ":Began" + at) << SDL_GetKeyName(c.key);
    EXPECT_FALSE(SdlInput::HandleEvent(Key(SDL_KEYDOWN, c.key, true), nullptr)) << "a repeat is no new press";
    // The refused repeat must neither restart the touch nor end it, so it is still Stationary two
    // frames on.
    StepFrames(2);
    EXPECT_EQ(Describe(), finger + ":Stationary" + at) << "held while the key is down";
    EXPECT_TRUE(SdlInput::HandleEvent(Key(SDL_KEYUP, c.key), nullptr));
    StepFrames(1);
    EXPECT_EQ(Describe(), finger + ":Ended" + at);
    // An ended touch is listed for one frame only. The list is then empty, and the next key starts
    // from a clean state.
    StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
  }
}

TEST_F(KeyboardLanesTest, LanesAreHeldTogetherAndOtherKeysAreLeftAlone) {
  SdlInput::HandleEvent(Key(SDL_KEYDOWN, SDLK_d), nullptr);
  SdlInput::HandleEvent(Key(SDL_KEYDOWN, SDLK_k), nullptr);
  // The return value tells whether the key was used. Keys with no lane or other role return false
  // and add no touch.
  EXPECT_FALSE(SdlInput::HandleEvent(Key(SDL_KEYDOWN, SDLK_a), nullptr));
  EXPECT_FALSE(SdlInput::HandleEvent(Key(SDL_KEYUP, SDLK_SPACE), nullptr));
  StepFrames(1);
  EXPECT_EQ(Describe(), "20:Began@100,300 23:Began@130,300");
  // Releasing one key ends that lane's finger alone; the other stays down and stays held.
  SdlInput::HandleEvent(Key(SDL_KEYUP, SDLK_d), nullptr);
  StepFrames(1);
  EXPECT_EQ(Describe(), "20:Ended@100,300 23:Stationary@130,300");
  EXPECT_FALSE(KeyboardLanes::IsHeld(0));
  EXPECT_TRUE(KeyboardLanes::IsHeld(3));
}

TEST_F(KeyboardLanesTest, WithoutALanePointKeysDoNothing) {
  // Only lane 1, the lane of the F key, lacks a point. The other lanes have one, so the missing
  // touch comes from that lane's answer.
  KeyboardLanes::GetSeams().lanePoint = [](int lane) -> std::optional<Vector2> {
    if (lane == 1) return std::nullopt;
    return Vector2{5, 5};
  };
  SdlInput::HandleEvent(Key(SDL_KEYDOWN, SDLK_f), nullptr);
  // This release follows a press that began no touch, so it must not produce an Ended one either.
  SdlInput::HandleEvent(Key(SDL_KEYUP, SDLK_f), nullptr);
  StepFrames(2);
  EXPECT_EQ(Input::touchCount(), 0);
  // With no function set at all, a direct press is ignored too, both for lane 0 and for 7, which
  // is beyond the four lanes the keys cover.
  KeyboardLanes::GetSeams().lanePoint = nullptr;
  KeyboardLanes::Press(0);
  KeyboardLanes::Press(7);
  StepFrames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(KeyboardLanesTest, LosingFocusCancelsHeldLanesAndPausesTheApplication) {
  auto* recorder = engine().CreateObject("Recorder")->AddComponent<PauseRecorder>();
  StepFrames(1);
  SdlInput::HandleEvent(Key(SDL_KEYDOWN, SDLK_j), nullptr);
  StepFrames(1);
  SdlInput::HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST), nullptr);
  // Minimising follows the focus loss in the same frame and must not count as a second pause.
  SdlInput::HandleEvent(Window(SDL_WINDOWEVENT_MINIMIZED), nullptr);
  StepFrames(1);
  // The held lane ends as Canceled, not Ended, so the loss of focus can be told from a real
  // release.
  EXPECT_EQ(Describe(), "22:Canceled@120,300");
  EXPECT_FALSE(KeyboardLanes::IsHeld(2));
  EXPECT_TRUE(engine().IsApplicationPaused());
  SdlInput::HandleEvent(Key(SDL_KEYUP, SDLK_j), nullptr);  // let go elsewhere: nothing more
  SdlInput::HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_GAINED), nullptr);
  StepFrames(2);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(engine().IsApplicationPaused());
  // Comparing the whole list checks both the number of calls and their order.
  EXPECT_EQ(recorder->calls, (std::vector<bool>{true, false})) << "paused once, resumed once";

  // The key works again after focus returns.
  SdlInput::HandleEvent(Key(SDL_KEYDOWN, SDLK_j), nullptr);
  StepFrames(1);
  EXPECT_EQ(Describe(), "22:Began@120,300");
}

// A browser tab left or a phone locked hides the window, often with no focus
// event at all: hidden and shown again pause and resume as focus does.
TEST_F(KeyboardLanesTest, AHiddenWindowPausesAsLostFocusDoes) {
  auto* recorder = engine().CreateObject("Recorder")->AddComponent<PauseRecorder>();
  StepFrames(1);
  SdlInput::HandleEvent(Key(SDL_KEYDOWN, SDLK_j), nullptr);
  StepFrames(1);
  SdlInput::HandleEvent(Window(SDL_WINDOWEVENT_HIDDEN), nullptr);
  StepFrames(1);
  EXPECT_EQ(Describe(), "22:Canceled@120,300");
  EXPECT_TRUE(engine().IsApplicationPaused());
  SdlInput::HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST), nullptr);  // both arrive: one pause
  // Shown and focus gained arrive together as well, and the pair must resume only once.
  SdlInput::HandleEvent(Window(SDL_WINDOWEVENT_SHOWN), nullptr);
  SdlInput::HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_GAINED), nullptr);
  StepFrames(2);
  EXPECT_FALSE(engine().IsApplicationPaused());
  EXPECT_EQ(recorder->calls, (std::vector<bool>{true, false})) << "paused once, resumed once";
}

TEST_F(KeyboardLanesTest, TheNoFocusPauseSettingKeepsTheApplicationRunning) {
  platform::Application::SetNoFocusPause(true);
  auto* recorder = engine().CreateObject("Recorder")->AddComponent<PauseRecorder>();
  StepFrames(1);
  SdlInput::HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST), nullptr);
  SdlInput::HandleEvent(Window(SDL_WINDOWEVENT_HIDDEN), nullptr);
  SdlInput::HandleEvent(Window(SDL_WINDOWEVENT_SHOWN), nullptr);
  SdlInput::HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_GAINED), nullptr);
  StepFrames(1);
  EXPECT_FALSE(engine().IsApplicationPaused());
  // An empty list also rules out a short pause and resume, which the check of the final state
  // alone would miss.
  EXPECT_TRUE(recorder->calls.empty());
}

}  // namespace
}  // namespace tilefall
