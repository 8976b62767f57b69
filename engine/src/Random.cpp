/*
 * Produces pseudo-random numbers from one global state, so every draw, of whatever kind, shifts
 * the results of the draws after it. InitState derives the four state words from a seed; without
 * it the built-in words are used. The other methods all draw through NextUInt.
 */
#include "engine/Random.h"

#include <cmath>

namespace eng {
namespace {
uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};

uint32_t Rotl(uint32_t x, int k) {
    // k must lie in 1 to 31, because k = 0 would shift right by the full width, which is
    // undefined.
    return (x << k) | (x >> (32 - k));
}

uint32_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 16);
}
}  // namespace

void Random::InitState(uint32_t seed) {
    uint64_t x = seed;
    for (auto& v : s) v = SplitMix(x);
    // The step in NextUInt turns an all-zero state into itself, so one bit has to be set.
    if (!(s[0] | s[1] | s[2] | s[3])) s[0] = 1;
}

uint32_t Random::NextUInt() {
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The span is taken in 64 bits because it can exceed int. The product's high half maps a draw
    // to 0 up to span - 1: 0x80000000 with span 10 gives 5.
    const uint64_t span = uint64_t(int64_t(maxExclusive) - minInclusive);
    return int(int64_t(minInclusive) + int64_t((uint64_t(NextUInt()) * span) >> 32));
}

float Random::value() {
    // 24 bits fit a float exactly, and dividing by 2^24 - 1 makes 1.0 reachable.
    return float(NextUInt() >> 8) / float((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

glm::vec3 Random::insideUnitSphere() {
    // Points of the cube outside the sphere are drawn again, which keeps the density even; the
    // number of draws therefore varies.
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace eng
