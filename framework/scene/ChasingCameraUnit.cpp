#include "framework/scene/ChasingCameraUnit.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "framework/scene/BehaviourExtensions.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(ChasingCameraUnit)

void ChasingCameraUnitAspectValue::Describe(eng::Fields<ChasingCameraUnitAspectValue>& f) {
    f.Field("MinAspect", &ChasingCameraUnitAspectValue::MinAspect)
        .Field("Height", &ChasingCameraUnitAspectValue::Height)
        .Field("Length", &ChasingCameraUnitAspectValue::Length)
        .Field("Angles", &ChasingCameraUnitAspectValue::Angles)
        .Field("Offset", &ChasingCameraUnitAspectValue::Offset);
}

void ChasingCameraUnitValueInfo::Describe(eng::Fields<ChasingCameraUnitValueInfo>& f) {
    f.Field("Name", &ChasingCameraUnitValueInfo::Name)
        .Field("Height", &ChasingCameraUnitValueInfo::Height)
        .Field("Length", &ChasingCameraUnitValueInfo::Length)
        .Field("Angles", &ChasingCameraUnitValueInfo::Angles)
        .Field("Offset", &ChasingCameraUnitValueInfo::Offset)
        .Field("AspectValues", &ChasingCameraUnitValueInfo::AspectValues);
}

int ChasingCameraUnitValueInfo::AspectIndex(float aspect) const {
    int best = -1;
    for (size_t i = 0; i < AspectValues.size(); ++i) {
        const float min = AspectValues[i].MinAspect;
        // On equal bounds the first listed wins.
        if (aspect >= min && (best < 0 || min > AspectValues[size_t(best)].MinAspect)) best = int(i);
    }
    return best;
}

ChasingCameraUnitValueInfo ChasingCameraUnitValueInfo::ForAspect(float aspect) const {
    ChasingCameraUnitValueInfo view;
    view.Name = Name;
    const int i = AspectIndex(aspect);
    if (i < 0) {
        view.Height = Height;
        view.Length = Length;
        view.Angles = Angles;
        view.Offset = Offset;
    } else {
        const ChasingCameraUnitAspectValue& a = AspectValues[size_t(i)];
        view.Height = a.Height;
        view.Length = a.Length;
        view.Angles = a.Angles;
        view.Offset = a.Offset;
    }
    return view;
}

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
    valueInfoDictionary.clear();
    for (size_t i = 0; i < valueInfos.size(); ++i) valueInfoDictionary[valueInfos[i].Name] = uint16_t(i);
    Init(trans->position());
}

void ChasingCameraUnit::Init(const eng::Vec3& pos) {
    trans->SetPosition(pos);
    offsetFromTarget = eng::Vec3(0);
    ChangeValue(uint16_t(0));
}

void ChasingCameraUnit::ApplyRig() {
    if (eng::Transform* p = pivot.Get()) {
        p->SetLocalPosition({0, height, 0});
        p->SetLocalRotation(eng::EulerToQuat(angles));
    }
    if (eng::Transform* c = camTrans.Get()) c->SetLocalPosition(offset + eng::Vec3(0, 0, -length));
}

float ChasingCameraUnit::Aspect() const {
    if (eng::Transform* c = camTrans.Get())
        if (eng::Camera* cam = c->gameObject()->GetComponent<eng::Camera>()) return cam->aspect();
    return eng::Screen::height() > 0 ? float(eng::Screen::width()) / float(eng::Screen::height()) : 1.0f;
}

std::optional<eng::Vec3> ChasingCameraUnit::CameraPositionFor(const std::string& key,
                                                              const eng::Vec3& unitPos) const {
    auto it = valueInfoDictionary.find(key);
    if (it == valueInfoDictionary.end()) return std::nullopt;
    const ChasingCameraUnitValueInfo v = valueInfos[it->second].ForAspect(Aspect());
    // The rig's own shape (ApplyRig) in the unit's space, carried into the world by the unit's
    // rotation and scale.
    const eng::Vec3 local =
        eng::Vec3(0, v.Height, 0) + eng::EulerToQuat(v.Angles) * (v.Offset + eng::Vec3(0, 0, -v.Length));
    return unitPos + (trans->TransformPoint(local) - trans->position());
}

