#pragma once
// Whether the device can reach the internet, as the game asks before a download it
// cannot do without. On the desktop: reachable when some network interface other
// than loopback is up. TILEFALL_NETWORK=offline (or =online) overrides the answer
// for a whole process; tests set it with SetInternetReachability.
#include <optional>

namespace tilefall::platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

NetworkReachability InternetReachability();
// Fixes the answer until the next world reset (tests); nullopt asks the system again.
void SetInternetReachability(std::optional<NetworkReachability> answer);

}  // namespace tilefall::platform
