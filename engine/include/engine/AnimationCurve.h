#pragma once
#include <vector>

namespace eng {

struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

/// A keyed float curve sampled by time: cubic Hermite between keys, held flat outside them.
/// A curve without keys is the identity (linear progress).
class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) : keys(std::move(keys)) {}
    std::vector<Keyframe> keys;

    int length() const { return int(keys.size()); }
    float Evaluate(float time) const;
    /// A straight line through two points (tangents set to the slope).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    /// An S-curve through two points with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
};

}  // namespace eng
