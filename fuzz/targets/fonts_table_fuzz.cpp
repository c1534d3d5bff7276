// The fonts table (assets/fonts/fonts.json): the default font, one per language
// and the fallbacks.
#include "fuzz_support.h"
#include "platform/render/font_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using tilefall::platform::FontTable;
  tilefall::fuzz::SetUpOnce();
  const FontTable table = FontTable::Parse(std::string(tilefall::fuzz::AsText(data, size)), "fonts/fonts.json");
  (void)table.ForLanguage("English");
  (void)table.fallbacks().size();
  return 0;
}
