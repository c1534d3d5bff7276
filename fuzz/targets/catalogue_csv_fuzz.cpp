// The song catalogue table (CSV), as packed or downloaded.
#include "core/catalogue/store_data_parser.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tilefall::fuzz::SetUpOnce();
  // A refused table ends the run normally. After a successful parse, the keys are taken from the
  // table itself, so the lookups ask for songs it lists.
  const auto result = tilefall::TryParseStoreData(tilefall::fuzz::AsText(data, size));
  if (result.storeData) {
    const auto& store = *result.storeData;
    std::vector<std::string> keys;
    for (const auto& song : store.listAllSongs) keys.push_back(song->storeID);
    store.GetSongDataModelByListStoreId(keys);
    // back() on an empty vector is undefined, hence the check.
    if (!store.listAllSongs.empty()) store.GetSongDataModelById(store.listAllSongs.back()->ID);
  }
  return 0;
}
