// The song audio check: any downloaded bytes, judged whole as the downloader
// judges them.
#include <string_view>

#include "fuzz_support.h"
#include "platform/audio/song_audio_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tilefall::fuzz::SetUpOnce();
  tilefall::platform::SongAudioProblem(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
