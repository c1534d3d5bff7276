#pragma once
// What the start-up steps show on the splash screen. The splash screen's
// controller (a screen above this layer) implements it and hands itself to the
// step runner.
#include <string>

namespace tilefall {

class SplashScreenView {
 public:
  virtual ~SplashScreenView() = default;

  // Hides the message line and the retry button.
  virtual void Initialize() = 0;
  virtual void ShowLoading() = 0;
  // Shows a text already localised (or meant as is).
  virtual void ShowMessage(const std::string& message) = 0;
  virtual void HideMessage() = 0;
  // Shows the retry button with `caption`, already localised (or meant as is).
  virtual void ShowRetryButton(const std::string& caption) = 0;
  virtual void HideRetryButton() = 0;
  // Every step is done: the game opens.
  virtual void EnterGame() = 0;
};

}  // namespace tilefall
