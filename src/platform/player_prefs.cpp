// The preferences store (player_prefs.h): one SQLite file with a cache in memory. Sections:
//   The store             opening the file, moving a damaged one aside, closing
//   Reading and writing   cached reads, writes that skip unchanged values
//   PlayerPrefs           the public calls
#include "platform/player_prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <variant>

#include "platform/application.h"
#include "platform/debug.h"
#include "platform/file_aside.h"
#include "platform/files_changed.h"
#include "platform/singleton.h"

namespace tilefall::platform {
namespace {

// --- The store ---

// The row's type column; the variant's index in the cache uses the same order.
enum ValueType : int { kInt = 0, kFloat = 1, kString = 2 };
using Value = std::variant<int32_t, float, std::string>;

// Together with std::equal_to<>, the transparent hash lets the cache be searched by string_view
// without building a std::string for each lookup.
struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

// Damaged makes Open move the file aside and try once more; Failed leaves the file where it is and
// the store runs from memory.
enum class OpenResult { Ok, Damaged, Failed };

struct Store {
  sqlite3* db = nullptr;  // null while closed, or when the file could not be used (memory only)
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  // Stays true after a failed open, so later calls work from memory instead of trying the file
  // again until Close or a change of directory.
  bool opened = false;  // an open was attempted for `dir`
  std::string dir;
  std::string path;
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> cache;
};

Store& S() {
  static Store store;
  return store;
}

// Finalizing null does nothing, so this also suits an open that failed halfway. The null pointers
// afterwards tell Write, DeleteKey and Run to skip the disk.
void FinalizeStatements(Store& s) {
  sqlite3_finalize(s.upsert);
  sqlite3_finalize(s.remove);
  sqlite3_finalize(s.removeAll);
  s.upsert = s.remove = s.removeAll = nullptr;
}

// Statements go first, because sqlite3_close refuses to close a connection that still has some. A
// failed open can leave a handle too, so it also ends here.
void CloseDatabase(Store& s) {
  FinalizeStatements(s);
  if (s.db) sqlite3_close(s.db);  // the last connection checkpoints and removes the WAL
  s.db = nullptr;
}

bool IsDamage(int code) {
  // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
  // 0xff gives 11, SQLITE_CORRUPT.
  const int primary = code & 0xff;
  // SQLITE_ERROR here means a table of another shape: not a file this store can use.
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

// Runs one statement that may return rows; `onRow` sees each row.
template <typename OnRow>
int Query(sqlite3* db, const char* sql, OnRow&& onRow) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) onRow(stmt);
  sqlite3_finalize(stmt);
  // A finished statement ends with SQLITE_DONE; mapping it to SQLITE_OK gives callers one success
  // value to compare with.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A new store is made owner-only (an empty file is an empty database to SQLite,
// which gives the store's -wal and -shm files the mode of the database file).
void CreateOwnerOnly(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

OpenResult TryOpen(Store& s, std::string& error) {
  s.cache.clear();
  CreateOwnerOnly(s.path);
  int rc = sqlite3_open_v2(s.path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code) {
    error = s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(code);
    CloseDatabase(s);
    s.cache.clear();
    return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
  };
  if (rc != SQLITE_OK) {
    error = sqlite3_errstr(rc);
    CloseDatabase(s);
    return OpenResult::Failed;  // cannot even open: the file is not ours to move
  }
  sqlite3_extended_result_codes(s.db, 1);
  sqlite3_busy_timeout(s.db, 2000);

  auto ignoreRows = [](sqlite3_stmt*) {};
  if ((rc = Query(s.db, "PRAGMA journal_mode=WAL", ignoreRows)) != SQLITE_OK) return fail(rc);
  if ((rc = Query(s.db, "PRAGMA synchronous=NORMAL", ignoreRows)) != SQLITE_OK) return fail(rc);
  std::string check;
  rc = Query(s.db, "PRAGMA quick_check", [&](sqlite3_stmt* st) {
    if (const auto* text = sqlite3_column_text(st, 0)) check += reinterpret_cast<const char*>(text);
  });
  if (rc != SQLITE_OK) return fail(rc);
  if (check != "ok") {
    error = "integrity check: " + check;
    CloseDatabase(s);
    return OpenResult::Damaged;
  }
  // A file we may write that SQLite still opens read-only has a header from no
  // version it can write (a damaged byte): every later write would be lost.
  if (sqlite3_db_readonly(s.db, "main") == 1 && access(s.path.c_str(), W_OK) == 0) {
    error = "it opens read-only: its header is damaged";
    CloseDatabase(s);
    return OpenResult::Damaged;
  }
  if ((rc = Query(s.db,
                  "CREATE TABLE IF NOT EXISTS prefs ("
                  "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                  ignoreRows)) != SQLITE_OK)
    return fail(rc);

  rc = Query(s.db, "SELECT key, type, value FROM prefs", [&](sqlite3_stmt* st) {
    const auto* keyText = sqlite3_column_text(st, 0);
    if (!keyText) return;
    std::string key(reinterpret_cast<const char*>(keyText), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    switch (sqlite3_column_int(st, 1)) {
      case kInt: {
        const sqlite3_int64 v = sqlite3_column_int64(st, 2);
        const auto clamped = std::clamp<sqlite3_int64>(v, std::numeric_limits<int32_t>::min(),
                                                       std::numeric_limits<int32_t>::max());
        s.cache[std::move(key)] = static_cast<int32_t>(clamped);
        break;
      }
      case kFloat: s.cache[std::move(key)] = static_cast<float>(sqlite3_column_double(st, 2)); break;
      case kString: {
        const auto* text = sqlite3_column_text(st, 2);
        s.cache[std::move(key)] =
            text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(st, 2)))
                 : std::string();
        break;
      }
      default: break;  // a type this version does not know: leave the row alone
    }
  });
  if (rc != SQLITE_OK) return fail(rc);

  if ((rc = sqlite3_prepare_v3(s.db,
                               "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                               "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                               -1, SQLITE_PREPARE_PERSISTENT, &s.upsert, nullptr)) != SQLITE_OK)
    return fail(rc);
  if ((rc = sqlite3_prepare_v3(s.db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &s.remove,
                               nullptr)) != SQLITE_OK)
    return fail(rc);
  if ((rc = sqlite3_prepare_v3(s.db, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &s.removeAll, nullptr)) !=
      SQLITE_OK)
    return fail(rc);
  return OpenResult::Ok;
}

// Moves `file` aside; nothing to do when it is not there.
bool MoveAside(const std::string& file, int64_t stamp, std::string& movedTo) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return true;
  std::string error;
  movedTo = MoveFileAside(file, stamp, error);
  return !movedTo.empty();
}

// Tries the file, and if it is damaged moves it aside and tries again with a new one. It returns
// nothing: a null s.db afterwards means preferences live in memory only.
void Open(Store& s, const std::string& dir) {
  s.opened = true;
  s.dir = dir;
  s.path = (std::filesystem::path(dir) / PlayerPrefs::kFileName).string();
  std::string error;
  std::error_code sizeError;
  // SQLite takes a zero-byte file as a valid new database, so TryOpen would not report it; this
  // warning is the only sign.
  if (std::filesystem::exists(s.path, sizeError) && std::filesystem::file_size(s.path, sizeError) == 0 && !sizeError)
    Debug::LogWarning("PlayerPrefs: " + s.path + " is empty; every preference starts from its default");
  OpenResult result = TryOpen(s, error);
  if (result == OpenResult::Damaged) {
    // One stamp serves both moves, so the database and its journal are set aside under the same
    // time.
    const int64_t stamp = UnixTimeNow();
    std::string movedTo, ignored;
    const bool moved = MoveAside(s.path, stamp, movedTo);
    // The journal belongs to the damaged file: it must not be replayed into the new one.
    MoveAside(s.path + "-wal", stamp, ignored);
    std::error_code ec;
    // The -shm file is only an index over the journal, which SQLite rebuilds, so it is deleted
    // rather than kept.
    std::filesystem::remove(s.path + "-shm", ec);
    if (!moved) {
      Debug::LogError("PlayerPrefs: " + s.path + " is unreadable (" + error +
                      ") and cannot be moved aside; preferences are kept in memory only");
      return;
    }
    Debug::LogError("PlayerPrefs: " + s.path + " is unreadable (" + error + "); moved it to " + movedTo +
                    " and started a new one");
    result = TryOpen(s, error);
  }
  if (result != OpenResult::Ok) {
    Debug::LogError("PlayerPrefs: cannot open " + s.path + " (" + error + "); preferences are kept in memory only");
  }
}

// Gives the store opened for the current data directory. Public calls that need the cache or the
// database come through here, which is why the first of them opens the file.
Store& Ready() {
  static bool registered = false;
  if (!registered) {
    registered = true;
    SingletonRegistry::Add([] { PlayerPrefs::Close(); });  // a world reset starts from the file again
  }
  Store& s = S();
  const std::string& dir = Application::persistentDataPath();
  if (s.opened && s.dir == dir) return s;
  // Close before Open, which overwrites the paths and the connection handle and would leak the old
  // connection.
  if (s.opened) PlayerPrefs::Close();
  Open(s, dir);
  return s;
}

// --- Reading and writing ---

void Run(Store& s, sqlite3_stmt* stmt, std::string_view key, const char* what) {
  if (!stmt) return;
  const int rc = sqlite3_step(stmt);
  if (rc != SQLITE_DONE)
    Debug::LogError("PlayerPrefs: cannot " + std::string(what) + " \"" + std::string(key) + "\": " + sqlite3_errmsg(s.db));
  else
    FilesChanged();
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

void Write(std::string_view key, Value value) {
  Store& s = Ready();
  auto it = s.cache.find(key);
  // Variants of different types are never equal, so int 1 over float 1.0 counts as a change and is
  // written.
  if (it != s.cache.end() && it->second == value) return;  // unchanged: no disk work
  if (s.upsert) {
    // SQLITE_STATIC makes no copy: the key and the value's text must stay unchanged until Run has
    // stepped the statement.
    sqlite3_bind_text(s.upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    // The variant's index is stored as the type, so reordering Value or ValueType would misread
    // existing rows.
    sqlite3_bind_int(s.upsert, 2, static_cast<int>(value.index()));
    if (auto* i = std::get_if<int32_t>(&value)) {
      sqlite3_bind_int64(s.upsert, 3, *i);
    } else if (auto* f = std::get_if<float>(&value)) {
      sqlite3_bind_double(s.upsert, 3, static_cast<double>(*f));
    } else {
      const auto& text = std::get<std::string>(value);
      sqlite3_bind_text(s.upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    Run(s, s.upsert, key, "store");
  }
  // The cache is updated last because moving the value earlier would take away the text bound
  // above.
  if (it != s.cache.end())
    it->second = std::move(value);
  else
    s.cache.emplace(std::string(key), std::move(value));
}

// Null when the key is absent or holds another type. The pointer refers into the cache, so callers
// copy the value before anything can change the entry.
template <typename T>
const T* Read(std::string_view key) {
  Store& s = Ready();
  auto it = s.cache.find(key);
  return it == s.cache.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

// --- PlayerPrefs ---

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
  // No conversion between types: a key set to float 2.5 gives defaultValue here.
  const auto* v = Read<int32_t>(key);
  return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  const auto* v = Read<float>(key);
  return v ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const auto* v = Read<std::string>(key);
  return v ? *v : std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int32_t value) { Write(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Write(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }

// True for a value of any type, so a getter of another type may still return its default.
bool PlayerPrefs::HasKey(std::string_view key) {
  Store& s = Ready();
  return s.cache.find(key) != s.cache.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  Store& s = Ready();
  auto it = s.cache.find(key);
  // The cache mirrors the loaded rows, so a key missing there needs no DELETE.
  if (it == s.cache.end()) return;
  if (s.remove) {
    sqlite3_bind_text(s.remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    Run(s, s.remove, key, "delete");
  }
  s.cache.erase(it);
}

void PlayerPrefs::DeleteAll() {
  Store& s = Ready();
  // The statement has no parameter; "*" only stands in for the key in an error message.
  Run(s, s.removeAll, "*", "delete");
  s.cache.clear();
}

void PlayerPrefs::Save() {
  Store& s = Ready();
  if (!s.db) return;
  // Each write has already committed to the journal; this copies it into the main file. A passive
  // checkpoint does not wait for other connections, so SQLITE_BUSY is no error: the rows stay in
  // the journal for a later one.
  const int rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK && rc != SQLITE_BUSY)
    Debug::LogError("PlayerPrefs: cannot save " + s.path + ": " + sqlite3_errmsg(s.db));
}

void PlayerPrefs::Close() {
  // Uses S() rather than Ready(), which would open the file just to close it and, on a directory
  // change, call back into Close.
  Store& s = S();
  CloseDatabase(s);
  s.cache.clear();
  s.opened = false;
  s.dir.clear();
  s.path.clear();
}

std::string PlayerPrefs::OpenPath() {
  // Asking for the path does not open the store; it is also empty while preferences are kept in
  // memory only.
  const Store& s = S();
  return s.db ? s.path : std::string();
}

}  // namespace tilefall::platform
