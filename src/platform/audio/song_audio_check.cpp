#include "platform/audio/song_audio_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>

namespace tilefall::platform {
namespace {

// Frames that must follow one another before an MP3 counts as audio (fewer only
// when the file ends first, at a frame's end).
constexpr int kFramesToCheck = 4;
// How much audio after the tags the file check reads.
constexpr size_t kAudioBytesToRead = 64 * 1024;
constexpr size_t kId3HeaderBytes = 10;

uint8_t At(std::string_view bytes, size_t i) { return static_cast<uint8_t>(bytes[i]); }

// The length of the ID3v2 tag at the start of `bytes` (header, body and footer),
// 0 when there is none.
size_t Id3TagLength(std::string_view bytes) {
  if (bytes.size() < kId3HeaderBytes || bytes.substr(0, 3) != "ID3") return 0;
  size_t size = 0;
  for (size_t i = 6; i < 10; ++i) size = (size << 7) | (At(bytes, i) & 0x7F);  // synch-safe digits
  const bool footer = (At(bytes, 5) & 0x10) != 0;
  return kId3HeaderBytes + size + (footer ? kId3HeaderBytes : 0);
}

// The length of the MPEG audio frame whose header starts `bytes`; 0 when it is
// not a valid header (or a free-format one, whose length is not written down).
size_t MpegFrameLength(std::string_view bytes) {
  if (bytes.size() < 4) return 0;
  const uint8_t b1 = At(bytes, 1), b2 = At(bytes, 2);
  if (At(bytes, 0) != 0xFF || (b1 & 0xE0) != 0xE0) return 0;
  const int version = (b1 >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
  const int layer = (b1 >> 1) & 3;    // 1: III, 2: II, 3: I, 0: reserved
  const int bitrateIndex = b2 >> 4;
  const int rateIndex = (b2 >> 2) & 3;
  if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return 0;
  static constexpr std::array<std::array<int, 15>, 5> kKbps = {{
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // 1, I
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // 1, II
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // 1, III
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // 2 and 2.5, I
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // 2 and 2.5, II and III
  }};
  static constexpr std::array<int, 3> kRatesV1 = {44100, 48000, 32000};
  const bool v1 = version == 3;
  const int table = v1 ? 3 - layer : (layer == 3 ? 3 : 4);
  const int64_t bitrate = int64_t{kKbps[table][bitrateIndex]} * 1000;
  const int64_t rate = kRatesV1[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
  const int64_t padding = (b2 >> 1) & 1;
  if (layer == 3) return static_cast<size_t>((12 * bitrate / rate + padding) * 4);
  const int64_t perFrame = (layer == 1 && !v1) ? 72 : 144;
  return static_cast<size_t>(perFrame * bitrate / rate + padding);
}

// The length of the ID3v2 tags one after another at the start of `bytes` (it may
// be more than `bytes` holds).
size_t Id3TagsLength(std::string_view bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t tag = Id3TagLength(bytes.substr(at));
    if (tag == 0) break;
    at += tag;
  }
  return at;
}

std::string Mp3Problem(std::string_view bytes) {
  size_t at = Id3TagsLength(bytes);
  if (at >= bytes.size()) return "no audio after the ID3 tag";
  while (at < bytes.size() && bytes[at] == 0) ++at;  // padding some encoders leave after the tag
  int frames = 0;
  while (frames < kFramesToCheck && at < bytes.size()) {
    const size_t length = MpegFrameLength(bytes.substr(at));
    if (length == 0) break;
    if (at + length > bytes.size()) {
      // A frame cut off by the end of what was read is fine only after whole ones.
      return frames > 0 ? "" : "the first MPEG audio frame is cut short";
    }
    at += length;
    ++frames;
  }
  if (frames == kFramesToCheck || (frames > 0 && at == bytes.size())) return "";
  return frames == 0 ? "no MPEG audio frame where the audio should begin"
                     : "the MPEG audio frames break off after " + std::to_string(frames);
}

}  // namespace

std::string SongAudioProblem(std::string_view bytes) {
  if (bytes.empty()) return "the file is empty";
  if (bytes.substr(0, 4) == "fLaC") return "";
  if (bytes.substr(0, 4) == "OggS") return bytes.size() > 4 && bytes[4] == 0 ? "" : "a damaged Ogg page header";
  if (bytes.substr(0, 4) == "RIFF") return bytes.size() >= 12 && bytes.substr(8, 4) == "WAVE" ? "" : "a RIFF file that is not WAVE audio";
  if (bytes.substr(0, 3) == "ID3" || At(bytes, 0) == 0xFF) return Mp3Problem(bytes);
  return "not a known audio format";
}

std::string SongAudioFileProblem(const std::filesystem::path& path) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  if (error || !in) return "cannot be read";
  std::string bytes;
  const auto readUpTo = [&](uintmax_t total) {
    const size_t had = bytes.size();
    total = std::min(total, size);
    if (total <= had) return;
    bytes.resize(static_cast<size_t>(total));
    in.read(bytes.data() + had, static_cast<std::streamsize>(total - had));
    bytes.resize(had + static_cast<size_t>(in.gcount()));
  };
  // The tags first (they may hold pictures), then the start of the audio.
  uintmax_t wanted = kId3HeaderBytes;
  while (true) {
    readUpTo(wanted);
    const uintmax_t next = Id3TagsLength(bytes) + kAudioBytesToRead;
    if (next <= wanted || bytes.size() >= size || in.fail()) break;
    wanted = next;
  }
  if (in.bad()) return "cannot be read";
  return SongAudioProblem(bytes);
}

bool NamesSongAudio(std::string_view name) {
  name = name.substr(0, name.find_first_of("?#"));
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos) return false;
  std::string extension(name.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == "mp3" || extension == "ogg" || extension == "wav" || extension == "flac";
}

}  // namespace tilefall::platform
