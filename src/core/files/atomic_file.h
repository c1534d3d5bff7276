#pragma once
// Whole-file writes that readers see as either the old or the new content, never
// a mix: the bytes go to a temporary file in the same folder, which is flushed,
// synced and renamed over the target. A crash or a full disk leaves the old file.
#include <string>
#include <string_view>

namespace tilefall {

class AtomicFile {
 public:
  // The player's files: readable and writable by their owner only.
  static constexpr unsigned kOwnerOnly = 0600;
  // Content made for others to read (packed charts and caches), less the umask.
  static constexpr unsigned kShared = 0644;

  // Replaces `path` with `content`, creating the file's folder when missing; the
  // new file gets `mode`. False with `error` set when any step fails; the
  // temporary file is removed then and the old file stays as it was.
  static bool Write(const std::string& path, std::string_view content, std::string& error,
                    unsigned mode = kOwnerOnly);

  // Moves a file aside as "<path>.unreadable-<unix time>" (a counter is added when
  // that name is taken). The new path, or "" when the move failed (`error` says why).
  static std::string MoveAside(const std::string& path, std::string& error);

  // Removes the temporary files that writes of processes no longer running left in
  // `folder` and its sub-folders (a write killed half way). Only names of the form
  // "<name>.tmp-<pid>-<n>" whose process is gone are touched. How many went.
  static int RemoveStaleTemporaries(const std::string& folder);
};

}  // namespace tilefall
