// A tiles chart (JSON with the score notation), decoded into a level. The
// input's length picks the instrument set, so packed charts seed it unchanged.
#include "content/tiles_chart_decoder.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tilefall::fuzz::SetUpOnce();
  const auto typeZorv = static_cast<int32_t>(size % 4);
  auto song = std::make_shared<tilefall::SongDataModel>();
  std::string error;
  tilefall::TilesChartDecoder::Decode(song, tilefall::fuzz::AsText(data, size), typeZorv, "json/fuzz", error);
  return 0;
}
