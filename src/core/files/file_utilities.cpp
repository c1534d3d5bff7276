/*
 * Reads, writes, deletes and moves aside whole files, with optional encryption, and keeps damaged
 * ones from being lost to a later save. Names are resolved to a full path first, and that path is
 * the key of a shared set of held files. A failed read or decryption adds the path, SaveFile
 * refuses paths in the set, and a good read, a deletion or a successful move aside takes them out.
 * The protection therefore depends on loading a file before saving it.
 */
#include "core/files/file_utilities.h"

#include <filesystem>
#include <set>
#include <system_error>

#include "core/files/atomic_file.h"
#include "core/config/deployment_settings.h"
#include "core/config/game_consts.h"
#include "platform/application.h"
#include "platform/bounded_file_read.h"
#include "platform/debug.h"
#include "platform/resources.h"
#include "platform/singleton.h"

namespace tilefall {
namespace fs = std::filesystem;
namespace {

// Full paths of files that are there but could not be read: writes over them are
// refused until a read succeeds or the file is moved aside or deleted.
std::set<std::string>& UnreadablePaths() {
  static platform::WorldScoped<std::set<std::string>> paths;
  return paths.get();
}

// Moves `full` aside; the new path, or "" with `error` set (the file is then
// kept from being written over).
std::string MoveAsideQuietly(const std::string& full, std::string& error) {
  const std::string target = AtomicFile::MoveAside(full, error);
  if (target.empty()) {
    // The damaged bytes are still under their own name, so the path is held even if it was not
    // before.
    UnreadablePaths().insert(full);
  } else {
    // The name is free now, and the next save may create a new file there.
    UnreadablePaths().erase(full);
  }
  return target;
}

}  // namespace

std::string FileUtilities::GetWritablePath(std::string_view name) {
  return platform::Application::persistentDataPath() + "/" + std::string(name);
}

std::string FileUtilities::ResolvePath(std::string_view path, bool isAbsolutePath) {
  // The empty string stands for a refused name, and callers test for it before touching the disk.
  if (path.empty()) return std::string();
  if (isAbsolutePath) return std::string(path);
  // Relative names may come from downloaded data: they must stay inside the data directory.
  if (!platform::IsContainedRelativePath(fs::path(path))) {
    Debug::LogError("Refusing a file name outside the data directory: " + std::string(path));
    return std::string();
  }
  return GetWritablePath(path);
}

bool FileUtilities::IsFileExist(std::string_view path, bool isAbsolutePath) {
  const std::string full = ResolvePath(path, isAbsolutePath);
  std::error_code ec;
  // A folder, or a status that cannot be taken, also gives false, so false does not prove that the
  // name is free.
  return !full.empty() && fs::is_regular_file(full, ec);
}

std::optional<Bytes> FileUtilities::LoadFile(std::string_view path, bool isAbsolutePath, ReadStatus* status,
                                             const platform::FileSizeBound& bound) {
  ReadStatus local = ReadStatus::Read;
  ReadStatus& outcome = status ? *status : local;
  // Set first so that the early returns below need no assignment of their own; a refused name is
  // thus reported as Missing too.
  outcome = ReadStatus::Missing;
  const std::string full = ResolvePath(path, isAbsolutePath);
  if (full.empty()) return std::nullopt;
  std::error_code ec;
  // A missing file may set ec as well, so not_found has to be tested before ec. The other way
  // round, a file that was never written would count as Unreadable and its path would be held
  // against the first save.
  const auto state = fs::status(full, ec);
  // Only "no such file" is missing; a folder on the way that cannot be searched,
  // or something that is not a file, is there but cannot be read.
  if (state.type() == fs::file_type::not_found) return std::nullopt;
  platform::BoundedRead read;
  // Both refusals are written into `read` as if the reader had made them, so they share the hold
  // and the log line after the switch.
  if (ec) {
    read.status = platform::BoundedReadStatus::Unreadable;
    read.error = ec.message();
  } else if (state.type() != fs::file_type::regular) {
    read.status = platform::BoundedReadStatus::Unreadable;
    read.error = "not a regular file";
  } else {
    read = platform::ReadFileWithin(full, bound);
  }
  switch (read.status) {
    case platform::BoundedReadStatus::Read:
      // An earlier failure may have been temporary; whole bytes in hand mean that a save no longer
      // destroys unknown content.
      UnreadablePaths().erase(full);
      outcome = ReadStatus::Read;
      return Bytes(read.bytes.begin(), read.bytes.end());
    case platform::BoundedReadStatus::Missing:  // gone since the status was taken
      // The outcome is still Missing from above, and no hold is set, so a save may create the
      // file.
      return std::nullopt;
    case platform::BoundedReadStatus::TooLarge:
      outcome = ReadStatus::TooLarge;
      // The content was not seen, so the file is held just like an unreadable one.
      UnreadablePaths().insert(full);
      Debug::LogError(read.error);
      return std::nullopt;
    case platform::BoundedReadStatus::Unreadable:
      break;
  }
  outcome = ReadStatus::Unreadable;
  UnreadablePaths().insert(full);
  Debug::LogError("Cannot read file " + full + ": " + read.error);
  return std::nullopt;
}

std::optional<std::string> FileUtilities::SaveFile(std::string_view bytes, std::string_view path,
                                                   bool isAbsolutePath) {
  const std::string full = ResolvePath(path, isAbsolutePath);
  if (full.empty()) return std::nullopt;
  // Stands ahead of both plain and encrypted saves, since SaveFileWithPassword ends here too.
  if (!DeploymentSettings::Instance().loaded) {
    Debug::LogError("Cannot save file " + full + ": the deployment settings " + DeploymentSettings::kResourceName +
                    " are not loaded, so the game has no passwords for its files");
    return std::nullopt;
  }
  // The set knows only files that a load, a decryption or a failed move has reported; a file that
  // was never read is replaced without this check stopping it.
  if (UnreadablePaths().count(full)) {
    Debug::LogError("Cannot save file " + full + ": it is there but could not be read, so it is not written over");
    return std::nullopt;
  }
  std::string error;
  if (!AtomicFile::Write(full, bytes, error)) {
    Debug::LogError("Cannot save file " + full + ": " + error);
    return std::nullopt;
  }
  return full;
}

std::optional<std::string> FileUtilities::SaveFile(const Bytes& bytes, std::string_view path, bool isAbsolutePath) {
  // An empty vector may give a null pointer, which is valid for a view of length 0.
  return SaveFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path, isAbsolutePath);
}

