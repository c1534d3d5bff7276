#pragma once
// The screens one run opens outside the gameplay scene: the continue offer, the
// result, home when the run cannot start or is left, and the pause panel. The default (scene_manager_navigator.h) opens them through scene
// navigation; tests and the headless simulation put their own in.
namespace tilefall {

class OnManager;

class RunNavigator {
 public:
  virtual ~RunNavigator() = default;
  // The continue offer, as a popup with the controller as its data.
  virtual void OpenContinuePopup(OnManager& controller) = 0;
  // The result scene with the controller as data, without transition.
  virtual void OpenResult(OnManager& controller) = 0;
  // The home screen on its song list (the loading overlay's home buttons).
  virtual void OpenHome() = 0;
  // The pause panel over a run held still, with the controller as its data.
  // By default there is none to show, and the run goes on at once.
  virtual void OpenPausePanel(OnManager& controller);
};

}  // namespace tilefall
