/*
 * Chains callbacks onto the plain, uncached download: the body is decoded into pixels and, for a
 * sprite, registered under a name made from the address. Failures travel the same chain as a null
 * picture, so the caller's callback, if set, hears of them too.
 */
#include "content/picture_download.h"

#include "content/asset_downloader.h"
#include "platform/debug.h"
#include "platform/web/web_request.h"

namespace tilefall {

void DownloadTexture(const std::string& url, TextureFinished onFinished) {
  // Both lambdas need the one callback; moving it into the first would leave none for the second.
  auto done = std::make_shared<TextureFinished>(std::move(onFinished));
  auto fail = [url, done](const std::string& message) {
    Debug::LogError("Picture download of " + url + " failed: " + message);
    if (*done) (*done)(nullptr);
  };
  auto finished = [url, done](const platform::WebRequest& response) {
    std::string error;
    auto picture = platform::DecodePicture(response.text(), error);
    if (!picture) Debug::LogError("Picture download of " + url + " failed: " + error);
    if (*done) (*done)(std::move(picture));
  };
  AssetDownloader::Instance().DownloadAsset(url, nullptr, std::move(fail), std::move(finished),
                                            kPictureDownloadTimeout);
}

void DownloadSprite(const std::string& url, SpriteFinished onFinished) {
  DownloadTexture(url, [url, onFinished = std::move(onFinished)](std::shared_ptr<const platform::DecodedPicture> picture) {
    std::string name;
    if (picture) {
      // The name depends on the address alone, so repeated downloads of one address register under
      // the same name.
      name = std::string(platform::RemotePictures::kFolder) + AssetDownloader::LocalFileName(url);
      platform::RemotePictures::Add(name, std::move(picture));
    }
    if (onFinished) onFinished(name);
  });
}

}  // namespace tilefall
