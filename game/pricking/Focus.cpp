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
#include "engine/render/MeshRenderer.h"
#include "framework/scene/BehaviourExtensions.h"
#include "framework/scene/ObjectManager.h"
#include "game/pricking/Dalgona.h"
#include "game/pricking/DalgonaPath.h"
#include "game/pricking/Needle.h"
#include "game/pricking/RoundTimeline.h"
#include "game/stage/TransformCloner.h"

namespace game {

DALGONA_DEFINE_COMPONENT(Focus)

namespace {
// Marks made a frame while the candy comes in: a whole outline is ready well before the needle is.
constexpr size_t kMarksPerFrame = 64;
// Puffs parked before the round: more than a quick hand leaves in their two seconds of life (a
// steady trace keeps about ninety alive).
constexpr int kPuffReserve = 128;
// Of the marks along the outline, one in this many is a full hole; the rest are dents this size.
constexpr size_t kCellsPerHole = 6;
constexpr float kDentScale = 0.15f;
}  // namespace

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
        .Field("rightArmEntrance", &Focus::rightArmEntrance)
        .Field("rightArmOffset", &Focus::rightArmOffset)
        .Field("leftHand", &Focus::leftHand)
        .Field("rightHand", &Focus::rightHand)
        .Field("needle", &Focus::needle)
        .Field("needleOffset", &Focus::needleOffset)
        .Field("initNeedlePos", &Focus::initNeedlePos)
        .Field("prickPointTemplate", &Focus::prickPointTemplate)
        .Field("prickEffectTemplate", &Focus::prickEffectTemplate)
        .Field("prickDentTemplate", &Focus::prickDentTemplate)
        .Field("tapDimpleTemplate", &Focus::tapDimpleTemplate);
}

void Focus::Awake() {
    mainCamera = eng::Camera::main();
    if (rightArm) rightArmInitLocalPos = rightArm->localPosition();
    eng::Transform* candy = dalgona ? dalgona->transform() : transform();
    eng::GameObject* points = eng::GameObject::Create("PrickPoints", candy);
    points->transform()->SetLocalPosition({0, 0.06f, 0});
    prickPointRoot = points->transform();
    prickPoints.clear();
    // The marks' looks are drawn by bands beside them, at the same height.
    eng::GameObject* bands = eng::GameObject::Create("PrickMarkBands", candy);
    bands->transform()->SetLocalPosition({0, 0.06f, 0});
    markBandRoot = bands->transform();
    eng::GameObject* parked = eng::GameObject::Create("ParkedPrickPoints", candy);
    parked->SetActive(false);
    parkedMarkRoot = parked->transform();
    eng::GameObject* effects = eng::GameObject::Create("PrickEffects", candy);
    effects->transform()->SetLocalPosition({0, 0.06f, 0});
    prickEffectRoot = effects->transform();
    eng::GameObject* tap = eng::GameObject::Create("PrickTap", candy);
    tap->transform()->SetLocalPosition({0, 0.06f, 0});
    tapRoot = tap->transform();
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
    ShowTap();
    firstPrickPending = true;
    // The idle pose is taken at once: the camera cuts to the title, and hands left spread where the
    // last round carried its pieces would show there; a pose due later would also undo the ready pose
    // of a round started at once.
    RestoreInitPose();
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
    prickedCells.assign(n * RoundTimeline::kCellsPerSegment, 0);
    outline.assign(n, OutlineSegment{});
    outlineFresh = false;
    RefreshOutline();
    pathLength = 0;
    for (const OutlineSegment& segment : outline) pathLength += segment.valid ? segment.length : 0;
    prickedLength = 0;
    prickPoints.reserve(prickedCells.size());
    prickPointCells.reserve(prickedCells.size());
    // The bands take the look of a mark from the template, through one made now if none is parked.
    if (parkedMarks.empty())
        if (eng::GameObject* mark = MakeMark(parkedMarkRoot.Get())) parkedMarks.push_back(mark);
    if (!dentPattern && prickDentTemplate && parkedMarkRoot)
        if (eng::GameObject* o = eng::Instantiate(*prickDentTemplate, parkedMarkRoot.Get())) {
            MarkBands::HideParts(*o);
            dentPattern = o;
        }
    if (eng::GameObject* pattern = parkedMarks.empty() ? nullptr : parkedMarks.back().Get()) {
        markBands.Prepare(markBandRoot.Get(), *pattern, prickedCells.size(), dentPattern.Get());
        for (size_t i = 0; i < prickPoints.size(); ++i)
            if (eng::GameObject* o = prickPoints[i].Get()) AddToBands(prickPointCells[i], *o);
    }
    // Marks and puffs are parented under their roots as the needle goes: room for all of them now.
    if (prickPointRoot) prickPointRoot->gameObject()->ReserveChildren(prickedCells.size());
    if (prickEffectRoot) prickEffectRoot->gameObject()->ReserveChildren(size_t(kPuffReserve));
    if (prickEffectTemplate) fw::ObjectManager::NewTemplate(*prickEffectTemplate, kPuffReserve);
    if (!tapDimple && tapDimpleTemplate && tapRoot)
        if (eng::GameObject* o = eng::Instantiate(*tapDimpleTemplate, tapRoot.Get())) {
            tapDimple = o->transform();
            tapDimpleScale = o->transform()->localScale();
            std::vector<eng::MeshRenderer*> layers;
            o->GetComponentsInChildren(layers, true);
            tapDimpleLayers = std::min(layers.size(), tapDimpleRenderers.size());
            // Drawn all but invisibly while the candy comes in, until the needle's glide hides it:
            // a software rasteriser builds its code for the dimple's blending at the first draw
            // (about 6 ms), which would otherwise fall on the first tap.
            for (size_t i = 0; i < tapDimpleLayers; ++i) {
                tapDimpleRenderers[i] = layers[i];
                tapDimpleAlphas[i] = layers[i]->tint.w;
                layers[i]->tint.w = 1.0f / 512.0f;
            }
        }
    StartRoutine(FillMarksRoutine(prickedCells.size()));
    BehaviourExtensions::DelayExecute(this, RoundTimeline::kBringArmDelay,
                                      eng::Action<>([this] { BringArm(); }));
}

