/*
 * Reads, writes, deletes and moves files for the record layers, with optional encryption. Each
 * operation that takes a path turns it into a full path with ResolvePath, where an empty result
 * means refused and nothing is touched. LoadFile is the single reader and notes failed paths in a
 * shared set; SaveFile is the single writer and refuses those paths. The password and record
 * functions sit on top of these two and pass a ReadStatus upwards, so a caller can tell why no
 * text came back.
 */
#include "core/files/file_utilities.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "core/files/atomic_file.h"
#include "core/config/deployment_settings.h"
#include "core/config/game_consts.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "platform/resources.h"
#include "platform/singleton.h"

namespace tilefall {
namespace fs = std::filesystem;
namespace {

// Full paths of files that are there but could not be read: writes over them are
// refused until a read succeeds or the file is moved aside or deleted.
std::set<std::string>& UnreadablePaths() {
  // Keyed by the full path from ResolvePath, so a relative name and the same path built with
  // GetWritablePath share one entry.
  static platform::WorldScoped<std::set<std::string>> paths;
  return paths.get();
}

// The whole file, or absent with `error` set; an empty file reads as no bytes.
std::optional<std::string> ReadBytes(const std::string& full, std::string& error) {
  std::FILE* file = std::fopen(full.c_str(), "rb");
  if (!file) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::string content;
  char buffer[16384];
  // fread returns 0 both at the end of the file and on an error, so ferror has to decide
  // afterwards which one it was.
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, n);
  const bool failed = std::ferror(file) != 0;
  // Copied before fclose, which may change errno and so lose the reason for the failure.
  const int code = errno;
  std::fclose(file);
  if (failed) {
    error = std::strerror(code);
    return std::nullopt;
  }
  return content;
}

}  // namespace

std::string FileUtilities::GetWritablePath(std::string_view name) {
  return platform::Application::persistentDataPath() + "/" + std::string(name);
}

std::string FileUtilities::ResolvePath(std::string_view path, bool isAbsolutePath) {
  // Without this an empty name would resolve to the data directory itself plus a slash. Callers
  // test for the empty result instead.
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
  // The error_code overload does not throw; a folder, or a path whose state cannot be read, counts
  // as not existing here.
  return !full.empty() && fs::is_regular_file(full, ec);
}

std::optional<Bytes> FileUtilities::LoadFile(std::string_view path, bool isAbsolutePath, ReadStatus* status) {
  ReadStatus local = ReadStatus::Read;
  ReadStatus& outcome = status ? *status : local;
  // Set first so that both early returns below report Missing; the later branches overwrite it.
  outcome = ReadStatus::Missing;
  const std::string full = ResolvePath(path, isAbsolutePath);
  if (full.empty()) return std::nullopt;
  std::error_code ec;
  const auto state = fs::status(full, ec);
  // Only "no such file" is missing; a folder on the way that cannot be searched,
  // or something that is not a file, is there but cannot be read.
  if (state.type() == fs::file_type::not_found) return std::nullopt;
  std::string error;
  std::optional<std::string> text;
  // Tested only after the not-found case has returned, because a missing file can set ec as well.
  if (ec) {
    error = ec.message();
  } else if (state.type() != fs::file_type::regular) {
    error = "not a regular file";
  } else {
    text = ReadBytes(full, error);
  }
  if (!text) {
    outcome = ReadStatus::Unreadable;
    UnreadablePaths().insert(full);
    Debug::LogError("Cannot read file " + full + ": " + error);
    return std::nullopt;
  }
  // One full read lifts the ban on writing, for example once a permission problem has gone.
  UnreadablePaths().erase(full);
  outcome = ReadStatus::Read;
  return Bytes(text->begin(), text->end());
}

std::optional<std::string> FileUtilities::SaveFile(std::string_view bytes, std::string_view path,
                                                   bool isAbsolutePath) {
  const std::string full = ResolvePath(path, isAbsolutePath);
  if (full.empty()) return std::nullopt;
  // Checked here and not in the password functions, so that plain writes, such as the device
  // identifier, also wait for the settings.
  if (!DeploymentSettings::Instance().loaded) {
    Debug::LogError("Cannot save file " + full + ": the deployment settings " + DeploymentSettings::kResourceName +
                    " are not loaded, so the game has no passwords for its files");
    return std::nullopt;
  }
  // The lookup uses the same resolved form that LoadFile inserted; any other form of the path
  // would miss the entry.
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
  // Only a view of the caller's bytes is made, with an explicit size, so zero bytes inside the
  // data are kept.
  return SaveFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path, isAbsolutePath);
}

