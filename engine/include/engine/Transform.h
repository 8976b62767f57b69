#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

/// Rotation from Euler angles in degrees, applied about Z, then X, then Y.
Quat EulerToQuat(const Vec3& degrees);
/// Euler angles in degrees (each in [0, 360)) of a rotation, in the same Z-X-Y convention.
Vec3 QuatToEuler(const Quat& q);

/// Position, rotation and scale of a game object relative to its parent. World values are derived
/// from the parent chain on demand. The world is left-handed: +X right, +Y up, +Z forward.
class Transform : public Component {
    DALGONA_COMPONENT(Transform, Component)
  public:
    /// For a UI rectangle, x and y come from its layout (anchors, anchored position, parent size).
    Vec3 localPosition() const;
    void SetLocalPosition(const Vec3& p);
    Quat localRotation() const { return localRot; }
    void SetLocalRotation(const Quat& q) {
        localRot = q;
        MarkWorldDirty();
    }
    Vec3 localScale() const { return localScl; }
    void SetLocalScale(const Vec3& s) {
        localScl = s;
        MarkWorldDirty();
    }
    Vec3 localEulerAngles() const { return QuatToEuler(localRot); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(EulerToQuat(e)); }

    Vec3 position() const;
    void SetPosition(const Vec3& worldPosition);
    Quat rotation() const;
    void SetRotation(const Quat& worldRotation);
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(EulerToQuat(e)); }
    /// World scale ignoring any skew from rotated, non-uniformly scaled parents.
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    glm::mat4 localToWorldMatrix() const;
    /// Applies this transform's own step to its parent's world matrix, given as its linear part and
    /// translation: a walk down the hierarchy gets every world matrix with one step per object.
    void AppendLocal(glm::mat3& linear, Vec3& translation) const;
    /// The same map as a walk down from the root composes it, kept from one call to the next until
    /// this transform or one above it changes: the renderer reads it for every drawn object each
    /// frame, and most of them stand still. UI rectangles (their layout moves them without a call
    /// here) and whatever hangs below them are composed afresh each time.
    void CachedWorldAffine(glm::mat3& linear, Vec3& translation) const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;

    Transform* parent() const;
    /// Moves the object under a new parent (null: a root). keepWorld keeps its world placement.
    void SetParent(Transform* newParent, bool keepWorld = true);
    /// Children in order, including ones destroyed this frame (they go at the frame's end).
    int childCount() const;
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    /// Child by name path ("A/B"), live objects only.
    Transform* Find(const std::string& path) const;

    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

  private:
    /// The local-to-world map as a linear part and a translation, composed from the root down.
    void WorldAffine(glm::mat3& linear, Vec3& translation) const;
    /// CachedWorldAffine; true when the result is kept.
    bool ComposeCached(glm::mat3& linear, Vec3& translation) const;
    /// A local value or the parent changed: this transform's kept world map and those below go.
    void MarkWorldDirty() {
        if (worldKept) DropKeptWorld();
    }
    void DropKeptWorld();
    // Kept by CachedWorldAffine. Only ever kept while the parent's is, so a transform whose map is
    // not kept has none kept below it either.
    mutable glm::mat3 keptLinear{1};
    mutable Vec3 keptTranslation{0};
    mutable bool worldKept = false;

  protected:
    friend class SceneBuilder;
    bool isRect = false;
    Vec3 localPos{0.0f};
    Quat localRot{1, 0, 0, 0};
    Vec3 localScl{1.0f};
};

}  // namespace eng
