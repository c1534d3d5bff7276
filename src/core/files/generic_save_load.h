#pragma once
// Records stored as JSON through the keyed text encoding (FileUtilities::EncodeData)
// in files relative to the writable data directory.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/file_utilities.h"
#include "platform/type_name.h"

namespace tilefall {

class GenericSaveLoad {
 public:
  // Nothing for an absent record; otherwise its compact JSON, encoded. The full
  // path written, or absent when nothing was written.
  template <typename T>
  static std::optional<std::string> SaveObjectToFile(const T* data, std::string_view fileName) {
    if (!data) return std::nullopt;
    return FileUtilities::SaveFile(FileUtilities::EncodeData(JsonText<T>::Write(*data)), fileName);
  }
  template <typename T>
  static std::optional<std::string> SaveObjectToFile(const std::shared_ptr<T>& data, std::string_view fileName) {
    return SaveObjectToFile(data.get(), fileName);
  }

  // A missing file gives a new default record (logged "<type> not exist, create
  // default"); so does one that cannot be read (status Unreadable), which is not
  // written over. A file holding plain JSON reads too. A file that is no JSON object
  // gives absent; one with members of the wrong type the record with the others
  // read; both log "Failed to de-serialize object for file <fileName>".
  template <typename T>
  static std::shared_ptr<T> LoadObjectFromFile(std::string_view fileName, ReadStatus* status = nullptr) {
    ReadStatus local = ReadStatus::Read;
    ReadStatus& outcome = status ? *status : local;
    const auto bytes = FileUtilities::LoadFile(fileName, false, &outcome);
    if (!bytes) {
      // An unreadable file is logged by the file layer and kept from being written over.
      if (outcome == ReadStatus::Missing) LogCreateDefault(platform::TypeName<T>());
      return std::make_shared<T>();
    }
    const std::string text = FileUtilities::DecodeData(std::string(bytes->begin(), bytes->end()));
    return FileUtilities::ParseRecord<T>(text, fileName, outcome);
  }

 private:
  static void LogCreateDefault(const std::string& typeName);
};

}  // namespace tilefall
