#include "game/pricking/Focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "framework/scene/BehaviourExtensions.h"
#include "framework/scene/ObjectManager.h"
#include "game/pricking/Dalgona.h"
#include "game/pricking/DalgonaPath.h"
#include "game/pricking/Needle.h"
#include "game/stage/TransformCloner.h"

namespace game {

DALGONA_DEFINE_COMPONENT(Focus)

using fw::BehaviourExtensions;

void Focus::Describe(eng::Fields<Focus>& f) {
    f.Field("playerInitPose", &Focus::playerInitPose)
        .Field("playerHandPrickPose", &Focus::playerHandPrickPose)
        .Field("dalgona", &Focus::dalgona)
        .Field("checkPointRadius", &Focus::checkPointRadius)
        .Field("checkLineRadius", &Focus::checkLineRadius)
        .Field("leftArm", &Focus::leftArm)
        .Field("rightArm", &Focus::rightArm)
        .Field("rightArmMoveCurve", &Focus::rightArmMoveCurve)
        .Field("rightArmOffset", &Focus::rightArmOffset)
        .Field("leftHand", &Focus::leftHand)
        .Field("rightHand", &Focus::rightHand)
        .Field("needle", &Focus::needle)
        .Field("needleOffset", &Focus::needleOffset)
        .Field("initNeedlePos", &Focus::initNeedlePos)
        .Field("prickPointTemplate", &Focus::prickPointTemplate)
        .Field("prickEffectTemplate", &Focus::prickEffectTemplate);
}

void Focus::Awake() {
    mainCamera = eng::Camera::main();
    if (rightArm) rightArmInitLocalPos = rightArm->localPosition();
    eng::Transform* candy = dalgona ? dalgona->transform() : transform();
    eng::GameObject* points = eng::GameObject::Create("PrickPoints", candy);
    points->transform()->SetLocalPosition({0, 0.06f, 0});
    prickPointRoot = points->transform();
    prickPoints.clear();
    eng::GameObject* effects = eng::GameObject::Create("PrickEffects", candy);
    effects->transform()->SetLocalPosition({0, 0.06f, 0});
    prickEffectRoot = effects->transform();
}

void Focus::ResetRound() {
    StopAllRoutines();
    if (Dalgona* d = dalgona.Get()) {
        d->ResetRound();
        d->gameObject()->SetActive(false);
    }
    if (Needle* n = needle.Get()) {
        n->ResetRound();
        n->gameObject()->SetActive(false);
    }
    ClearPrickPoints();
    firstPrickPending = true;
    BehaviourExtensions::DelayExecute(this, 1.0f, eng::Action<>([this] { RestoreInitPose(); }));
}

void Focus::RestoreInitPose() {
    if (TransformCloner* p = playerInitPose.Get()) p->ApplyPose();
}

void Focus::SelectShape(int shapeIndex) {
    Dalgona* d = dalgona.Get();
    if (!d) return;
    d->LoadModel(shapeIndex);
    d->Show();
    pathPoints.clear();
    if (DalgonaPath* p = d->path()) pathPoints = p->Points();
    const size_t n = pathPoints.size();
    prickedCells.assign(n * 10, 0);
    pathLength = 0;
    for (size_t i = 0; i < n; ++i) {
        eng::Transform* a = pathPoints[i].Get();
        eng::Transform* b = pathPoints[(i + 1) % n].Get();
        if (a && b) pathLength += glm::length(b->position() - a->position());
    }
    prickedLength = 0;
    BehaviourExtensions::DelayExecute(this, 1.0f, eng::Action<>([this] { BringArm(); }));
}

void Focus::BringArm() {
    StartRoutine(ArmMoveRoutine(rightArm, {-1, 0, 0}, eng::Action<>([this] { HandOverNeedle(); })));
}

void Focus::HandOverNeedle() {
    Needle* n = needle.Get();
    if (!n) {
        eng::Log::Error("Focus: the needle is not set; pricking cannot start. (" + name() + ")");
        return;
    }
    n->gameObject()->SetActive(true);
    if (TransformCloner* p = playerHandPrickPose.Get()) p->ApplyPose();
    if (rightArm) n->transform()->SetPosition(rightArm->position() - rightArmOffset);
    n->MoveTo(transform()->position() + initNeedlePos, eng::Action<>([this] { FollowNeedle(); }),
              eng::Action<>([this] { StartPricking(); }));
}

void Focus::FollowNeedle() {
    Needle* n = needle.Get();
    if (!n || !rightArm || !n->Tip()) return;
    rightArm->SetPosition(n->Tip()->position() + rightArmOffset);
}

void Focus::StartPricking() {
    PrickStartAction.Invoke();
    StartRoutine(ProcessInputRoutine());
}

eng::Vec3 Focus::PointerWorldPoint() const {
    eng::Camera* cam = mainCamera.Get();
    if (!cam) cam = eng::Camera::main();
    if (!cam) return needleOffset;
    const eng::Vec3 candy = dalgona ? dalgona->transform()->position() : transform()->position();
    const float depth = glm::length(cam->transform()->position() - candy);
    const glm::vec2 p = eng::Input::mousePosition();
    return cam->ScreenToWorldPoint({p.x, p.y, depth}) + needleOffset;
}

eng::Routine Focus::ProcessInputRoutine() {
    readyToChase = false;
    for (;;) {
        Needle* n = needle.Get();
        if (!n) co_return;
        if (eng::Input::GetMouseButtonDown(0))
            n->MoveTo(PointerWorldPoint(), {}, eng::Action<>([this] { readyToChase = true; }));
        if (eng::Input::GetMouseButton(0)) {
            const eng::Vec3 point = PointerWorldPoint();
            if (readyToChase) {
                n->transform()->SetPosition(point);
                if (CheckPrick(point))
                    n->StartPrick();
                else
                    n->StopPrick();
            } else {
                n->targetPos = point;
            }
        }
        if (eng::Input::GetMouseButtonUp(0)) {
            readyToChase = false;
            n->StopPrick();
            n->MoveTo(transform()->position() + initNeedlePos, {}, {});
        }
        FollowNeedle();
        co_await eng::NextFrame{};
    }
}

eng::Routine Focus::ArmMoveRoutine(eng::Ref<eng::Transform> part, eng::Vec3 deltaPos,
                                   eng::Action<> endAction) {
    float curTime = 0;
    const float maxTime = 0.5f;
    if (!part) co_return;
    const eng::Vec3 startPos = part->position();
    const eng::Vec3 destPos = startPos + deltaPos;
    while (curTime < maxTime) {
        const float t = std::clamp(rightArmMoveCurve.Evaluate(curTime / maxTime), 0.0f, 1.0f);
        if (eng::Transform* p = part.Get()) p->SetPosition(startPos + (destPos - startPos) * t);
        co_await eng::NextFrame{};
        curTime += eng::Time::deltaTime();
    }
    endAction.Invoke();
}

void Focus::Finish() {
    StopAllRoutines();
    if (rightArm) rightArm->SetLocalPosition(rightArmInitLocalPos);
    if (Needle* n = needle.Get()) n->gameObject()->SetActive(false);
    if (TransformCloner* p = playerInitPose.Get()) p->ApplyPose();
    BehaviourExtensions::DelayExecute(this, 1.0f, eng::Action<>([this] { Judge(); }));
}

// ---- the rule of the game ------------------------------------------------------------------

float Focus::LineDistance(const eng::Vec3& point, const eng::Vec3& a, const eng::Vec3& b) {
    const glm::vec2 p(point.x, point.z), s(a.x, a.z), e(b.x, b.z);
    const glm::vec2 d = e - s;
    const float len = glm::length(d);
    // Seen from above the ends coincide: there is no line to be near, so such a segment never
    // gives a segment hit (the 3D projection alone would still find points "between" its ends).
    if (len <= 0) return std::numeric_limits<float>::infinity();
    return std::abs(d.x * (p.y - s.y) - d.y * (p.x - s.x)) / len;
}

eng::Vec3 Focus::ProjectOnLine(const eng::Vec3& point, const eng::Vec3& a, const eng::Vec3& b) {
    const eng::Vec3 ab = b - a;
    const float len = glm::length(ab);
    if (len <= 0) return a;
    const eng::Vec3 u = ab / len;
    return a + u * (glm::dot(point - a, ab) / len);
}

bool Focus::IsBetween(const eng::Vec3& point, const eng::Vec3& a, const eng::Vec3& b) {
    return glm::dot(a - point, b - point) < 0;
}

bool Focus::IsCellPricked(int segment, int cell) const {
    const size_t i = size_t(segment) * 10 + size_t(cell);
    return i < prickedCells.size() && prickedCells[i];
}

bool Focus::CheckPrick(const eng::Vec3& point) {
    const size_t n = pathPoints.size();
    if (n == 0) return false;
    // The points are the path's children: one world matrix of their parent gives every live world
    // position, and each point is read once although it ends one segment and starts the next.
    eng::Transform* first = pathPoints[0].Get();
    const eng::Transform* holder = first ? first->parent() : nullptr;
    const glm::mat4 toWorld = holder ? holder->localToWorldMatrix() : glm::mat4(1);
    auto worldOf = [&](eng::Transform* t) {
        return t->parent() == holder ? eng::Vec3(toWorld * glm::vec4(t->localPosition(), 1)) : t->position();
    };
    bool haveA = first != nullptr;
    eng::Vec3 a = haveA ? worldOf(first) : eng::Vec3(0);
    const eng::Vec3 start = a;
    for (size_t i = 0; i < n; ++i) {
        eng::Transform* tb = pathPoints[(i + 1) % n].Get();
        const bool haveB = tb != nullptr;
        const eng::Vec3 b = !haveB ? eng::Vec3(0) : (i + 1 == n && first ? start : worldOf(tb));
        if (!haveA || !haveB) {
            haveA = haveB;
            a = b;
            continue;
        }
        const float segmentLength = glm::length(b - a);
        int cell = -1;
        eng::Vec3 markPos;
        if (glm::length(a - point) < checkPointRadius) {
            cell = 0;
            markPos = point;
        } else {
            const float d = LineDistance(point, a, b);
            const eng::Vec3 p = ProjectOnLine(point, a, b);
            if (d < checkLineRadius && IsBetween(p, a, b)) {
                cell = std::min(9, int(10.0f * glm::length(p - a) / segmentLength));
                markPos = p;
            }
        }
        if (cell >= 0) {
            uint8_t& covered = prickedCells[i * 10 + size_t(cell)];
            if (covered) return true;
            covered = 1;
            prickedLength += 0.1f * segmentLength;
            ProgressAction.Invoke(prickedLength / pathLength);
            PlacePrick(markPos);
            return true;
        }
        a = b;
    }
    return false;
}

void Focus::PlacePrick(const eng::Vec3& pos) {
    if (prickPointTemplate && prickPointRoot) {
        eng::GameObject* mark = eng::Instantiate(*prickPointTemplate, prickPointRoot.Get());
        if (mark) {
            eng::Transform* t = mark->transform();
            t->SetLocalPosition(eng::Vec3(0));
            t->SetPosition({pos.x, t->position().y, pos.z});
            prickPoints.push_back(mark);
        }
    }
    if (prickEffectTemplate && prickEffectRoot) {
        if (eng::GameObject* effect = fw::ObjectManager::Pull(*prickEffectTemplate)) {
            eng::Transform* t = effect->transform();
            t->SetParent(prickEffectRoot.Get(), true);
            t->SetLocalPosition(eng::Vec3(0));
            t->SetPosition({pos.x, t->position().y, pos.z});
            effect->SetActive(true);
            fw::ObjectManager::ReservePush(effect, 2.0f, false);
        }
    }
    if (firstPrickPending) {
        firstPrickPending = false;
        FirstPrickAction.Invoke();
    }
}

void Focus::ClearPrickPoints() {
    for (size_t i = prickPoints.size(); i-- > 0;)
        if (eng::GameObject* o = prickPoints[i].Get()) eng::Destroy(o);
    prickPoints.clear();
}

void Focus::RemovePrickPoints(bool positiveSide) {
    eng::Transform* root = prickPointRoot.Get();
    std::vector<eng::Ref<eng::GameObject>> keep;
    for (auto& ref : prickPoints) {
        eng::GameObject* o = ref.Get();
        if (!o) continue;
        const float x = root ? root->InverseTransformPoint(o->transform()->position()).x : 0;
        if (positiveSide ? x >= 0 : x <= 0)
            eng::Destroy(o);
        else
            keep.push_back(ref);
    }
    prickPoints = std::move(keep);
}

void Focus::Judge() {
    const float fraction = pathLength > 0 ? prickedLength / pathLength : 0;
    if (fraction > 0.8f) {
        Dalgona* d = dalgona.Get();
        if (d && d->leftPiece() && leftHand) d->leftPiece()->SetParent(leftHand.Get(), true);
        StartRoutine(HandTurnRoutine(leftHand, 20, eng::Action<>([this] {
                                         StartRoutine(ArmMoveRoutine(leftHand, {0.5f, 0, 0}, {}));
                                     })));
        RemovePrickPoints(true);
        BehaviourExtensions::DelayExecute(this, 1.0f, eng::Action<>([this] { TakeRightPiece(); }));
        BehaviourExtensions::DelayExecute(this, 2.0f, eng::Action<>([this] { WinAction.Invoke(); }));
    } else {
        StartRoutine(HandTurnRoutine(leftHand, 20, {}));
        StartRoutine(HandTurnRoutine(rightHand, -20, {}));
        BehaviourExtensions::DelayExecute(this, 0.1f, eng::Action<>([this] { BreakCandy(); }));
    }
}

void Focus::TakeRightPiece() {
    Dalgona* d = dalgona.Get();
    if (d && d->rightPiece() && rightHand) d->rightPiece()->SetParent(rightHand.Get(), true);
    StartRoutine(HandTurnRoutine(rightHand, -20, eng::Action<>([this] {
                                     StartRoutine(ArmMoveRoutine(rightHand, {-0.5f, 0, 0}, {}));
                                 })));
    RemovePrickPoints(false);
}

void Focus::BreakCandy() {
    if (Dalgona* d = dalgona.Get()) d->Shatter();
    ClearPrickPoints();
    BehaviourExtensions::DelayExecute(this, 2.0f, eng::Action<>([this] { LoseAction.Invoke(); }));
}

eng::Routine Focus::HandTurnRoutine(eng::Ref<eng::Transform> part, float destAngle, eng::Action<> endAction) {
    float curTime = 0;
    const float maxTime = 0.2f;
    const float angleSpeed = destAngle / maxTime;
    for (;;) {
        if (eng::Transform* p = part.Get()) {
            const eng::Quat turn =
                glm::angleAxis(glm::radians(angleSpeed * eng::Time::deltaTime()), eng::Vec3(0, 0, 1));
            p->SetRotation(turn * p->rotation());
        }
        co_await eng::NextFrame{};
        curTime += eng::Time::deltaTime();
        if (curTime >= maxTime) {
            endAction.Invoke();
            co_return;
        }
    }
}

}  // namespace game
