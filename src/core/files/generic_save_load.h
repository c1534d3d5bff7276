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
  // written over. A file holding plain JSON reads too. A damaged file (no JSON
  // object of the record, members of the wrong type, over the record bound) gives
  // absent and is moved aside, named in the log, so nothing is written over it.
  template <typename T>
  static std::shared_ptr<T> LoadObjectFromFile(std::string_view fileName, ReadStatus* status = nullptr) {
    ReadStatus local = ReadStatus::Read;
    ReadStatus& outcome = status ? *status : local;
    const auto bytes = FileUtilities::LoadFile(fileName, false, &outcome);
    std::shared_ptr<T> record;
    if (bytes) {
      const std::string text = FileUtilities::DecodeData(std::string(bytes->begin(), bytes->end()));
      record = FileUtilities::ParseRecord<T>(text, fileName, false, outcome);
    } else if (outcome == ReadStatus::Missing || outcome == ReadStatus::Unreadable) {
      // An unreadable file is logged by the file layer and kept from being written over.
      if (outcome == ReadStatus::Missing) LogCreateDefault(platform::TypeName<T>());
      return std::make_shared<T>();
    }
    if (IsDamaged(outcome)) FileUtilities::MoveDamagedAside(fileName, false, outcome, platform::TypeName<T>(), "");
    return record;
  }

 private:
  static void LogCreateDefault(const std::string& typeName);
};

}  // namespace tilefall
