// The preferences store's file (SQLite): opened as at start-up, read, written
// and closed. A damaged file is moved aside; the folder is emptied after each run.
#include <filesystem>
#include <fstream>

#include "fuzz_support.h"
#include "platform/player_prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using tilefall::platform::PlayerPrefs;
  tilefall::fuzz::SetUpOnce();
  const std::filesystem::path dir = tilefall::fuzz::DataDir();
  {
    std::ofstream out(dir / PlayerPrefs::kFileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  PlayerPrefs::GetInt("numStart");
  PlayerPrefs::GetString("firstSong");
  PlayerPrefs::GetFloat("audioOffsetMs");
  PlayerPrefs::SetInt("numStart", 2);
  PlayerPrefs::Save();
  PlayerPrefs::Close();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry.path(), ec);
  return 0;
}
