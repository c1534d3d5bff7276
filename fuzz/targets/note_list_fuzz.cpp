// A note list of the content pipeline, turned into a chart and read back. The
// input's length picks the tempo (0 and negative tempos included), so packed
// note lists seed it unchanged.
#include "fuzz_support.h"
#include "gameplay/create_n.h"
#include "gameplay/on_s_song.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tilefall::fuzz::SetUpOnce();
  const int bpm = static_cast<int>(size % 400) - 20;
  std::string error;
  const auto chart = tilefall::CreateN::ChartFromNoteList(tilefall::fuzz::AsText(data, size), bpm, error);
  if (chart) tilefall::OnSSong::Parse(*chart, "fuzz.json");
  return 0;
}
