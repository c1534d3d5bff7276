/*
 * Keeps the names already reported in a per-world set, so a seam needed again and again does not
 * flood the log.
 */
#include "core/unwired_seam.h"

#include <set>
#include <string>

#include "platform/debug.h"
#include "platform/singleton_registry.h"

namespace tilefall {

void ReportUnwiredSeam(std::string_view seamName) {
  static platform::WorldScoped<std::set<std::string, std::less<>>> reported;
  if (!reported.get().emplace(seamName).second) return;
  Debug::LogError("Unwired seam " + std::string(seamName) + ": the composition root did not fill it");
}

}  // namespace tilefall
