#include "gameplay/on_control.h"

#include <memory>

#include "core/catalogue/song_data_model.h"
#include "gameplay/on_manager.h"
#include "platform/debug.h"

namespace tilefall {

void OnControl::OnSet(const std::any& data) {
  if (!data.has_value()) return;
  if (!gameplay) {
    Debug::LogError("OnControl - the gameplay scene has no OnManager: nothing to start");
    return;
  }
  std::shared_ptr<SongDataModel> song;
  if (const auto* shared = std::any_cast<std::shared_ptr<SongDataModel>>(&data)) song = *shared;
  else if (const auto* record = std::any_cast<SongDataModel>(&data)) song = std::make_shared<SongDataModel>(*record);
  gameplay->StartSong(song);
}

void OnControl::OnKeyBack() {
  if (!gameplay || !gameplay->PauseRun()) ScreenController::OnKeyBack();
}

}  // namespace tilefall
