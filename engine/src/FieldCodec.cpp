/*
 * Converts field values to and from JSON for loading and saving scenes of typed data. The codec
 * functions check kind, length and range and throw a runtime_error that says what was expected;
 * the FieldCodec types build on them. Writers emit a form that the matching reader accepts, so
 * saved values can be loaded again.
 */
#include "engine/FieldCodec.h"

#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Transform.h"

namespace eng {

void SaveContext::WriteAsset(const std::shared_ptr<Asset>& asset, Json& out) {
    // An asset is saved as its path, not its contents; no asset becomes null.
    out = asset ? Json(asset->path) : Json(nullptr);
}

namespace codec {

std::string Kind(const Json& j) {
    return j.type_name();
}
bool IsNull(const Json& j) {
    return j.is_null();
}
bool IsString(const Json& j) {
    return j.is_string();
}
bool IsObject(const Json& j) {
    return j.is_object();
}

int64_t ReadInteger(const Json& j, int64_t min, int64_t max) {
    // A number written as 3.0 is stored as floating point and is refused here.
    if (!j.is_number_integer()) throw std::runtime_error("expected an integer, got " + Kind(j));
    // An unsigned value above INT64_MAX would wrap when read as signed: 9223372036854775808 would
    // turn negative and could slip past the range test.
    const bool tooLarge = j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX);
    const int64_t v = tooLarge ? INT64_MAX : j.get<int64_t>();
    if (tooLarge || v < min || v > max)
        throw std::runtime_error("expected an integer from " + std::to_string(min) + " to " +
                                 std::to_string(max) + ", got " + j.dump());
    return v;
}

double ReadNumber(const Json& j, double limit) {
    if (!j.is_number()) throw std::runtime_error("expected a number, got " + Kind(j));
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > limit)
        throw std::runtime_error("the number " + j.dump() + " is out of range");
    return v;
}

std::string ReadString(const Json& j) {
    if (!j.is_string()) throw std::runtime_error("expected a string, got " + Kind(j));
    return j.get<std::string>();
}

void WriteInteger(Json& out, int64_t v) {
    out = v;
}
void WriteUnsigned(Json& out, uint64_t v) {
    out = v;
}
void WriteNumber(Json& out, double v) {
    out = v;
}
void WriteString(Json& out, const std::string& v) {
    out = v;
}

size_t ArraySize(const Json& j) {
    if (!j.is_array()) throw std::runtime_error("expected an array, got " + Kind(j));
    return j.size();
}

// The index is not checked, so j must be an array and i below ArraySize.
const Json& Element(const Json& j, size_t i) {
    return j[i];
}
void MakeArray(Json& out) {
    out = Json::array();
}

// Adds a null slot for the caller to fill. The reference lasts until the next append, which may
// move the elements.
Json& Append(Json& out) {
    out.push_back(nullptr);
    return out.back();
}

void ReadNumbers(const Json& j, float* out, int n, const char* what) {
    if (!j.is_array() || int(j.size()) != n)
        throw std::runtime_error(std::string("expected ") + what + " (an array of " + std::to_string(n) +
                                 " numbers), got " + Kind(j));
    for (int i = 0; i < n; ++i) {
        if (!j[size_t(i)].is_number()) throw std::runtime_error(std::string("expected numbers in ") + what);
        // The limit of FLT_MAX keeps a large double from becoming infinity in the cast.
        out[i] = float(ReadNumber(j[size_t(i)], FLT_MAX));
    }
}

void WriteNumbers(Json& out, const float* v, int n) {
    out = Json::array();
    for (int i = 0; i < n; ++i) out.push_back(v[i]);
}

// False means the value is not a string, so the caller can try another form; a string that is not
// a valid colour throws instead.
bool ReadColourString(const Json& j, float rgba[4]) {
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
        s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
        throw std::runtime_error("expected a colour \"#RRGGBB[AA]\", got \"" + s + "\"");
    const uint32_t v = uint32_t(std::stoul(s.substr(1), nullptr, 16));
    // Without an alpha pair the colour is opaque.
    const uint32_t rgbaBits = s.size() == 7 ? (v << 8 | 255) : v;
    // Takes the bytes from the top down: "#FF8000" has become 0xFF8000FF, which gives 1, about
    // 0.502, 0 and 1.
    for (int i = 0; i < 4; ++i) rgba[i] = (rgbaBits >> (24 - 8 * i) & 255) / 255.0f;
    return true;
}

}  // namespace codec

void FieldCodec<bool>::Read(bool& dst, const Json& j, BuildContext&) {
    if (!j.is_boolean()) throw std::runtime_error("expected a boolean, got " + codec::Kind(j));
    dst = j.get<bool>();
}

void FieldCodec<bool>::Write(const bool& v, Json& out, SaveContext&) {
    out = v;
}

void FieldCodec<glm::quat>::Read(glm::quat& dst, const Json& j, BuildContext&) {
    // The length picks the form: three numbers are Euler angles, four are a quaternion.
    if (j.is_array() && j.size() == 3) {
        float e[3];
        codec::ReadNumbers(j, e, 3, "Euler angles");
        dst = EulerToQuat({e[0], e[1], e[2]});
        return;
    }
    float q[4];
    codec::ReadNumbers(j, q, 4, "a quaternion");
    // JSON holds x, y, z, w, but this constructor takes w first.
    dst = glm::quat(q[3], q[0], q[1], q[2]);
}

void FieldCodec<glm::quat>::Write(const glm::quat& q, Json& out, SaveContext&) {
    out = Json::array({q.x, q.y, q.z, q.w});
}

void FieldCodec<AnimationCurve>::Read(AnimationCurve& dst, const Json& j, BuildContext&) {
    if (!j.is_array()) throw std::runtime_error("expected a curve (an array of keys), got " + codec::Kind(j));
    // Reading replaces the old keys instead of adding to them.
    dst.keys.clear();
    for (auto& k : j) {
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            throw std::runtime_error("a curve key is [time, value] or [time, value, inTangent, outTangent]");
        // A two-number key keeps zero tangents, so [1, 5] becomes a flat key of value 5 at time 1.
        float v[4] = {0, 0, 0, 0};
        codec::ReadNumbers(k, v, int(k.size()), "a curve key");
        dst.keys.push_back({v[0], v[1], v[2], v[3]});
    }
}

// Writes the four-number form even for keys that were read from two.
void FieldCodec<AnimationCurve>::Write(const AnimationCurve& c, Json& out, SaveContext&) {
    out = Json::array();
    for (auto& k : c.keys) out.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
}

}  // namespace eng
