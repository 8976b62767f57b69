#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"
#include "engine/Transform.h"

namespace fw {

/// Axes on which the rig follows its target (a bit set; 7 is all three).
enum class ChaseAxis : int { X = 1, Y = 2, Z = 4 };

/// One named view preset of the camera rig.
struct ChasingCameraUnitValueInfo {
    std::string Name;
    float Height = 2;
    float Length = 10;
    eng::Vec3 Angles{15, -40, 0};
    eng::Vec3 Offset{0, 0, 0};
    /// Lists the preset's fields.
    static void Describe(eng::Fields<ChasingCameraUnitValueInfo>& f);
};

/// A camera rig of three nested transforms (unit, pivot, camera) shaped by height, length, angles and
/// offset; switches between named presets at once or with a timed glide and can follow a target.
class ChasingCameraUnit : public eng::Behaviour {
    DALGONA_COMPONENT(ChasingCameraUnit, eng::Behaviour)
  public:
    ChasingCameraUnit();
    float height = 2;
    float length = 10;
    eng::Vec3 angles{15, -40, 0};
    eng::Vec3 offset{0, 0, 0};
    float animTime = 1;
    eng::AnimationCurve animCurve;
    eng::Ref<eng::Transform> target;
    int chaseAxis = 7;
    std::vector<ChasingCameraUnitValueInfo> valueInfos;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<ChasingCameraUnit>& f);

    float Height() const { return height; }
    void SetHeight(float v) { height = v; }
    float Length() const { return length; }
    void SetLength(float v) { length = v; }
    eng::Vec3 Angles() const { return angles; }
    void SetAngles(const eng::Vec3& v) { angles = v; }
    eng::Vec3 Offset() const { return offset; }
    void SetOffset(const eng::Vec3& v) { offset = v; }
    eng::Transform* Target() const { return target.Get(); }
    /// Starts following at once, with the current offset from the target.
    void SetTarget(eng::Transform* t) { target = t; }

    /// Places the unit at pos, clears the target offset and applies preset 0 at once.
    void Init(const eng::Vec3& pos);
    /// Moves the unit to position on the chase axes only.
    void ChangePosition(const eng::Vec3& position);
    /// Applies a preset at once (by index, name or value); unknown ones are logged and change nothing.
    void ChangeValue(uint16_t index);
    void ChangeValue(const std::string& name);
    void ChangeValue(const ChasingCameraUnitValueInfo& valueInfo);
    /// Glides to a preset; 0 time and an empty curve mean the unit's own.
    void ChangeValueWithAnim(uint16_t index, float animTime = 0,
                             const eng::AnimationCurve* animCurve = nullptr);
    void ChangeValueWithAnim(const std::string& name, float animTime = 0,
                             const eng::AnimationCurve* animCurve = nullptr);
    void ChangeValueWithAnim(const ChasingCameraUnitValueInfo& valueInfo, float animTime,
                             const eng::AnimationCurve* animCurve = nullptr);
    /// Follows target, gliding onto it first.
    void ChaseTargetWithAnim(eng::Transform* target, float animTime = 0,
                             const eng::AnimationCurve* animCurve = nullptr);

    void Awake() override;
    void LateUpdate() override;

    eng::Transform* Pivot() const { return pivot.Get(); }
    eng::Transform* CameraTransform() const { return camTrans.Get(); }

  private:
    eng::Routine ChangeValueRoutine(ChasingCameraUnitValueInfo valueInfo, float animTime,
                                    eng::AnimationCurve animCurve);
    eng::Routine ChaseTargetRoutine(eng::Ref<eng::Transform> target, float animTime,
                                    eng::AnimationCurve animCurve);
    void ApplyRig();

    eng::Transform* trans = nullptr;
    // Children of the rig: scene content may remove them, so they are held as handles.
    eng::Ref<eng::Transform> pivot;
    eng::Ref<eng::Transform> camTrans;
    std::unordered_map<std::string, uint16_t> valueInfoDictionary;
    eng::Vec3 newPos{0};
    eng::Vec3 offsetFromTarget{0};
    eng::RoutineHandle changeValueRoutine;
    eng::RoutineHandle chaseTargetRoutine;
};

}  // namespace fw
