#pragma once
// A stand-in for the gameplay scene's controller that keeps the song of the run
// request the scene was opened with: what a test of a play reads to see which
// song the run was given.
#include <any>
#include <memory>
#include <string>

#include "core/navigation/run_request.h"
#include "platform/scene.h"
#include "platform/screen_stack/screen_controller.h"

namespace tilefall::testing {

class RunRequestRecorder : public platform::ScreenController {
 public:
  std::shared_ptr<SongDataModel>* requested = nullptr;  // where the song goes

  void OnData(const std::any& data) override {
    if (const auto* request = std::any_cast<RunRequest>(&data); request && requested) *requested = request->song;
  }

  // Registers the stand-in as the builder of the scene `name`.
  static void Register(const std::string& name, std::shared_ptr<SongDataModel>* requested) {
    platform::SceneRegistry::Instance().Register(name, [name, requested](platform::Scene& s) {
      s.CreateObject(name)->AddComponent<RunRequestRecorder>()->requested = requested;
    });
  }
};

}  // namespace tilefall::testing
