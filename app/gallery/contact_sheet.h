#pragma once
// A contact sheet of one screen: every shot of it scaled down on one picture, a
// section per window size with one row per state and one column per language,
// named along the top and the left side, so a person scans a screen in every
// language at a glance.
#include <string>
#include <vector>

#include "gallery/window_size.h"

namespace tilefall::gallery {

struct SheetRow {
  std::string state;
  WindowSize size;
  std::vector<std::string> shots;  // one PNG path per language ("" where there is none)
};

// Writes `path` (PNG) from the shots; false with `error` set when it cannot.
bool WriteContactSheet(const std::string& path, const std::string& title, const std::vector<std::string>& languages,
                       const std::vector<SheetRow>& rows, std::string& error);

}  // namespace tilefall::gallery
