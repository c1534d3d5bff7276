#pragma once
// The key/value preferences store: small values (ints, floats, strings) under
// fixed keys, kept in one SQLite file "prefs.sqlite" in the writable data
// directory. Every value lives in a memory cache, so reads never touch the disk;
// a write updates the cache and upserts the row on the open connection. `Save`
// makes the written rows durable (a WAL checkpoint).
//
// The connection opens on first use and closes with `Close()` or
// `Engine::ResetWorld()`; a changed data directory reopens at the new path. A file
// that is not a readable database is moved aside ("prefs.sqlite.unreadable-<unix
// time>"), logged, and replaced by a new, empty one.
#include <cstdint>
#include <string>
#include <string_view>

namespace tilefall::platform {

class PlayerPrefs {
 public:
  static constexpr const char* kFileName = "prefs.sqlite";

  // A key holding another type than asked for reads as the default.
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});

  // Setting a key replaces its value and its type.
  static void SetInt(std::string_view key, int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Flushes written values to the database file.
  static void Save();
  // Closes the connection (flushing first); the next call reopens it.
  static void Close();

  // Full path of the open store ("" when closed); for tests and support tools.
  static std::string OpenPath();
};

}  // namespace tilefall::platform
