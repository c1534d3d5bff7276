#pragma once
// What the run's end shows now, as name/value facts for the state file and
// support: the open continue offer ("continue.*"), the result screen
// ("result.*") and the player's settings ("settings.*"). Names are stable; values
// are plain text ("true"/"false" for flags). Nothing when neither screen is open,
// apart from the settings.
#include <string>
#include <utility>
#include <vector>

namespace tilefall {

using StateFacts = std::vector<std::pair<std::string, std::string>>;

StateFacts RunEndStateFacts();

}  // namespace tilefall
