/*
 * Drives a camera rig of nested transforms from named presets. A preset is resolved for the
 * current aspect and lens, which may mean solving the camera distance and shift that keep its
 * subject boxes inside part of the screen, and the result lands in plain members such as height
 * and length. Immediate changes and glides write only those members; LateUpdate carries them to
 * the transforms and the camera, then moves the unit after its target. A preset applied in full is
 * held so that LateUpdate can resolve it again when the aspect changes, while a glide or a
 * hand-set value lets go of it. Awake must run first.
 */
#include "framework/scene/ChasingCameraUnit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "framework/scene/BehaviourExtensions.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(ChasingCameraUnit)

void ChasingCameraUnitFitBox::Describe(eng::Fields<ChasingCameraUnitFitBox>& f) {
    f.Field("Center", &ChasingCameraUnitFitBox::Center).Field("Size", &ChasingCameraUnitFitBox::Size);
}

void ChasingCameraUnitAspectValue::Describe(eng::Fields<ChasingCameraUnitAspectValue>& f) {
    f.Field("MinAspect", &ChasingCameraUnitAspectValue::MinAspect)
        .Field("Height", &ChasingCameraUnitAspectValue::Height)
        .Field("Length", &ChasingCameraUnitAspectValue::Length)
        .Field("Angles", &ChasingCameraUnitAspectValue::Angles)
        .Field("Offset", &ChasingCameraUnitAspectValue::Offset)
        .Field("FitArea", &ChasingCameraUnitAspectValue::FitArea)
        .Field("FitCenter", &ChasingCameraUnitAspectValue::FitCenter)
        .Field("FitSize", &ChasingCameraUnitAspectValue::FitSize)
        .Field("FitBoxes", &ChasingCameraUnitAspectValue::FitBoxes)
        .Field("FieldOfView", &ChasingCameraUnitAspectValue::FieldOfView)
        .Field("HiddenLayers", &ChasingCameraUnitAspectValue::HiddenLayers);
}

void ChasingCameraUnitValueInfo::Describe(eng::Fields<ChasingCameraUnitValueInfo>& f) {
    f.Field("Name", &ChasingCameraUnitValueInfo::Name)
        .Field("Height", &ChasingCameraUnitValueInfo::Height)
        .Field("Length", &ChasingCameraUnitValueInfo::Length)
        .Field("Angles", &ChasingCameraUnitValueInfo::Angles)
        .Field("Offset", &ChasingCameraUnitValueInfo::Offset)
        .Field("AspectValues", &ChasingCameraUnitValueInfo::AspectValues)
        .Field("FitCenter", &ChasingCameraUnitValueInfo::FitCenter)
        .Field("FitSize", &ChasingCameraUnitValueInfo::FitSize)
        .Field("FitBoxes", &ChasingCameraUnitValueInfo::FitBoxes)
        .Field("FitArea", &ChasingCameraUnitValueInfo::FitArea)
        .Field("FieldOfView", &ChasingCameraUnitValueInfo::FieldOfView)
        .Field("HiddenLayers", &ChasingCameraUnitValueInfo::HiddenLayers);
}

// Scans the whole list, so AspectValues need not be sorted. With bounds 1.3 and 2.0, an aspect of
// 1.78 gets the 1.3 entry, 2.1 gets the 2.0 entry and 1.0 gets -1.
int ChasingCameraUnitValueInfo::AspectIndex(float aspect) const {
    int best = -1;
    for (size_t i = 0; i < AspectValues.size(); ++i) {
        const float min = AspectValues[i].MinAspect;
        // On equal bounds the first listed wins.
        if (aspect >= min && (best < 0 || min > AspectValues[size_t(best)].MinAspect)) best = int(i);
    }
    return best;
}

