#include "screens/runend/pause_panel.h"

#include "gameplay/on_manager.h"
#include "platform/debug.h"
#include "platform/ui/handler_table.h"

namespace tilefall {

bool PausePanel::Build() {
  platform::HandlerTable handlers;
  handlers.OnClick("Resume", [this] { Resume(); })
      .OnClick("Restart", [this] { Restart(); })
      .OnClick("Home", [this] { Home(); });
  return LoadLayout(kLayout, handlers);
}

void PausePanel::OnData(const std::any& data) {
  const auto* run = std::any_cast<OnManager*>(&data);
  if (!run || !*run || !(*run)->isPaused() || (*run)->runPause().discarded) {
    Debug::LogError("PausePanel: opened without a run held still; closing");
    CloseOnce(false);
    return;
  }
  run_ = *run;
}

OnManager* PausePanel::TakeRun() {
  OnManager* run = run_;
  run_ = nullptr;
  // The run's scene may have gone first (the world torn down): nothing to tell.
  return run && OnManager::Instance() == run ? run : nullptr;
}

void PausePanel::Resume() {
  if (closing_) return;
  if (OnManager* run = TakeRun()) run->ResumeRun();
  CloseOnce();
}

// The next screen replaces the run's and closes this panel with it.
void PausePanel::Restart() {
  if (closing_) return;
  closing_ = true;
  if (OnManager* run = TakeRun()) run->RestartRun();
}

void PausePanel::Home() {
  if (closing_) return;
  closing_ = true;
  if (OnManager* run = TakeRun()) {
    run->DiscardRun();
    run->BackHome();
  }
}

void PausePanel::LetGo() {
  if (OnManager* run = TakeRun()) run->ResumeRun();
}

}  // namespace tilefall
