#pragma once
// The pause panel ("Pause"), opened over a run held still with the run's
// controller as data (run_pause.h): Resume (and the back key) lets the run go on
// after its count; Restart plays the same song again from its start and Home goes
// to the song list, both leaving the run unpaid and unstored. Closed any other
// way, the run goes on as after Resume. The panel itself saves nothing.
//
// Widgets come from assets/layouts/pause_panel.json.
#include <any>

#include "screens/popups/popup_controller.h"

namespace tilefall {

class OnManager;

class PausePanel : public PopupController {
 public:
  static constexpr const char* kLayout = "pause_panel";

  bool Build();
  void OnData(const std::any& data) override;
  void OnKeyBack() override { Resume(); }
  void OnHidden() override { LetGo(); }

  // --- Buttons ---
  void Resume();
  void Restart();
  void Home();

  // The run it holds, until an answer or its closing lets go of it.
  OnManager* run() const { return run_; }

 protected:
  void OnDisable() override { LetGo(); }
  void OnDestroy() override { LetGo(); }

 private:
  // The run, once it was answered; nullptr when there is none to answer.
  OnManager* TakeRun();
  // Without an answer the run goes on, as after Resume.
  void LetGo();

  OnManager* run_ = nullptr;
};

}  // namespace tilefall
