/*
 * Settles on one candidate name, matches it against the offered entries in order, and loads the
 * localisation table on both ways out, so the returned name is the one that was loaded.
 */
#include "core/startup/language_choice.h"

#include "core/config/game_consts.h"
#include "platform/device.h"
#include "platform/player_prefs.h"
#include "platform/ui/localization.h"

namespace tilefall {

namespace {
constexpr const char* kFallbackLanguage = "English";
}  // namespace

std::string ChooseStartupLanguage(const std::vector<std::string>& localizeConfig) {
  using platform::PlayerPrefs;
  std::string name = platform::Device::systemLanguage();
  const std::string kept = PlayerPrefs::GetString(GameConsts::CACHE_LANGUAGE, "");
  // A kept name replaces the device's outright: if no entry offers it, English follows without
  // trying the device language.
  if (!kept.empty()) name = kept;
  if (!name.empty()) {
    for (const std::string& entry : localizeConfig) {
      // A substring test: "German" is offered by the entry "German#Germany".
      if (entry.find(name) == std::string::npos) continue;
      platform::Localization::LoadAndSelect(name);
      PlayerPrefs::SetString(GameConsts::CACHE_LANGUAGE, name);
      PlayerPrefs::Save();
      return name;
    }
  }
  platform::Localization::LoadAndSelect(kFallbackLanguage);
  return kFallbackLanguage;
}

}  // namespace tilefall
