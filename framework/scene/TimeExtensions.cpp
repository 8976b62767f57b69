#include "framework/scene/TimeExtensions.h"

#include <bit>
#include <cmath>
#include <unordered_map>

#include "engine/Log.h"

namespace fw {

namespace {
// Node-based maps: a wait handed out keeps its address however much the map grows afterwards.
template <class Wait>
using WaitCache =
    std::unordered_map<float, Wait, TimeExtensions::FloatComparer, TimeExtensions::FloatComparer>;

constexpr std::size_t kInitialCapacity = 100;

template <class Wait>
WaitCache<Wait>& MakeCache() {
    static WaitCache<Wait> cache = [] {
        WaitCache<Wait> c;
        c.reserve(kInitialCapacity);
        return c;
    }();
    return cache;
}

template <class Wait>
const Wait& Lookup(WaitCache<Wait>& cache, float seconds) {
    if (auto it = cache.find(seconds); it != cache.end()) return it->second;
    // NaN never finds its own entry again and never ends; it is almost certainly a caller's bug.
    if (std::isnan(seconds)) eng::Log::Warning("TimeExtensions: a wait of NaN seconds never ends.");
    return cache.emplace(seconds, Wait(seconds)).first->second;
}
}  // namespace

bool TimeExtensions::FloatComparer::Equals(float x, float y) const {
    return x == y;
}

int32_t TimeExtensions::FloatComparer::GetHashCode(float obj) const {
    if (obj == 0.0f) return 0;  // +0 and -0 compare equal, so they must hash alike
    return std::bit_cast<int32_t>(obj);
}

const eng::WaitForSeconds& TimeExtensions::WaitForSeconds(float seconds) {
    return Lookup(MakeCache<eng::WaitForSeconds>(), seconds);
}

const eng::WaitForSecondsRealtime& TimeExtensions::WaitForSecondsRealtime(float seconds) {
    return Lookup(MakeCache<eng::WaitForSecondsRealtime>(), seconds);
}

}  // namespace fw
