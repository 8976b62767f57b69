#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// Whether traffic can leave this machine: some interface other than loopback is up and running and
/// the kernel holds a default route through it. Reads getifaddrs and the two small route tables under
/// /proc/net, so asking once a second costs a few tens of microseconds.
class NetworkRoutes {
  public:
    /// True when an IPv4 route table (the text of /proc/net/route) holds a usable default route
    /// (destination and mask 0, flag "up") through one of the named interfaces.
    static bool HasDefaultRouteV4(std::string_view table, const std::vector<std::string>& upInterfaces);
    /// The same for an IPv6 table (the text of /proc/net/ipv6_route): destination ::/0, flag "up",
    /// not a reject route.
    static bool HasDefaultRouteV6(std::string_view table, const std::vector<std::string>& upInterfaces);
    /// Names of the interfaces that are up and running, loopback left out.
    static std::vector<std::string> UpInterfaces();
    /// An interface is up and a default route (IPv4 or IPv6) leads through it, on the live system.
    static bool DefaultRouteUp();
};

}  // namespace eng
