/*
 * Lists the machine's network adapters from getifaddrs in the form GetAdaptersInfo returns. Each
 * call queries the system anew, so the size needed may differ between the sizing call and the next
 * one.
 */
#include <iphlpapi.h>
#include <win32.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <netpacket/packet.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::vector<IP_ADAPTER_INFO> ListAdapters() {
  std::vector<IP_ADAPTER_INFO> found;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return found;
  for (ifaddrs* p = list; p; p = p->ifa_next) {
    // Linux reports the hardware address of an interface in its AF_PACKET entry; its IP entries
    // are passed over, so an adapter is not listed once per address.
    if (p->ifa_addr == nullptr || p->ifa_addr->sa_family != AF_PACKET || (p->ifa_flags & IFF_LOOPBACK))
      continue;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(p->ifa_addr);
    // The upper limit keeps the memcpy below inside the Address array.
    if (link->sll_halen == 0 || link->sll_halen > MAX_ADAPTER_ADDRESS_LENGTH) continue;
    IP_ADAPTER_INFO info{};
    std::snprintf(info.AdapterName, sizeof info.AdapterName, "%s", p->ifa_name);
    std::snprintf(info.Description, sizeof info.Description, "%s", p->ifa_name);
    info.AddressLength = link->sll_halen;
    std::memcpy(info.Address, link->sll_addr, link->sll_halen);
    info.Index = static_cast<DWORD>(link->sll_ifindex);
    info.ComboIndex = info.Index;
    info.Type = link->sll_hatype == ARPHRD_ETHER ? MIB_IF_TYPE_ETHERNET : MIB_IF_TYPE_OTHER;
    found.push_back(info);
  }
  freeifaddrs(list);
  // Ordered by interface index so that the result does not depend on the order of the system's
  // list.
  std::sort(found.begin(), found.end(),
            [](const IP_ADAPTER_INFO& a, const IP_ADAPTER_INFO& b) { return a.Index < b.Index; });
  return found;
}

}  // namespace

DWORD GetAdaptersInfo(PIP_ADAPTER_INFO adapterInfo, ULONG* sizePointer) {
  if (sizePointer == nullptr) return ERROR_INVALID_PARAMETER;
  std::vector<IP_ADAPTER_INFO> adapters = ListAdapters();
  if (adapters.empty()) return ERROR_NO_DATA;
  ULONG needed = static_cast<ULONG>(adapters.size() * sizeof(IP_ADAPTER_INFO));
  // Also the way to ask for the size: a null or short buffer gets the bytes needed and no data.
  if (adapterInfo == nullptr || *sizePointer < needed) {
    *sizePointer = needed;
    return ERROR_BUFFER_OVERFLOW;
  }
  for (size_t i = 0; i < adapters.size(); ++i) {
    adapterInfo[i] = adapters[i];
    // The links must point into the caller's array, because the local vector is gone after the
    // return.
    adapterInfo[i].Next = i + 1 < adapters.size() ? &adapterInfo[i + 1] : nullptr;
  }
  return ERROR_SUCCESS;
}
