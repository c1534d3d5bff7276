/*
 * Song audio is checked in three ways: by its bytes, by the file that holds them and by the
 * extension in its name. The byte and file checks answer with an empty string for a pass and
 * otherwise with the reason, which the tests compare word for word. Good input comes from the
 * packed songs, and most damaged input is cut from one of them or put behind a made-up ID3 tag.
 */
#include "platform/audio/song_audio_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tilefall::platform {
namespace {
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  // A file that does not open gives an empty string, so callers check the size before cutting it
  // up.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// TILEFALL_ASSETS must be set, as a path cannot be built from a null pointer. An empty name gives
// the audio directory.
fs::path PackedAudio(const std::string& name) { return fs::path(std::getenv("TILEFALL_ASSETS")) / "audio" / name; }

// An ID3v2.3 tag of `bodyBytes` zero bytes.
std::string Id3Tag(size_t bodyBytes) {
  std::string tag = "ID3\x03";
  tag += '\0';
  tag += '\0';
  // The size goes high byte first with seven bits in each: 200000 becomes 0, 12, 26, 64. It leaves
  // out the ten header bytes.
  for (int shift = 21; shift >= 0; shift -= 7) tag += static_cast<char>((bodyBytes >> shift) & 0x7F);
  return tag + std::string(bodyBytes, '\0');
}

TEST(SongAudioCheck, EveryPackedSongPasses) {
  int songs = 0;
  for (const auto& entry : fs::directory_iterator(PackedAudio("")))
    if (entry.path().extension() == ".mp3") {
      ++songs;
      EXPECT_EQ(SongAudioFileProblem(entry.path()), "") << entry.path();
    }
  // Without this, an empty directory would pass.
  EXPECT_GT(songs, 5);
}

TEST(SongAudioCheck, DamagedAndForeignBytesAreRefusedWithTheirReason) {
  const std::string mp3 = ReadFile(PackedAudio("twinkle.mp3"));
  ASSERT_GT(mp3.size(), 4000u);
  // 144 x 96000 / 44100 is 313.47, cut to 313. Hence the 626 bytes below are two whole frames, and
  // 200 bytes are less than one.
  const std::string firstFrame = mp3.substr(0, 313);  // 96 kbit/s at 44.1 kHz, no padding
  struct Case {
    const char* name;
    std::string bytes;
    std::string problem;  // empty: passes
  };
  // Literals with zero bytes inside are given their length, or the string would end at the first
  // zero.
  const Case cases[] = {
      {"an MP3 after an ID3 tag with a picture", Id3Tag(200000) + mp3, ""},
      {"a file of one whole frame", firstFrame, ""},
      {"an Ogg page", "OggS" + std::string(1, '\0') + "rest", ""},
      {"a WAVE file", std::string("RIFF\x24\0\0\0WAVEfmt ", 16), ""},
      {"a FLAC stream", std::string("fLaC\0\0\0\x22", 8), ""},
      {"an empty file", "", "the file is empty"},
      {"an HTML error page", "<html><body>Not Found</body></html>", "not a known audio format"},
      {"an ID3 tag and nothing else", Id3Tag(100), "no audio after the ID3 tag"},
      {"an ID3 tag before text", Id3Tag(100) + "not audio", "no MPEG audio frame where the audio should begin"},
      {"frames that break off", mp3.substr(0, 626) + std::string(2000, 'x'),
       "the MPEG audio frames break off after 2"},
      {"a frame cut short", mp3.substr(0, 200), "the first MPEG audio frame is cut short"},
      {"a RIFF file of another kind", std::string("RIFF\x24\0\0\0AVI LIST", 16), "a RIFF file that is not WAVE audio"},
  };
  for (const Case& c : cases) EXPECT_EQ(SongAudioProblem(c.bytes), c.problem) << c.name;
}

TEST(SongAudioCheck, TheFileCheckReadsPastLargeTags) {
  const fs::path path = fs::temp_directory_path() / "tilefall-song-audio-check.mp3";
  // The unnamed stream closes at the end of the statement, so the bytes are on disk before the
  // check reads them.
  std::ofstream(path, std::ios::binary) << Id3Tag(300000) << ReadFile(PackedAudio("twinkle.mp3"));
  EXPECT_EQ(SongAudioFileProblem(path), "");
  std::ofstream(path, std::ios::binary) << Id3Tag(300000) << "<html></html>";
  EXPECT_EQ(SongAudioFileProblem(path), "no MPEG audio frame where the audio should begin");
  fs::remove(path);
  EXPECT_EQ(SongAudioFileProblem(path), "cannot be read");
  EXPECT_EQ(SongAudioFileProblem(fs::temp_directory_path()), "cannot be read");
}

TEST(SongAudioCheck, SongAudioIsNamedByItsExtension) {
  // Case does not matter, and a query or fragment after the extension is ignored.
  for (const char* name : {"http://h/a/song.mp3", "song.MP3", "http://h/x.ogg?v=2", "a.flac#t", "b.wav"})
    EXPECT_TRUE(NamesSongAudio(name)) << name;
  // Only the last extension of the path counts, not one in the host or an "mp3" without its dot.
  for (const char* name : {"http://h/lang.csv", "http://h/mp3", "http://h.mp3/table", "song.mp3.json", ""})
    EXPECT_FALSE(NamesSongAudio(name)) << name;
}

}  // namespace
}  // namespace tilefall::platform
