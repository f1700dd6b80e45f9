/*
 * Checks how a list of network interfaces is reduced to one reachability value, and where that
 * value comes from. The helpers build interfaces by hand, so the classification table runs without
 * looking at the machine's own network. The last two tests do read the running system: one
 * compares the current answer with a fresh classification of its interfaces, the other looks for
 * the loopback among them.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Network.h"

namespace {

using platform::NetworkInterface;
using platform::NetworkReachability;

platform::InterfaceAddress address(const char* text) {
  platform::InterfaceAddress a;
  a.family = std::strchr(text, ':') ? AF_INET6 : AF_INET;
  EXPECT_EQ(inet_pton(a.family, text, a.bytes.data()), 1) << text;
  return a;
}

// An interface that is up and running with the given addresses.
NetworkInterface live(const std::string& name, std::vector<const char*> addresses,
                      int hardwareType = 1, const std::string& deviceType = "") {
  NetworkInterface i;
  i.name = name;
  i.up = i.running = true;
  i.hardwareType = hardwareType;
  i.deviceType = deviceType;
  for (const char* a : addresses) i.addresses.push_back(address(a));
  return i;
}

// Works on a copy and keeps the addresses and device type, so in the table the two flags are the
// sole reason for NotReachable.
NetworkInterface down(NetworkInterface i) {
  i.up = false;
  i.running = false;
  return i;
}

// Leaves up set, unlike down(), so an interface that is enabled but not running is tested apart
// from one that is switched off.
NetworkInterface noCarrier(NetworkInterface i) {
  i.running = false;
  return i;
}

NetworkInterface loopback() {
  NetworkInterface i = live("lo", {"127.0.0.1", "::1"}, 772);
  i.loopback = true;
  return i;
}

}  // namespace

TEST(Network, ClassifiesTheInterfacesAsTheSettingsScreenShowsThem) {
  struct Case {
    const char* what;
    std::vector<NetworkInterface> interfaces;
    NetworkReachability expected;
  };
  // In the last case the WWAN interface comes first, so a classifier that took the first usable
  // interface would answer ViaCarrierData and fail.
  const Case cases[] = {
      {"none at all", {}, NetworkReachability::NotReachable},
      {"loopback only", {loopback()}, NetworkReachability::NotReachable},
      {"wired with IPv4",
       {loopback(), live("eth0", {"192.168.1.20"})},
       NetworkReachability::ViaLocalAreaNetwork},
      {"Wi-Fi with IPv6 only",
       {live("wlp2s0", {"2001:db8::5"}, 1, "wlan")},
       NetworkReachability::ViaLocalAreaNetwork},
      {"wired but down", {down(live("eth0", {"10.0.0.2"}))}, NetworkReachability::NotReachable},
      {"up without a carrier",
       {noCarrier(live("eth0", {"10.0.0.2"}))},
       NetworkReachability::NotReachable},
      {"up without an address", {live("eth0", {})}, NetworkReachability::NotReachable},
      {"link-local addresses only",
       {live("eth0", {"169.254.3.4", "fe80::1"})},
       NetworkReachability::NotReachable},
      {"WWAN device",
       {loopback(), live("wwan0", {"10.64.1.2"}, 519, "wwan")},
       NetworkReachability::ViaCarrierData},
      {"modem by its device type alone",
       {live("mbim0", {"10.64.1.2"}, 1, "wwan")},
       NetworkReachability::ViaCarrierData},
      {"point-to-point modem link",
       {live("ppp0", {"100.70.0.9"}, 512)},
       NetworkReachability::ViaCarrierData},
      {"phone data by its driver's name",
       {live("rmnet_data0", {"2001:db8::9"}, 530)},
       NetworkReachability::ViaCarrierData},
      {"modem down",
       {down(live("wwan0", {"10.64.1.2"}, 519, "wwan"))},
       NetworkReachability::NotReachable},
      {"LAN and data: the LAN carries the traffic",
       {live("wwan0", {"10.64.1.2"}, 519, "wwan"), live("wlan0", {"192.168.0.7"}, 1, "wlan")},
       NetworkReachability::ViaLocalAreaNetwork},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::classifyInterfaces(c.interfaces), c.expected) << c.what;
}

TEST(Network, ProviderReplacesTheSystemUntilCleared) {
  platform::setNetworkReachabilityProvider([] { return NetworkReachability::ViaCarrierData; });
  EXPECT_EQ(platform::networkReachability(), NetworkReachability::ViaCarrierData);
  // Clearing also matters for later tests: the provider is process-wide and would go on answering
  // for them.
  platform::setNetworkReachabilityProvider(nullptr);
  // The system's answer again: whatever this machine has, it agrees with its interfaces.
  EXPECT_EQ(platform::networkReachability(),
            platform::classifyInterfaces(platform::systemInterfaces()));
}

TEST(Network, SystemInterfacesIncludeTheLoopbackWithItsAddress) {
  const auto interfaces = platform::systemInterfaces();
  // Points into interfaces, so that vector must outlive it. The ASSERT below ends the test before
  // a null pointer is read.
  const NetworkInterface* lo = nullptr;
  for (const auto& i : interfaces)
    if (i.loopback) lo = &i;
  ASSERT_NE(lo, nullptr);
  EXPECT_TRUE(lo->up);
  EXPECT_EQ(lo->hardwareType, 772);
  EXPECT_FALSE(lo->addresses.empty());
}
