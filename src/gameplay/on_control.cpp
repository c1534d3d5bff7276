/*
 * Links the screen stack to the run: scene data becomes a StartSong call, the back key a pause
 * attempt.
 */
#include "gameplay/on_control.h"

#include "core/navigation/run_request.h"
#include "gameplay/on_manager.h"
#include "platform/debug.h"

namespace tilefall {

void OnControl::OnSet(const std::any& data) {
  if (!data.has_value()) return;
  if (!gameplay) {
    Debug::LogError("OnControl - the gameplay scene has no OnManager: nothing to start");
    return;
  }
  // The pointer form of any_cast gives null on another type instead of throwing.
  const auto* request = std::any_cast<RunRequest>(&data);
  if (!request) Debug::LogError("OnControl - the gameplay scene was opened with no run request");
  gameplay->StartSong(request ? request->song : nullptr);
}

void OnControl::OnKeyBack() {
  if (!gameplay || !gameplay->PauseRun()) ScreenController::OnKeyBack();
}

}  // namespace tilefall
