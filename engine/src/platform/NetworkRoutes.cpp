#include "engine/platform/NetworkRoutes.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <net/route.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace eng {
namespace {

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at < line.size()) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) break;
        size_t end = line.find_first_of(" \t", at);
        out.push_back(line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        at = end;
    }
    return out;
}

// A field of hexadecimal digits; -1 for anything else, so a damaged line never counts.
long long Hex(std::string_view field) {
    if (field.empty() || field.size() > 16) return -1;
    long long value = 0;
    for (char c : field) {
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0) return -1;
        value = value * 16 + d;
    }
    return value;
}

bool AllZero(std::string_view field) {
    return !field.empty() && field.find_first_not_of('0') == std::string_view::npos;
}

bool Listed(std::string_view name, const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Calls each(line) for every line of the table.
template <class F>
bool AnyLine(std::string_view table, F each) {
    size_t start = 0;
    while (start < table.size()) {
        size_t end = table.find('\n', start);
        std::string_view line =
            table.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (each(line)) return true;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return false;
}

std::string ReadSmallFile(const char* path) {
    std::string text;
    if (std::FILE* f = std::fopen(path, "re")) {
        char chunk[4096];
        size_t n;
        // The tables of a desktop hold a few lines; a router's full table is not ours to read whole.
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && text.size() < (1u << 20))
            text.append(chunk, n);
        std::fclose(f);
    }
    return text;
}

}  // namespace

bool NetworkRoutes::HasDefaultRouteV4(std::string_view table, const std::vector<std::string>& upInterfaces) {
    // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT; the first line is a header.
    return AnyLine(table, [&](std::string_view line) {
        std::vector<std::string_view> f = Fields(line);
        if (f.size() < 8) return false;
        const long long flags = Hex(f[3]);
        return flags >= 0 && (flags & RTF_UP) && !(flags & RTF_REJECT) && AllZero(f[1]) && AllZero(f[7]) &&
               Listed(f[0], upInterfaces);
    });
}

bool NetworkRoutes::HasDefaultRouteV6(std::string_view table, const std::vector<std::string>& upInterfaces) {
    // Destination, its prefix length, source, its prefix length, next hop, metric, reference count,
    // use count, flags, device; no header.
    return AnyLine(table, [&](std::string_view line) {
        std::vector<std::string_view> f = Fields(line);
        if (f.size() < 10 || f[0].size() != 32) return false;
        const long long flags = Hex(f[8]);
        return flags >= 0 && (flags & RTF_UP) && !(flags & RTF_REJECT) && AllZero(f[0]) && Hex(f[1]) == 0 &&
               Listed(f[9], upInterfaces);
    });
}

std::vector<std::string> NetworkRoutes::UpInterfaces() {
    std::vector<std::string> names;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return names;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        if (!a->ifa_name || !(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        if (!Listed(a->ifa_name, names)) names.emplace_back(a->ifa_name);
    }
    freeifaddrs(list);
    return names;
}

bool NetworkRoutes::DefaultRouteUp() {
    const std::vector<std::string> up = UpInterfaces();
    if (up.empty()) return false;
    return HasDefaultRouteV4(ReadSmallFile("/proc/net/route"), up) ||
           HasDefaultRouteV6(ReadSmallFile("/proc/net/ipv6_route"), up);
}

}  // namespace eng