namespace {

/// Along one screen axis: side[i] and depth[i] are corner i's place across the axis and along the
/// view before the length and the shift are added, [lo, hi] the room for it in -1..1 and tanHalf the
/// tangent of half the view's angle on that axis. FitLength is the least length at which one shift
/// holds every corner in the room; ShiftAt the shift at a length that centres them there.
float FitLength(const float* side, const float* depth, int n, float lo, float hi, float tanHalf) {
    // Corner i against the far edge and corner j against the near one bound the length from below;
    // a corner paired with itself keeps it in front of the camera.
    float length = -1e30f;
    // Greater than zero only because FitSubject refuses an area that does not hold the centre; the
    // division below relies on it.
    const float span = tanHalf * (hi - lo);
    // Tries ordered pairs, since the corner that limits the far edge and the one that limits the
    // near edge can lie at different depths. For sides of -1 and 1 at depth -1, tanHalf 0.5 and
    // room -1..1, the bound is (2 + 1) / 2 * 2 / 2 with span 1, which is 3: the corners are then 2
    // away, where half the view is exactly 1 wide.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            length = std::max(length, (side[i] - side[j] - tanHalf * (hi * depth[i] - lo * depth[j])) / span);
    return length;
}
float ShiftAt(const float* side, const float* depth, int n, float lo, float hi, float tanHalf, float length) {
    // The shifts that hold every corner: from the one that puts a corner on the far edge to the one
    // that puts a corner on the near edge. Between them the room left on the near side shrinks and
    // the far side's grows, both monotonically: halve the interval until they are equal.
    float least = -1e30f, most = 1e30f;
    // Each corner narrows the interval from both ends. On the axis that set the length the ends
    // all but meet and the halving has little or nothing to do; the other axis usually has slack
    // to share out.
    for (int i = 0; i < n; ++i) {
        least = std::max(least, side[i] - hi * tanHalf * (depth[i] + length));
        most = std::min(most, side[i] - lo * tanHalf * (depth[i] + length));
    }
    // Positive when the gap on the near side is the larger one. Raising the shift moves the
    // corners towards the near edge, so a positive result means the answer lies above this shift.
    auto imbalance = [&](float shift) {
        float nearest = 1e30f, farthest = -1e30f;
        for (int i = 0; i < n; ++i) {
            const float at = (side[i] - shift) / (tanHalf * (depth[i] + length));
            nearest = std::min(nearest, at);
            farthest = std::max(farthest, at);
        }
        return (nearest - lo) - (hi - farthest);
    };
    // The step count bounds the loop, because in float the two ends can stop one step apart
    // without meeting.
    for (int step = 0; step < 40 && most > least; ++step) {
        const float middle = (least + most) / 2;
        (imbalance(middle) > 0 ? least : most) = middle;
    }
    return (least + most) / 2;
}

}  // namespace

// Builds the view from the preset's own values or from one aspect entry, then fits it if there is
// a subject. The result's AspectValues and FitBoxes stay empty, so it serves for its numbers and
// cannot be resolved again for another aspect; callers keep the full preset for that.
ChasingCameraUnitValueInfo ChasingCameraUnitValueInfo::ForAspect(float aspect, float fieldOfView) const {
    ChasingCameraUnitValueInfo view;
    view.Name = Name;
    view.FitCenter = FitCenter;
    view.FitSize = FitSize;
    // Points into this preset or one of its aspect entries, so the boxes reach the fit without
    // being copied.
    const std::vector<ChasingCameraUnitFitBox>* boxes = &FitBoxes;
    const int i = AspectIndex(aspect);
    if (i < 0) {
        view.Height = Height;
        view.Length = Length;
        view.Angles = Angles;
        view.Offset = Offset;
        view.FitArea = FitArea;
        view.FieldOfView = FieldOfView;
        view.HiddenLayers = HiddenLayers;
    } else {
        const ChasingCameraUnitAspectValue& a = AspectValues[size_t(i)];
        view.Height = a.Height;
        view.Length = a.Length;
        view.Angles = a.Angles;
        view.Offset = a.Offset;
        view.FitArea = a.FitArea;
        view.FieldOfView = a.FieldOfView;
        view.HiddenLayers = a.HiddenLayers;
        // An entry's subject replaces the preset's as a whole. An entry with boxes but no size
        // therefore also drops the preset's FitCenter and FitSize box instead of adding to it.
        if (a.FitSize != eng::Vec3(0) || !a.FitBoxes.empty()) {
            view.FitCenter = a.FitCenter;
            view.FitSize = a.FitSize;
            boxes = &a.FitBoxes;
        }
    }
    const float lens = view.FieldOfView > 0 ? view.FieldOfView : fieldOfView;
    // The boxes are tested separately because view.FitBoxes was left empty, so Fits() sees only
    // the size here. Without a usable lens or aspect the listed Length and Offset stand.
    if ((view.Fits() || !boxes->empty()) && lens > 0 && aspect > 0) view.FitSubject(*boxes, aspect, lens);
    return view;
}

