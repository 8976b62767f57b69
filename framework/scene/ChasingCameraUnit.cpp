#include "framework/scene/ChasingCameraUnit.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/scene/BehaviourExtensions.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(ChasingCameraUnit)

void ChasingCameraUnitValueInfo::Describe(eng::Fields<ChasingCameraUnitValueInfo>& f) {
    f.Field("Name", &ChasingCameraUnitValueInfo::Name)
        .Field("Height", &ChasingCameraUnitValueInfo::Height)
        .Field("Length", &ChasingCameraUnitValueInfo::Length)
        .Field("Angles", &ChasingCameraUnitValueInfo::Angles)
        .Field("Offset", &ChasingCameraUnitValueInfo::Offset);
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

void ChasingCameraUnit::LateUpdate() {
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

void ChasingCameraUnit::ChangeValue(const ChasingCameraUnitValueInfo& v) {
    BehaviourExtensions::SafeStopRoutine(this, changeValueRoutine);
    height = v.Height;
    length = v.Length;
    angles = v.Angles;
    offset = v.Offset;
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

eng::Routine ChasingCameraUnit::ChangeValueRoutine(ChasingCameraUnitValueInfo v, float time,
                                                   eng::AnimationCurve curve) {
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
    height = v.Height;
    length = v.Length;
    angles = v.Angles;
    offset = v.Offset;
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
