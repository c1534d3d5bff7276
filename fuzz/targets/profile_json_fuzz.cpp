// The player profile (JSON text, as decrypted from "userdata").
#include "fuzz_support.h"
#include "profile/profile_helper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tilefall::fuzz::SetUpOnce();
  const auto record = tilefall::ProfileHelper::ParseUserDataModel(std::string(tilefall::fuzz::AsText(data, size)));
  if (record) tilefall::ProfileHelper::ParseUserDataModel(tilefall::ProfileHelper::GetJSONString(*record));
  return 0;
}
