/*
 * Opens the `FirstLoad` screen through the scene manager when this component starts.
 */
#include "core/navigation/tilefall_scene_manager.h"

#include "core/navigation/scene_manager.h"

namespace tilefall {

void TilefallSceneManager::Start() { SceneManager::Instance().OnProgressChangeScene(Scenes::FirstLoad); }

}  // namespace tilefall
