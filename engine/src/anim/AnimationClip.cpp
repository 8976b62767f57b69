/*
 * Loads animation clips from JSON and samples their tracks at a given time. FromJson stops at the
 * first problem and returns null with a labelled error, so each track of a finished clip has at
 * least one key and its times never run backwards. The samplers build on that: they hold the end
 * values outside the keys and blend between the two neighbouring keys inside them.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/SceneLoader.h"

namespace eng {

namespace {
// Index of the key at or before time (clamped into range); callers handle the ends.
size_t SegmentStart(const std::vector<float>& times, float time) {
    // upper_bound finds the first key after time, so the one before it is wanted. With times 0, 1,
    // 1, 2 and time 1, this returns index 2, the later of the equal keys.
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return it == times.begin() ? 0 : size_t(it - times.begin()) - 1;
}
}  // namespace

Vec3 AnimationClip::Track::SampleVector(float time) const {
    if (values.empty()) return Vec3(0);
    if (time <= times.front()) return values.front();
    if (time >= times.back()) return values.back();
    // The two checks above leave time strictly between the first and last key, so i + 1 is a valid
    // index.
    const size_t i = SegmentStart(times, time);
    const float span = times[i + 1] - times[i];
    const float f = span > 0 ? (time - times[i]) / span : 1.0f;
    return glm::mix(values[i], values[i + 1], f);
}

Quat AnimationClip::Track::SampleRotation(float time) const {
    if (rotations.empty()) return Quat(1, 0, 0, 0);
    if (time <= times.front()) return rotations.front();
    if (time >= times.back()) return rotations.back();
    const size_t i = SegmentStart(times, time);
    const float span = times[i + 1] - times[i];
    const float f = span > 0 ? (time - times[i]) / span : 1.0f;
    // glm's slerp takes the shorter way round, so keys at 350 and 10 degrees about one axis are
    // joined by a 20 degree turn.
    return glm::normalize(glm::slerp(rotations[i], rotations[i + 1], f));
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, const std::string& label,
                                                       std::string& error) {
    // Fills in error and returns a null pointer that converts to the function's result, so each
    // check can return it directly.
    auto fail = [&](const std::string& where, const std::string& why) {
        error = label + ": " + where + (where.empty() ? "" : ": ") + why;
        return nullptr;
    };
    if (!j.is_object()) return fail("", "an animation clip is a JSON object");
    auto clip = std::make_shared<AnimationClip>();
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "length" && it.key() != "loop" && it.key() != "tracks")
            return fail(it.key(), "unknown key");
    bool lengthGiven = false;
    if (j.contains("length")) {
        if (!j["length"].is_number() || j["length"].get<float>() < 0)
            return fail("length", "expected a number of seconds, at least 0");
        clip->length = j["length"].get<float>();
        lengthGiven = true;
    }
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) return fail("loop", "expected a boolean");
        clip->loop = j["loop"].get<bool>();
    }
    if (!j.contains("tracks") || !j["tracks"].is_array())
        return fail("tracks", "expected an array of tracks");
    float lastKey = 0;
    const Json& tracks = j["tracks"];
    for (size_t ti = 0; ti < tracks.size(); ++ti) {
        const std::string where = "tracks[" + std::to_string(ti) + "]";
        const Json& tj = tracks[ti];
        if (!tj.is_object()) return fail(where, "expected an object");
        Track t;
        if (!tj.contains("path") || !tj["path"].is_string())
            return fail(where + ".path", "expected a string");
        t.path = tj["path"].get<std::string>();
        const std::string prop = tj.value("property", std::string());
        if (prop == "position")
            t.property = AnimationProperty::Position;
        else if (prop == "rotation")
            t.property = AnimationProperty::Rotation;
        else if (prop == "scale")
            t.property = AnimationProperty::Scale;
        else
            return fail(where + ".property",
                        "expected \"position\", \"rotation\" or \"scale\", got '" + prop + "'");
        if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty())
            return fail(where + ".keys", "expected a non-empty array of [t, x, y, z]");
        for (size_t ki = 0; ki < tj["keys"].size(); ++ki) {
            const Json& k = tj["keys"][ki];
            float v[4];
            try {
                // ReadNumbers reports a malformed key by throwing; the catch turns that into an
                // ordinary load error naming the key.
                codec::ReadNumbers(k, v, 4, "a key [t, x, y, z]");
            } catch (const std::exception& e) {
                return fail(where + ".keys[" + std::to_string(ki) + "]", e.what());
            }
            // Equal times are accepted, which lets a track jump from one value to another at that
            // moment.
            if (!t.times.empty() && v[0] < t.times.back())
                return fail(where + ".keys[" + std::to_string(ki) + "]", "keys must be in time order");
            t.times.push_back(v[0]);
            t.values.emplace_back(v[1], v[2], v[3]);
            // Converted once here, so rotations stays index for index with times and sampling
            // needs no trigonometry on Euler angles.
            if (t.property == AnimationProperty::Rotation)
                t.rotations.push_back(EulerToQuat({v[1], v[2], v[3]}));
        }
        lastKey = std::max(lastKey, t.times.back());
        clip->tracks.push_back(std::move(t));
    }
    // Without an explicit length the clip ends at the latest key of all tracks, or at 0 when there
    // are no tracks.
    if (!lengthGiven) clip->length = lastKey;
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadAsset(const std::string& fullPath, std::string& error) {
    Json j;
    if (!SceneLoader::ReadJsonFile(fullPath, j, error)) return nullptr;
    return FromJson(j, fullPath, error);
}

}  // namespace eng
