#pragma once
// The one rule for "this file is song audio": the players refuse to load a file
// that breaks it, and the downloader refuses to hand over or keep a download of
// song audio that breaks it (an error page, an empty or damaged answer). An MP3
// must begin, after its ID3 tags, with a run of MPEG audio frames, each header
// valid and the next one where the last one's length says; Ogg, WAV and FLAC
// must begin with their format's header.
#include <filesystem>
#include <string>
#include <string_view>

namespace tilefall::platform {

// Empty when `bytes` (a whole file, or at least its first 64 KiB after the ID3
// tags) hold song audio; otherwise what is wrong with them.
std::string SongAudioProblem(std::string_view bytes);
// The same for a file, read only as far as the check needs.
std::string SongAudioFileProblem(const std::filesystem::path& path);
// Whether an address or file name names song audio by its extension (.mp3,
// .ogg, .wav, .flac; any case; a query or fragment after it is ignored).
bool NamesSongAudio(std::string_view name);

}  // namespace tilefall::platform