void FileUtilities::DeleteFile(std::string_view path, bool isAbsolutePath) {
  if (!IsFileExist(path, isAbsolutePath)) return;
  const std::string full = ResolvePath(path, isAbsolutePath);
  std::error_code ec;
  // When the file vanished after the check above, remove returns false with ec clear; that counts
  // as deleted and the hold is dropped.
  if (!fs::remove(full, ec) && ec) {
    Debug::LogError("Cannot delete file " + full + ": " + ec.message());
    return;
  }
  UnreadablePaths().erase(full);
}

std::optional<std::string> FileUtilities::LoadFileWithPassword(std::string_view path, std::string_view password,
                                                               bool isAbsolutePath, ReadStatus* status,
                                                               const platform::FileSizeBound& bound) {
  ReadStatus local = ReadStatus::Read;
  ReadStatus& outcome = status ? *status : local;
  const auto bytes = LoadFile(path, isAbsolutePath, &outcome, bound);
  if (!bytes) return std::nullopt;
  auto plain = DecryptText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), password);
  if (!plain) {
    outcome = ReadStatus::NotDecrypted;
    // Has to follow LoadFile, which released the hold when the raw bytes read well. Without this
    // line a save would replace a file that may only have been opened with the wrong password.
    HoldDamaged(path, isAbsolutePath);
    return std::nullopt;
  }
  outcome = ReadStatus::Read;
  return plain;
}

std::optional<std::string> FileUtilities::DecryptText(std::string_view bytes, std::string_view password) {
  // With no password the bytes are the text, so even an empty file loads as empty text rather than
  // as a failure.
  if (password.empty()) return std::string(bytes);
  bool decrypted = false;
  std::string plain = Encryption::Decrypt(bytes, password, [&](bool ok) { decrypted = ok; });
  // Nothing decrypted is no content: a record never encrypts to empty text.
  if (!decrypted || plain.empty()) return std::nullopt;
  return plain;
}

// With a password, `text` must not be empty: it would encrypt without trouble, but DecryptText
// takes an empty result as a failure, and the next load would hold the file.
std::optional<std::string> FileUtilities::SaveFileWithPassword(std::string_view text, std::string_view path,
                                                               std::string_view password, bool isAbsolutePath) {
  if (password.empty()) return SaveFile(text, path, isAbsolutePath);
  return SaveFile(Encryption::Encrypt(text, password), path, isAbsolutePath);
}

