#include "content/asset_downloader.h"

#include <ctime>

#include "content/download_check.h"
#include "core/config/deployment_settings.h"
#include "core/files/file_utilities.h"
#include "core/game_manager.h"
#include "core/time_helpers.h"
#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/web/web_request.h"

namespace tilefall {

namespace {

struct CacheState {
  DownloadedAssetDatabase db;
  bool isInitialized = false;
};

CacheState& State() {
  static platform::WorldScoped<CacheState> state;
  return state.get();
}

// FNV-1a over the bytes, read as a signed 32-bit number: stable across runs and builds.
int32_t Hash32(const std::string& text) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 16777619u;
  }
  // The unsigned type lets the multiplication wrap modulo 2^32, as the hash needs. Empty text
  // skips the loop and gives 2166136261, which is -2128831035 as a signed number.
  return static_cast<int32_t>(hash);
}

double RealNow() { return platform::Engine::Instance().Time().realtimeSinceStartup; }

}  // namespace

std::string FormatUtcTimestamp(int64_t unixSeconds) {
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm utc{};
  // gmtime_r fills the caller's own struct, so no static buffer is shared between calls. Time 0
  // gives "1970-01-01T00:00:00Z".
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// --- Database ---

void AssetDownloader::Initialize() {
  CacheState& state = State();
  if (state.isInitialized) return;
  state.isInitialized = true;
  // A database that does not read whole is moved aside before the next download
  // writes a new one; the copies it listed are downloaded again when asked for
  // (to the same names, so they are replaced, not duplicated).
  auto loaded = FileUtilities::LoadRecordOrMoveAside<DownloadedAssetDatabase>(
      DB_FILE, DeploymentSettings::Instance().assetDatabasePassword, false, "The asset database",
      "the files it listed are downloaded again when next needed");
  state.db = loaded ? std::move(*loaded) : DownloadedAssetDatabase{};
}

bool AssetDownloader::isInitialized() { return State().isInitialized; }

DownloadedAssetDatabase& AssetDownloader::db() {
  Initialize();
  return State().db;
}

void AssetDownloader::DropCachedCopy(const std::string& url) {
  auto& assets = db().assets;
  const auto it = assets.find(url);
  if (it == assets.end()) return;
  FileUtilities::DeleteFile(it->second.localPath, true);
  assets.erase(it);
  StoreDatabase();
}

void AssetDownloader::StoreDatabase() {
  FileUtilities::SerializeObjectToFile(&State().db, DB_FILE, DeploymentSettings::Instance().assetDatabasePassword);
}

// --- Names ---

std::string AssetDownloader::ExtractFileNameFromURL(const std::string& url) {
  if (url.empty()) return "";
  const auto slash = url.rfind('/');
  return slash == std::string::npos ? url : url.substr(slash);
}

// Joins the hash of the whole address to the hash of its last part. The version is not included,
// so another version of the same address gets the same name.
std::string AssetDownloader::LocalFileName(const std::string& url) {
  // Only digits and minus signs: no address can name a path of its own.
  return std::to_string(Hash32(url)) + std::to_string(Hash32(ExtractFileNameFromURL(url)));
}

// --- Downloads ---

void AssetDownloader::Awake() { gameObject().SetName("AssetDownloader"); }

void AssetDownloader::DownloadAndCacheAsset(const std::string& url, int32_t version, Progress progress, Fail fail,
                                            Finished finished, double timeout, bool debugMode) {
  auto& assets = db().assets;
  bool fromLocal = false;
  std::string source = url;
  if (const auto it = assets.find(url); it != assets.end()) {
    if (it->second.version == version && FileUtilities::IsFileExist(it->second.localPath, true)) {
      fromLocal = true;
      source = "file://" + it->second.localPath;
    } else {
      // A copy of another version, or one whose file is gone, is dropped; the change
      // is written with the next successful download.
      if (it->second.version != version) FileUtilities::DeleteFile(it->second.localPath, true);
      assets.erase(it);
    }
  }
  if (debugMode) Debug::LogError((fromLocal ? "Load asset from local copy: " : "Load asset from network: ") + source);
  StartRoutine(Download(url, source, version, true, fromLocal, std::move(progress), std::move(fail),
                        std::move(finished), timeout));
}

platform::RoutineHandle AssetDownloader::DownloadAsset(const std::string& url, Progress progress, Fail fail,
                                                       Finished finished, double timeout) {
  return StartRoutine(Download(url, url, 0, false, false, std::move(progress), std::move(fail), std::move(finished),
                               timeout));
}

platform::Routine AssetDownloader::Download(std::string url, std::string source, int32_t version, bool cache,
                                            bool fromLocal, Progress progress, Fail fail, Finished finished,
                                            double timeout) {
  auto& client = platform::WebClient::Instance();
  client.SetMaxResponseBytes(static_cast<uint64_t>(std::max<int64_t>(0, DeploymentSettings::Instance().maxDownloadBytes)));
  std::shared_ptr<platform::WebRequest> request = client.Get(source);
  double lastProgressTime = RealNow();
  float lastProgress = 0;

  while (!request->isDone()) {
    co_await platform::WaitForSecondsRealtime(waitWhenCheckProgress);
    if (request->isDone()) break;
    const float now = request->downloadProgress();
    if (progress) progress(now);
    if (now > lastProgress) {
      lastProgress = now;
      lastProgressTime = RealNow();
    }
    if (RealNow() - lastProgressTime >= timeout) {
      request->Abort();
      if (fail) fail("Request timed out");
      co_return;
    }
  }
  if (const std::string problem = DownloadProblem(url, *request); !problem.empty()) {
    if (fromLocal) {
      // A kept copy that no longer passes is dropped and the address fetched anew.
      Debug::LogWarning("The kept copy of " + url + " is dropped (" + problem + "): downloading it again");
      DropCachedCopy(url);
      StartRoutine(Download(url, url, version, cache, false, std::move(progress), std::move(fail),
                            std::move(finished), timeout));
      co_return;
    }
    if (cache && GameManager::IsInstanceValid() && GameManager::Instance().PrintDebug())
      Debug::Log("Download error: " + problem);
    if (fail) fail(problem);
    co_return;
  }
  // Only a download that passed reads as complete: a failure keeps what arrived.
  if (progress) progress(request->downloadProgress());
  if (cache && finished && !fromLocal) {
    // The body is written whole, atomically, only now that it arrived. A copy that
    // cannot be written is not recorded; the caller still gets the bytes.
    if (const auto path = FileUtilities::SaveFile(request->text(), LocalFileName(url))) {
      db().assets[url] = DownloadedAssetItem{url, *path, version, FormatUtcTimestamp(SecondsSinceEpoch())};
      StoreDatabase();
    }
  }
  if (finished) finished(*request);
}

}  // namespace tilefall
