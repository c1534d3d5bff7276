/*
 * Checks the stack of screens and popups: the order of controller notifications, focus reports,
 * animated closing, queued requests, the menu layer and the back key. Set-up registers builders
 * for small scenes, most with a probe controller that writes what it sees to a shared journal and
 * then runs a reaction chosen by the test. A test opens or closes scenes through the manager,
 * steps time where an animation must end, and compares the journal, the focus list and the stack
 * names. Reading the journal or the focus list empties it, so many tests read both once just to
 * discard the opening events.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "support/world_fixture.h"

namespace tilefall::platform {
namespace {

// What every probe controller saw, as "<scene>:<event>", in order.
std::vector<std::string> g_journal;
// Per-scene reactions, set by a test before it opens the scene.
std::map<std::string, std::function<void(ScreenController&)>> g_onShown;
// An entry here takes the place of the default back reaction, while those in the other two maps
// run in addition to the journal line.
std::map<std::string, std::function<void(ScreenController&)>> g_onBack;
std::map<std::string, std::function<void(const std::any&)>> g_onData;
// Counts runs of the Menu builder, which shows whether a second load built the scene again.
int g_menuBuilds = 0;
bool g_journalStart = false;  // also write Start (off: frames would clutter the journal)

// Journals each notification before it runs the test's reaction, so the line is there even if the
// reaction throws, and it comes before whatever the reaction sets off.
class ProbeController : public ScreenController {
 public:
  explicit ProbeController(std::string name) : name_(std::move(name)) {}

  void OnData(const std::any& data) override {
    std::string text = "none";
    // The pointer form of any_cast gives null instead of throwing, so empty data, or data that is
    // not an int, is journalled as "none".
    if (auto* value = std::any_cast<int>(&data)) text = std::to_string(*value);
    Write("data " + text);
    if (auto it = g_onData.find(name_); it != g_onData.end()) it->second(data);
  }
  void OnShown() override {
    Write("shown");
    if (auto it = g_onShown.find(name_); it != g_onShown.end()) it->second(*this);
  }
  void OnHidden() override { Write("hidden"); }
  void OnKeyBack() override {
    Write("back");
    if (auto it = g_onBack.find(name_); it != g_onBack.end()) {
      it->second(*this);
    } else {
      // Without a reaction from the test the base class decides, which is how the tests reach the
      // default behaviour of the back key.
      ScreenController::OnKeyBack();
    }
  }

 protected:
  void Awake() override { Write("awake"); }
  void Start() override {
    if (g_journalStart) Write("start");
  }

 private:
  void Write(const std::string& event) { g_journal.push_back(name_ + ":" + event); }
  std::string name_;
};

class ScreenStackTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // These are globals and outlive the fixture, so reactions and lines left by one test would
    // otherwise show up in the next.
    g_journal.clear();
    g_onShown.clear();
    g_onBack.clear();
    g_onData.clear();
    g_menuBuilds = 0;
    g_journalStart = false;
    auto& registry = SceneRegistry::Instance();
    for (const char* name : {"Home", "Play", "Result", "Notice", "Exit", "Reward"}) {
      // The builder holds its own string copy of the name, because it runs later, when the scene
      // is opened, and not within this loop.
      registry.Register(name, [name = std::string(name)](Scene& scene) {
        scene.CreateObject("decor");  // the controller need not be on the first root
        scene.CreateObject(name)->AddComponent<ProbeController>(name);
      });
    }
    registry.Register("Menu", [](Scene& scene) {
      ++g_menuBuilds;
      scene.CreateObject("Menu")->AddComponent<ProbeController>("Menu");
    });
    // Has no controller at all, for the case where Top() is null although a scene is open.
    registry.Register("Bare", [](Scene& scene) { scene.CreateObject("bare"); });
    focusId_ = stack().onSceneFocused.Add([this](const std::string& name) { focused_.push_back(name); });
  }

  ScreenStackManager& stack() { return ScreenStackManager::Instance(); }
  // Journal lines since the last call.
  std::vector<std::string> Events() {
    // A moved-from vector is valid but its content is unspecified; the clear() makes sure that the
    // next call starts from an empty journal.
    auto events = std::move(g_journal);
    g_journal.clear();
    return events;
  }
  std::vector<std::string> Focused() {
    auto names = std::move(focused_);
    focused_.clear();
    return names;
  }
  bool Loaded(const std::string& name) { return engine().FindScene(name) != nullptr; }
  // Needs a loaded scene with a root object named after it. The "decor" root is created first, so
  // the lookup goes by name and not by position.
  GameObject* Root(const std::string& scene) { return engine().FindScene(scene)->FindRoot(scene); }

  std::vector<std::string> focused_;
  CallbackList<const std::string&>::Id focusId_ = 0;
};

using Names = std::vector<std::string>;

TEST_F(ScreenStackTest, OpeningAScreenGivesDataBeforeTheFirstShowAndReportsFocus) {
  g_journalStart = true;
  stack().OpenScreen("Home", 7);
  // All three happen inside OpenScreen, before any frame is stepped. Start follows only with the
  // first frame, after the screen was shown.
  EXPECT_EQ(Events(), (Names{"Home:awake", "Home:data 7", "Home:shown"}));
  EXPECT_EQ(Focused(), Names{"Home"});
  ASSERT_NE(stack().Top(), nullptr);
  EXPECT_EQ(stack().Top()->sceneName(), "Home");
  EXPECT_FALSE(stack().Top()->isPopup());
  EXPECT_EQ(engine().ActiveScene(), engine().FindScene("Home"));
  StepFrames(1);
  EXPECT_EQ(Events(), Names{"Home:start"});

  stack().OpenScreen("Play");  // no data: the controller still hears of it, empty
  // The old screen is told that it is hidden before the new one wakes.
  EXPECT_EQ(Events(), (Names{"Home:hidden", "Play:awake", "Play:data none", "Play:shown"}));
  EXPECT_EQ(stack().StackNames(), Names{"Play"});
  EXPECT_FALSE(Loaded("Home"));
  EXPECT_EQ(Focused(), Names{"Play"});
}

TEST_F(ScreenStackTest, PopupsStackOverTheScreenWhichIsShownAgainWhenTheyClose) {
  stack().OpenScreen("Home");
  stack().OpenPopup("Notice", 1);
  stack().OpenPopup("Reward", 2);
  Events();
  Focused();
  EXPECT_EQ(stack().StackNames(), (Names{"Home", "Notice", "Reward"}));
  EXPECT_EQ(stack().TopSceneName(), "Reward");
  EXPECT_TRUE(stack().Top()->isPopup());
  EXPECT_TRUE(Root("Home")->activeInHierarchy());  // still seen under the popups
  // A popup takes the focus and the top of the stack but does not become the engine's active
  // scene; that stays with the screen below.
  EXPECT_EQ(engine().ActiveScene(), engine().FindScene("Home"));

  stack().CloseTop(false);
  // Without animation the whole close happens within the call, so the scene is gone and the one
  // below is shown with no step between.
  EXPECT_EQ(Events(), (Names{"Reward:hidden", "Notice:shown"}));
  EXPECT_FALSE(Loaded("Reward"));
  stack().CloseTop(false);
  EXPECT_EQ(Events(), (Names{"Notice:hidden", "Home:shown"}));
  EXPECT_EQ(Focused(), (Names{"Notice", "Home"}));
  EXPECT_EQ(stack().StackNames(), Names{"Home"});
}

// The notification and the removal are apart in time: the controller hears that it is hidden at
// once, while its scene stays loaded and on top of the stack until the out time has passed. Only
// then is the scene below shown and given focus.
TEST_F(ScreenStackTest, AnimatedCloseUnloadsAfterTheOutTime) {
  stack().OpenScreen("Home");
  stack().OpenPopup("Notice");
  Events();
  Focused();

  stack().CloseTop(true);
  EXPECT_EQ(Events(), Names{"Notice:hidden"});
  EXPECT_TRUE(stack().IsClosing());
  // Stops 0.05 s short of the end; the later step of 0.1 s goes 0.05 s past it.
  StepSeconds(ScreenStackManager::kCloseAnimationSeconds - 0.05);
  EXPECT_TRUE(Loaded("Notice"));
  EXPECT_EQ(stack().TopSceneName(), "Notice");
  EXPECT_TRUE(Events().empty());

  StepSeconds(0.1);
  EXPECT_FALSE(Loaded("Notice"));
  EXPECT_FALSE(stack().IsBusy());
  EXPECT_EQ(Events(), Names{"Home:shown"});
  EXPECT_EQ(Focused(), Names{"Home"});
}

// Opening requests made during the animation are queued, and a back key press is dropped. If the
// press were queued as well, it would close Home's new popup or the next scene on top.
TEST_F(ScreenStackTest, RequestsDuringACloseAnimationWaitForIt) {
  stack().OpenScreen("Home");
  stack().OpenPopup("Notice");
  Events();
  Focused();

  stack().CloseTop(true);
  stack().OpenPopup("Exit", 3);
  stack().PressBackKey();  // ignored while busy: must not queue a second close
  EXPECT_FALSE(stack().IsOpen("Exit"));
  EXPECT_EQ(stack().StackNames(), (Names{"Home", "Notice"}));
  EXPECT_TRUE(stack().IsBusy());

  StepSeconds(ScreenStackManager::kCloseAnimationSeconds + 0.02);
  EXPECT_EQ(stack().StackNames(), (Names{"Home", "Exit"}));
  // Home is shown and focused between the two popups, although the request for Exit was already
  // waiting when the close ended.
  EXPECT_EQ(Events(), (Names{"Notice:hidden", "Home:shown", "Exit:awake", "Exit:data 3", "Exit:shown"}));
  EXPECT_EQ(Focused(), (Names{"Home", "Exit"}));

  // A screen change asked for meanwhile replaces the whole stack once the close is done.
  stack().CloseTop(true);
  stack().OpenScreen("Play");
  StepSeconds(ScreenStackManager::kCloseAnimationSeconds + 0.02);
  EXPECT_EQ(stack().StackNames(), Names{"Play"});
  EXPECT_FALSE(Loaded("Exit"));
  EXPECT_FALSE(Loaded("Home"));
}

// Scenes are hidden from the top of the stack down, and all of them before the new screen wakes.
TEST_F(ScreenStackTest, AScreenChangeClosesEveryPopupFirst) {
  stack().OpenScreen("Home");
  stack().OpenPopup("Notice");
  stack().OpenPopup("Reward");
  Events();
  stack().OpenScreen("Result");
  EXPECT_EQ(Events(), (Names{"Reward:hidden", "Notice:hidden", "Home:hidden", "Result:awake", "Result:data none",
                             "Result:shown"}));
  for (const char* gone : {"Home", "Notice", "Reward"}) EXPECT_FALSE(Loaded(gone)) << gone;
  EXPECT_EQ(stack().StackNames(), Names{"Result"});
}

// Pushing closes the popups for good but keeps the screen below on the stack with its root
// inactive. When the pushed screen closes, that screen becomes active again, while its former
// popup does not return.
TEST_F(ScreenStackTest, APushedScreenHidesTheOneBelowUntilItCloses) {
  stack().OpenScreen("Home");
  stack().OpenPopup("Notice");
  Events();
  stack().PushScreen("Play");
  EXPECT_EQ(Events(), (Names{"Notice:hidden", "Home:hidden", "Play:awake", "Play:data none", "Play:shown"}));
  EXPECT_EQ(stack().StackNames(), (Names{"Home", "Play"}));
  EXPECT_FALSE(Root("Home")->activeInHierarchy());
  EXPECT_EQ(engine().ActiveScene(), engine().FindScene("Play"));

  stack().PressBackKey();  // a pushed screen is not the root: the default reaction closes it
  StepSeconds(ScreenStackManager::kCloseAnimationSeconds + 0.02);
  EXPECT_EQ(stack().StackNames(), Names{"Home"});
  EXPECT_TRUE(Root("Home")->activeInHierarchy());
  EXPECT_EQ(engine().ActiveScene(), engine().FindScene("Home"));
}

TEST_F(ScreenStackTest, TheMenuLayerIsBuiltOnceAndOutlivesScreenChanges) {
  EXPECT_TRUE(stack().LoadMenuLayer("Menu"));
  EXPECT_EQ(Events(), (Names{"Menu:awake", "Menu:shown"}));
  EXPECT_TRUE(stack().IsMenuLayerVisible());
  ASSERT_NE(stack().MenuLayer(), nullptr);
  EXPECT_EQ(stack().MenuLayer()->sceneName(), "Menu");

  stack().OpenScreen("Home");
  stack().OpenScreen("Play");
  // Loading the same name again succeeds without building: the count stays at 1 after two screen
  // changes.
  EXPECT_TRUE(stack().LoadMenuLayer("Menu"));
  EXPECT_EQ(g_menuBuilds, 1);
  EXPECT_TRUE(stack().IsMenuLayerLoaded());
  EXPECT_EQ(stack().StackNames(), Names{"Play"});
  EXPECT_EQ(Focused(), (Names{"Home", "Play"}));  // the menu layer never takes focus

  Events();
  stack().SetMenuLayerVisible(false);
  EXPECT_EQ(Events(), Names{"Menu:hidden"});
  EXPECT_FALSE(stack().IsMenuLayerVisible());
  EXPECT_FALSE(Root("Menu")->activeInHierarchy());
  // Setting the visibility it already has sends no second notification.
  stack().SetMenuLayerVisible(false);
  EXPECT_TRUE(Events().empty());
  stack().SetMenuLayerVisible(true);
  EXPECT_EQ(Events(), Names{"Menu:shown"});
  EXPECT_TRUE(Root("Menu")->activeInHierarchy());

  LogCapture log;
  // The refusal comes as false and a log line, and the loaded layer is kept.
  EXPECT_FALSE(stack().LoadMenuLayer("Home"));  // only one menu layer
  EXPECT_TRUE(log.Contains("Menu layer \"Menu\" is already loaded; \"Home\" is not loaded"));
}

TEST_F(ScreenStackTest, BackKeyDefaultClosesThePopupButNeverTheRootScreen) {
  stack().OpenScreen("Home");
  stack().OpenPopup("Notice");
  Events();
  stack().PressBackKey();
  // The default reaction starts an animated close, so the popup is hidden now but leaves the stack
  // only after the step below.
  EXPECT_EQ(Events(), (Names{"Notice:back", "Notice:hidden"}));
  StepSeconds(ScreenStackManager::kCloseAnimationSeconds + 0.02);
  EXPECT_EQ(stack().StackNames(), Names{"Home"});
  Events();

  LogCapture log;
  stack().PressBackKey();
  StepSeconds(1);
  // The root screen does hear the key; it is the default reaction that declines to close it.
  EXPECT_EQ(Events(), Names{"Home:back"});
  EXPECT_EQ(stack().StackNames(), Names{"Home"});
  EXPECT_TRUE(log.Contains("\"Home\" is the root screen: it stays open"));
}

TEST_F(ScreenStackTest, AnOverriddenBackReactionReplacesTheDefault) {
  g_onBack["Home"] = [this](ScreenController&) { stack().OpenPopup("Exit"); };
  stack().OpenScreen("Home");
  Events();
  stack().PressBackKey();
  // No "Home:hidden" here, since a popup leaves the screen below it in view.
  EXPECT_EQ(Events(), (Names{"Home:back", "Exit:awake", "Exit:data none", "Exit:shown"}));
  EXPECT_EQ(stack().StackNames(), (Names{"Home", "Exit"}));
  stack().PressBackKey();  // the exit popup keeps the default reaction
  StepSeconds(ScreenStackManager::kCloseAnimationSeconds + 0.02);
  EXPECT_EQ(stack().StackNames(), Names{"Home"});
}

TEST_F(ScreenStackTest, TheDeviceBackKeyReachesTheTopScene) {
  stack().OpenScreen("Home");
  stack().OpenPopup("Notice");
  Events();
  // Goes through the input system, so the press takes effect in the next frame and not at once as
  // with PressBackKey.
  Input::InjectBackKey();
  StepFrames(1);
  EXPECT_EQ(Events(), (Names{"Notice:back", "Notice:hidden"}));
}

TEST_F(ScreenStackTest, ASceneWithoutControllerStillOpensAndClosesByBackKey) {
  stack().OpenScreen("Home");
  stack().OpenPopup("Bare");
  // Null means only that the top scene has no controller; the scene name tells whether something
  // is open. Focus is reported for such a scene too.
  EXPECT_EQ(stack().Top(), nullptr);
  EXPECT_EQ(stack().TopSceneName(), "Bare");
  stack().PressBackKey();
  StepSeconds(ScreenStackManager::kCloseAnimationSeconds + 0.02);
  EXPECT_EQ(stack().StackNames(), Names{"Home"});
  EXPECT_EQ(Focused(), (Names{"Home", "Bare", "Home"}));
}

TEST_F(ScreenStackTest, ControllerCloseOnlyClosesItsOwnSceneOnTop) {
  stack().OpenScreen("Home");
  stack().OpenPopup("Notice");
  // Taken while Notice is on top, since Top() will return Reward's controller after the next line.
  auto* notice = stack().Top();
  stack().OpenPopup("Reward");
  notice->Close(false);  // not on top: nothing happens
  EXPECT_EQ(stack().StackNames(), (Names{"Home", "Notice", "Reward"}));

  // Closing the closing scene again must not take the one below with it.
  auto* reward = stack().Top();
  reward->Close(true);
  // The pointer is still good because an animated close keeps the scene loaded until the out time
  // ends.
  reward->Close(true);
  StepSeconds(1);
  EXPECT_EQ(stack().StackNames(), (Names{"Home", "Notice"}));
}

// The popup is asked for while OpenScreen is still at work. The request waits until Home is fully
// open and has its focus report, then runs before OpenScreen returns, so no frame is stepped and
// the manager is idle at the end.
TEST_F(ScreenStackTest, RequestsFromNotificationsRunAfterTheCurrentOperation) {
  // The home screen opens the daily reward popup as soon as it is shown.
  g_onShown["Home"] = [this](ScreenController&) {
    if (!stack().IsOpen("Reward")) stack().OpenPopup("Reward");
  };
  stack().OpenScreen("Home");
  EXPECT_EQ(Events(), (Names{"Home:awake", "Home:data none", "Home:shown", "Reward:awake", "Reward:data none",
                             "Reward:shown"}));
  EXPECT_EQ(Focused(), (Names{"Home", "Reward"}));
  EXPECT_EQ(stack().StackNames(), (Names{"Home", "Reward"}));
  EXPECT_FALSE(stack().IsBusy());
}

TEST_F(ScreenStackTest, FocusListenersCanBeRemoved) {
  std::vector<std::string> second;
  auto id = stack().onSceneFocused.Add([&](const std::string& name) { second.push_back(name); });
  stack().OpenScreen("Home");
  stack().onSceneFocused.Remove(id);
  stack().OpenPopup("Notice");
  // Heard Home before its removal and not Notice after it, while the fixture's own listener heard
  // both.
  EXPECT_EQ(second, Names{"Home"});
  EXPECT_EQ(Focused(), (Names{"Home", "Notice"}));
}

// The name is checked before anything is closed, so a failed screen change leaves even the popup
// open. Each of the four ways to load a scene logs one error, hence the count of 4.
TEST_F(ScreenStackTest, UnknownSceneNamesAreLoggedAndChangeNothing) {
  stack().OpenScreen("Home");
  stack().OpenPopup("Notice");
  Events();
  Focused();
  LogCapture log;
  stack().OpenScreen("Nowhere");
  stack().PushScreen("Nowhere");
  stack().OpenPopup("Nowhere");
  EXPECT_FALSE(stack().LoadMenuLayer("Nowhere"));
  EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                          [](const LogLine& l) { return l.level == LogLevel::Error && l.text == "Scene not found: Nowhere"; }),
            4);
  EXPECT_EQ(stack().StackNames(), (Names{"Home", "Notice"}));
  EXPECT_TRUE(Events().empty());
  EXPECT_TRUE(Focused().empty());
  EXPECT_FALSE(stack().IsMenuLayerLoaded());
}

// An empty stack is a normal state for both calls: they leave a log line and change nothing.
TEST_F(ScreenStackTest, CloseWithNothingToCloseIsHarmless) {
  LogCapture log;
  stack().CloseTop(false);
  stack().PressBackKey();
  EXPECT_TRUE(log.Contains("Nothing to close: no screen or popup is open"));
  EXPECT_EQ(stack().StackSize(), 0u);
  EXPECT_EQ(stack().TopSceneName(), "");
}

// The exception from OnData is caught and logged with the scene's name. The popup still goes on
// the stack, and the manager is not left busy, so later requests run and the popup can be closed
// as usual.
TEST_F(ScreenStackTest, AThrowingControllerIsLoggedAndTheStackStaysWhole) {
  g_onData["Notice"] = [](const std::any&) { throw std::runtime_error("bad data"); };
  stack().OpenScreen("Home");
  LogCapture log;
  stack().OpenPopup("Notice");
  EXPECT_TRUE(log.Contains("Scene \"Notice\": OnData failed: bad data"));
  EXPECT_EQ(stack().StackNames(), (Names{"Home", "Notice"}));
  EXPECT_FALSE(stack().IsBusy());
  stack().CloseTop(false);
  EXPECT_EQ(stack().StackNames(), Names{"Home"});
}

TEST_F(ScreenStackTest, AScreenUnloadedBehindTheManagersBackIsDropped) {
  stack().OpenScreen("Home");
  stack().OpenPopup("Notice");
  stack().CloseTop(true);
  // The manager still has this close pending when the scene vanishes. It has to drop the entry for
  // Notice without closing Home in its place.
  engine().UnloadScene(engine().FindScene("Notice"));  // gone before its out-time ends
  StepSeconds(1);
  EXPECT_EQ(stack().StackNames(), Names{"Home"});
  EXPECT_TRUE(Loaded("Home"));
}

TEST_F(ScreenStackTest, TheVisibleLoadingOverlayBlocksTheBackKey) {
  stack().OpenScreen("Home");
  stack().OpenPopup("Notice");
  // Requested but still within its delay of 0.5 s, so it does not block yet.
  stack().loadingOverlay().Show(0.6f, 0, 0.5f);
  stack().PressBackKey();  // not yet visible: the key still works
  StepSeconds(ScreenStackManager::kCloseAnimationSeconds + 0.02);
  EXPECT_EQ(stack().StackNames(), Names{"Home"});

  stack().OpenPopup("Notice");
  // Together with the time already stepped for the close, this takes the overlay past its delay.
  StepSeconds(0.5);
  ASSERT_TRUE(stack().loadingOverlay().IsVisible());
  Events();
  stack().PressBackKey();
  // Gives a press that was merely postponed time to act; the empty journal shows that it was
  // dropped.
  StepSeconds(0.5);
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(stack().StackNames(), (Names{"Home", "Notice"}));

  stack().loadingOverlay().Hide();
  stack().PressBackKey();
  EXPECT_EQ(Events(), (Names{"Notice:back", "Notice:hidden"}));
}

}  // namespace
}  // namespace tilefall::platform