// Height, Angles, Offset.z and FitArea are inputs and must be set before the call; Length,
// Offset.x and Offset.y are the results. At least one box is needed, which ForAspect checks: with
// no corners the length would stay at its starting value of -1e30.
void ChasingCameraUnitValueInfo::FitSubject(const std::vector<ChasingCameraUnitFitBox>& boxes, float aspect,
                                            float fieldOfView) {
    // The camera stands at (0, Height, 0) + R * (shiftX, shiftY, Offset.z - Length) looking along R's
    // +Z, so a corner's camera-space place is R^-1 (corner - pivot) less that, and every bound on the
    // view is linear in the length and the shifts.
    const eng::Quat toCamera = glm::inverse(eng::EulerToQuat(Angles));
    // On the stack: a view is fitted at every change of view, in play.
    std::array<float, 8 * (kMostFitBoxes + 1)> x, y, z;
    // Number of corners filled so far. The arrays are not initialised and have room for 8 * 16 =
    // 128, the extra box being the one from FitCenter and FitSize.
    int n = 0;
    auto addBox = [&](const eng::Vec3& center, const eng::Vec3& size) {
        // The three bits of c pick the sign on each axis: c = 5 is the corner at +x, -y, +z.
        for (int c = 0; c < 8; ++c, ++n) {
            const eng::Vec3 corner =
                center +
                size * 0.5f * eng::Vec3(c & 1 ? 1.0f : -1.0f, c & 2 ? 1.0f : -1.0f, c & 4 ? 1.0f : -1.0f);
            const eng::Vec3 q = toCamera * (corner - eng::Vec3(0, Height, 0));
            x[size_t(n)] = q.x;
            y[size_t(n)] = q.y;
            // Taking the fixed depth offset out here leaves the corner's distance along the view
            // as z + Length, the form FitLength and ShiftAt expect.
            z[size_t(n)] = q.z - Offset.z;
        }
    };
    if (FitSize != eng::Vec3(0)) addBox(FitCenter, FitSize);
    if (boxes.size() > size_t(kMostFitBoxes))
        eng::Log::Warning("ChasingCameraUnit: a view fits at most " + std::to_string(kMostFitBoxes) +
                          " FitBoxes; the rest are left out. (" + Name + ")");
    for (size_t b = 0; b < boxes.size() && b < size_t(kMostFitBoxes); ++b)
        addBox(boxes[b].Center, boxes[b].Size);
    // The field of view is vertical, so the horizontal tangent is scaled by the aspect: 60 degrees
    // at aspect 1.78 gives ty of about 0.577 and tx of about 1.03.
    const float ty = std::tan(glm::radians(fieldOfView) / 2), tx = ty * aspect;
    // Maps screen fractions from 0..1 to -1..1 with the centre at 0, so 0.25 becomes -0.5.
    const float left = 2 * FitArea.x - 1, bottom = 2 * FitArea.y - 1;
    const float right = 2 * FitArea.z - 1, top = 2 * FitArea.w - 1;
    // Written as a negated test so that a NaN bound is refused too. Length and Offset keep their
    // listed values in that case.
    if (!(left < 0 && right > 0 && bottom < 0 && top > 0)) {
        eng::Log::Warning(
            "ChasingCameraUnit: the fit area must hold the screen's centre; the view is not fitted. (" +
            Name + ")");
        return;
    }
    // Both axes share one camera distance, so the more demanding axis decides it. The shifts must
    // be worked out afterwards, from this final length.
    const float length = std::max(FitLength(x.data(), z.data(), n, left, right, tx),
                                  FitLength(y.data(), z.data(), n, bottom, top, ty));
    Length = length;
    Offset.x = ShiftAt(x.data(), z.data(), n, left, right, tx, length);
    Offset.y = ShiftAt(y.data(), z.data(), n, bottom, top, ty, length);
}

