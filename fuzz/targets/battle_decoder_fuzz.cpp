// Battle messages off the wire. The input is a message name, a newline and the
// wire bytes; what decodes is encoded again from its text.
#include <string>

#include "battle/battle_codec.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tilefall::fuzz::SetUpOnce();
  const std::string_view input = tilefall::fuzz::AsText(data, size);
  const size_t newline = input.find('\n');
  if (newline == std::string_view::npos) return 0;
  const std::string_view name = input.substr(0, newline);
  std::string text, wire, error;
  if (tilefall::BattleCodec::Decode(name, std::string(input.substr(newline + 1)), text, error))
    tilefall::BattleCodec::Encode(name, text, wire, error);
  return 0;
}
