#pragma once
// Pictures from an address, fetched through the content downloader with its
// 15 s time-out without progress. `DownloadTexture` hands over the decoded
// pixels; `DownloadSprite` also keeps them as a picture the screens can draw by
// the name it hands over ("remote/<local file name>"). Either hands over nothing
// (null, "") when the download fails, times out or is not a picture, with the
// reason logged.
#include <functional>
#include <memory>
#include <string>

#include "platform/render/remote_pictures.h"

namespace tilefall {

constexpr double kPictureDownloadTimeout = 15;

using TextureFinished = std::function<void(std::shared_ptr<const platform::DecodedPicture> picture)>;
using SpriteFinished = std::function<void(const std::string& spriteName)>;

void DownloadTexture(const std::string& url, TextureFinished onFinished);
void DownloadSprite(const std::string& url, SpriteFinished onFinished);

}  // namespace tilefall
