/*
 * Turns a song file name into a path in the packed or writable folder, refusing the name before
 * any path is built from it.
 */
#include "platform/audio/audio_player.h"

#include <system_error>

#include "platform/application.h"
#include "platform/resources.h"

namespace tilefall::platform {
namespace fs = std::filesystem;

AudioFile FindAudioFile(const std::string& fileName, bool inWritableDirectory) {
  // Names can come from downloaded catalogue data: they must stay in their folder.
  if (!IsContainedRelativePath(fs::path(fileName))) return {{}, "Audio file name refused: \"" + fileName + "\""};
  const fs::path folder = inWritableDirectory ? fs::path(Application::persistentDataPath())
                                              : fs::path(Application::assetsPath()) / kPackedAudioFolder;
  const fs::path path = folder / fileName;
  std::error_code error;
  // With an error code this does not throw: a directory or an unreadable entry also counts as not
  // found.
  if (!fs::is_regular_file(path, error)) return {path, "Audio file not found: " + path.string()};
  return {path, {}};
}

}  // namespace tilefall::platform