// Starts the list with one preset of default values, so that preset 0, which Init applies, exists
// on a rig nobody has configured.
ChasingCameraUnit::ChasingCameraUnit() {
    ChasingCameraUnitValueInfo start;
    start.Name = "Start";
    valueInfos.push_back(start);
}

void ChasingCameraUnit::Describe(eng::Fields<ChasingCameraUnit>& f) {
    f.Field("height", &ChasingCameraUnit::height)
        .Field("length", &ChasingCameraUnit::length)
        .Field("angles", &ChasingCameraUnit::angles)
        .Field("offset", &ChasingCameraUnit::offset)
        .Field("animTime", &ChasingCameraUnit::animTime)
        .Field("animCurve", &ChasingCameraUnit::animCurve)
        .Field("target", &ChasingCameraUnit::target)
        .Field("chaseAxis", &ChasingCameraUnit::chaseAxis)
        .Field("valueInfos", &ChasingCameraUnit::valueInfos);
}

void ChasingCameraUnit::Awake() {
    trans = transform();
    pivot = trans->childCount() > 0 ? trans->GetChild(0) : nullptr;
    camTrans = pivot && pivot->childCount() > 0 ? pivot->GetChild(0) : nullptr;
    if (!pivot || !camTrans)
        eng::Log::Warning("ChasingCameraUnit: the rig needs a pivot with a camera under it. (" + name() +
                          ")");
    // The camera's own lens and mask must be read before any view reaches it: ApplyRig overwrites
    // both on the camera, and later views are derived from these two saved values.
    if (eng::Camera* cam = RigCamera()) {
        baseFieldOfView = cam->fieldOfView;
        baseCullingMask = cam->cullingMask;
    }
    valueInfoDictionary.clear();
    // Built once, here: presets added to valueInfos later are not found by name. When two share a
    // name, the later one is found.
    for (size_t i = 0; i < valueInfos.size(); ++i) valueInfoDictionary[valueInfos[i].Name] = uint16_t(i);
    Init(trans->position());
}

void ChasingCameraUnit::Init(const eng::Vec3& pos) {
    trans->SetPosition(pos);
    offsetFromTarget = eng::Vec3(0);
    ChangeValue(uint16_t(0));
}

// The camera sits under the pivot, so offset and length act along the pivot's turned axes, and the
// negative z puts the camera behind the pivot for a positive length. The mask is rebuilt from the
// saved one each time, which brings back layers a former view hid: base 0b111 with hidden 0b010
// gives 0b101, and with hidden 0 gives 0b111 again.
void ChasingCameraUnit::ApplyRig() {
    if (eng::Transform* p = pivot.Get()) {
        p->SetLocalPosition({0, height, 0});
        p->SetLocalRotation(eng::EulerToQuat(angles));
    }
    if (eng::Transform* c = camTrans.Get()) c->SetLocalPosition(offset + eng::Vec3(0, 0, -length));
    if (eng::Camera* cam = RigCamera()) {
        cam->fieldOfView = ViewFieldOfView();
        cam->cullingMask = baseCullingMask & ~hiddenLayers;
    }
}

float ChasingCameraUnit::Aspect() const {
    if (eng::Transform* c = camTrans.Get())
        if (eng::Camera* cam = c->gameObject()->GetComponent<eng::Camera>()) return cam->aspect();
    return eng::Screen::height() > 0 ? float(eng::Screen::width()) / float(eng::Screen::height()) : 1.0f;
}

eng::Camera* ChasingCameraUnit::RigCamera() const {
    eng::Transform* c = camTrans.Get();
    return c ? c->gameObject()->GetComponent<eng::Camera>() : nullptr;
}

std::optional<eng::Vec3> ChasingCameraUnit::CameraPositionFor(const std::string& key,
                                                              const eng::Vec3& unitPos) const {
    auto it = valueInfoDictionary.find(key);
    if (it == valueInfoDictionary.end()) return std::nullopt;
    const ChasingCameraUnitValueInfo v = valueInfos[it->second].ForAspect(Aspect(), FieldOfView());
    // The rig's own shape (ApplyRig) in the unit's space, carried into the world by the unit's
    // rotation and scale.
    const eng::Vec3 local =
        eng::Vec3(0, v.Height, 0) + eng::EulerToQuat(v.Angles) * (v.Offset + eng::Vec3(0, 0, -v.Length));
    // Subtracting the unit's present position leaves only the rotated and scaled arm from unit to
    // camera, which is then set at unitPos. The rig itself is not moved.
    return unitPos + (trans->TransformPoint(local) - trans->position());
}

