// The level table (tab-separated).
#include "core/levels/config_user_level.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tilefall::fuzz::SetUpOnce();
  tilefall::ConfigUserLevel table;
  if (table.AppendFromText(tilefall::fuzz::AsText(data, size))) {
    // The value GetLevelMax returns goes straight back into the lookup, so the level asked for
    // depends on the input.
    const int32_t max = table.GetLevelMax();
    table.GetConfigUserByLevel(max);
  }
  return 0;
}
