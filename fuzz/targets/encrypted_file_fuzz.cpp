// An encrypted local file: Base64 of AES cipher text under the data password,
// read as the file layer reads it, then as a record; and the keyed text
// encoding of the generic save and load.
#include "core/config/deployment_settings.h"
#include "core/config/game_config_model.h"
#include "core/files/encryption.h"
#include "core/files/file_utilities.h"
#include "core/json/json_record_text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tilefall::fuzz::SetUpOnce();
  const auto text = tilefall::fuzz::AsText(data, size);
  const std::string& password = tilefall::DeploymentSettings::Instance().dataPassword;
  if (const auto plain = tilefall::Encryption::TryDecrypt(text, password)) {
    tilefall::GameConfigModel record;
    std::string error;
    tilefall::JsonText<tilefall::GameConfigModel>::Read(*plain, record, error);
  }
  tilefall::FileUtilities::DecodeData(text);
  return 0;
}
