#pragma once
// The small descriptor of a playable song that the run keeps for the result screen.
#include <string>

namespace tilefall {

class OnSongInfo {
 public:
  OnSongInfo() = default;
  OnSongInfo(std::string title, std::string mp3File, std::string noteFile);

  std::string title;
  std::string mp3File;
  std::string noteFile;
  int score = 0;
  int stars = 0;
  bool imported = false;

  const std::string& MusicFile() const { return mp3File; }
  // The title + ".imported" in the writable data directory. Path separators in the
  // title are replaced so that the file always stays inside that directory.
  std::string NoteFile() const;
};

}  // namespace tilefall
