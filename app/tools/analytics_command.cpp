// tilefall-tools analytics FILE: a summary of an analytics event log for support
// (events per name and the parameters seen), as JSON on standard output.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "services/analytics/analytics_log_summary.h"
#include "tools/commands.h"

namespace tilefall::tools {
namespace {

int RunAnalytics(int argc, char** argv) {
  if (argc != 1 || argv[0][0] == '-') {
    std::fprintf(stderr, "usage: tilefall-tools analytics FILE\n");
    return 1;
  }
  std::error_code ec;
  std::ifstream in(argv[0], std::ios::binary);
  if (!std::filesystem::is_regular_file(argv[0], ec) || !in) {
    std::fprintf(stderr, "tilefall-tools analytics: cannot read %s\n", argv[0]);
    return 1;
  }
  std::printf("%s\n", SummariseAnalyticsLog(in).c_str());
  return 0;
}

const ToolCommandRegistration kRegistration{
    {"analytics", "FILE: summarise an analytics event log (events per name, parameters seen)", RunAnalytics}};

}  // namespace
}  // namespace tilefall::tools
