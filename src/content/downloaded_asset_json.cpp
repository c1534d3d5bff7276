// JSON mapping of the asset cache's database.
#include <nlohmann/json.hpp>

#include "content/downloaded_asset_database.h"
#include "core/json/json_member_reader.h"
#include "core/json/json_record_text_impl.h"

namespace tilefall {

// One list drives both directions, so a field added here is both written and read. The member name
// is also the JSON key: renaming a member changes the stored format.
#define TILEFALL_DOWNLOADED_ASSET_ITEM_FIELDS(X) X(url) X(localPath) X(version) X(dateCreated)

void to_json(nlohmann::json& j, const DownloadedAssetItem& item) {
  j = nlohmann::json::object();
#define TILEFALL_WRITE(name) j[#name] = item.name;
  TILEFALL_DOWNLOADED_ASSET_ITEM_FIELDS(TILEFALL_WRITE)
#undef TILEFALL_WRITE
}

void from_json(const nlohmann::json& j, DownloadedAssetItem& item) {
  JsonMemberReader read(j);
#define TILEFALL_READ(name) read(#name, item.name);
  TILEFALL_DOWNLOADED_ASSET_ITEM_FIELDS(TILEFALL_READ)
#undef TILEFALL_READ
  read.Finish();
}

// The inner braces form a key and value pair, so the result is an object with the single key
// "assets", not an array.
void to_json(nlohmann::json& j, const DownloadedAssetDatabase& db) { j = {{"assets", db.assets}}; }

void from_json(const nlohmann::json& j, DownloadedAssetDatabase& db) {
  JsonMemberReader read(j);
  read("assets", db.assets);
  read.Finish();
}

TILEFALL_JSON_TEXT(DownloadedAssetDatabase)

}  // namespace tilefall
