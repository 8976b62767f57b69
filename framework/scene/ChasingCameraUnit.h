#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"
#include "engine/Transform.h"

namespace eng {
class Camera;
}

namespace fw {

/// Axes on which the rig follows its target (a bit set; 7 is all three).
enum class ChaseAxis : int { X = 1, Y = 2, Z = 4 };

/// One box of a view's subject: centre and full size, in the unit's space.
struct ChasingCameraUnitFitBox {
    eng::Vec3 Center{0, 0, 0};
    eng::Vec3 Size{0, 0, 0};
    /// Lists the box's fields.
    static void Describe(eng::Fields<ChasingCameraUnitFitBox>& f);
};

/// A preset's view on wider screens: height, length, angles and offset all replace the preset's own
/// where the camera's width over height is at least MinAspect.
struct ChasingCameraUnitAspectValue {
    float MinAspect = 1;
    float Height = 2;
    float Length = 10;
    eng::Vec3 Angles{15, -40, 0};
    eng::Vec3 Offset{0, 0, 0};
    /// Where on the screen the preset's subject box is fitted on these screens (see FitArea).
    eng::Vec4 FitArea{0, 0, 1, 1};
    /// A subject of its own for these screens (see the preset's FitCenter, FitSize and FitBoxes);
    /// with neither a size nor boxes the preset's subject is fitted.
    eng::Vec3 FitCenter{0, 0, 0};
    eng::Vec3 FitSize{0, 0, 0};
    std::vector<ChasingCameraUnitFitBox> FitBoxes;
    /// The lens on these screens (see the preset's FieldOfView).
    float FieldOfView = 0;
    /// The layers the camera leaves out on these screens (see the preset's HiddenLayers).
    int HiddenLayers = 0;
    /// Lists the view's fields.
    static void Describe(eng::Fields<ChasingCameraUnitAspectValue>& f);
};

/// One named view preset of the camera rig.
struct ChasingCameraUnitValueInfo {
    std::string Name;
    float Height = 2;
    float Length = 10;
    eng::Vec3 Angles{15, -40, 0};
    eng::Vec3 Offset{0, 0, 0};
    /// Views for wider screens. Of those whose MinAspect the screen reaches, the one with the
    /// greatest MinAspect is used; on a screen narrower than all of them the preset's own values are.
    std::vector<ChasingCameraUnitAspectValue> AspectValues;
    /// The subject of the view: a box (centre and full size, in the unit's space). With a size, the
    /// view keeps its height, angles and offset depth but its length and its sideways and upward offset
    /// are worked out for the screen: the camera comes as near as it can with the whole box inside
    /// FitArea, centred there on the side with room to spare. Without a size Length and Offset hold.
    eng::Vec3 FitCenter{0, 0, 0};
    eng::Vec3 FitSize{0, 0, 0};
    /// More boxes of the subject, fitted together with the one above (which may then have no size):
    /// a subject of figures standing apart is framed by their own boxes, not by one box round all
    /// of them whose empty corners would keep the camera further back than it need be.
    std::vector<ChasingCameraUnitFitBox> FitBoxes;
    /// The part of the screen the subject box must stay in: left, bottom, right, top as fractions of
    /// the view (0..1). It must hold the screen's centre, where the camera looks.
    eng::Vec4 FitArea{0, 0, 1, 1};
    /// The camera's vertical field of view in degrees with this view; 0 keeps the camera's own.
    float FieldOfView = 0;
    /// Layers the camera does not draw with this view (bit i for layer i, as the camera's culling
    /// mask): what would only clutter the view's edges on some screens. A glide takes them on
    /// when it arrives.
    int HiddenLayers = 0;
    /// Lists the preset's fields.
    static void Describe(eng::Fields<ChasingCameraUnitValueInfo>& f);

