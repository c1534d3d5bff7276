#pragma once
// Where the data tables and song charts packed with the application sit under
// the assets folder. The folder name is hashed as the shipped content has it.
#include <string>
#include <string_view>

namespace tilefall {

// The packed data tables (catalogue, localisation, level tables).
inline constexpr std::string_view kBuiltinDataFolder =
    "bin/12473f722e852e14caeca0d137776df8/c7e0c08e3a9e0f6459899e43c7f206f9/"
    "c6f11eb0ceeb5e044b3199208e1a99bf/0677451f1b02e78498a8e3a79da7a161/";

// The packed song charts ("<storeID>_imported.json"), inside the data folder.
inline const std::string kChartResourceFolder = std::string(kBuiltinDataFolder) + "Mp3Source/";

}  // namespace tilefall
