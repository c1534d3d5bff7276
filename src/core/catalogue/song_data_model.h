#pragma once
// One song of the catalogue. The field names are also the JSON keys of the
// catalogue cache file and of the stored copy kept with a song's tile cache,
// so they must not change.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tilefall {

class SongLeaderboardSource;

// How a song is promoted in the catalogue. Values outside the three names may
// come from the table; such songs are in neither the hot nor the new list.
enum class SongItemType : int32_t {
  Normal = 0,
  Hot = 1,
  New = 2,
};

// Whether the player may see the global leaderboard of a song.
enum class SongGlobalLeaderboardStatus : int32_t {
  Eligible = 0,
  LackStars = 1,
  LackScore = 2,
};

struct SongDataModel {
  int32_t ID = 0;
  std::string name;
  std::string author;
  std::string songURL;  // empty: the audio is packed with the application
  std::string storeID;  // text key: chart resource, audio file, tile cache, high scores, bought songs
  int32_t version = 0;  // content version of the chart
  int32_t pricePrimary = 0;  // diamonds; <= 0 free list, < 0 unlocked by rewarded videos
  int32_t starsToUnlock = 0;
  int32_t LvToUnlock = 0;
  float maxBPM = 0;
  int32_t ticksPerTile = 0;
  float speedModifier = 0;
  float battleSpeedFactor = 1;
  std::optional<std::vector<float>> speedPerStar;  // absent unless the table gives a non-empty list
  SongItemType type = SongItemType::Normal;
  int32_t isZuzevUveza = 0;  // > 0 selects the alternative chart decoding

  // Eligibility against the installed leaderboard source (SongLeaderboardSource::Current()).
  SongGlobalLeaderboardStatus GlobalLeaderboardEligibility() const;
  bool CanViewGlobalLeaderboard() const;

  // The same against an explicit source.
  SongGlobalLeaderboardStatus GlobalLeaderboardEligibility(const SongLeaderboardSource& source) const;
  bool CanViewGlobalLeaderboard(const SongLeaderboardSource& source) const;

  bool operator==(const SongDataModel&) const = default;
};

// JSON mapping by field name. Reading keeps the defaults for missing members
// (and for members of the wrong kind) and ignores unknown ones; `speedPerStar`
// absent is written as null.
void to_json(nlohmann::json& j, const SongDataModel& song);
void to_json(nlohmann::ordered_json& j, const SongDataModel& song);
void from_json(const nlohmann::json& j, SongDataModel& song);

}  // namespace tilefall