void ChasingCameraUnit::LateUpdate() {
    if (heldPreset) {
        // A fitted view changes with any change of shape; the others only across an aspect bound.
        const float aspect = Aspect();
        const int i = heldPreset->AspectIndex(aspect);
        // An unfitted preset with one bound at 1.5 is left alone when the aspect goes from 1.7 to
        // 1.8, while a fitted one is solved again. During a glide heldPreset is empty, so this
        // block cannot overwrite the values the glide is writing.
        if (i != heldAspectIndex || (heldPreset->Fits() && aspect != heldAspect)) {
            heldAspectIndex = i;
            heldAspect = aspect;
            ApplyView(heldPreset->ForAspect(aspect, FieldOfView()));
        }
    }
    ApplyRig();
    if (eng::Transform* t = target.Get()) ChangePosition(t->position() + offsetFromTarget);
}

// Axes outside chaseAxis keep the unit's present coordinate: with 5 (X and Z) the unit follows
// across the ground and keeps its own y.
void ChasingCameraUnit::ChangePosition(const eng::Vec3& position) {
    newPos = trans->position();
    if (chaseAxis & int(ChaseAxis::X)) newPos.x = position.x;
    if (chaseAxis & int(ChaseAxis::Y)) newPos.y = position.y;
    if (chaseAxis & int(ChaseAxis::Z)) newPos.z = position.z;
    trans->SetPosition(newPos);
}

void ChasingCameraUnit::ChangeValue(uint16_t index) {
    if (index < valueInfos.size()) {
        ChangeValue(valueInfos[index]);
    } else {
        eng::Log::Info("ChasingCameraUnit: index was out of range. (" + std::to_string(index) + ")");
    }
}

void ChasingCameraUnit::ChangeValue(const std::string& key) {
    auto it = valueInfoDictionary.find(key);
    if (it == valueInfoDictionary.end()) {
        eng::Log::Info("ChasingCameraUnit: key was not found. (" + key + ")");
        return;
    }
    ChangeValue(it->second);
}

// Changes members only; the transforms and the camera follow at the next ApplyRig. A FieldOfView
// of 0 is stored as it is, and ViewFieldOfView turns it into the camera's own lens.
void ChasingCameraUnit::ApplyView(const ChasingCameraUnitValueInfo& v) {
    height = v.Height;
    length = v.Length;
    angles = v.Angles;
    offset = v.Offset;
    fieldOfView = v.FieldOfView;
    hiddenLayers = v.HiddenLayers;
}

void ChasingCameraUnit::ChangeValue(const ChasingCameraUnitValueInfo& v) {
    // A glide still running would go on writing its own values over the preset applied here.
    BehaviourExtensions::SafeStopRoutine(this, changeValueRoutine);
    const float aspect = Aspect();
    ApplyView(v.ForAspect(aspect, FieldOfView()));
    // Keeps the full preset, not the resolved view, because LateUpdate needs its AspectValues and
    // FitBoxes to resolve it again.
    heldPreset = v;
    heldAspectIndex = v.AspectIndex(aspect);
    heldAspect = aspect;
}

void ChasingCameraUnit::ChangeValueWithAnim(uint16_t index, float time, const eng::AnimationCurve* curve) {
    if (index >= valueInfos.size()) {
        eng::Log::Info("ChasingCameraUnit: index was out of range. (" + std::to_string(index) + ")");
        return;
    }
    ChangeValueWithAnim(valueInfos[index], time, curve);
}

void ChasingCameraUnit::ChangeValueWithAnim(const std::string& key, float time,
                                            const eng::AnimationCurve* curve) {
    auto it = valueInfoDictionary.find(key);
    if (it == valueInfoDictionary.end()) {
        eng::Log::Info("ChasingCameraUnit: key was not found. (" + key + ")");
        return;
    }
    ChangeValueWithAnim(it->second, time, curve);
}