void ChasingCameraUnit::LateUpdate() {
    if (heldPreset) {
        const int i = heldPreset->AspectIndex(Aspect());
        if (i != heldAspectIndex) {
            heldAspectIndex = i;
            ApplyView(heldPreset->ForAspect(Aspect()));
        }
    }
    ApplyRig();
    if (eng::Transform* t = target.Get()) ChangePosition(t->position() + offsetFromTarget);
}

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

void ChasingCameraUnit::ApplyView(const ChasingCameraUnitValueInfo& v) {
    height = v.Height;
    length = v.Length;
    angles = v.Angles;
    offset = v.Offset;
}

void ChasingCameraUnit::ChangeValue(const ChasingCameraUnitValueInfo& v) {
    BehaviourExtensions::SafeStopRoutine(this, changeValueRoutine);
    const float aspect = Aspect();
    ApplyView(v.ForAspect(aspect));
    heldPreset = v;
    heldAspectIndex = v.AspectIndex(aspect);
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
    BehaviourExtensions::SafeStartRoutine(
        this, changeValueRoutine, ChangeValueRoutine(v, time, curve ? *curve : eng::AnimationCurve()));
}

eng::Routine ChasingCameraUnit::ChangeValueRoutine(ChasingCameraUnitValueInfo preset, float time,
                                                   eng::AnimationCurve curve) {
    // The glide heads for the view of the aspect it starts on; a preset it reaches is held as if
    // applied at once.
    heldPreset.reset();
    const float aspect = Aspect();
    const ChasingCameraUnitValueInfo v = preset.ForAspect(aspect);
    const float startHeight = height, startLength = length;
    const eng::Vec3 startOffset = offset, startAngles = angles;
    if (time == 0) time = animTime;
    const eng::AnimationCurve& c = curve.keys.empty() ? animCurve : curve;
    float curTime = 0;
    while (curTime < time) {
        const float t = std::clamp(c.Evaluate(curTime / time), 0.0f, 1.0f);
        height = startHeight + (v.Height - startHeight) * t;
        length = startLength + (v.Length - startLength) * t;
        angles = startAngles + (v.Angles - startAngles) * t;
        offset = startOffset + (v.Offset - startOffset) * t;
        co_await eng::NextFrame{};
        curTime += eng::Time::deltaTime();
    }
    ApplyView(v);
    heldAspectIndex = preset.AspectIndex(aspect);
    heldPreset = std::move(preset);
}

void ChasingCameraUnit::ChaseTargetWithAnim(eng::Transform* t, float time, const eng::AnimationCurve* curve) {
    BehaviourExtensions::SafeStartRoutine(
        this, chaseTargetRoutine, ChaseTargetRoutine(t, time, curve ? *curve : eng::AnimationCurve()));
}

eng::Routine ChasingCameraUnit::ChaseTargetRoutine(eng::Ref<eng::Transform> t, float time,
                                                   eng::AnimationCurve curve) {
    target = t;
    const eng::Vec3 startPos = trans->position();
    if (time == 0) time = animTime;
    const eng::AnimationCurve& c = curve.keys.empty() ? animCurve : curve;
    float curTime = 0;
    while (curTime < time) {
        const float k = std::clamp(c.Evaluate(curTime / time), 0.0f, 1.0f);
        if (eng::Transform* tt = t.Get()) {
            const eng::Vec3 tp = tt->position();
            offsetFromTarget = (startPos + (tp - startPos) * k) - tp;
        }
        co_await eng::NextFrame{};
        curTime += eng::Time::deltaTime();
    }
    offsetFromTarget = eng::Vec3(0);
}

}  // namespace fw
