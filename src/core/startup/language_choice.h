#pragma once
// The interface language at start-up: the language kept from an earlier choice,
// else the device's, when the offered languages (entries "Language#flag") name
// it; English otherwise, and then nothing is kept.
#include <string>
#include <vector>

namespace tilefall {

// Selects the language in the localisation table and returns its name.
std::string ChooseStartupLanguage(const std::vector<std::string>& localizeConfig);

}  // namespace tilefall
