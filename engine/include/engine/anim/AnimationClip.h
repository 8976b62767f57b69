#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/Reflection.h"
#include "engine/Transform.h"

namespace eng {

/// Which local value of a transform an animation track drives.
enum class AnimationProperty { Position, Rotation, Scale };

/// Keyed motion of a transform hierarchy, loaded from JSON:
/// {"length": s, "loop": bool, "tracks": [{"path": "Spine/ArmR", "property": "rotation"|"position"|
/// "scale", "keys": [[t, x, y, z], ...]}]}. Paths are relative to the animated object ("" is the object
/// itself); rotation keys are Euler degrees (Z, then X, then Y). Values are linear between keys,
/// rotations take the shortest turn between neighbouring keys, and hold flat outside the keys.
class AnimationClip : public Asset {
  public:
    /// The keys of one property of one transform, sorted by time.
    struct Track {
        std::string path;
        AnimationProperty property = AnimationProperty::Position;
        std::vector<float> times;
        std::vector<Vec3> values;     // as written (Euler degrees for rotation)
        std::vector<Quat> rotations;  // rotation tracks only, one per key

        /// Position or scale at a time into the clip.
        Vec3 SampleVector(float time) const;
        /// Rotation at a time into the clip.
        Quat SampleRotation(float time) const;
    };

    float length = 1.0f;
    bool loop = false;
    std::vector<Track> tracks;

    static std::shared_ptr<AnimationClip> LoadAsset(const std::string& fullPath, std::string& error);
    /// A clip from parsed data; label names the source in errors.
    static std::shared_ptr<AnimationClip> FromJson(const Json& data, const std::string& label,
                                                   std::string& error);
};

}  // namespace eng
