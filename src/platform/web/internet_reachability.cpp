// The desktop form; a page asks the browser (platform/browser/internet_reachability_browser.cpp).
#ifndef __EMSCRIPTEN__
#include "platform/web/internet_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <cstdlib>
#include <cstring>

#include "platform/singleton.h"

namespace tilefall::platform {

namespace {

WorldScoped<std::optional<NetworkReachability>>& Fixed() {
  static WorldScoped<std::optional<NetworkReachability>> fixed;
  return fixed;
}

bool SomeInterfaceBesidesLoopbackIsUp() {
  ifaddrs* list = nullptr;
  // A failed query counts as no interface, so the caller reports the network as not reachable.
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // getifaddrs may list an interface without an address; such an entry does not count as a
    // connection.
    if (!a->ifa_addr) continue;
    const unsigned flags = a->ifa_flags;
    // Both flags are required: an interface can be switched up while no link is running. The first
    // match ends the loop.
    up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return up;
}

}  // namespace

NetworkReachability InternetReachability() {
  // The fixed answer wins over the environment variable, which wins over the system. Any other
  // value of the variable falls through to the interface check.
  if (const auto& fixed = Fixed().get()) return *fixed;
  if (const char* setting = std::getenv("TILEFALL_NETWORK")) {
    if (std::strcmp(setting, "offline") == 0) return NetworkReachability::NotReachable;
    if (std::strcmp(setting, "online") == 0) return NetworkReachability::ReachableViaLocalAreaNetwork;
  }
  return SomeInterfaceBesidesLoopbackIsUp() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                            : NetworkReachability::NotReachable;
}

void SetInternetReachability(std::optional<NetworkReachability> answer) { Fixed().get() = answer; }

}  // namespace tilefall::platform
#endif
