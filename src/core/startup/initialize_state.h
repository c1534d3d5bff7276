#pragma once
// The start-up steps, used as indexes of the step flags.
#include <cstdint>

namespace tilefall {

enum class InitializeState : int32_t {
  GameStarted = 0,       // set as soon as the steps start
  GameVersions = 1,      // content versions loaded
  GameConfigs = 2,       // configuration ready
  GameLocalization = 3,  // localisation table loaded
  UserData = 4,          // player profile loaded
  GameStates = 5,        // game state prepared
  GameStoreData = 6,     // song catalogue loaded
  END = 7,               // number of steps
};

}  // namespace tilefall
