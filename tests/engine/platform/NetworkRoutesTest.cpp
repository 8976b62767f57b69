/*
 * Checks how a default route is recognised in the text of the kernel's IPv4 and IPv6 routing
 * tables. The table tests pair a piece of table text and a list of interfaces taken to be up with
 * the expected answer, then run each row through the matching parser, so they do not depend on the
 * machine's network. The last test does use the live machine and ties the engine's reachability
 * answer to the same route check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/platform/NetworkRoutes.h"

using eng::NetworkRoutes;

namespace {

const std::string kV4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

std::string V4(const std::string& lines) {
    return kV4Header + lines;
}

const std::vector<std::string> kEthUp = {"eth0"};

}  // namespace

TEST(NetworkRoutes, AnIpv4DefaultRouteCountsOnlyWhenUpAndThroughALiveInterface) {
    struct Case {
        const char* name;
        std::string table;
        std::vector<std::string> up;
        bool expected;
    };
    // Flags are hexadecimal bits: 1 is up, 2 is gateway and 200 is reject, so 0003 can be used,
    // 0002 is not up, and 0201 is up but refuses traffic. Masks are byte-reversed as on a
    // little-endian machine: 00FFFFFF is a /24 and 00000080 a /1. The row whose default comes
    // second also ends without a newline.
    const Case cases[] = {
        {"default via a gateway", V4("eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"), kEthUp,
         true},
        {"default on a point-to-point link, no gateway",
         V4("wg0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n"),
         {"wg0"},
         true},
        {"only the local subnet", V4("eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"), kEthUp,
         false},
        {"default route not up", V4("eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n"), kEthUp,
         false},
        {"reject route", V4("eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n"), kEthUp, false},
        {"through an interface that is down",
         V4("eth1\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"), kEthUp, false},
        {"no interface up", V4("eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"), {}, false},
        {"destination zero but a mask (a /1 half)",
         V4("eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000080\t0\t0\t0\n"), kEthUp, false},
        {"second line is the default",
         V4("eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
            "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0"),
         kEthUp, true},
        {"header only", kV4Header, kEthUp, false},
        {"empty file", "", kEthUp, false},
        {"truncated line", V4("eth0\t00000000\t010200C0\t0003\n"), kEthUp, false},
        {"flags not hexadecimal", V4("eth0\t00000000\t010200C0\t00x3\t0\t0\t0\t00000000\t0\t0\t0\n"), kEthUp,
         false},
        {"spaces instead of tabs", V4("eth0 00000000 010200C0 0003 0 0 0 00000000 0 0 0\n"), kEthUp, true},
    };
    for (const Case& c : cases) {
        // Names the table row in a failure message, since every row fails at the same source line.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NetworkRoutes::HasDefaultRouteV4(c.table, c.up), c.expected);
    }
}

TEST(NetworkRoutes, AnIpv6DefaultRouteCountsOnlyWhenUpAndNotARejectOnLoopback) {
    // An IPv6 address has 128 bits, which the table writes as 32 hex digits without colons.
    const std::string zero(32, '0');
    const std::string gateway = "fd000000000000000000000000000001";
    // Fills one row with destination, prefix length, source, source prefix, next hop, metric, two
    // counters, flags and device. The prefix length is hexadecimal too, so "40" means /64.
    auto line = [&](const std::string& dest, const char* prefix, const std::string& hop, const char* flags,
                    const char* dev) {
        return dest + " " + prefix + " " + zero + " 00 " + hop + " 00000400 00000003 00000000 " + flags +
               "     " + dev + "\n";
    };
    struct Case {
        const char* name;
        std::string table;
        std::vector<std::string> up;
        bool expected;
    };
    // The flag bits mean the same as for IPv4: 00200200 carries the reject bit 200 and lacks the
    // up bit 1. The last row makes sure that such an entry does not end the search before a usable
    // default.
    const Case cases[] = {
        {"default via a router", line(zero, "00", gateway, "00000003", "eth0"), kEthUp, true},
        {"the kernel's unreachable default on loopback", line(zero, "00", zero, "00200200", "lo"), kEthUp,
         false},
        {"a prefix, not the default",
         line("fd000000000000000000000000000000", "40", zero, "00000001", "eth0"), kEthUp, false},
        {"zero address with a prefix length", line(zero, "40", zero, "00000001", "eth0"), kEthUp, false},
        {"default not up", line(zero, "00", gateway, "00000002", "eth0"), kEthUp, false},
        {"default through an interface that is down", line(zero, "00", gateway, "00000003", "eth1"), kEthUp,
         false},
        {"short destination", "0000 00 " + zero + " 00 " + gateway + " 0 0 0 00000003 eth0\n", kEthUp, false},
        {"empty file", "", kEthUp, false},
        {"the reject first, a real default after",
         line(zero, "00", zero, "00200200", "lo") + line(zero, "00", gateway, "00000003", "eth0"), kEthUp,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NetworkRoutes::HasDefaultRouteV6(c.table, c.up), c.expected);
    }
}

TEST(NetworkRoutes, TheLiveAnswerLeavesLoopbackOutAndIsTheEnginesAnswer) {
    for (const std::string& name : NetworkRoutes::UpInterfaces()) EXPECT_NE(name, "lo");
    // An override left in place would answer instead of the live routes.
    eng::Application::SetInternetReachabilityOverride(std::nullopt);
    // Only reachable or not is compared, because the route check cannot tell one kind of
    // connection from another.
    EXPECT_EQ(eng::Application::internetReachability() != eng::NetworkReachability::NotReachable,
              NetworkRoutes::DefaultRouteUp());
}
