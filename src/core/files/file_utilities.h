#pragma once
// The file layer over the writable data directory: locating files, raw bytes,
// text optionally encrypted with a password (see Encryption for the format) and
// records stored as compact JSON. Every write replaces its file atomically. A
// path is relative to the data directory unless `isAbsolutePath` is true; a
// relative name that would leave the data directory (absolute, or with a ".."
// part) is refused like an empty path.
//
// Two rules guard the player's files. A file that is there but could not be read
// is never written over: writes to it are refused (logged) until a read of it
// succeeds, or it is moved aside or deleted. And nothing is written while the
// deployment settings are not loaded: without them the data password is empty
// and records would be stored as plain text.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/encryption.h"
#include "core/json/json_record_text.h"

namespace tilefall {

// How a read went, for callers that must tell a missing file from a damaged one
// (a damaged file is moved aside with MoveAside before defaults replace it).
enum class ReadStatus {
  Read,          // read in full
  Missing,       // no such file (or no path): not an error
  Unreadable,    // the file is there but could not be read (no permission, I/O error, not a file)
  NotDecrypted,  // the file does not decrypt with the password
  NotParsed,     // decrypted, but not a JSON object of the record
  PartlyParsed,  // a JSON object, some members of the wrong type kept their defaults
};

class FileUtilities {
 public:
  // Data directory + "/" + name, without other normalisation.
  static std::string GetWritablePath(std::string_view name);
  static bool IsFileExist(std::string_view path, bool isAbsolutePath = false);

  // The file's bytes; absent for an empty path or a missing or unreadable file
  // (`status`, when given, tells Missing from Unreadable; an unreadable file is logged).
  static std::optional<Bytes> LoadFile(std::string_view path, bool isAbsolutePath = false,
                                       ReadStatus* status = nullptr);
  // Creates the folder when missing and replaces the file atomically. The full path
  // written; absent (writing nothing) for an empty path, and absent with the old
  // file intact when the write failed or was refused (logged): over a file that
  // could not be read, or without loaded deployment settings.
  static std::optional<std::string> SaveFile(std::string_view bytes, std::string_view path, bool isAbsolutePath = false);
  static std::optional<std::string> SaveFile(const Bytes& bytes, std::string_view path, bool isAbsolutePath = false);
  static void DeleteFile(std::string_view path, bool isAbsolutePath = false);

  // Absent when the file is missing or unreadable; the text as stored for an empty password;
  // otherwise the decrypted text, or absent when it does not decrypt or decrypts to
  // nothing: `status` tells the cases apart.
  static std::optional<std::string> LoadFileWithPassword(std::string_view path, std::string_view password,
                                                         bool isAbsolutePath = false, ReadStatus* status = nullptr);
  // The text, encrypted when the password is not empty; returns what SaveFile returns.
  static std::optional<std::string> SaveFileWithPassword(std::string_view text, std::string_view path,
                                                         std::string_view password, bool isAbsolutePath = false);

  // Stores a record as compact JSON (encrypted when the password is not empty). An
  // absent record writes nothing. The full path written, or absent.
  template <typename T>
  static std::optional<std::string> SerializeObjectToFile(const T* record, std::string_view path,
                                                          std::string_view password, bool isAbsoluteFilePath = false) {
    if (!record) return std::nullopt;
    return SaveFileWithPassword(JsonText<T>::Write(*record), path, password, isAbsoluteFilePath);
  }
  template <typename T>
  static std::optional<std::string> SerializeObjectToFile(const std::shared_ptr<T>& record, std::string_view path,
                                                          std::string_view password, bool isAbsoluteFilePath = false) {
    return SerializeObjectToFile(record.get(), path, password, isAbsoluteFilePath);
  }

  // A new record read from the file: absent when missing ("<path> not exist,
  // returning null"), when it does not decrypt ("Can't decrypt file <path>") or
  // when it is no JSON object; when some members did not fit, the record with the
  // others read. The last two log "Failed to de-serialize object for file <path>".
  template <typename T>
  static std::shared_ptr<T> DeserializeObjectFromFile(std::string_view path, std::string_view password,
                                                      bool isAbsolutePath = false, ReadStatus* status = nullptr) {
    ReadStatus local = ReadStatus::Read;
    ReadStatus& outcome = status ? *status : local;
    const auto text = LoadRecordText(path, password, isAbsolutePath, outcome);
    if (!text) return nullptr;
    return ParseRecord<T>(*text, path, outcome);
  }

  // The keyed text encoding with GameConsts::SecretKey, when GameConsts::IsEncypt.
  static std::string EncodeData(std::string_view text);
  // Decrypts with the secret; a text that does not decrypt comes back unchanged.
  static std::string DecodeData(std::string_view text);

  // Moves a file that cannot be read aside as "<path>.unreadable-<unix time>" and
  // logs it. The new full path, or absent when there was nothing to move or it failed.
  static std::optional<std::string> MoveAside(std::string_view path, bool isAbsolutePath = false);

  // Full path for a path as the operations above take it ("" for an empty or refused path).
  static std::string ResolvePath(std::string_view path, bool isAbsolutePath);

  // Steps shared by the generic operations.
  static std::optional<std::string> LoadRecordText(std::string_view path, std::string_view password,
                                                   bool isAbsolutePath, ReadStatus& status);
  static void LogDeserializeFailure(std::string_view path, const std::string& error);

  template <typename T>
  static std::shared_ptr<T> ParseRecord(const std::string& text, std::string_view path, ReadStatus& status) {
    auto record = std::make_shared<T>();
    std::string error;
    switch (JsonText<T>::Read(text, *record, error)) {
      case JsonReadResult::Ok:
        status = ReadStatus::Read;
        return record;
      case JsonReadResult::PartlyParsed:
        status = ReadStatus::PartlyParsed;
        LogDeserializeFailure(path, error);
        return record;
      case JsonReadResult::NotParsed:
        break;
    }
    status = ReadStatus::NotParsed;
    LogDeserializeFailure(path, error);
    return nullptr;
  }
};

}  // namespace tilefall
