#pragma once
// Tells the platform that the game wrote to its data folder. On the desktop the
// file system keeps the writes and this does nothing; in a page the data folder
// is memory backed by the browser's IndexedDB, and this queues a copy to it.
// Cheap and non-blocking: called after each write.
namespace tilefall::platform {

void FilesChanged();

}  // namespace tilefall::platform