void ChasingCameraUnit::ChangeValueWithAnim(const ChasingCameraUnitValueInfo& v, float time,
                                            const eng::AnimationCurve* curve) {
    // The curve is copied because the glide outlasts this call and the caller's curve may not. A
    // null pointer becomes an empty curve, which the routine replaces with animCurve.
    BehaviourExtensions::SafeStartRoutine(
        this, changeValueRoutine, ChangeValueRoutine(v, time, curve ? *curve : eng::AnimationCurve()));
}

eng::Routine ChasingCameraUnit::ChangeValueRoutine(ChasingCameraUnitValueInfo preset, float time,
                                                   eng::AnimationCurve curve) {
    // The glide heads for the view of the aspect it starts on; a preset it reaches is held as if
    // applied at once.
    heldPreset.reset();
    const float aspect = Aspect();
    const ChasingCameraUnitValueInfo v = preset.ForAspect(aspect, FieldOfView());
    const float startHeight = height, startLength = length;
    const eng::Vec3 startOffset = offset, startAngles = angles;
    // Blends between effective lenses, not stored values, where 0 stands for the camera's own.
    // From an own lens of 60 to a view of 40 the midpoint is 50; starting from the stored 0 it
    // would be 20.
    const float startLens = ViewFieldOfView(), endLens = v.FieldOfView > 0 ? v.FieldOfView : baseFieldOfView;
    // If animTime is 0 as well, the loop is skipped and the view is applied at once.
    if (time == 0) time = animTime;
    const eng::AnimationCurve& c = curve.keys.empty() ? animCurve : curve;
    float curTime = 0;
    while (curTime < time) {
        const float t = std::clamp(c.Evaluate(curTime / time), 0.0f, 1.0f);
        height = startHeight + (v.Height - startHeight) * t;
        length = startLength + (v.Length - startLength) * t;
        // Angles are blended number by number, not along the shortest turn: going from 350 to 10
        // swings back through 180.
        angles = startAngles + (v.Angles - startAngles) * t;
        offset = startOffset + (v.Offset - startOffset) * t;
        fieldOfView = startLens + (endLens - startLens) * t;
        co_await eng::NextFrame{};
        curTime += eng::Time::deltaTime();
    }
    // The last step of the loop falls short of the full time, so the exact values are set here.
    // This also brings in the hidden layers and restores a FieldOfView of 0 where the view names
    // no lens.
    ApplyView(v);
    heldAspectIndex = preset.AspectIndex(aspect);
    // Records the aspect the glide was resolved for, not the present one, so a change of screen
    // during the glide shows up as a difference in LateUpdate and the preset is resolved again.
    heldAspect = aspect;
    heldPreset = std::move(preset);
}

void ChasingCameraUnit::ChaseTargetWithAnim(eng::Transform* t, float time, const eng::AnimationCurve* curve) {
    BehaviourExtensions::SafeStartRoutine(
        this, chaseTargetRoutine, ChaseTargetRoutine(t, time, curve ? *curve : eng::AnimationCurve()));
}

eng::Routine ChasingCameraUnit::ChaseTargetRoutine(eng::Ref<eng::Transform> t, float time,
                                                   eng::AnimationCurve curve) {
    // Set before the glide, so LateUpdate is already following the target while the offset below
    // shrinks.
    target = t;
    const eng::Vec3 startPos = trans->position();
    if (time == 0) time = animTime;
    const eng::AnimationCurve& c = curve.keys.empty() ? animCurve : curve;
    float curTime = 0;
    while (curTime < time) {
        const float k = std::clamp(c.Evaluate(curTime / time), 0.0f, 1.0f);
        if (eng::Transform* tt = t.Get()) {
            const eng::Vec3 tp = tt->position();
            // Expresses the blended point relative to the target, since LateUpdate adds the
            // target's position back. From 0 towards a target at 10 with k = 0.25 the offset is
            // -7.5 and the unit stands at 2.5. Because the target is read anew each frame, the
            // glide still ends on it when it moves; if it disappears, the last offset stays until
            // the time runs out.
            offsetFromTarget = (startPos + (tp - startPos) * k) - tp;
        }
        co_await eng::NextFrame{};
        curTime += eng::Time::deltaTime();
    }
    offsetFromTarget = eng::Vec3(0);
}

}  // namespace fw
