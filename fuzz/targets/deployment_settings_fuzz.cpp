// The deployment settings file.
#include "core/config/deployment_settings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tilefall::fuzz::SetUpOnce();
  tilefall::DeploymentSettings settings;
  std::string error;
  // The address builders run only on settings that were accepted; their results are dropped, as
  // running them on input-supplied values is enough.
  if (settings.ApplyJson(tilefall::fuzz::AsText(data, size), error)) {
    settings.StaticFileUrl("/a/b.csv");
    settings.GeolocationRequestUrl();
  }
  return 0;
}
