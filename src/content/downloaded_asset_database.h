#pragma once
// The asset cache's record of what it holds: for each address, the local copy and
// the version the caller asked for. Stored encrypted in "4823754324275785482736"
// in the writable data directory.
#include <cstdint>
#include <map>
#include <string>

namespace tilefall {

// One cached file.
struct DownloadedAssetItem {
  std::string url;        // address the file came from (the database key)
  std::string localPath;  // full path of the local copy
  int32_t version = 0;    // version the caller gave when it was downloaded
  std::string dateCreated;  // when the copy was written: UTC, "YYYY-MM-DDTHH:MM:SSZ"
};

struct DownloadedAssetDatabase {
  std::map<std::string, DownloadedAssetItem> assets;  // by address
};

// "YYYY-MM-DDTHH:MM:SSZ" for a Unix time.
std::string FormatUtcTimestamp(int64_t unixSeconds);

}  // namespace tilefall
