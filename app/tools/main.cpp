// tilefall-tools: content and support commands. Each subcommand prints JSON.
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/commands.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    tilefall::tools::PrintUsage(stderr);
    return 2;
  }
  const std::string_view name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    tilefall::tools::PrintUsage(stdout);
    return 0;
  }
  if (const auto* command = tilefall::tools::FindCommand(name)) return command->run(argc - 2, argv + 2);
  std::fprintf(stderr, "tilefall-tools: unknown command '%s'\n", argv[1]);
  tilefall::tools::PrintUsage(stderr);
  return 2;
}