std::optional<std::string> FileUtilities::LoadRecordText(std::string_view path, std::string_view password,
                                                         bool isAbsolutePath, ReadStatus& status) {
  auto text = LoadFileWithPassword(path, password, isAbsolutePath, &status);
  // LoadFile has already logged Unreadable and TooLarge, so only the other two failures get a line
  // here.
  if (status == ReadStatus::Missing) {
    Debug::Log(std::string(path) + " not exist, returning null");
  } else if (status == ReadStatus::NotDecrypted) {
    Debug::LogWarning("Can't decrypt file " + std::string(path));
  }
  return text;
}

void FileUtilities::LogDeserializeFailure(std::string_view path, const std::string& error) {
  Debug::LogError("Failed to de-serialize object for file " + std::string(path));
  if (!error.empty()) Debug::LogError("  reason: " + error);
}

// For damage that shows only after the bytes were read, when LoadFile has no reason to hold the
// path.
void FileUtilities::HoldDamaged(std::string_view path, bool isAbsolutePath) {
  const std::string full = ResolvePath(path, isAbsolutePath);
  if (!full.empty()) UnreadablePaths().insert(full);
}

std::string FileUtilities::EncodeData(std::string_view text) {
  if (!GameConsts::IsEncypt()) return std::string(text);
  return Encryption::Encrypt(text, GameConsts::SecretKey());
}

std::string FileUtilities::DecodeData(std::string_view text) {
  if (!GameConsts::IsEncypt()) return std::string(text);
  bool decrypted = false;
  std::string plain = Encryption::Decrypt(text, GameConsts::SecretKey(), [&](bool ok) { decrypted = ok; });
  // Text that does not decrypt comes back unchanged, so plain input such as "abc", which is not
  // valid Base64, yields "abc". Unlike DecryptText, an empty decrypted text is accepted, so what
  // EncodeData makes of "" decodes to "" again.
  return decrypted ? plain : std::string(text);
}

std::optional<std::string> FileUtilities::MoveAside(std::string_view path, bool isAbsolutePath, bool logMove) {
  const std::string full = ResolvePath(path, isAbsolutePath);
  std::error_code ec;
  // symlink_status looks at the entry itself, so a link whose target is gone still counts as
  // something to move.
  if (full.empty() || !fs::exists(fs::symlink_status(full, ec))) return std::nullopt;
  std::string error;
  const std::string target = MoveAsideQuietly(full, error);
  if (target.empty()) {
    Debug::LogError("Cannot move the unreadable file " + full + " aside: " + error);
    return std::nullopt;
  }
  // logMove silences only the success; a failed move is logged either way.
  if (logMove) Debug::LogError("Moved the unreadable file " + full + " aside to " + target);
  return target;
}

std::string FileUtilities::DamageText(ReadStatus status) {
  switch (status) {
    case ReadStatus::NotDecrypted:
      return "it does not decrypt";
    case ReadStatus::NotParsed:
      return "it is not a JSON object of the record";
    case ReadStatus::PartlyParsed:
      return "it has members of the wrong type";
    case ReadStatus::TooLarge:
      // The wording is for records: it names their 4 MiB bound, whatever bound the read was given.
      return "it is over the " + platform::ByteCountText(kRecordFileBound.bytes) + " bound for " +
             kRecordFileBound.kind;
    case ReadStatus::Read:
    case ReadStatus::Missing:
    case ReadStatus::Unreadable:
      break;
  }
  return "it cannot be read";
}

std::optional<std::string> FileUtilities::MoveDamagedAside(std::string_view path, bool isAbsolutePath,
                                                           ReadStatus status, std::string_view what,
                                                           std::string_view consequence) {
  const std::string full = ResolvePath(path, isAbsolutePath);
  std::error_code ec;
  if (full.empty() || !fs::exists(fs::symlink_status(full, ec))) return std::nullopt;
  // With `what` as "The profile" and status NotDecrypted, the line starts "The profile <path> does
  // not read whole (it does not decrypt)", and the outcome of the move is added to it.
  const std::string head = std::string(what) + " " + full + " does not read whole (" + DamageText(status) + ")";
  std::string error;
  const std::string target = MoveAsideQuietly(full, error);
  // MoveAsideQuietly has put the path on hold by now, which is what makes the promise in this
  // message true. Absent thus means either nothing to move, without a log line, or a failed move,
  // with one.
  if (target.empty()) {
    Debug::LogError(head + " and cannot be moved aside (" + error + "); it is not written over");
    return std::nullopt;
  }
  Debug::LogError(head + "; it is moved aside to " + target + (consequence.empty() ? "" : "; ") +
                  std::string(consequence));
  return target;
}

}  // namespace tilefall
