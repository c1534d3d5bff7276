#pragma once
// A binary object store in the writable data directory (the song loader's tile
// cache), built on cereal's binary archive. A file holds the stored type's name
// and then the object graph (shared pointers stay shared). Failures are logged and
// reported as false or absent; they never reach the caller as exceptions.
#include <cereal/archives/binary.hpp>
#include <cereal/types/memory.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>
#include <exception>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "core/files/checked_binary_archive.h"
#include "core/files/file_utilities.h"
#include "platform/type_name.h"

namespace tilefall {

class FileSystem {
 public:
  // "" for a name that would leave the data directory.
  static std::string SavePath(std::string_view name) { return FileUtilities::ResolvePath(name, false); }
  static bool FileExisting(std::string_view name) { return FileUtilities::IsFileExist(name, false); }

  // Replaces the file atomically; false (with a warning) on any failure.
  template <typename T>
  static bool Save(const T& data, std::string_view fileName) {
    std::string bytes;
    std::string error;
    if (!Serialize(data, bytes, error)) {
      WarnFailure(error);
      return false;
    }
    return WriteBytes(bytes, fileName);
  }

  // The bytes Save writes for `data` (for files made outside the data directory,
  // such as the tile caches packed with the application); false with `error` set.
  template <typename T>
  static bool Serialize(const T& data, std::string& bytes, std::string& error) {
    try {
      std::ostringstream out(std::ios::binary);
      {
        cereal::BinaryOutputArchive archive(out);
        archive(platform::TypeName<T>(), data);
      }
      bytes = std::move(out).str();
      return true;
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
  }

  // The song loader's tile cache record (the content layer's SongTileData) as the
  // file `name` in the data directory, created or replaced; false (with the
  // failure's message as a warning) when it cannot be written.
  template <typename T>
  static bool SaveTileData(const T& saveGame, std::string_view name) {
    return Save(saveGame, name);
  }

  // Absent when the file does not exist or holds an object of another type; on any
  // failure (unreadable, over the tile cache bound, truncated, damaged) the failure
  // is logged and absent, and `damage` (when given) says why the file that is there
  // does not serve.
  template <typename T>
  static std::shared_ptr<T> Load(std::string_view fileName, std::string* damage = nullptr) {
    if (!FileExisting(fileName)) return nullptr;
    ReadStatus status = ReadStatus::Read;
    const auto bytes = FileUtilities::LoadFile(fileName, false, &status, kTileCacheFileBound);
    if (!bytes) {
      if (damage) *damage = status == ReadStatus::TooLarge ? "over the bound for tile caches" : "it cannot be read";
      return nullptr;
    }
    std::string error;
    auto result = Deserialize<T>(*bytes, error);
    if (!error.empty()) LogFailure(error);
    if (!error.empty() && damage) *damage = error;
    return result;
  }

  // From a resource packed with the application, written with Save; `damage` as for Load.
  template <typename T>
  static std::shared_ptr<T> LoadResource(const std::string& resourceName, std::string* damage = nullptr) {
    bool overBound = false;
    const auto bytes = LoadResourceBytes(resourceName, overBound);
    if (!bytes) {
      if (overBound && damage) *damage = "over the bound for tile caches";
      return nullptr;
    }
    std::string error;
    auto result = Deserialize<T>(*bytes, error);
    if (!error.empty()) LogResourceFailure(error);
    if (!error.empty() && damage) *damage = error;
    return result;
  }

  // True when the file is gone afterwards (also when there was none).
  static bool Delete(std::string_view fileName);

  // The object of type T in `bytes`; absent with `error` empty for another type,
  // absent with `error` set when the bytes are damaged.
  template <typename T>
  static std::shared_ptr<T> Deserialize(const Bytes& bytes, std::string& error) {
    try {
      CheckedBinaryInputArchive archive(bytes.data(), bytes.size());
      std::string typeName;
      archive(typeName);
      if (typeName != platform::TypeName<T>()) return nullptr;
      auto record = std::make_shared<T>();
      archive(*record);
      return record;
    } catch (const std::exception& e) {
      error = e.what();
      return nullptr;
    }
  }

 private:
  static bool WriteBytes(const std::string& bytes, std::string_view fileName);
  static void WarnFailure(const std::string& message);
  static void LogFailure(const std::string& message);
  static void LogResourceFailure(const std::string& message);
  static std::optional<Bytes> LoadResourceBytes(const std::string& resourceName, bool& overBound);
};

}  // namespace tilefall