void Focus::BringArm() {
    StartRoutine(ArmMoveRoutine(rightArm, rightArmEntrance, eng::Action<>([this] { HandOverNeedle(); })));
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
    n->MoveTo(
        transform()->position() + initNeedlePos, [this] { FollowNeedle(); }, [this] { StartPricking(); });
}

void Focus::FollowNeedle() {
    ShowTap();
    Needle* n = needle.Get();
    if (!n || !rightArm || !n->Tip()) return;
    rightArm->SetPosition(n->Tip()->position() + rightArmOffset);
}

void Focus::ShowTap() {
    eng::Transform* t = tapDimple.Get();
    if (!t) return;
    const Needle* n = needle.Get();
    const eng::Transform* tip = n ? n->Tip() : nullptr;
    // How far along its stroke the tip is: 0 at rest, 1 at the bottom of a tap.
    const float reachSq = n ? glm::dot(n->strokeDelta, n->strokeDelta) : 0.0f;
    const float depth = tip && n->Pricking() && n->gameObject()->activeInHierarchy() && reachSq > 0
                            ? std::clamp(glm::dot(tip->localPosition(), n->strokeDelta) / reachSq, 0.0f, 1.0f)
                            : 0.0f;
    // A tap lasts six frames at 60 Hz: every frame of it off rest shows the dimple clearly, so that
    // it blinks with the taps rather than fading in and out of sight.
    for (size_t i = 0; i < tapDimpleLayers; ++i)
        if (eng::MeshRenderer* r = tapDimpleRenderers[i].Get()) {
            r->enabled = depth > 0;
            r->tint.w = tapDimpleAlphas[i] * (0.5f + 0.5f * depth);
        }
    if (depth <= 0) return;
    const eng::Vec3 point = tip->position();
    t->SetPosition({point.x, t->position().y, point.z});
    t->SetLocalScale(tapDimpleScale * (0.6f + 0.4f * depth));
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
            n->MoveTo(PointerWorldPoint(), {}, [this] { readyToChase = true; });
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
    ShowTap();
    if (TransformCloner* p = playerInitPose.Get()) p->ApplyPose();
    BehaviourExtensions::DelayExecute(this, RoundTimeline::kJudgeDelay, eng::Action<>([this] { Judge(); }));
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
    const size_t i = size_t(segment) * RoundTimeline::kCellsPerSegment + size_t(cell);
    return i < prickedCells.size() && prickedCells[i];
}

