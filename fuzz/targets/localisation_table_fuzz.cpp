// The localisation table (comma-separated: a header of languages, then a key and
// its texts per row), loaded and looked up in every language it names.
#include "fuzz_support.h"
#include "platform/ui/localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using tilefall::platform::Localization;
  tilefall::fuzz::SetUpOnce();
  if (!Localization::LoadCsv(tilefall::fuzz::AsText(data, size))) return 0;
  const auto languages = Localization::languages();
  for (const auto& language : languages) {
    Localization::LoadAndSelect(language);
    (void)Localization::Get("result_title");
    (void)Localization::Exists("");
  }
  return 0;
}
