#include "platform/ui/ui_event_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/box_collider_2d.h"
#include "platform/scene.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_control.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_toggle.h"
#include "support/ui_fixture.h"

namespace tilefall {
namespace {

using namespace platform;

class UIEventSystemTest : public testing::UITest {
 protected:
  UIButton* MakeButton(const std::string& name, Vector2 at, Vector2 size, int32_t depth, GameObject* parent = nullptr) {
    GameObject* object = parent ? parent->AddChild(name) : ui_->AddChild(name);
    object->SetLocalPosition({at.x, at.y, 0});
    auto* sprite = object->AddComponent<UISprite>();
    sprite->SetSize(size);
    sprite->SetDepth(depth);
    auto* button = object->AddComponent<UIButton>();
    button->onClick.push_back([this, name] { clicks_.push_back(name); });
    return button;
  }

  std::vector<std::string> clicks_;
};

TEST_F(UIEventSystemTest, ATapReachesOnlyTheTopmostControlUnderIt) {
  MakeButton("low", {0, 0}, {400, 400}, 1);
  UIButton* high = MakeButton("high", {100, 0}, {200, 200}, 2);
  MakeButton("beside", {-400, 0}, {100, 100}, 0);

  TapAt({100, 0});   // both: the higher depth wins
  TapAt({-150, 0});  // only the low one
  TapAt({-400, 0});
  TapAt({450, 0});  // nothing there
  EXPECT_EQ(clicks_, (std::vector<std::string>{"high", "low", "beside"}));

  // Equal depth: the one drawn later (later in the hierarchy) is on top.
  clicks_.clear();
  high->GetComponent<UISprite>()->SetDepth(1);
  TapAt({100, 0});
  MakeButton("child", {0, 0}, {50, 50}, 1, &high->gameObject());
  TapAt({100, 0});  // a child comes after its parent
  EXPECT_EQ(clicks_, (std::vector<std::string>{"high", "child"}));

  // A blocker or a button that is not interactable stops the tap; hidden ones let it through.
  clicks_.clear();
  GameObject* dim = ui_->AddChild("dim");
  dim->AddComponent<Widget>()->SetSize({1080, 1920});
  dim->GetComponent<Widget>()->SetDepth(5);
  dim->AddComponent<UIInputBlocker>();
  TapAt({-150, 0});
  dim->SetActive(false);
  UIButton* cover = MakeButton("cover", {-150, 0}, {100, 100}, 9);
  cover->SetInteractable(false);
  TapAt({-150, 0});
  cover->gameObject().SetActive(false);
  TapAt({-150, 0});
  EXPECT_EQ(clicks_, (std::vector<std::string>{"low"}));

  // A hit area bigger than the picture catches taps around it.
  clicks_.clear();
  UIButton* small = MakeButton("small", {-400, 400}, {40, 40}, 0);
  small->gameObject().AddComponent<BoxCollider2D>(Vector2{120, 120}, Vector2{});
  TapAt({-450, 450});
  EXPECT_EQ(clicks_, (std::vector<std::string>{"small"}));
}

TEST_F(UIEventSystemTest, TheCameraOfHighestDepthThatSeesAControlThereWins) {
  constexpr int kPopupLayer = 5;
  camera_->SetCullingMask(~(1 << kPopupLayer));
  auto* popupCamera = engine().CreateObject("PopupCamera");
  popupCamera->SetLocalPosition({5000, 0, 0});
  auto* popupView = popupCamera->AddComponent<Camera>();
  popupView->SetDepth(1);
  popupView->SetCullingMask(1 << kPopupLayer);

  MakeButton("menu", {0, 0}, {200, 200}, 0);
  UIButton* popup = MakeButton("popup", {5000, 0}, {200, 200}, 0);
  popup->gameObject().SetLayer(kPopupLayer);

  TapAt({0, 0});  // the screen's centre: the popup camera sees its button there
  popup->gameObject().SetActive(false);
  TapAt({0, 0});  // nothing there for the popup camera: the menu camera's button
  EXPECT_EQ(clicks_, (std::vector<std::string>{"popup", "menu"}));
}

TEST_F(UIEventSystemTest, ScenesWithoutACameraAreHitFirstThroughThePlainViewAsTheyAreDrawnLast) {
  // The camera looks away from the origin at a deep button filling the screen. A
  // popup scene without a camera (on a layer no camera draws) lies over it through
  // the plain view, centred on the origin; the persistent scene lies over both.
  constexpr int kPopupLayer = 7;
  camera_->gameObject().SetLocalPosition({3000, 0, 0});
  camera_->SetCullingMask(~(1 << kPopupLayer));
  MakeButton("screen", {3000, 0}, {1080, 1920}, 100);
  auto button = [this](GameObject* object, Vector2 at, Vector2 size) {
    object->SetLocalPosition({at.x, at.y, 0});
    object->AddComponent<UISprite>()->SetSize(size);
    const std::string name = object->name();
    object->AddComponent<UIButton>()->onClick.push_back([this, name] { clicks_.push_back(name); });
  };
  SceneRegistry::Instance().Register("Popup", [&](Scene& scene) {
    GameObject* popup = scene.CreateObject("popup");
    popup->SetLayer(kPopupLayer);
    button(popup, {0, 0}, {400, 400});
  });
  ASSERT_NE(engine().LoadScene("Popup", LoadSceneMode::Additive), nullptr);
  GameObject* overlay = engine().CreateObject("overlay");
  engine().DontDestroyOnLoad(overlay);
  button(overlay, {100, 0}, {200, 200});

  const Vector2 centre{Camera::kDesignScreenWidth / 2.0f, Camera::kDesignScreenHeight / 2.0f};
  for (float x : {0.0f, -150.0f, 450.0f}) {
    Input::Tap(0, {centre.x + x, centre.y});
    StepFrames(2);
  }
  EXPECT_EQ(clicks_, (std::vector<std::string>{"overlay", "popup", "screen"}));
}

TEST_F(UIEventSystemTest, AButtonIsPressedWhileTheFingerStaysOnItAndClicksOnReleaseInside) {
  UIButton* button = MakeButton("play", {0, 0}, {200, 100}, 0);
  auto* sprite = button->GetComponent<UISprite>();
  sprite->SetColor({1, 0.5f, 0, 1});

  Input::BeginTouch(0, ScreenAt({0, 0}));
  Input::BeginTouch(1, ScreenAt({0, 500}));
  StepFrames(1);
  EXPECT_TRUE(button->pressed());
  EXPECT_EQ(sprite->color(), (Color{UIButton::kPressedShade, 0.5f * UIButton::kPressedShade, 0, 1}));
  EXPECT_TRUE(UIEventSystem::Instance().HoldsFinger(0));
  EXPECT_FALSE(UIEventSystem::Instance().HoldsFinger(1));  // on no control: gameplay's
  Input::EndTouch(1, ScreenAt({0, 500}));
  Input::MoveTouch(0, ScreenAt({0, 300}));  // slid off: released look, no click yet
  StepFrames(1);
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(sprite->color(), (Color{1, 0.5f, 0, 1}));
  Input::MoveTouch(0, ScreenAt({50, 20}));
  StepFrames(1);
  EXPECT_TRUE(button->pressed());
  EXPECT_TRUE(clicks_.empty());
  Input::EndTouch(0, ScreenAt({50, 20}));
  StepFrames(1);
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(clicks_, (std::vector<std::string>{"play"}));

  // Released outside, or cancelled: no click.
  Swipe({0, 0}, {0, 400}, 3);
  Input::BeginTouch(1, ScreenAt({0, 0}));
  StepFrames(1);
  Input::CancelAllTouches();
  StepFrames(1);
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(clicks_.size(), 1u);

  // Not interactable: dimmed, and back to its colour once it is again.
  button->SetInteractable(false);
  EXPECT_EQ(sprite->color(), (Color{UIButton::kDisabledShade, 0.5f * UIButton::kDisabledShade, 0, UIButton::kDisabledShade}));
  TapAt({0, 0});
  EXPECT_EQ(clicks_.size(), 1u);
  button->SetInteractable(true);
  EXPECT_EQ(sprite->color(), (Color{1, 0.5f, 0, 1}));

  // A second finger presses its own control; each release clicks its own.
  MakeButton("other", {300, 0}, {100, 100}, 0);
  Input::BeginTouch(0, ScreenAt({0, 0}));
  Input::BeginTouch(1, ScreenAt({300, 0}));
  StepFrames(1);
  Input::EndTouch(1, ScreenAt({300, 0}));
  StepFrames(1);
  Input::EndTouch(0, ScreenAt({0, 0}));
  StepFrames(1);
  EXPECT_EQ(clicks_, (std::vector<std::string>{"play", "other", "play"}));
}

TEST_F(UIEventSystemTest, AToggleFlipsOnATapAndAControlDestroyedWhilePressedIsLetGo) {
  GameObject* object = ui_->AddChild("sound");
  object->AddComponent<Widget>()->SetSize({100, 100});
  auto* toggle = object->AddComponent<UIToggle>();
  std::vector<bool> changes;
  toggle->onChange.push_back([&](bool on) { changes.push_back(on); });
  TapAt({0, 0});
  TapAt({0, 0});
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));

  UIButton* button = MakeButton("gone", {300, 0}, {100, 100}, 0);
  Input::BeginTouch(0, ScreenAt({300, 0}));
  StepFrames(1);
  engine().Destroy(&button->gameObject());
  Input::EndTouch(0, ScreenAt({300, 0}));
  StepFrames(2);
  EXPECT_TRUE(clicks_.empty());
  EXPECT_EQ(UIEventSystem::Instance().HitTest(ScreenAt({300, 0})), nullptr);
}

}  // namespace
}  // namespace tilefall
