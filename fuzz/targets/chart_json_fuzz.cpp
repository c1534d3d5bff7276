// A song chart ("<storeID>_imported.json").
#include "fuzz_support.h"
#include "gameplay/on_s_song.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tilefall::fuzz::SetUpOnce();
  // The result is dropped: a chart that is refused is an ordinary outcome here.
  tilefall::OnSSong::Parse(tilefall::fuzz::AsText(data, size), "fuzz.json");
  return 0;
}
