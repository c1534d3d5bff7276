/*
 * Collects the report functions of seam structs and runs them anew for each query, so the answers
 * reflect what is filled at that moment.
 */
#include "platform/seams.h"

#include <algorithm>

namespace tilefall::platform {
namespace {

// Filled before main by the structs' registrations; read-only afterwards.
std::vector<SeamRegistry::Report>& Reports() {
  // Built on first use, so static initialisers in other source files can register in whatever
  // order they run.
  static std::vector<SeamRegistry::Report> reports;
  return reports;
}

}  // namespace

bool SeamRegistry::Add(Report report) {
  Reports().push_back(report);
  return true;
}

std::vector<SeamState> SeamRegistry::States() {
  std::vector<SeamState> states;
  for (Report report : Reports()) report(states);
  std::sort(states.begin(), states.end(), [](const SeamState& a, const SeamState& b) { return a.name < b.name; });
  return states;
}

std::vector<std::string> SeamRegistry::Unwired() {
  std::vector<std::string> names;
  for (const SeamState& seam : States())
    if (!seam.filled) names.push_back(seam.name);
  return names;
}

}  // namespace tilefall::platform
