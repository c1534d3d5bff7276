#pragma once
// The one downloader of remote files. `DownloadAsset` fetches a file; the cached
// form `DownloadAndCacheAsset` also keeps a local copy, recorded with the version
// the caller asked for, and serves a later request for the same address and version
// from that copy without the network. Either hands on only a whole, successful,
// non-empty answer, and song audio only when it decodes (download_check.h); a
// download that fails leaves no file behind. Both poll every 0.1 s and give up when no
// progress was made for the time-out (time without progress, not total time).
// Each download is a routine on the downloader's own scene object "AssetDownloader".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "content/downloaded_asset_database.h"
#include "platform/singleton.h"

namespace tilefall {

namespace platform {
class WebRequest;
}

class AssetDownloader : public platform::SingletonMono<AssetDownloader> {
 public:
  static constexpr const char* DB_FILE = "4823754324275785482736";
  static constexpr const char* PARSE_TABLE_ANALYTICS = "AnalyticsDownloadData";
  static constexpr const char* PARSE_DATANAME_ROW = "dataName";
  static constexpr const char* PARSE_COUNTERS_ROW = "counters";
  static constexpr double waitWhenCheckProgress = 0.1;  // seconds between polls
  static constexpr double kDefaultTimeout = 15;

  using Progress = std::function<void(float fraction)>;
  using Fail = std::function<void(const std::string& message)>;
  // The completed request: read its body before returning, it is released right after.
  using Finished = std::function<void(const platform::WebRequest& response)>;

  // Once per process: reads the database; a missing or unreadable one starts empty
  // (an unreadable file is moved aside first).
  static void Initialize();
  static bool isInitialized();
  // The database in memory (loaded on first use).
  static DownloadedAssetDatabase& db();

  void DownloadAndCacheAsset(const std::string& url, int32_t version, Progress progress, Fail fail,
                             Finished finished, double timeout = kDefaultTimeout, bool debugMode = false);
  // Starts a plain download; the handle stops it (run start stops it with its scene).
  platform::RoutineHandle DownloadAsset(const std::string& url, Progress progress, Fail fail, Finished finished,
                                        double timeout = kDefaultTimeout);

  // "" for an empty address, else the text from the last "/" (included) to the end.
  static std::string ExtractFileNameFromURL(const std::string& url);
  // The local file name of a cached download of `url` (digits and minus signs only).
  static std::string LocalFileName(const std::string& url);

 protected:
  void Awake() override;

 private:
  // `url` names the download (the database key); `source` is what is fetched: the
  // address, or the kept copy's "file://" address.
  platform::Routine Download(std::string url, std::string source, int32_t version, bool cache, bool fromLocal,
                             Progress progress, Fail fail, Finished finished, double timeout);
  // Forgets the kept copy of `url` and deletes its file.
  static void DropCachedCopy(const std::string& url);
  static void StoreDatabase();
};

}  // namespace tilefall
