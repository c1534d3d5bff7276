// The menu layer on its layout: numbers from the message bus, the countdown, the
// lives warning and gain effect, the bars per screen state, the bottom bar.
#include <gtest/gtest.h>

#include "core/levels/config_user_level.h"
#include "core/messaging/message_bus.h"
#include "home_test_support.h"
#include "platform/ui/tween_position.h"
#include "platform/ui/ui_progress_bar.h"
#include "platform/ui/ui_animator.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_toggle.h"
#include "screens/home/level_bar_in_menu.h"
#include "screens/settings/setting_scene_controller.h"

namespace tilefall {
namespace {

class MainMenuTest : public testing::HomeScreenTest {
 protected:
  void SetUp() override {
    HomeScreenTest::SetUp();
    OpenHome();
  }
  // The payload travels in a std::any, which keeps its exact type, so numbers are passed as
  // int32_t. The frames stepped here let the message be delivered before the caller checks
  // anything.
  void Announce(MessageBusType type, std::any data = {}) {
    MessageBus::Annouce(type, std::move(data));
    StepFrames(3);
  }
  // An object under an inactive parent counts as not shown, and so does a null one.
  bool Shown(const platform::GameObject* object) const { return object && object->activeInHierarchy(); }
  // Where each bar rests: in view (1), out of view (0).
  float Top() { return Menu().tweenTopBar->tweenFactor(); }
  // A tween at rest stands at exactly 0 or 1, so tests let a slide finish before comparing with
  // EXPECT_EQ.
  float Bottom() { return Menu().tweenBottomBar->tweenFactor(); }
};

TEST_F(MainMenuTest, TheTopBarShowsTheProfilesNumbersAndFollowsTheirMessages) {
  MainMenuController& menu = Menu();
  ProfileHelper& profile = ProfileHelper::Instance();
  EXPECT_EQ(menu.lbDiamond->text(), "20");
  EXPECT_EQ(menu.lbLife->text(), std::to_string(profile.CurrentLife()));
  EXPECT_EQ(menu.lbStar->text(), "0");
  profile.SetCurrentDiamond(75);  // announces DiamondChanged
  StepSeconds(1);  // counted up
  EXPECT_EQ(menu.lbDiamond->text(), "75");
  EXPECT_EQ(menu.currentState, MainMenuState::ShowAll);
  EXPECT_TRUE(SceneManager::Instance().isMenuReady);
}

TEST_F(MainMenuTest, TheTopBarShowsThePlayersLevelAndItsNumbersShareOneLine) {
  const int32_t level = ProfileHelper::Instance().Level();
  auto table = std::make_shared<ConfigUserLevel>();
  // The row is built for whatever level the profile has, so the test does not depend on the
  // starting level. With 1250 experience the fill is 250 / 500 = 0.5.
  ASSERT_TRUE(table->AppendFromText("h\n" + std::to_string(level) + "\t1000\t500\t0\t1\n"));
  GameManager::Instance().SetLevelTable(table);
  ProfileHelper::Instance().RawUserData()->totalExp = 1250;
  Announce(MessageBusType::UserDataChanged);
  MainMenuController& menu = Menu();
  ASSERT_NE(menu.levelBar, nullptr);
  ASSERT_NE(menu.levelBar->lblLevel, nullptr);
  ASSERT_NE(menu.levelBar->lvProgress, nullptr);
  EXPECT_TRUE(menu.levelBar->lblLevel->isVisible());
  EXPECT_EQ(menu.levelBar->lblLevel->text(), std::to_string(level));
  EXPECT_FLOAT_EQ(menu.levelBar->lvProgress->value(), 0.5f);

  // The countdown is hidden until a time above zero arrives, so it is brought up before the
  // heights are compared.
  Announce(MessageBusType::TimeLifeCountDown, int32_t{90});
  const float line = menu.lbLife->worldPosition().y;
  for (const platform::UILabel* label : {menu.lbStar, menu.lbDiamond, menu.lbLifeCountdown, menu.levelBar->lblLevel})
    EXPECT_FLOAT_EQ(label->worldPosition().y, line) << label->gameObject().name();
}

TEST_F(MainMenuTest, TheCountdownReadsMinutesAndSecondsAndHidesAtZero) {
  MainMenuController& menu = Menu();
  EXPECT_FALSE(Shown(menu.goLifeCountdown));
  // 200 s is 3 * 60 + 20, hence 03:20. 7200 s is 120 minutes, but the minutes stop at 59 while the
  // seconds stay at 0, hence 59:00.
  const std::vector<std::pair<int32_t, const char*>> cases = {
      {3599, "59:59"}, {1, "00:01"}, {59, "00:59"}, {300, "05:00"}, {200, "03:20"}, {7200, "59:00"}};
  for (auto [seconds, text] : cases) {
    Announce(MessageBusType::TimeLifeCountDown, seconds);
    EXPECT_TRUE(Shown(menu.goLifeCountdown)) << seconds;
    EXPECT_EQ(menu.lbLifeCountdown->text(), text) << seconds;
  }
  // Comes after the other cases, when the countdown is showing, so that hiding it is a real
  // change.
  Announce(MessageBusType::TimeLifeCountDown, int32_t{0});
  EXPECT_FALSE(Shown(menu.goLifeCountdown));
}

TEST_F(MainMenuTest, LowLivesPulseUntilTheyRiseAndARiseShowsTheGainEffect) {
  MainMenuController& menu = Menu();
  ProfileHelper& profile = ProfileHelper::Instance();
  profile.SetCurrentLife(2);
  StepFrames(3);
  EXPECT_TRUE(menu.IsPulsing());
  EXPECT_FALSE(menu.lifeAnims[0]->IsPlaying());
  profile.SetCurrentLife(4);
  StepFrames(3);
  EXPECT_EQ(menu.lbLife->text(), "4");
  EXPECT_TRUE(menu.lifeAnims[0]->IsPlaying());
  EXPECT_EQ(menu.lifeAnims[0]->currentClip(), "DiamondEffectInMainMenu");
  EXPECT_TRUE(menu.IsPulsing());  // the beat under way ends first
  // A rise does not cut the pulse short; it stops once the current beat has run its length.
  StepSeconds(MainMenuController::kPulseSeconds + 0.1);
  EXPECT_FALSE(menu.IsPulsing());

  // Three lives still pulse while four do not, so the limit lies between them.
  profile.SetCurrentLife(3);
  StepFrames(3);
  EXPECT_TRUE(menu.IsPulsing());
  // Lets the effect from the rise to 4 run out; otherwise it could be mistaken for one set off by
  // the fall to 2.
  StepSeconds(MainMenuController::kGainSeconds + 0.1);
  profile.SetCurrentLife(2);  // a fall: no gain effect, the pulse goes on
  StepFrames(3);
  EXPECT_FALSE(menu.lifeAnims[0]->IsPlaying());
  EXPECT_TRUE(menu.IsPulsing());
}

TEST_F(MainMenuTest, TheBarsSlidePerScreenState) {
  MainMenuController& menu = Menu();
  // Lets the slide from opening the screen finish, so that the checks start from bars at rest.
  StepSeconds(0.5);
  EXPECT_EQ(Top(), 1);
  EXPECT_EQ(Bottom(), 1);

  SceneManager::Instance().OpenScene(Scenes::OnManager);  // HideAll
  StepSeconds(0.5);
  EXPECT_EQ(menu.currentState, MainMenuState::HideAll);
  EXPECT_EQ(Top(), 0);
  EXPECT_EQ(Bottom(), 0);
  EXPECT_TRUE(menu.gameObject().activeSelf());
  // Together with the 0.5 s above this makes 1.1 s, just past the moment the layer switches itself
  // off. It has to stay active until then so the bars can be seen sliding out.
  StepSeconds(0.6);
  EXPECT_FALSE(menu.gameObject().activeSelf());  // 1.0 s after hiding

  SceneManager::Instance().OpenScene(Scenes::Finish);  // ShowBGAndTop
  StepSeconds(0.5);
  EXPECT_TRUE(menu.gameObject().activeSelf());
  EXPECT_EQ(Top(), 1);
  EXPECT_EQ(Bottom(), 0);
  EXPECT_TRUE(Shown(menu.liveBG));

  SceneManager::Instance().OpenScene(Scenes::Music_, GroupHomeSceneType::SongList);  // ShowAll
  StepSeconds(0.5);
  EXPECT_EQ(Top(), 1);
  EXPECT_EQ(Bottom(), 1);
  const float restingTop = menu.topBar->localPosition().y;
  // The tween's start is the hidden place, so the top bar hides above its resting place by the
  // full float distance.
  EXPECT_FLOAT_EQ(menu.tweenTopBar->from.y - restingTop, MainMenuController::menubarFloatDistance);
  // restingTop cancels out, leaving to.y - from.y: the bottom bar hides the same distance below
  // its resting place.
  EXPECT_FLOAT_EQ(restingTop - menu.tweenBottomBar->from.y + (menu.tweenBottomBar->to.y - restingTop),
                  MainMenuController::menubarFloatDistance);
}

TEST_F(MainMenuTest, AShowingStateSoonAfterHideAllKeepsTheLayer) {
  MainMenuController& menu = Menu();
  menu.SetMenuState(MainMenuState::HideAll);
  StepSeconds(0.3);
  menu.SetMenuState(MainMenuState::ShowAll);
  // 1.5 s after HideAll, well past the 1.0 s at which the layer would have gone inactive. The
  // showing state must therefore call off the pending switch-off.
  StepSeconds(1.2);
  EXPECT_TRUE(menu.gameObject().activeSelf());
  EXPECT_EQ(Top(), 1);
}

TEST_F(MainMenuTest, StatesFollowTheirTable) {
  MainMenuController& menu = Menu();
  StepSeconds(0.5);
  struct Step {
    MainMenuState next;
    float top, bottom;
    bool liveBG;
  };
  // Each step starts from where the one before left the bars, so the order matters. Going from
  // ShowBottomBar to ShowTopBar, for example, moves both bars at once, the top one in and the
  // bottom one out, and also takes the live background away.
  const std::vector<Step> steps = {
      {MainMenuState::ShowBGAndTop, 1, 0, true}, {MainMenuState::ShowAll, 1, 1, true},
      {MainMenuState::ShowBottomBar, 0, 1, true}, {MainMenuState::ShowTopBar, 1, 0, false},
      {MainMenuState::ShowBGOnly, 0, 0, true},   {MainMenuState::ShowAll, 1, 1, true},
  };
  for (const Step& step : steps) {
    menu.SetMenuState(step.next);
    StepSeconds(0.5);
    // Adds the state's number to a failure message, since the checks in the loop read alike for
    // every step.
    SCOPED_TRACE(static_cast<int>(step.next));
    EXPECT_EQ(Top(), step.top);
    EXPECT_EQ(Bottom(), step.bottom);
    EXPECT_EQ(Shown(menu.liveBG), step.liveBG);
  }
}

TEST_F(MainMenuTest, TheBottomBarSwitchesPanelsAndFollowsThePanelShown) {
  MainMenuController& menu = Menu();
  // The toggles follow the panels by index: 0 is BattleHome, 1 the song list the home opens on,
  // and 2 the settings.
  EXPECT_TRUE(menu.btns[1]->isOn());
  Tap(menu.btns[0]->gameObject());
  StepSeconds(0.2);
  EXPECT_EQ(GroupHomeSceneManager::Instance().currentPanel, GroupHomeSceneType::BattleHome);
  EXPECT_TRUE(menu.btns[0]->isOn());
  EXPECT_FALSE(menu.btns[1]->isOn());

  // The screen opened again on the song list: the toggle follows.
  SceneManager::Instance().OpenScene(Scenes::Music_, GroupHomeSceneType::SongList);
  StepFrames(3);
  EXPECT_TRUE(menu.btns[1]->isOn());
}

// Settings left by its own back arrow: the bottom bar marks the song list, and a
// tap on Settings opens it again at once.
TEST_F(MainMenuTest, LeavingSettingsByItsBackArrowMovesTheBottomBarAndSettingsOpensAgain) {
  MainMenuController& menu = Menu();
  Tap(menu.btns[2]->gameObject());
  StepSeconds(0.2);
  ASSERT_EQ(GroupHomeSceneManager::Instance().currentPanel, GroupHomeSceneType::SettingUI);
  SettingSceneController* settings = nullptr;
  // The settings controller is looked up among the panels because the back arrow belongs to its
  // own layout, not to the menu layer.
  for (HomePanel* panel : GroupHomeSceneManager::Instance().panels)
    if (auto* found = panel->GetComponent<SettingSceneController>()) settings = found;
  ASSERT_NE(settings, nullptr);

  // This tap bypasses the bottom bar, so its toggles can change only by following the panel now
  // shown.
  Tap(*settings->layout()->Find("Back"));
  StepSeconds(0.2);
  EXPECT_EQ(GroupHomeSceneManager::Instance().currentPanel, GroupHomeSceneType::SongList);
  EXPECT_TRUE(menu.btns[1]->isOn());
  EXPECT_FALSE(menu.btns[2]->isOn());

  // Toggle 2 was just checked to be off, so this tap has to turn it on again and bring the panel
  // back with it.
  Tap(menu.btns[2]->gameObject());
  StepSeconds(0.2);
  EXPECT_EQ(GroupHomeSceneManager::Instance().currentPanel, GroupHomeSceneType::SettingUI);
  EXPECT_TRUE(menu.btns[2]->isOn());
  EXPECT_FALSE(menu.btns[1]->isOn());
}

// One background is shown at a time, and the second half checks that hiding the result's one
// brings the main one back.
TEST_F(MainMenuTest, ResultBackgroundSwapsTheBackgrounds) {
  MainMenuController& menu = Menu();
  menu.ShowResultBackground();
  EXPECT_FALSE(Shown(menu.mainBackground));
  EXPECT_TRUE(Shown(menu.resultBackground));
  menu.HideResultBackground();
  EXPECT_TRUE(Shown(menu.mainBackground));
  EXPECT_FALSE(Shown(menu.resultBackground));
}

}  // namespace
}  // namespace tilefall
