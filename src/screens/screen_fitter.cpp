/*
 * Polls the screen size each frame and lays the object's UI out again when it differs from the
 * size last seen. Awake records the starting size without fitting, so the first fit comes from a
 * change or a direct call to Fit. Fit sets cameras and view-sized widgets before it refits the
 * layouts, and calls the listeners last, once the widgets are placed.
 */
#include "screens/screen_fitter.h"

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/widget.h"

namespace tilefall {

void ScreenFitter::Awake() {
  width_ = platform::UIRoot::screenWidth();
  height_ = platform::UIRoot::screenHeight();
}

void ScreenFitter::Update() {
  if (platform::UIRoot::screenWidth() == width_ && platform::UIRoot::screenHeight() == height_) return;
  width_ = platform::UIRoot::screenWidth();
  height_ = platform::UIRoot::screenHeight();
  Fit();
}

void ScreenFitter::Fit() {
  auto* root = GetComponent<platform::UIRoot>();
  // Without a UI root on this object, the design height stands in.
  const float viewHeight = root ? root->activeHeight() : static_cast<float>(platform::UIRoot::kDesignHeight);
  std::vector<platform::Camera*> cameras;
  gameObject().GetComponentsInChildren(cameras, true);
  for (platform::Camera* camera : cameras) camera->SetOrthographicSize(viewHeight / 2);
  for (platform::GameObject* object : viewSized)
    if (auto* widget = object ? object->GetComponent<platform::Widget>() : nullptr)
      widget->SetSize({static_cast<float>(platform::UIRoot::kDesignWidth), viewHeight});
  std::vector<platform::Layout*> layouts;  // parents before children, as the tree is walked
  gameObject().GetComponentsInChildren(layouts, true);
  for (platform::Layout* layout : layouts) layout->Refit();
  platform::InvokeAll(onFitted);
}

}  // namespace tilefall
