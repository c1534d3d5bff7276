/*
 * Holds a song's descriptor and derives a file path from its title.
 */
#include "gameplay/on_song_info.h"

#include <filesystem>

#include "platform/application.h"

namespace tilefall {

OnSongInfo::OnSongInfo(std::string title, std::string mp3File, std::string noteFile)
    : title(std::move(title)), mp3File(std::move(mp3File)), noteFile(std::move(noteFile)), imported(true) {}

std::string OnSongInfo::NoteFile() const {
  std::string name = title + ".imported";
  // The title "A/B" gives "A_B.imported"; a null character is replaced too, since system calls
  // would end the path there.
  for (char& c : name)
    if (c == '/' || c == '\\' || c == '\0') c = '_';
  return (std::filesystem::path(platform::Application::persistentDataPath()) / name).string();
}

}  // namespace tilefall
