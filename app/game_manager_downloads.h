#pragma once
// Fills the game data manager's download seams with the asset downloader: the
// localisation table through the cached download, the level table through the
// plain one. Called by the composition root and by tests.
namespace tilefall {

void InstallAssetDownloaderInGameManager();

}  // namespace tilefall