void Focus::RefreshOutline() {
    const size_t n = pathPoints.size();
    if (n == 0) return;
    // The points are the path's children: one world matrix of their parent gives every world
    // position. The segments are worked out again only when that matrix has changed.
    eng::Transform* first = pathPoints[0].Get();
    const eng::Transform* holder = first ? first->parent() : nullptr;
    const glm::mat4 toWorld = holder ? holder->localToWorldMatrix() : glm::mat4(1);
    if (outlineFresh && toWorld == outlineFrame) return;
    outlineFrame = toWorld;
    outlineFresh = true;
    auto worldOf = [&](eng::Transform* t) {
        return t->parent() == holder ? eng::Vec3(toWorld * glm::vec4(t->localPosition(), 1)) : t->position();
    };
    for (size_t i = 0; i < n; ++i) {
        eng::Transform* ta = pathPoints[i].Get();
        eng::Transform* tb = pathPoints[(i + 1) % n].Get();
        OutlineSegment& segment = outline[i];
        segment = OutlineSegment{};
        if (!ta || !tb) continue;
        const eng::Vec3 a = worldOf(ta), b = worldOf(tb);
        segment.valid = true;
        segment.a = a;
        segment.ab = b - a;
        segment.length = glm::length(segment.ab);
        segment.invLengthSq = segment.length > 0 ? 1.0f / glm::dot(segment.ab, segment.ab) : 0;
        segment.start2 = {a.x, a.z};
        segment.dir2 = glm::vec2(b.x, b.z) - segment.start2;
        segment.length2 = glm::length(segment.dir2);
    }
}

bool Focus::CheckPrick(const eng::Vec3& point) {
    if (outline.empty()) return false;
    RefreshOutline();
    const glm::vec2 p2(point.x, point.z);
    const float pointRadiusSq = checkPointRadius * checkPointRadius;
    for (size_t i = 0; i < outline.size(); ++i) {
        const OutlineSegment& s = outline[i];
        if (!s.valid) continue;
        int cell = -1;
        eng::Vec3 markPos;
        const eng::Vec3 fromA = point - s.a;
        if (glm::dot(fromA, fromA) < pointRadiusSq) {
            cell = 0;
            markPos = point;
        } else if (s.length2 > 0 && s.invLengthSq > 0) {
            // Distance from the line seen from above, then the 3D projection strictly between the ends.
            const glm::vec2 r = p2 - s.start2;
            const float cross = std::abs(s.dir2.x * r.y - s.dir2.y * r.x);
            const float t = glm::dot(fromA, s.ab) * s.invLengthSq;
            if (cross < checkLineRadius * s.length2 && t > 0 && t < 1) {
                cell = std::min(RoundTimeline::kCellsPerSegment - 1,
                                int(float(RoundTimeline::kCellsPerSegment) * t));
                markPos = s.a + s.ab * t;
            }
        }
        if (cell < 0) continue;
        uint8_t& covered = prickedCells[i * RoundTimeline::kCellsPerSegment + size_t(cell)];
        if (covered) return true;
        covered = 1;
        prickedLength += (1.0f / RoundTimeline::kCellsPerSegment) * s.length;
        ProgressAction.Invoke(prickedLength / pathLength);
        PlacePrick(markPos, i * RoundTimeline::kCellsPerSegment + size_t(cell));
        return true;
    }
    return false;
}

eng::GameObject* Focus::MakeMark(eng::Transform* parent) {
    if (!prickPointTemplate || !parent) return nullptr;
    eng::GameObject* mark = eng::Instantiate(*prickPointTemplate, parent);
    if (!mark) return nullptr;
    MarkBands::HideParts(*mark);
    ++marksMade;
    // Room for every mark made, so that parking them again never allocates.
    if (parkedMarks.capacity() < marksMade)
        parkedMarks.reserve(std::max(marksMade, 2 * parkedMarks.capacity()));
    return mark;
}

eng::GameObject* Focus::TakeMark() {
    while (!parkedMarks.empty()) {
        eng::GameObject* mark = parkedMarks.back().Get();
        parkedMarks.pop_back();
        if (mark && prickPointRoot) {
            mark->transform()->SetParent(prickPointRoot.Get(), false);
            return mark;
        }
    }
    return MakeMark(prickPointRoot.Get());
}

