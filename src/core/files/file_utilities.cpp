#include "core/files/file_utilities.h"

#include <filesystem>
#include <system_error>

#include "core/files/atomic_file.h"
#include "core/config/game_consts.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "platform/resources.h"

namespace tilefall {
namespace fs = std::filesystem;

std::string FileUtilities::GetWritablePath(std::string_view name) {
  return platform::Application::persistentDataPath() + "/" + std::string(name);
}

std::string FileUtilities::ResolvePath(std::string_view path, bool isAbsolutePath) {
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
  return !full.empty() && fs::is_regular_file(full, ec);
}

std::optional<Bytes> FileUtilities::LoadFile(std::string_view path, bool isAbsolutePath) {
  if (!IsFileExist(path, isAbsolutePath)) return std::nullopt;
  const std::string full = ResolvePath(path, isAbsolutePath);
  auto text = platform::ReadWholeFile(full);
  if (!text) {
    Debug::LogError("Cannot read file " + full);
    return std::nullopt;
  }
  return Bytes(text->begin(), text->end());
}

std::optional<std::string> FileUtilities::SaveFile(std::string_view bytes, std::string_view path,
                                                   bool isAbsolutePath) {
  const std::string full = ResolvePath(path, isAbsolutePath);
  if (full.empty()) return std::nullopt;
  std::string error;
  if (!AtomicFile::Write(full, bytes, error)) {
    Debug::LogError("Cannot save file " + full + ": " + error);
    return std::nullopt;
  }
  return full;
}

std::optional<std::string> FileUtilities::SaveFile(const Bytes& bytes, std::string_view path, bool isAbsolutePath) {
  return SaveFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path, isAbsolutePath);
}

void FileUtilities::DeleteFile(std::string_view path, bool isAbsolutePath) {
  if (!IsFileExist(path, isAbsolutePath)) return;
  const std::string full = ResolvePath(path, isAbsolutePath);
  std::error_code ec;
  if (!fs::remove(full, ec) && ec) Debug::LogError("Cannot delete file " + full + ": " + ec.message());
}

std::optional<std::string> FileUtilities::LoadFileWithPassword(std::string_view path, std::string_view password,
                                                               bool isAbsolutePath, ReadStatus* status) {
  ReadStatus local = ReadStatus::Read;
  ReadStatus& outcome = status ? *status : local;
  const auto bytes = LoadFile(path, isAbsolutePath);
  if (!bytes) {
    outcome = ReadStatus::Missing;
    return std::nullopt;
  }
  std::string text(bytes->begin(), bytes->end());
  if (password.empty()) {
    outcome = ReadStatus::Read;
    return text;
  }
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
  return decrypted ? plain : std::string(text);
}

std::optional<std::string> FileUtilities::MoveAside(std::string_view path, bool isAbsolutePath) {
  if (!IsFileExist(path, isAbsolutePath)) return std::nullopt;
  const std::string full = ResolvePath(path, isAbsolutePath);
  std::string error;
  const std::string target = AtomicFile::MoveAside(full, error);
  if (target.empty()) {
    Debug::LogError("Cannot move the unreadable file " + full + " aside: " + error);
    return std::nullopt;
  }
  Debug::LogWarning("Moved the unreadable file " + full + " aside to " + target);
  return target;
}

}  // namespace tilefall