void FileUtilities::DeleteFile(std::string_view path, bool isAbsolutePath) {
  // A missing file is no error, and a folder stops here too; fs::remove would otherwise delete an
  // empty one.
  if (!IsFileExist(path, isAbsolutePath)) return;
  const std::string full = ResolvePath(path, isAbsolutePath);
  std::error_code ec;
  // remove also returns false when the file vanished after the check above. Then ec is clear and
  // the file counts as deleted.
  if (!fs::remove(full, ec) && ec) {
    Debug::LogError("Cannot delete file " + full + ": " + ec.message());
    return;
  }
  UnreadablePaths().erase(full);
}

std::optional<std::string> FileUtilities::LoadFileWithPassword(std::string_view path, std::string_view password,
                                                               bool isAbsolutePath, ReadStatus* status) {
  ReadStatus local = ReadStatus::Read;
  ReadStatus& outcome = status ? *status : local;
  const auto bytes = LoadFile(path, isAbsolutePath, &outcome);
  // LoadFile has already set the outcome to Missing or Unreadable, so it is passed on unchanged.
  if (!bytes) return std::nullopt;
  std::string text(bytes->begin(), bytes->end());
  if (password.empty()) {
    outcome = ReadStatus::Read;
    return text;
  }
  // Starts false and is set only by the callback, so success must be reported before Decrypt
  // returns.
  bool decrypted = false;
  std::string plain = Encryption::Decrypt(text, password, [&](bool ok) { decrypted = ok; });
  // Nothing decrypted is no content: a record never encrypts to empty text.
  if (!decrypted || plain.empty()) {
    outcome = ReadStatus::NotDecrypted;
    return std::nullopt;
  }
  outcome = ReadStatus::Read;
  return plain;
}

std::optional<std::string> FileUtilities::SaveFileWithPassword(std::string_view text, std::string_view path,
                                                               std::string_view password, bool isAbsolutePath) {
  if (password.empty()) return SaveFile(text, path, isAbsolutePath);
  return SaveFile(Encryption::Encrypt(text, password), path, isAbsolutePath);
}

std::optional<std::string> FileUtilities::LoadRecordText(std::string_view path, std::string_view password,
                                                         bool isAbsolutePath, ReadStatus& status) {
  auto text = LoadFileWithPassword(path, password, isAbsolutePath, &status);
  // Unreadable gets no message here because LoadFile has logged it with its reason.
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

std::string FileUtilities::EncodeData(std::string_view text) {
  if (!GameConsts::IsEncypt()) return std::string(text);
  return Encryption::Encrypt(text, GameConsts::SecretKey());
}

std::string FileUtilities::DecodeData(std::string_view text) {
  if (!GameConsts::IsEncypt()) return std::string(text);
  bool decrypted = false;
  std::string plain = Encryption::Decrypt(text, GameConsts::SecretKey(), [&](bool ok) { decrypted = ok; });
  // Falling back to the input lets a file holding plain JSON load while encryption is on: the text
  // {"a":1} fails to decrypt and is returned as it stands for the parser.
  return decrypted ? plain : std::string(text);
}

std::optional<std::string> FileUtilities::MoveAside(std::string_view path, bool isAbsolutePath) {
  const std::string full = ResolvePath(path, isAbsolutePath);
  std::error_code ec;
  // symlink_status looks at the link and not its target, so a link pointing nowhere can still be
  // moved aside.
  if (full.empty() || !fs::exists(fs::symlink_status(full, ec))) return std::nullopt;
  std::string error;
  const std::string target = AtomicFile::MoveAside(full, error);
  if (target.empty()) {
    Debug::LogError("Cannot move the unreadable file " + full + " aside: " + error);
    return std::nullopt;
  }
  // The old file no longer stands at this path, so a new one may be saved there.
  UnreadablePaths().erase(full);
  Debug::LogWarning("Moved the unreadable file " + full + " aside to " + target);
  return target;
}

}  // namespace tilefall
