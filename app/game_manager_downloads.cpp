/*
 * Adapts the asset downloader to the two download seams of GameManager, handing the caller the
 * response's text instead of the web request.
 */
#include "game_manager_downloads.h"

#include "content/asset_downloader.h"
#include "core/game_manager.h"
#include "platform/web/web_request.h"

namespace tilefall {

void InstallAssetDownloaderInGameManager() {
  auto& seams = GameManager::GetSeams();
  // The failure callback is passed through as it is; only the finish callback needs a wrapper,
  // because the two sides take different arguments.
  seams.downloadAndCacheAsset = [](const std::string& url, int32_t version, double timeout, GameManager::Failed onFail,
                                   GameManager::BytesReceived onFinished) {
    AssetDownloader::Instance().DownloadAndCacheAsset(
        url, version, nullptr, std::move(onFail),
        [onFinished = std::move(onFinished)](const platform::WebRequest& response) {
          // A caller may leave the finish callback empty, so it is tested first.
          if (onFinished) onFinished(response.text());
        },
        timeout, false);
  };
  seams.downloadAsset = [](const std::string& url, double timeout, GameManager::Failed onFail,
                           GameManager::BytesReceived onFinished) {
    AssetDownloader::Instance().DownloadAsset(
        url, nullptr, std::move(onFail),
        [onFinished = std::move(onFinished)](const platform::WebRequest& response) {
          if (onFinished) onFinished(response.text());
        },
        timeout);
  };
}

}  // namespace tilefall
