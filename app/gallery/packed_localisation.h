#pragma once
// The packed localisation table read cell by cell, as the gallery's rules see it.
#include <optional>
#include <string>

#include "gallery/drawn_case.h"

namespace tilefall::gallery {

// The table in the packed data folder; none with `error` set when it cannot be read.
std::optional<LocalisationTable> LoadPackedLocalisation(std::string& error);
// The same from the text of a table ("key,English,…" then one row per key).
LocalisationTable ParseLocalisation(const std::string& csv);

}  // namespace tilefall::gallery
