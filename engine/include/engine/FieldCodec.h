#pragma once
#include <cfloat>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Asset.h"
#include "engine/JsonFwd.h"
#include "engine/Object.h"

namespace eng {

class GameObject;
class Transform;

/// What a field reader needs from the scene builder.
class BuildContext {
  public:
    virtual ~BuildContext() = default;
    /// Queues a reference for resolution once the whole hierarchy exists. The assign function gets the
    /// object the reference names (a game object, or a live object for references out of a clone)
    /// and returns an error text, empty on success.
    virtual void DeferReference(const Json& value,
                                std::function<std::string(GameObject*, Object*)> assign) = 0;
    /// The asset a cloning saver handed over in place of a path (assets made in code have none).
    virtual std::shared_ptr<Asset> LiveAsset(const Json& value) { return nullptr; }
    /// Told of every asset a field names by path once it is loaded; throws when the asset is unusable.
    /// The scene builder checks a template's objects here, so a broken template fails the load of the
    /// scene that names it instead of its first use.
    virtual void AssetNamed(const std::shared_ptr<Asset>& asset) {}
};

/// What a field writer needs from the saver.
class SaveContext {
  public:
    virtual ~SaveContext() = default;
    /// Writes a reference to a live object (null for none) into out.
    virtual void WriteReference(const Object* target, Json& out) = 0;
    /// How an asset field is written: its content path, unless the saver keeps the asset itself.
    virtual void WriteAsset(const std::shared_ptr<Asset>& asset, Json& out);
};

/// The JSON access the codecs need, out of line so that the codec templates, which every component
/// source instantiates, compile against the JSON declarations alone.
namespace codec {
/// The JSON type's name for error texts ("string", "array", ...).
std::string Kind(const Json& j);
bool IsNull(const Json& j);
bool IsString(const Json& j);
bool IsObject(const Json& j);
/// The value, or an error naming what was expected and what was found.
/// An integer from min to max; out of that range is an error, not a silent truncation.
int64_t ReadInteger(const Json& j, int64_t min = INT64_MIN, int64_t max = INT64_MAX);
/// A finite number whose magnitude stays within limit (a float's range for float fields).
double ReadNumber(const Json& j, double limit = DBL_MAX);
std::string ReadString(const Json& j);
void WriteInteger(Json& out, int64_t v);
void WriteUnsigned(Json& out, uint64_t v);
void WriteNumber(Json& out, double v);
void WriteString(Json& out, const std::string& v);
/// The length of an array, or an error when j is not one.
size_t ArraySize(const Json& j);
const Json& Element(const Json& j, size_t i);
/// Makes out an empty array.
void MakeArray(Json& out);
/// Appends a null element to the array out and returns it.
Json& Append(Json& out);
/// Reads n numbers from an array; what names the value in the error ("a 3-vector").
void ReadNumbers(const Json& j, float* out, int n, const char* what);
void WriteNumbers(Json& out, const float* v, int n);
/// Reads a colour written "#RRGGBB" or "#RRGGBBAA"; false when j is not a string at all.
bool ReadColourString(const Json& j, float rgba[4]);
}  // namespace codec

template <class M, class Enable = void>
struct FieldCodec;  // an unsupported field type fails to compile here

template <>
struct FieldCodec<bool> {
    static constexpr bool isReference = false;
    static void Read(bool& dst, const Json& j, BuildContext&);
    static void Write(const bool& v, Json& out, SaveContext&);
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    static constexpr bool isReference = false;
    static void Read(M& dst, const Json& j, BuildContext&) {
        constexpr int64_t max = std::numeric_limits<M>::max() > uint64_t(INT64_MAX)
                                    ? INT64_MAX
                                    : int64_t(std::numeric_limits<M>::max());
        dst = M(codec::ReadInteger(j, int64_t(std::numeric_limits<M>::min()), max));
    }
    static void Write(const M& v, Json& out, SaveContext&) {
        if constexpr (std::is_signed_v<M>)
            codec::WriteInteger(out, v);
        else
            codec::WriteUnsigned(out, v);
    }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_enum_v<M>>> {
    static constexpr bool isReference = false;
    static void Read(M& dst, const Json& j, BuildContext&) {
        // Enumerators are small and never negative here; anything else is a mistake in the file.
        using U = std::underlying_type_t<M>;
        const int64_t max =
            std::numeric_limits<U>::max() > INT32_MAX ? INT32_MAX : int64_t(std::numeric_limits<U>::max());
        dst = M(codec::ReadInteger(j, 0, max < 1024 ? max : 1024));
    }
    static void Write(const M& v, Json& out, SaveContext&) { codec::WriteInteger(out, int64_t(v)); }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_floating_point_v<M>>> {
    static constexpr bool isReference = false;
    static void Read(M& dst, const Json& j, BuildContext&) {
        dst = M(codec::ReadNumber(j, std::numeric_limits<M>::max()));
    }
    static void Write(const M& v, Json& out, SaveContext&) { codec::WriteNumber(out, double(v)); }
};

template <>
struct FieldCodec<std::string> {
    static constexpr bool isReference = false;
    static void Read(std::string& dst, const Json& j, BuildContext&) { dst = codec::ReadString(j); }
    static void Write(const std::string& v, Json& out, SaveContext&) { codec::WriteString(out, v); }
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static constexpr bool isReference = false;
    static void Read(V& dst, const Json& j, BuildContext&) {
        float v[N];
        // Colours may also be written "#RRGGBB" or "#RRGGBBAA".
        if (N != 4 || !codec::ReadColourString(j, v))
            codec::ReadNumbers(j, v, N, N == 2 ? "a 2-vector" : N == 3 ? "a 3-vector" : "a 4-vector");
        for (int i = 0; i < N; ++i) dst[i] = v[i];
    }
    static void Write(const V& v, Json& out, SaveContext&) {
        float a[N];
        for (int i = 0; i < N; ++i) a[i] = v[i];
        codec::WriteNumbers(out, a, N);
    }
};

template <>
struct FieldCodec<glm::quat> {
    static constexpr bool isReference = false;
    /// [x, y, z] Euler degrees or [x, y, z, w].
    static void Read(glm::quat& dst, const Json& j, BuildContext&);
    static void Write(const glm::quat& q, Json& out, SaveContext&);
};

template <>
struct FieldCodec<AnimationCurve> {
    static constexpr bool isReference = false;
    /// An array of keys, each [time, value] or [time, value, inTangent, outTangent].
    static void Read(AnimationCurve& dst, const Json& j, BuildContext&);
    static void Write(const AnimationCurve& c, Json& out, SaveContext&);
};

template <class M>
struct FieldCodec<std::vector<M>> {
    static constexpr bool isReference = FieldCodec<M>::isReference;
    static void Read(std::vector<M>& dst, const Json& j, BuildContext& ctx) {
        const size_t n = codec::ArraySize(j);
        dst.clear();
        dst.resize(n);  // sized once: deferred references keep pointing at the elements
        for (size_t i = 0; i < n; ++i) {
            try {
                FieldCodec<M>::Read(dst[i], codec::Element(j, i), ctx);
            } catch (const std::exception& e) {
                throw std::runtime_error("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
    static void Write(const std::vector<M>& v, Json& out, SaveContext& ctx) {
        codec::MakeArray(out);
        for (auto& e : v) FieldCodec<M>::Write(e, codec::Append(out), ctx);
    }
};

template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static constexpr bool isReference = false;
    /// A path under the content folder, or null.
    static void Read(std::shared_ptr<A>& dst, const Json& j, BuildContext& ctx) {
        if (codec::IsNull(j)) {
            dst.reset();
            return;
        }
        if (codec::IsObject(j)) {
            if (auto live = std::dynamic_pointer_cast<A>(ctx.LiveAsset(j))) {
                dst = std::move(live);
                return;
            }
        }
        if (!codec::IsString(j)) throw std::runtime_error("expected an asset path, got " + codec::Kind(j));
        std::string error;
        dst = Assets::Load<A>(codec::ReadString(j), &error);
        if (!dst) throw std::runtime_error(error);
        ctx.AssetNamed(dst);
    }
    static void Write(const std::shared_ptr<A>& a, Json& out, SaveContext& ctx) { ctx.WriteAsset(a, out); }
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
        if (codec::IsNull(j)) return;
        if (!codec::IsString(j) && !codec::IsObject(j))
            throw std::runtime_error("expected an object path, got " + codec::Kind(j));
        Ref<T>* target = &dst;
        ctx.DeferReference(j, [target](GameObject* object, Object* live) -> std::string {
            T* t = CastReferenceTarget<T>(object, live);
            if (!t) return "the object named there has no component of the field's type";
            *target = Ref<T>(t);
            return {};
        });
    }
    static void Write(const Ref<T>& r, Json& out, SaveContext& ctx) { ctx.WriteReference(r.Get(), out); }
};

}  // namespace eng
