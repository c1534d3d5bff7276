/*
 * Holds no copy of the option: both methods go straight to the preferences store, so all instances
 * agree.
 */
#include "core/config/option.h"

#include "platform/player_prefs.h"

namespace tilefall {

bool Option::HDGraphicOn() const { return platform::PlayerPrefs::GetInt(kHDGraphicOnKey, 0) == 1; }

void Option::SetHDGraphicOn(bool on) {
  platform::PlayerPrefs::SetInt(kHDGraphicOnKey, on ? 1 : 0);
  platform::PlayerPrefs::Save();
}

}  // namespace tilefall
