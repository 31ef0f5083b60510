/*
 * Reports a local network as soon as the interface list shows one that is up, running and not
 * loopback; a list that cannot be read counts as not reachable.
 */
#include "platform/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

namespace platform {

NetworkReach InterfaceReachability::reachability() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReach::NotReachable;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next)
    up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK);
  freeifaddrs(list);
  return up ? NetworkReach::ViaLocalNetwork : NetworkReach::NotReachable;
}

}  // namespace platform
