// JSON mappings of the catalogue records (kept together: the full json header is costly to compile).
#include <nlohmann/json.hpp>

#include "core/catalogue/song_data_model.h"
#include "core/catalogue/store_data_model.h"
#include "core/json/json_member_reader.h"
#include "core/json/json_member_writer.h"
#include "core/json/json_record_text_impl.h"

namespace tilefall {
namespace {

// Every stored member of SongDataModel and of StoreDataModel, in the order the
// ordered form writes them.
// clang-format off
#define TILEFALL_SONG_FIELDS(X)                                                                             \
  X(ID) X(name) X(author) X(songURL) X(storeID) X(version) X(pricePrimary) X(starsToUnlock) X(LvToUnlock)    \
  X(maxBPM) X(ticksPerTile) X(speedModifier) X(battleSpeedFactor) X(speedPerStar) X(type) X(isZuzevUveza)
#define TILEFALL_STORE_FIELDS(X) \
  X(version) X(listAllSongs) X(listHotSongs) X(listNewSongs) X(listNormalSongs) X(listPremiumSongs)
// clang-format on

// The catalogue comes from a server table: integers only from integer numbers,
// floats only when they fit, and any member that does not fit is passed over
// quietly. An empty entry in a song list is written as null.
constexpr JsonMemberRules kCatalogueRules{.wholeFloatsFitIntegers = false,
                                          .floatsStayFinite = true,
                                          .nonFiniteFloatsAsNull = true,
                                          .emptyPointersAsNull = true};

template <typename Json>
void WriteSong(Json& j, const SongDataModel& record) {
  JsonMemberWriter write(j, kCatalogueRules);
  TILEFALL_SONG_FIELDS(TILEFALL_WRITE_MEMBER)
}

template <typename Json>
void WriteStore(Json& j, const StoreDataModel& record) {
  JsonMemberWriter write(j, kCatalogueRules);
  TILEFALL_STORE_FIELDS(TILEFALL_WRITE_MEMBER)
}

}  // namespace

void to_json(nlohmann::json& j, const SongDataModel& song) { WriteSong(j, song); }
void to_json(nlohmann::ordered_json& j, const SongDataModel& song) { WriteSong(j, song); }

// Starts from a new song; a member that is missing or does not fit keeps its default.
void from_json(const nlohmann::json& j, SongDataModel& record) {
  record = SongDataModel{};
  if (!j.is_object()) return;
  JsonMemberReader read(j, kCatalogueRules);
  TILEFALL_SONG_FIELDS(TILEFALL_READ_MEMBER)
}

void to_json(nlohmann::json& j, const StoreDataModel& store) { WriteStore(j, store); }
void to_json(nlohmann::ordered_json& j, const StoreDataModel& store) { WriteStore(j, store); }

}  // namespace tilefall

// The stored copy of a song kept with its tile cache.
TILEFALL_JSON_TEXT(tilefall::SongDataModel)
