// The stored configuration, content versions and launch counter (JSON text, as
// decrypted from their files).
#include "core/config/game_config_model.h"
#include "core/config/game_data_model.h"
#include "core/config/game_version_model.h"
#include "core/json/json_record_text.h"
#include "fuzz_support.h"

namespace {

template <typename T>
void ReadAndWriteBack(std::string_view text) {
  T record;
  std::string error;
  if (tilefall::JsonText<T>::Read(text, record, error) != tilefall::JsonReadResult::NotParsed) {
    // What was read is stored again: the writer must take whatever the reader gave.
    T again;
    tilefall::JsonText<T>::Read(tilefall::JsonText<T>::Write(record), again, error);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tilefall::fuzz::SetUpOnce();
  const auto text = tilefall::fuzz::AsText(data, size);
  ReadAndWriteBack<tilefall::GameConfigModel>(text);
  ReadAndWriteBack<tilefall::GameVersionModel>(text);
  ReadAndWriteBack<tilefall::GameDataModel>(text);
  return 0;
}
