// tilefall-tools analytics FILE: a summary of an analytics event log for support
// (events per name and the parameters seen), as JSON on standard output.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "services/analytics/analytics_log_summary.h"
#include "tools/commands.h"

namespace tilefall::tools {
namespace {

constexpr const char* kName = "analytics";

int RunAnalytics(const std::string& path) {
  std::error_code ec;
  std::ifstream in(path, std::ios::binary);
  if (!std::filesystem::is_regular_file(path, ec) || !in) return Fail(kName, "cannot read " + path);
  std::cout << SummariseAnalyticsLog(in) << std::endl;
  return 0;
}

CommandRun Define(CLI::App& command) {
  auto path = std::make_shared<std::string>();
  command.add_option("FILE", *path, "The event log (JSON lines)")->type_name("")->required();
  return [path] { return RunAnalytics(*path); };
}

const ToolCommandRegistration kRegistration{
    {kName, "Summarise an analytics event log (events per name, parameters seen)", Define}};

}  // namespace
}  // namespace tilefall::tools
