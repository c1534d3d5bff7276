// The nine-slice borders of the pictures (assets/pictures/slices.json).
#include "fuzz_support.h"
#include "platform/render/slice_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using tilefall::platform::SliceTable;
  tilefall::fuzz::SetUpOnce();
  // The table is a local built afresh for this input, and the lookup follows without asking
  // whether the text parsed.
  const SliceTable table = SliceTable::Parse(std::string(tilefall::fuzz::AsText(data, size)), "pictures/slices.json");
  (void)table.Find("buttons/panel").empty();
  return 0;
}
