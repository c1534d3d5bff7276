// Reachability in the page until the browser's own answer takes this file's
// place: the page was loaded, so the network is taken as there.
#include "platform/web/internet_reachability.h"

#include "platform/singleton.h"

namespace tilefall::platform {

namespace {

WorldScoped<std::optional<NetworkReachability>>& Fixed() {
  static WorldScoped<std::optional<NetworkReachability>> fixed;
  return fixed;
}

}  // namespace

NetworkReachability InternetReachability() {
  if (const auto& fixed = Fixed().get()) return *fixed;
  return NetworkReachability::ReachableViaLocalAreaNetwork;
}

void SetInternetReachability(std::optional<NetworkReachability> answer) { Fixed().get() = answer; }

}  // namespace tilefall::platform
