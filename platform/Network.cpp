/*
 * Decides whether the network is reachable, and by which kind of link, from a snapshot of the
 * system's interfaces. systemInterfaces() gathers addresses and flags from getifaddrs and adds the
 * hardware and device type from /sys; classifyInterfaces() then judges that list without asking
 * the system anything. networkReachability() joins the two unless a provider is set, in which case
 * the interfaces are not read at all.
 */
#include "platform/Network.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>
#include <fstream>
#include <map>
#include <utility>

namespace platform {

namespace {

// Hardware types of <linux/if_arp.h>, spelled out so the header (which clashes with
// <net/if.h>) is not needed.
constexpr int kArpPpp = 512;
constexpr int kArpRawIp = 519;
constexpr int kArpLoopback = 772;

// Being a local static, the function is constructed on first use, whatever the order in which
// static objects are initialised.
std::function<NetworkReachability()>& provider() {
  static std::function<NetworkReachability()> p;
  return p;
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string readFirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

std::string ueventDeviceType(const std::string& name) {
  std::ifstream in("/sys/class/net/" + name + "/uevent");
  for (std::string line; std::getline(in, line);)
    if (startsWith(line, "DEVTYPE=")) return line.substr(8);
  return "";
}

int hardwareType(const std::string& name) {
  const std::string text = readFirstLine("/sys/class/net/" + name + "/type");
  // An unreadable file leaves the text empty, so it gives -1 like any text that is not a plain
  // number.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return -1;
  // Six digits at most keep std::stoi within int, so it cannot throw here.
  return text.size() > 6 ? -1 : std::stoi(text);
}

}  // namespace

bool isCarrierInterface(const NetworkInterface& interface) {
  if (interface.deviceType == "wwan") return true;
  if (interface.hardwareType == kArpPpp || interface.hardwareType == kArpRawIp) return true;
  for (const char* prefix : {"wwan", "rmnet", "ccmni", "ppp"})
    if (startsWith(interface.name, prefix)) return true;
  return false;
}

bool isUsableAddress(const InterfaceAddress& address) {
  const auto& b = address.bytes;
  if (address.family == AF_INET) {
    if (b[0] == 0 || b[0] == 127) return false;    // unspecified, loopback
    if (b[0] == 169 && b[1] == 254) return false;  // link-local
    return true;
  }
  if (address.family == AF_INET6) {
    // The prefix is ten bits long, so only the top two bits of the second byte count: 0xbf & 0xc0
    // is 0x80 and matches, while 0xc0 & 0xc0 is 0xc0 and does not.
    if (b[0] == 0xfe && (b[1] & 0xc0) == 0x80) return false;  // link-local
    bool zeroUpTo15 = true;
    for (std::size_t i = 0; i < 15; ++i) zeroUpTo15 = zeroUpTo15 && b[i] == 0;
    if (zeroUpTo15 && (b[15] == 0 || b[15] == 1)) return false;  // unspecified, loopback
    return true;
  }
  return false;
}

NetworkReachability classifyInterfaces(const std::vector<NetworkInterface>& interfaces) {
  bool carrier = false;
  for (const NetworkInterface& i : interfaces) {
    if (!i.up || !i.running || i.loopback || i.hardwareType == kArpLoopback) continue;
    bool usable = false;
    for (const InterfaceAddress& a : i.addresses) usable = usable || isUsableAddress(a);
    if (!usable) continue;
    // A local network settles the answer at once, but a carrier link is only remembered, since a
    // later interface may still be local.
    if (!isCarrierInterface(i)) return NetworkReachability::ViaLocalAreaNetwork;
    carrier = true;
  }
  return carrier ? NetworkReachability::ViaCarrierData : NetworkReachability::NotReachable;
}

std::vector<NetworkInterface> systemInterfaces() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return {};
  // getifaddrs gives one entry per address; an interface is gathered under its name.
  std::map<std::string, NetworkInterface> byName;
  for (const ifaddrs* e = list; e != nullptr; e = e->ifa_next) {
    if (e->ifa_name == nullptr) continue;
    // The first entry of a name creates the interface and later ones add to it, so an IPv4 and an
    // IPv6 entry for one name end as one interface with two addresses.
    NetworkInterface& i = byName[e->ifa_name];
    i.name = e->ifa_name;
    i.up = (e->ifa_flags & IFF_UP) != 0;
    i.running = (e->ifa_flags & IFF_RUNNING) != 0;
    i.loopback = (e->ifa_flags & IFF_LOOPBACK) != 0;
    // An entry without an address still records the interface and its flags.
    if (e->ifa_addr == nullptr) continue;
    InterfaceAddress a;
    a.family = e->ifa_addr->sa_family;
    if (a.family == AF_INET) {
      const auto* in = reinterpret_cast<const sockaddr_in*>(e->ifa_addr);
      std::memcpy(a.bytes.data(), &in->sin_addr, 4);
    } else if (a.family == AF_INET6) {
      const auto* in6 = reinterpret_cast<const sockaddr_in6*>(e->ifa_addr);
      std::memcpy(a.bytes.data(), &in6->sin6_addr, 16);
    } else {
      continue;
    }
    i.addresses.push_back(a);
  }
  ::freeifaddrs(list);
  std::vector<NetworkInterface> interfaces;
  // The /sys files are read once per interface, after the grouping, and the result comes out in
  // name order.
  for (auto& [name, i] : byName) {
    i.hardwareType = hardwareType(name);
    i.deviceType = ueventDeviceType(name);
    interfaces.push_back(std::move(i));
  }
  return interfaces;
}

NetworkReachability networkReachability() {
  if (provider()) return provider()();
  return classifyInterfaces(systemInterfaces());
}

void setNetworkReachabilityProvider(std::function<NetworkReachability()> p) {
  provider() = std::move(p);
}

}  // namespace platform
