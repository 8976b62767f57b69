#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Asset.h"
#include "engine/Object.h"

namespace eng {

class GameObject;
class Transform;
using Json = nlohmann::json;

/// What a field reader needs from the scene builder.
class BuildContext {
public:
    virtual ~BuildContext() = default;
    /// Queues a reference for resolution once the whole hierarchy exists. The assign function gets the
    /// object the reference names (a game object, or a live object for references out of a clone)
    /// and returns an error text, empty on success.
    virtual void DeferReference(const Json& value, std::function<std::string(GameObject*, Object*)> assign) = 0;
    /// The asset a cloning saver handed over in place of a path (assets made in code have none).
    virtual std::shared_ptr<Asset> LiveAsset(const Json& value) { return nullptr; }
};

/// What a field writer needs from the saver.
class SaveContext {
public:
    virtual ~SaveContext() = default;
    virtual Json WriteReference(const Object* target) = 0;
    /// How an asset field is written: its content path, unless the saver keeps the asset itself.
    virtual Json WriteAsset(const std::shared_ptr<Asset>& asset) { return asset ? Json(asset->path) : Json(nullptr); }
};

template <class M, class Enable = void>
struct FieldCodec;  // an unsupported field type fails to compile here

inline std::string JsonKind(const Json& j) {
    return j.type_name();
}

template <>
struct FieldCodec<bool> {
    static constexpr bool isReference = false;
    static void Read(bool& dst, const Json& j, BuildContext&) {
        if (!j.is_boolean()) throw std::runtime_error("expected a boolean, got " + JsonKind(j));
        dst = j.get<bool>();
    }
    static Json Write(const bool& v, SaveContext&) { return v; }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    static constexpr bool isReference = false;
    static void Read(M& dst, const Json& j, BuildContext&) {
        if (!j.is_number_integer()) throw std::runtime_error("expected an integer, got " + JsonKind(j));
        dst = j.get<M>();
    }
    static Json Write(const M& v, SaveContext&) { return v; }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_enum_v<M>>> {
    static constexpr bool isReference = false;
    static void Read(M& dst, const Json& j, BuildContext&) {
        if (!j.is_number_integer()) throw std::runtime_error("expected an integer, got " + JsonKind(j));
        dst = M(j.get<int64_t>());
    }
    static Json Write(const M& v, SaveContext&) { return int64_t(v); }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_floating_point_v<M>>> {
    static constexpr bool isReference = false;
    static void Read(M& dst, const Json& j, BuildContext&) {
        if (!j.is_number()) throw std::runtime_error("expected a number, got " + JsonKind(j));
        dst = j.get<M>();
    }
    static Json Write(const M& v, SaveContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static constexpr bool isReference = false;
    static void Read(std::string& dst, const Json& j, BuildContext&) {
        if (!j.is_string()) throw std::runtime_error("expected a string, got " + JsonKind(j));
        dst = j.get<std::string>();
    }
    static Json Write(const std::string& v, SaveContext&) { return v; }
};

/// Reads N numbers from an array.
inline void ReadNumbers(const Json& j, float* out, int n, const char* what) {
    if (!j.is_array() || int(j.size()) != n)
        throw std::runtime_error(std::string("expected ") + what + " (an array of " + std::to_string(n) +
                                 " numbers), got " + JsonKind(j));
    for (int i = 0; i < n; ++i) {
        if (!j[size_t(i)].is_number()) throw std::runtime_error(std::string("expected numbers in ") + what);
        out[i] = j[size_t(i)].get<float>();
    }
}

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static constexpr bool isReference = false;
    static void Read(V& dst, const Json& j, BuildContext&) {
        // Colours may also be written "#RRGGBB" or "#RRGGBBAA".
        if constexpr (N == 4) {
            if (j.is_string()) {
                const std::string s = j.get<std::string>();
                if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                    s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                    const uint32_t v = uint32_t(std::stoul(s.substr(1), nullptr, 16));
                    if (s.size() == 7)
                        dst = V((v >> 16 & 255) / 255.0f, (v >> 8 & 255) / 255.0f, (v & 255) / 255.0f, 1.0f);
                    else
                        dst = V((v >> 24 & 255) / 255.0f, (v >> 16 & 255) / 255.0f, (v >> 8 & 255) / 255.0f,
                                (v & 255) / 255.0f);
                    return;
                }
                throw std::runtime_error("expected a colour \"#RRGGBB[AA]\", got \"" + s + "\"");
            }
        }
        float v[N];
        ReadNumbers(j, v, N, N == 2 ? "a 2-vector" : N == 3 ? "a 3-vector" : "a 4-vector");
        for (int i = 0; i < N; ++i) dst[i] = v[i];
    }
    static Json Write(const V& v, SaveContext&) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

glm::quat EulerToQuatForCodec(const glm::vec3& degrees);

template <>
struct FieldCodec<glm::quat> {
    static constexpr bool isReference = false;
    /// [x, y, z] Euler degrees or [x, y, z, w].
    static void Read(glm::quat& dst, const Json& j, BuildContext&) {
        if (j.is_array() && j.size() == 3) {
            float e[3];
            ReadNumbers(j, e, 3, "Euler angles");
            dst = EulerToQuatForCodec({e[0], e[1], e[2]});
            return;
        }
        float q[4];
        ReadNumbers(j, q, 4, "a quaternion");
        dst = glm::quat(q[3], q[0], q[1], q[2]);
    }
    static Json Write(const glm::quat& q, SaveContext&) { return Json::array({q.x, q.y, q.z, q.w}); }
};

template <>
struct FieldCodec<AnimationCurve> {
    static constexpr bool isReference = false;
    /// An array of keys, each [time, value] or [time, value, inTangent, outTangent].
    static void Read(AnimationCurve& dst, const Json& j, BuildContext&) {
        if (!j.is_array()) throw std::runtime_error("expected a curve (an array of keys), got " + JsonKind(j));
        dst.keys.clear();
        for (auto& k : j) {
            if (!k.is_array() || (k.size() != 2 && k.size() != 4))
                throw std::runtime_error("a curve key is [time, value] or [time, value, inTangent, outTangent]");
            float v[4] = {0, 0, 0, 0};
            ReadNumbers(k, v, int(k.size()), "a curve key");
            dst.keys.push_back({v[0], v[1], v[2], v[3]});
        }
    }
    static Json Write(const AnimationCurve& c, SaveContext&) {
        Json a = Json::array();
        for (auto& k : c.keys) a.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
        return a;
    }
};

template <class M>
struct FieldCodec<std::vector<M>> {
    static constexpr bool isReference = FieldCodec<M>::isReference;
    static void Read(std::vector<M>& dst, const Json& j, BuildContext& ctx) {
        if (!j.is_array()) throw std::runtime_error("expected an array, got " + JsonKind(j));
        dst.clear();
        dst.resize(j.size());  // sized once: deferred references keep pointing at the elements
        for (size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<M>::Read(dst[i], j[i], ctx);
            } catch (const std::exception& e) {
                throw std::runtime_error("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    static Json Write(const std::vector<M>& v, SaveContext& ctx) {
        Json a = Json::array();
        for (auto& e : v) a.push_back(FieldCodec<M>::Write(e, ctx));
        return a;
    }
};

template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static constexpr bool isReference = false;
    /// A path under the content folder, or null.
    static void Read(std::shared_ptr<A>& dst, const Json& j, BuildContext& ctx) {
        if (j.is_null()) {
            dst.reset();
            return;
        }
        if (j.is_object()) {
            if (auto live = std::dynamic_pointer_cast<A>(ctx.LiveAsset(j))) {
                dst = std::move(live);
                return;
            }
        }
        if (!j.is_string()) throw std::runtime_error("expected an asset path, got " + JsonKind(j));
        std::string error;
        dst = Assets::Load<A>(j.get<std::string>(), &error);
        if (!dst) throw std::runtime_error(error);
    }
    static Json Write(const std::shared_ptr<A>& a, SaveContext& ctx) { return ctx.WriteAsset(a); }
};

template <class T>
class Ref;

/// Resolves a referenced game object to the handle type T.
template <class T>
T* CastReferenceTarget(GameObject* object, Object* live);

template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr bool isReference = true;
    /// A path of object names from the file's top level ("Rig/Pivot/Camera"), or null.
    static void Read(Ref<T>& dst, const Json& j, BuildContext& ctx) {
        dst.Reset();
        if (j.is_null()) return;
        if (!j.is_string() && !j.is_object())
            throw std::runtime_error("expected an object path, got " + JsonKind(j));
        Ref<T>* target = &dst;
        ctx.DeferReference(j, [target](GameObject* object, Object* live) -> std::string {
            T* t = CastReferenceTarget<T>(object, live);
            if (!t) return "the object named there has no component of the field's type";
            *target = Ref<T>(t);
            return {};
        });
    }
    static Json Write(const Ref<T>& r, SaveContext& ctx) { return ctx.WriteReference(r.Get()); }
};

}  // namespace eng
