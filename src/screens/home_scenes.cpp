/*
 * Assembles two scenes in code, each with a root object, a UI root, cameras and controllers, and
 * registers their builders by scene name. Cameras choose what they draw by culling mask, so the
 * layer given to an object decides which camera shows it. Both builders read the view's height
 * from the UI root, so that component is added before any camera or panel is sized.
 */
#include "screens/home_scenes.h"

#include "core/navigation/project_constants.h"
#include "core/navigation/scenes.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/widget.h"
#include "screens/home/battle_home_controller.h"
#include "screens/home/group_home_scene_manager.h"
#include "screens/home/main_menu_controller.h"
#include "screens/home/swich_menu_controller.h"
#include "screens/screen_fitter.h"
#include "screens/settings/setting_scene_controller.h"
#include "screens/songlist/song_list_scene_controller.h"

namespace tilefall {
namespace {

using platform::Camera;
using platform::GameObject;
namespace Layers = ProjectConstants::Layers;
namespace Masks = ProjectConstants::Masks;

// A UI camera under `parent` that sees `mask`, as high as the UI root's view.
Camera* AddCamera(GameObject& parent, const char* name, float depth, int32_t mask, platform::CameraClearFlags clear,
                  float viewHeight) {
  GameObject* object = parent.AddChild(name);
  auto* camera = object->AddComponent<Camera>();
  camera->SetDepth(depth);
  camera->SetCullingMask(mask);
  camera->SetClearFlags(clear);
  // The orthographic size is half the visible height: a view 1280 high gives 640.
  camera->SetOrthographicSize(viewHeight / 2);
  return camera;
}

// A panel object sized to the UI root's view, built hidden; the home screen's
// controller opens the panel it is given.
GameObject* AddPanel(GameObject& root, GroupHomeSceneType type, platform::Vector2 view) {
  GameObject* panel = root.AddChild(GroupHomeSceneTypeName(type));
  // The layer is copied from the root, so BuildHome sets the root's layer before it adds panels.
  panel->SetLayer(root.layer());
  panel->AddComponent<platform::Widget>()->SetSize(view);
  // Added while active, so that the marker hears its destruction and leaves the list.
  GroupHomeSceneManager::Instance().AddPanel(panel->AddComponent<HomePanel>(type));
  panel->SetActive(false);
  return panel;
}

void BuildHome(platform::Scene& scene) {
  GameObject* root = scene.CreateObject(GetSceneName(Scenes::Music_));
  root->SetLayer(Layers::UI2D);
  auto* ui = root->AddComponent<platform::UIRoot>();
  const platform::Vector2 view{static_cast<float>(platform::UIRoot::kDesignWidth), ui->activeHeight()};
  AddCamera(*root, "HomeCamera", kHomeCameraDepth, Masks::UI2D, platform::CameraClearFlags::Depth, view.y);
  root->AddComponent<SwichMenuController>();

  auto* fitter = root->AddComponent<ScreenFitter>();
  GameObject* battle = AddPanel(*root, GroupHomeSceneType::BattleHome, view);
  battle->AddComponent<BattleHomeController>()->Build();
  GameObject* songs = AddPanel(*root, GroupHomeSceneType::SongList, view);
  songs->AddComponent<SongListSceneController>()->Build();
  GameObject* settings = AddPanel(*root, GroupHomeSceneType::SettingUI, view);
  settings->AddComponent<SettingSceneController>()->Build();
  // Handed over once all three exist; AddPanel sized them only to the view as it was at build
  // time.
  fitter->viewSized = {battle, songs, settings};
}

void BuildMenu(platform::Scene& scene) {
  GameObject* root = scene.CreateObject(GetSceneName(Scenes::Menu));
  root->SetLayer(Layers::MenuUI);
  auto* ui = root->AddComponent<platform::UIRoot>();
  const float viewHeight = ui->activeHeight();
  // At depth -10 this camera draws first and fills the frame with its colour. The home camera (0)
  // and the menu camera (10) clear depth only, so what is already drawn stays visible behind them.
  AddCamera(*root, "BackgroundCamera", kBackgroundCameraDepth, Masks::Background | Masks::MovingBackground,
            platform::CameraClearFlags::SolidColor, viewHeight);
  Camera* menuCamera =
      AddCamera(*root, "MenuCamera", kMenuCameraDepth, Masks::MenuUI, platform::CameraClearFlags::Depth, viewHeight);
  auto* menu = root->AddComponent<MainMenuController>();
  // Without a layout there are no backgrounds to move and no bars to fit, so the remaining steps
  // are skipped.
  if (!menu->Build(menuCamera)) return;
  // Starts from the parent, so whatever sits beside mainBackground moves to the Background layer
  // too. liveBG comes second: if it lies under that same parent, it still ends on
  // MovingBackground.
  if (menu->mainBackground) SetLayerRecursively(*menu->mainBackground->parent(), Layers::Background);
  if (menu->liveBG) SetLayerRecursively(*menu->liveBG, Layers::MovingBackground);
  // The layer outlives screens: it follows the window's size itself.
  root->AddComponent<ScreenFitter>()->onFitted.push_back([menu] { menu->FitBars(); });
}

}  // namespace

// Overwrites layers set earlier further down, so a subtree that needs a different layer must get
// it after its ancestors.
void SetLayerRecursively(GameObject& object, int layer) {
  object.SetLayer(layer);
  for (const auto& child : object.children()) SetLayerRecursively(*child, layer);
}

// Only the builder functions are handed over here. The names come from the same GetSceneName calls
// that name the root objects, so the two agree.
void RegisterHomeScenes() {
  auto& registry = platform::SceneRegistry::Instance();
  registry.Register(GetSceneName(Scenes::Music_), BuildHome);
  registry.Register(GetSceneName(Scenes::Menu), BuildMenu);
}

}  // namespace tilefall