    /// Which view a screen of this width over height gets: an index into AspectValues, -1 for the
    /// preset's own values.
    int AspectIndex(float aspect) const;
    /// The preset as seen on a screen of this width over height through a lens of this vertical field
    /// of view (degrees): its name with the view chosen by AspectIndex, fitted to its subject box when
    /// it has one, and no further aspect views nor FitBoxes (they are fitted already: copying them
    /// would allocate at every change of view).
    ChasingCameraUnitValueInfo ForAspect(float aspect, float fieldOfView) const;
    /// Whether the view is worked out from a subject box.
    bool Fits() const { return FitSize.x > 0 || FitSize.y > 0 || FitSize.z > 0 || !FitBoxes.empty(); }
    /// Works out Length and the sideways and upward Offset from the subject's boxes for that screen.
    void FitSubject(float aspect, float fieldOfView) { FitSubject(FitBoxes, aspect, fieldOfView); }
    /// Most FitBoxes a view fits; more are left out of the fit, with a warning.
    static constexpr int kMostFitBoxes = 15;

  private:
    /// FitSubject with these boxes in place of FitBoxes.
    void FitSubject(const std::vector<ChasingCameraUnitFitBox>& boxes, float aspect, float fieldOfView);
};

/// A camera rig of three nested transforms (unit, pivot, camera) shaped by height, length, angles and
/// offset; switches between named presets at once or with a timed glide and can follow a target.
/// A preset takes the view that suits the camera's aspect when it is applied, and a preset that was
/// applied in full is applied again at once if the aspect later calls for another of its views.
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

    // Setting a value by hand lets go of the preset: a change of aspect no longer re-applies it.
    float Height() const { return height; }
    void SetHeight(float v) {
        height = v;
        heldPreset.reset();
    }
    float Length() const { return length; }
    void SetLength(float v) {
        length = v;
        heldPreset.reset();
    }
    eng::Vec3 Angles() const { return angles; }
    void SetAngles(const eng::Vec3& v) {
        angles = v;
        heldPreset.reset();
    }
    eng::Vec3 Offset() const { return offset; }
    void SetOffset(const eng::Vec3& v) {
        offset = v;
        heldPreset.reset();
    }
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
    /// Where the camera stands in the world with a preset's view (for the current aspect) while the
    /// unit stands at unitPos; null when there is no such preset.
    std::optional<eng::Vec3> CameraPositionFor(const std::string& name, const eng::Vec3& unitPos) const;
    /// The camera's width over height (the screen's when the rig has no camera).
    float Aspect() const;
    /// The camera's own vertical field of view in degrees, as the scene set it (60 without a camera):
    /// the lens of every view that names none.
    float FieldOfView() const { return baseFieldOfView; }
    /// The lens of the view now shown, in degrees.
    float ViewFieldOfView() const { return fieldOfView > 0 ? fieldOfView : baseFieldOfView; }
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
    /// The camera under the pivot, if any.
    eng::Camera* RigCamera() const;
    /// Takes the view values of a preset already resolved for the aspect.
    void ApplyView(const ChasingCameraUnitValueInfo& view);

    eng::Transform* trans = nullptr;
    // Children of the rig: scene content may remove them, so they are held as handles.
    eng::Ref<eng::Transform> pivot;
    eng::Ref<eng::Transform> camTrans;
    std::unordered_map<std::string, uint16_t> valueInfoDictionary;
    eng::Vec3 newPos{0};
    eng::Vec3 offsetFromTarget{0};
    eng::RoutineHandle changeValueRoutine;
    eng::RoutineHandle chaseTargetRoutine;
    // The preset last applied in full, with the aspect view it was applied with.
    std::optional<ChasingCameraUnitValueInfo> heldPreset;
    int heldAspectIndex = -1;
    float heldAspect = 0;
    // The lens of the view shown (0: the camera's own) and the camera's own.
    float fieldOfView = 0;
    float baseFieldOfView = 60;
    // The layers the view shown leaves out, and the camera's own culling mask.
    int hiddenLayers = 0;
    int baseCullingMask = ~0;
};

}  // namespace fw
