#pragma once
// The file layer over the writable data directory: locating files, raw bytes,
// text optionally encrypted with a password (see Encryption for the format) and
// records stored as compact JSON. Every write replaces its file atomically. A
// path is relative to the data directory unless `isAbsolutePath` is true; a
// relative name that would leave the data directory (absolute, or with a ".."
// part) is refused like an empty path.
//
// Three rules guard the player's files. A file that is there but could not be
// read, or was read but is damaged (does not decrypt, is no record, a member of
// the wrong type, over its size bound), is never written over: writes to it are
// refused (logged) until a read of it succeeds, or it is moved aside or deleted.
// A record is used only when it reads whole: LoadRecordOrMoveAside moves any
// other aside, naming it in the log, so defaults can take its place. And nothing
// is written while the deployment settings are not loaded: without them the data
// password is empty and records would be stored as plain text.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/encryption.h"
#include "core/files/file_size_limits.h"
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
  PartlyParsed,  // a JSON object with members of the wrong type: it does not read whole
  TooLarge,      // over the size bound of its kind: not read (logged, naming the file and the bound)
};

// Whether the file is there but damaged: not to be used, and moved aside before
// anything takes its place (Missing and Unreadable are not damage: the first is
// nothing, the second may be whole).
constexpr bool IsDamaged(ReadStatus status) {
  return status == ReadStatus::NotDecrypted || status == ReadStatus::NotParsed ||
         status == ReadStatus::PartlyParsed || status == ReadStatus::TooLarge;
}

class FileUtilities {
 public:
  // Data directory + "/" + name, without other normalisation.
  static std::string GetWritablePath(std::string_view name);
  static bool IsFileExist(std::string_view path, bool isAbsolutePath = false);

  // The file's bytes; absent for an empty path or a missing or unreadable file, or
  // one over `bound` (checked before reading; `status`, when given, tells Missing,
  // Unreadable and TooLarge apart; the last two are logged).
  static std::optional<Bytes> LoadFile(std::string_view path, bool isAbsolutePath = false,
                                       ReadStatus* status = nullptr,
                                       const platform::FileSizeBound& bound = kRecordFileBound);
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
                                                         bool isAbsolutePath = false, ReadStatus* status = nullptr,
                                                         const platform::FileSizeBound& bound = kRecordFileBound);
  // The text of encrypted bytes (the bytes as they are for an empty password);
  // absent when they do not decrypt or decrypt to nothing.
  static std::optional<std::string> DecryptText(std::string_view bytes, std::string_view password);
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

  // A new record read whole from the file, else absent: when missing ("<path> not
  // exist, returning null"), when it does not decrypt ("Can't decrypt file
  // <path>"), when it is no JSON object of the record or has members of the wrong
  // type (both "Failed to de-serialize object for file <path>"), or when it is over
  // the record bound. A damaged file is kept from being written over; it is not moved.
  template <typename T>
  static std::shared_ptr<T> DeserializeObjectFromFile(std::string_view path, std::string_view password,
                                                      bool isAbsolutePath = false, ReadStatus* status = nullptr) {
    ReadStatus local = ReadStatus::Read;
    ReadStatus& outcome = status ? *status : local;
    const auto text = LoadRecordText(path, password, isAbsolutePath, outcome);
    if (!text) return nullptr;
    return ParseRecord<T>(*text, path, isAbsolutePath, outcome);
  }

  // DeserializeObjectFromFile, and a damaged file (IsDamaged) moved aside with an
  // error naming it, `what` it held and the new name ("The game data ... does not
  // read whole (...); it is moved aside to ...; <consequence>"), so the caller's
  // defaults can take its place. Absent unless the record read whole.
  template <typename T>
  static std::shared_ptr<T> LoadRecordOrMoveAside(std::string_view path, std::string_view password,
                                                  bool isAbsolutePath, std::string_view what,
                                                  std::string_view consequence, ReadStatus* status = nullptr) {
    ReadStatus local = ReadStatus::Read;
    ReadStatus& outcome = status ? *status : local;
    auto record = DeserializeObjectFromFile<T>(path, password, isAbsolutePath, &outcome);
    if (IsDamaged(outcome)) MoveDamagedAside(path, isAbsolutePath, outcome, what, consequence);
    return record;
  }

  // The keyed text encoding with GameConsts::SecretKey, when GameConsts::IsEncypt.
  static std::string EncodeData(std::string_view text);
  // Decrypts with the secret; a text that does not decrypt comes back unchanged.
  static std::string DecodeData(std::string_view text);

  // Moves a file that cannot be read aside as "<path>.unreadable-<unix time>" and
  // logs it. The new full path, or absent when there was nothing to move or it
  // failed (logged; the file is then kept from being written over).
  static std::optional<std::string> MoveAside(std::string_view path, bool isAbsolutePath = false,
                                              bool logMove = true);
  // MoveAside for a damaged record, logged as one error: "<What> <full path> does
  // not read whole (<why>); it is moved aside to <new path>; <consequence>".
  static std::optional<std::string> MoveDamagedAside(std::string_view path, bool isAbsolutePath, ReadStatus status,
                                                     std::string_view what, std::string_view consequence);
  // Why a damaged file is damaged, in words for the log ("it does not decrypt").
  static std::string DamageText(ReadStatus status);

  // Full path for a path as the operations above take it ("" for an empty or refused path).
  static std::string ResolvePath(std::string_view path, bool isAbsolutePath);

  // Steps shared by the generic operations.
  static std::optional<std::string> LoadRecordText(std::string_view path, std::string_view password,
                                                   bool isAbsolutePath, ReadStatus& status);
  static void LogDeserializeFailure(std::string_view path, const std::string& error);
  // Keeps a file read but found damaged from being written over until it is moved
  // aside, deleted or read whole.
  static void HoldDamaged(std::string_view path, bool isAbsolutePath);

  // The record when the text reads whole into it; a record with members of the
  // wrong type is no more used than one that is no record (status PartlyParsed).
  template <typename T>
  static std::shared_ptr<T> ParseRecord(const std::string& text, std::string_view path, bool isAbsolutePath,
                                        ReadStatus& status) {
    auto record = std::make_shared<T>();
    std::string error;
    switch (JsonText<T>::Read(text, *record, error)) {
      case JsonReadResult::Ok:
        status = ReadStatus::Read;
        return record;
      case JsonReadResult::PartlyParsed:
        status = ReadStatus::PartlyParsed;
        break;
      case JsonReadResult::NotParsed:
        status = ReadStatus::NotParsed;
        break;
    }
    LogDeserializeFailure(path, error);
    HoldDamaged(path, isAbsolutePath);
    return nullptr;
  }
};

}  // namespace tilefall
