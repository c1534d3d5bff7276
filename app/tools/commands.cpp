#include "tools/commands.h"

#include <vector>

namespace tilefall::tools {
namespace {
std::vector<ToolCommand>& Commands() {
  static std::vector<ToolCommand> commands;
  return commands;
}
}  // namespace

ToolCommandRegistration::ToolCommandRegistration(ToolCommand command) { Commands().push_back(command); }

const ToolCommand* FindCommand(std::string_view name) {
  for (const auto& c : Commands())
    if (name == c.name) return &c;
  return nullptr;
}

void PrintUsage(std::FILE* out) {
  std::fprintf(out, "usage: tilefall-tools COMMAND [ARGS]\n\ncommands:\n");
  for (const auto& c : Commands()) std::fprintf(out, "  %-14s %s\n", c.name, c.usage);
}

}  // namespace tilefall::tools