void Focus::ParkMark(eng::GameObject* mark) {
    if (!parkedMarkRoot) {
        eng::Destroy(mark);
        return;
    }
    mark->transform()->SetParent(parkedMarkRoot.Get(), false);
    parkedMarks.push_back(mark);
}

bool Focus::IsDentCell(size_t cell) {
    return cell % kCellsPerHole != 0;
}

void Focus::AddToBands(size_t cell, const eng::GameObject& mark) {
    markBands.Add(cell, mark, IsDentCell(cell) ? MarkBands::Look::Dent : MarkBands::Look::Full);
}

eng::Routine Focus::FillMarksRoutine(size_t cells) {
    while (marksMade < cells) {
        for (size_t i = 0; i < kMarksPerFrame && marksMade < cells; ++i) {
            eng::GameObject* mark = MakeMark(parkedMarkRoot.Get());
            if (!mark) co_return;
            parkedMarks.push_back(mark);
        }
        co_await eng::NextFrame{};
    }
}

void Focus::PlacePrick(const eng::Vec3& pos, size_t cell) {
    if (eng::GameObject* mark = TakeMark()) {
        eng::Transform* t = mark->transform();
        // Cells are a few millimetres apart, so full-size marks in every one would merge into a drawn
        // line: a hole every few cells with small dents between reads as a row of needle pricks. By
        // cell, not by order, so the row stays even however the line is traced; set every time, as a
        // parked mark may have been either.
        const float size = IsDentCell(cell) ? kDentScale : 1.0f;
        t->SetLocalScale({size, 1, size});
        t->SetLocalPosition(eng::Vec3(0));
        t->SetPosition({pos.x, t->position().y, pos.z});
        prickPoints.push_back(mark);
        prickPointCells.push_back(uint32_t(cell));
        AddToBands(cell, *mark);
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
        if (eng::GameObject* o = prickPoints[i].Get()) ParkMark(o);
    prickPoints.clear();
    prickPointCells.clear();
    markBands.Clear();
}

void Focus::RemovePrickPoints(bool positiveSide) {
    eng::Transform* root = prickPointRoot.Get();
    size_t kept = 0;
    for (size_t i = 0; i < prickPoints.size(); ++i) {
        eng::GameObject* o = prickPoints[i].Get();
        if (!o) continue;
        const float x = root ? root->InverseTransformPoint(o->transform()->position()).x : 0;
        if (positiveSide ? x >= 0 : x <= 0) {
            ParkMark(o);
        } else {
            prickPointCells[kept] = prickPointCells[i];
            prickPoints[kept++] = prickPoints[i];
        }
    }
    prickPoints.resize(kept);
    prickPointCells.resize(kept);
    // The bands are drawn again from the marks left.
    markBands.Clear();
    for (size_t i = 0; i < kept; ++i)
        if (eng::GameObject* o = prickPoints[i].Get()) AddToBands(prickPointCells[i], *o);
}

void Focus::Judge() {
    const float fraction = pathLength > 0 ? prickedLength / pathLength : 0;
    if (fraction > RoundTimeline::kWinFraction) {
        Dalgona* d = dalgona.Get();
        if (d && d->leftPiece() && leftHand) d->leftPiece()->SetParent(leftHand.Get(), true);
        StartRoutine(HandTurnRoutine(leftHand, 20, eng::Action<>([this] {
                                         StartRoutine(ArmMoveRoutine(leftHand, {0.5f, 0, 0}, {}));
                                     })));
        RemovePrickPoints(true);
        LiftAction.Invoke();
        BehaviourExtensions::DelayExecute(this, RoundTimeline::kTakeRightPieceDelay,
                                          eng::Action<>([this] { TakeRightPiece(); }));
        BehaviourExtensions::DelayExecute(this, RoundTimeline::kWinActionDelay,
                                          eng::Action<>([this] { WinAction.Invoke(); }));
    } else {
        StartRoutine(HandTurnRoutine(leftHand, 20, {}));
        StartRoutine(HandTurnRoutine(rightHand, -20, {}));
        BehaviourExtensions::DelayExecute(this, RoundTimeline::kBreakCandyDelay,
                                          eng::Action<>([this] { BreakCandy(); }));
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
    BehaviourExtensions::DelayExecute(this, RoundTimeline::kLoseActionDelay,
                                      eng::Action<>([this] { LoseAction.Invoke(); }));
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
