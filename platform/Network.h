// Whether the internet can be reached, and how, for the Settings screen. On the
// desktop the answer comes from the system's network interfaces.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class NetworkReachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };

// One address of an interface: AF_INET (4 bytes used) or AF_INET6 (16 bytes).
struct InterfaceAddress {
  int family = 0;
  std::array<std::uint8_t, 16> bytes{};
};

// What the system tells of one network interface.
struct NetworkInterface {
  std::string name;
  bool up = false;       // IFF_UP
  bool running = false;  // IFF_RUNNING: a carrier or link is there
  bool loopback = false;
  int hardwareType = -1;   // /sys/class/net/<name>/type (ARPHRD_*), -1 when unknown
  std::string deviceType;  // DEVTYPE of /sys/class/net/<name>/uevent ("wwan", "wlan", ...)
  std::vector<InterfaceAddress> addresses;
};

// A mobile broadband link: a WWAN device, a point-to-point or raw-IP modem link, or
// one of the names modem drivers give.
bool isCarrierInterface(const NetworkInterface& interface);
// An address that can carry traffic beyond the link: not link-local (169.254/16,
// fe80::/10), not loopback, not unspecified.
bool isUsableAddress(const InterfaceAddress& address);

// Any interface that is up, running, not loopback and has a usable address reaches
// the network; a local area network is preferred to carrier data when both are
// there, as a phone sends its traffic over Wi-Fi when it has it.
NetworkReachability classifyInterfaces(const std::vector<NetworkInterface>& interfaces);

// The system's interfaces now (getifaddrs and /sys/class/net); empty when they cannot
// be listed.
std::vector<NetworkInterface> systemInterfaces();

// The reachability now: the provider's answer when one is set, else the system's.
NetworkReachability networkReachability();
// Replaces where networkReachability() looks (tests of the screens); an empty
// function goes back to the system.
void setNetworkReachabilityProvider(std::function<NetworkReachability()> provider);

}  // namespace platform
