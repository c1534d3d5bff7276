// tilefall-tools battle encode|decode MESSAGE: a battle message between
// protobuf's text format and its wire bytes, standard input to standard output.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "battle/battle_codec.h"
#include "tools/commands.h"

namespace tilefall::tools {
namespace {

constexpr const char* kUsage = "usage: tilefall-tools battle encode|decode MESSAGE (MESSAGE such as GeneralRequest)";

int RunBattle(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "%s\n", kUsage);
    return 1;
  }
  const std::string_view action = argv[0];
  const std::string_view name = argv[1];
  if (action != "encode" && action != "decode") {
    std::fprintf(stderr, "tilefall-tools battle: unknown action '%s'\n%s\n", argv[0], kUsage);
    return 1;
  }
  std::freopen(nullptr, "rb", stdin);
  const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  std::string output, error;
  const bool ok = action == "encode" ? BattleCodec::Encode(name, input, output, error)
                                     : BattleCodec::Decode(name, input, output, error);
  if (!ok) {
    std::fprintf(stderr, "tilefall-tools battle %s: %s\n", argv[0], error.c_str());
    return 1;
  }
  if (std::fwrite(output.data(), 1, output.size(), stdout) != output.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "tilefall-tools battle: cannot write to standard output\n");
    return 1;
  }
  return 0;
}

const ToolCommandRegistration kRegistration{
    {"battle", "encode|decode MESSAGE: a battle message, text format <-> wire bytes (stdin to stdout)", RunBattle}};

}  // namespace
}  // namespace tilefall::tools
