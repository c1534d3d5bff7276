// JSON mappings of the catalogue records (kept together: the full json header is costly to compile).
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/catalogue/song_data_model.h"
#include "core/catalogue/store_data_model.h"
#include "core/json/json_member_reader.h"

namespace tilefall {
namespace {

// Finite floats as their shortest text (1.2f reads 1.2); the writer turns the others into null.
double FloatForJson(float value) { return std::isfinite(value) ? JsonFloat(value) : static_cast<double>(value); }

template <typename Json>
Json FloatList(const std::vector<float>& values) {
  Json list = Json::array();
  for (float v : values) list.push_back(FloatForJson(v));
  return list;
}

template <typename Json>
void WriteSong(Json& j, const SongDataModel& song) {
  j = Json::object();
  j["ID"] = song.ID;
  j["name"] = song.name;
  j["author"] = song.author;
  j["songURL"] = song.songURL;
  j["storeID"] = song.storeID;
  j["version"] = song.version;
  j["pricePrimary"] = song.pricePrimary;
  j["starsToUnlock"] = song.starsToUnlock;
  j["LvToUnlock"] = song.LvToUnlock;
  j["maxBPM"] = FloatForJson(song.maxBPM);
  j["ticksPerTile"] = song.ticksPerTile;
  j["speedModifier"] = FloatForJson(song.speedModifier);
  j["battleSpeedFactor"] = FloatForJson(song.battleSpeedFactor);
  if (song.speedPerStar)
    j["speedPerStar"] = FloatList<Json>(*song.speedPerStar);
  else
    j["speedPerStar"] = nullptr;
  j["type"] = static_cast<int32_t>(song.type);
  j["isZuzevUveza"] = song.isZuzevUveza;
}

template <typename Json>
Json SongArray(const SongList& songs) {
  Json list = Json::array();
  for (const auto& song : songs) {
    if (!song) {
      list.push_back(nullptr);
      continue;
    }
    Json item;
    WriteSong(item, *song);
    list.push_back(std::move(item));
  }
  return list;
}

template <typename Json>
void WriteStore(Json& j, const StoreDataModel& store) {
  j = Json::object();
  j["version"] = store.version;
  j["listAllSongs"] = SongArray<Json>(store.listAllSongs);
  j["listHotSongs"] = SongArray<Json>(store.listHotSongs);
  j["listNewSongs"] = SongArray<Json>(store.listNewSongs);
  j["listNormalSongs"] = SongArray<Json>(store.listNormalSongs);
  j["listPremiumSongs"] = SongArray<Json>(store.listPremiumSongs);
}

// Readers: a member that is missing or of the wrong kind leaves the field as it is.
void ReadInt(const nlohmann::json& j, const char* key, int32_t& field) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return;
  if (it->is_number_unsigned()) {
    const auto v = it->get<uint64_t>();
    if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) field = static_cast<int32_t>(v);
    return;
  }
  const auto v = it->get<int64_t>();
  if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
    field = static_cast<int32_t>(v);
}

// A number that does not fit a float is as unreadable as a missing one.
bool AsFloat(const nlohmann::json& value, float& out) {
  if (!value.is_number()) return false;
  const float f = static_cast<float>(value.get<double>());
  if (!std::isfinite(f)) return false;
  out = f;
  return true;
}

void ReadFloat(const nlohmann::json& j, const char* key, float& field) {
  const auto it = j.find(key);
  if (it != j.end()) AsFloat(*it, field);
}

void ReadString(const nlohmann::json& j, const char* key, std::string& field) {
  const auto it = j.find(key);
  if (it != j.end() && it->is_string()) field = it->get<std::string>();
}

}  // namespace

void to_json(nlohmann::json& j, const SongDataModel& song) { WriteSong(j, song); }
void to_json(nlohmann::ordered_json& j, const SongDataModel& song) { WriteSong(j, song); }

void from_json(const nlohmann::json& j, SongDataModel& song) {
  song = SongDataModel{};
  if (!j.is_object()) return;
  ReadInt(j, "ID", song.ID);
  ReadString(j, "name", song.name);
  ReadString(j, "author", song.author);
  ReadString(j, "songURL", song.songURL);
  ReadString(j, "storeID", song.storeID);
  ReadInt(j, "version", song.version);
  ReadInt(j, "pricePrimary", song.pricePrimary);
  ReadInt(j, "starsToUnlock", song.starsToUnlock);
  ReadInt(j, "LvToUnlock", song.LvToUnlock);
  ReadFloat(j, "maxBPM", song.maxBPM);
  ReadInt(j, "ticksPerTile", song.ticksPerTile);
  ReadFloat(j, "speedModifier", song.speedModifier);
  ReadFloat(j, "battleSpeedFactor", song.battleSpeedFactor);
  if (const auto it = j.find("speedPerStar"); it != j.end() && it->is_array()) {
    std::vector<float> values;
    bool allNumbers = true;
    for (const auto& v : *it) {
      float f = 0;
      if (!AsFloat(v, f)) {
        allNumbers = false;
        break;
      }
      values.push_back(f);
    }
    if (allNumbers) song.speedPerStar = std::move(values);
  }
  int32_t type = static_cast<int32_t>(song.type);
  ReadInt(j, "type", type);
  song.type = static_cast<SongItemType>(type);
  ReadInt(j, "isZuzevUveza", song.isZuzevUveza);
}

void to_json(nlohmann::json& j, const StoreDataModel& store) { WriteStore(j, store); }
void to_json(nlohmann::ordered_json& j, const StoreDataModel& store) { WriteStore(j, store); }

}  // namespace tilefall
