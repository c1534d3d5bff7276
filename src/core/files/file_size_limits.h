#pragma once
// The largest file of each kind the game reads, checked before a byte of it is
// read (platform/bounded_file_read.h). Each is many times what the kind holds in
// use: the largest packed chart is well under 1 MiB and a long-played profile a
// few KiB, so only a damaged or hostile file is refused.
#include <cstdint>

#include "platform/bounded_file_read.h"

namespace tilefall {

inline constexpr uint64_t kMebibyte = uint64_t{1} << 20;

// Stored records: the profile and its last good copy, the game data, the
// configuration records, the asset database, the device identifier.
inline constexpr platform::FileSizeBound kRecordFileBound{4 * kMebibyte, "record files"};
// Charts of timed notes and tiles charts, and the tile caches built from them.
inline constexpr platform::FileSizeBound kChartFileBound{16 * kMebibyte, "charts"};
inline constexpr platform::FileSizeBound kTilesChartFileBound{16 * kMebibyte, "tiles charts"};
inline constexpr platform::FileSizeBound kTileCacheFileBound{16 * kMebibyte, "tile caches"};
// Tables: the catalogue, the localisation table, the level table.
inline constexpr platform::FileSizeBound kTableFileBound{8 * kMebibyte, "tables"};

}  // namespace tilefall
