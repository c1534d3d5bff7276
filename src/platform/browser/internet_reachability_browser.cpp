// The browser form of platform/web/internet_reachability.cpp: a page cannot see
// network interfaces; the browser's own navigator.onLine says whether it is offline.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/singleton.h"
#include "platform/web/internet_reachability.h"

namespace tilefall::platform {
namespace {

WorldScoped<std::optional<NetworkReachability>>& Fixed() {
  static WorldScoped<std::optional<NetworkReachability>> fixed;
  return fixed;
}

}  // namespace

NetworkReachability InternetReachability() {
  if (const auto& fixed = Fixed().get()) return *fixed;
  const bool online = EM_ASM_INT({ return navigator.onLine ? 1 : 0; });
  return online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void SetInternetReachability(std::optional<NetworkReachability> answer) { Fixed().get() = answer; }

}  // namespace tilefall::platform
#endif
