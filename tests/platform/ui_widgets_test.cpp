/*
 * Checks the state and events of the UI widgets by calling them directly, without touches or drawn
 * frames. Each test builds its objects in the fixture's world, changes them through setters or
 * `Click`, and reads the result back from getters or from what the handlers recorded. Recorded
 * lists are compared whole, so a missing, extra or misplaced call fails as well as a wrong value.
 * The screen size is static in `UIRoot` and shared by its roots, which is why its test ends by
 * checking that a world reset restores it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_progress_bar.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_toggle.h"
#include "platform/ui/widget.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using namespace platform;

class UIWidgetsTest : public testing::WorldTest {};

TEST_F(UIWidgetsTest, SpriteAndLabelStateIsReadable) {
  auto* panel = engine().CreateObject("panel");
  panel->SetLocalPosition({100, 200, 0});
  auto* group = panel->AddComponent<Widget>();
  auto* icon = panel->AddChild("icon");
  icon->SetLocalPosition({10, -20, 0});
  auto* sprite = icon->AddComponent<UISprite>();
  sprite->SetSpriteName("star_on");
  sprite->SetSize({120, 80});
  sprite->SetDepth(5);
  EXPECT_EQ(sprite->spriteName(), "star_on");
  EXPECT_EQ(sprite->width(), 120);
  EXPECT_EQ(sprite->height(), 80);
  EXPECT_EQ(sprite->depth(), 5);
  // The world position adds the parent's offset: 100 + 10 and 200 - 20.
  EXPECT_EQ(sprite->worldPosition(), (Vector3{110, 180, 0}));

  // Fill and alpha share one rule, so one table serves both: values are held within 0 and 1, and
  // NAN becomes 0.
  const struct {
    float in, fill;
  } fills[] = {{0.3f, 0.3f}, {-0.5f, 0}, {1.7f, 1}, {NAN, 0}, {1, 1}};
  for (const auto& f : fills) {
    sprite->SetFillAmount(f.in);
    EXPECT_EQ(sprite->fillAmount(), f.fill) << f.in;
    sprite->SetAlpha(f.in);
    EXPECT_EQ(sprite->alpha(), f.fill) << f.in;
  }

  sprite->SetColor({1, 0, 0, 0.5f});
  group->SetAlpha(0.5f);
  EXPECT_EQ(sprite->color(), (Color{1, 0, 0, 0.5f}));
  // The parent's alpha multiplies in, 0.5 * 0.5 = 0.25, while the sprite's own color stays as it
  // was set.
  EXPECT_FLOAT_EQ(sprite->finalAlpha(), 0.25f);

  auto* label = icon->AddComponent<UILabel>();
  label->SetText("1234");
  label->SetFontSize(64);
  EXPECT_EQ(label->text(), "1234");
  EXPECT_EQ(label->fontSize(), 64);

  EXPECT_TRUE(sprite->isVisible());
  // Sprite and label sit on one object: disabling a component hides that one alone, while
  // deactivating the parent hides what is below it.
  sprite->SetEnabled(false);
  EXPECT_FALSE(sprite->isVisible());
  EXPECT_TRUE(label->isVisible());
  panel->SetActive(false);
  EXPECT_FALSE(label->isVisible());
}

TEST_F(UIWidgetsTest, ButtonClicksOnlyWhenInteractableAndActive) {
  auto* object = engine().CreateObject("play");
  auto* button = object->AddComponent<UIButton>();
  int clicks = 0;
  button->onClick.push_back([&] { ++clicks; });
  button->onClick.push_back({});  // an absent handler is skipped
  button->onClick.push_back([&] { button->onClick.clear(); });  // a handler may change the list

  EXPECT_TRUE(button->Click());
  EXPECT_EQ(clicks, 1);
  // The first click emptied the list, so a counting handler has to be added again for the refused
  // clicks below to prove anything.
  button->onClick.push_back([&] { ++clicks; });

  button->SetInteractable(false);
  // Each of the three conditions is broken by itself and restored before the next, so a refusal
  // can have one cause only.
  EXPECT_FALSE(button->Click());
  button->SetInteractable(true);
  object->SetActive(false);
  EXPECT_FALSE(button->Click());
  object->SetActive(true);
  button->SetEnabled(false);
  EXPECT_FALSE(button->Click());
  EXPECT_EQ(clicks, 1);
  button->SetEnabled(true);
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(clicks, 2);
}

TEST_F(UIWidgetsTest, TogglesOfAGroupSwitchEachOtherOff) {
  std::vector<std::string> changes;
  // Builds a toggle that logs its name and new state, which makes the order of calls across
  // toggles visible.
  auto make = [&](const std::string& name, int group) {
    auto* toggle = engine().CreateObject(name)->AddComponent<UIToggle>();
    toggle->SetGroup(group);
    toggle->onChange.push_back([&changes, name](bool on) { changes.push_back(name + (on ? " on" : " off")); });
    return toggle;
  };
  UIToggle* songs = make("songs", 1);
  UIToggle* battle = make("battle", 1);
  UIToggle* hidden = make("hidden", 1);
  UIToggle* other = make("other", 2);
  UIToggle* loose = make("loose", 0);
  hidden->SetIsOn(true);
  other->SetIsOn(true);
  hidden->gameObject().SetActive(false);
  // Drops the entries that switching `hidden` and `other` on has just logged.
  changes.clear();

  EXPECT_TRUE(songs->Click());
  // The toggle that loses its place reports before the clicked one does.
  EXPECT_EQ(changes, (std::vector<std::string>{"hidden off", "songs on"}));  // inactive ones too
  changes.clear();
  EXPECT_TRUE(battle->Click());
  EXPECT_EQ(changes, (std::vector<std::string>{"songs off", "battle on"}));
  EXPECT_TRUE(other->isOn());  // another group is left alone

  changes.clear();
  EXPECT_FALSE(battle->Click());  // the one on stays on
  EXPECT_TRUE(battle->isOn());
  battle->SetOptionCanBeNone(true);
  EXPECT_TRUE(battle->Click());
  EXPECT_FALSE(battle->isOn());
  battle->SetIsOn(false);  // no change, no call
  EXPECT_EQ(changes, (std::vector<std::string>{"battle off"}));

  // In group 0 a second click switches the toggle off, though `SetOptionCanBeNone` was not called
  // on it.
  EXPECT_TRUE(loose->Click());
  EXPECT_TRUE(loose->Click());
  EXPECT_FALSE(loose->isOn());
  EXPECT_FALSE(hidden->Click());  // inactive
}

TEST_F(UIWidgetsTest, ProgressBarKeepsItsValueWithinZeroAndOne) {
  auto* bar = engine().CreateObject("progress")->AddComponent<UIProgressBar>();
  std::vector<float> changes;
  bar->onChange.push_back([&](float v) { changes.push_back(v); });
  const struct {
    float in, value;
  } cases[] = {{0.25f, 0.25f}, {1.5f, 1}, {2, 1}, {-3, 0}, {NAN, 0}, {0.75f, 0.75f}};
  for (const auto& c : cases) {
    bar->SetValue(c.in);
    EXPECT_EQ(bar->value(), c.value) << c.in;
  }
  // Six values give four calls: 2 lands on the 1 already held, and NAN on the 0.
  EXPECT_EQ(changes, (std::vector<float>{0.25f, 1, 0, 0.75f}));  // only real changes
}

TEST_F(UIWidgetsTest, RootActiveHeightFollowsTheScreenAspect) {
  auto* root = engine().CreateObject("UI Root")->AddComponent<UIRoot>();
  EXPECT_EQ(root->activeHeight(), 1920);  // before any screen size is known
  const struct {
    int32_t w, h;
    float activeHeight;
  } cases[] = {{1080, 2400, 2400}, {1080, 1920, 1920}, {540, 960, 1920}, {1440, 3120, 2340}, {768, 1024, 1440}};
  for (const auto& c : cases) {
    UIRoot::SetScreenSize(c.w, c.h);
    EXPECT_EQ(root->activeHeight(), c.activeHeight) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(root->pixelSizeAdjustment(), c.activeHeight / c.h);
  }

  LogCapture log;
  UIRoot::SetScreenSize(0, 800);
  EXPECT_TRUE(log.Contains("Screen size 0 x 800 is not usable; the UI keeps its size"));
  // This is still the height from the last row of the table, 768 x 1024.
  EXPECT_EQ(root->activeHeight(), 1440);

  Engine::ResetWorld();
  EXPECT_EQ(UIRoot::screenWidth(), 1080);
  EXPECT_EQ(UIRoot::screenHeight(), 1920);
}

}  // namespace
}  // namespace tilefall
