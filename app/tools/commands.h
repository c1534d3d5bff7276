#pragma once
// The subcommands of tilefall-tools. Each lives in its own file and registers
// itself with a static ToolCommandRegistration.
#include <cstdio>
#include <string_view>

namespace tilefall::tools {

struct ToolCommand {
  const char* name;
  const char* usage;  // one line: arguments and what it does
  int (*run)(int argc, char** argv);  // arguments after the command name; returns the exit code
};

const ToolCommand* FindCommand(std::string_view name);
void PrintUsage(std::FILE* out);

struct ToolCommandRegistration {
  explicit ToolCommandRegistration(ToolCommand command);
};

}  // namespace tilefall::tools
