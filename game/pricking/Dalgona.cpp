#include "game/pricking/Dalgona.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/MeshFracture.h"
#include "engine/physics/PhysicsMemory.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "framework/scene/BehaviourExtensions.h"
#include "framework/scene/CameraShake.h"
#include "framework/scene/SimpleMoveAnimation.h"
#include "game/pricking/DalgonaPath.h"

namespace game {

DALGONA_DEFINE_COMPONENT(Dalgona)

namespace {

DalgonaPath* FindActivePath(const eng::GameObject& o) {
    if (!o.IsAlive() || !o.activeSelf()) return nullptr;
    if (auto* p = o.GetComponent<DalgonaPath>()) return p;
    for (auto& child : o.Children())
        if (DalgonaPath* p = FindActivePath(*child)) return p;
    return nullptr;
}

}  // namespace

void Dalgona::Describe(eng::Fields<Dalgona>& f) {
    f.Field("modelTemplates", &Dalgona::modelTemplates)
        .Field("fragmentCount", &Dalgona::fragmentCount)
        .Field("fragmentBody", &Dalgona::fragmentBody)
        .Field("outerPieceGap", &Dalgona::outerPieceGap)
        .Field("cameraShake", &Dalgona::cameraShake)
        .Field("burstFlash", &Dalgona::burstFlash)
        .Field("flashTime", &Dalgona::flashTime);
}

void Dalgona::Awake() {
    created = true;
    initLocalPos = transform()->localPosition();
    moveAnimation = GetComponent<fw::SimpleMoveAnimation>();
    if (eng::MeshRenderer* flash = burstFlash.Get()) flash->gameObject()->SetActive(false);
    eng::GameObject* holder = eng::GameObject::Create("ParkedFragments", transform());
    holder->SetActive(false);
    parkedFragmentRoot = holder->transform();
    const int reserve = ParkedFragmentCapacity();
    parkedFragments.reserve(size_t(reserve));
    burstObjects.reserve(size_t(reserve));
    volumes.reserve(size_t(reserve));
    fragments.reserve(size_t(reserve));
    for (int i = 0; i < reserve; ++i) MakeParkedFragment();
}

void Dalgona::MakeParkedFragment() {
    eng::GameObject* f = eng::GameObject::Create("ParkedFragment", parkedFragmentRoot.Get());
    f->name.reserve(48);  // room for the name a burst gives it
    f->SetActive(false);
    // A fragment rarely has more than a few dozen outline points: room for most without growing.
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->positions.reserve(256);
    mesh->normals.reserve(256);
    mesh->uvs.reserve(256);
    mesh->indices.reserve(768);
    mesh->name.reserve(48);
    f->AddComponent<eng::MeshFilter>()->mesh = std::move(mesh);
    f->AddComponent<eng::MeshRenderer>();
    f->AddComponent<eng::MeshCollider>()->SetConvex(true);
    f->AddComponent<eng::Rigidbody>();
    parkedFragments.push_back(f);
}

void Dalgona::ParkFragment(eng::GameObject* fragment) {
    if (!parkedFragmentRoot) {
        eng::Destroy(fragment);
        return;
    }
    fragment->SetActive(false);
    fragment->transform()->SetParent(parkedFragmentRoot.Get(), false);
    parkedFragments.push_back(fragment);
}

void Dalgona::LoadModel(int shapeIndex) {
    if (modelRef) DestroyModel();
    if (shapeIndex < 0 || size_t(shapeIndex) >= modelTemplates.size() ||
        !modelTemplates[size_t(shapeIndex)]) {
        eng::Log::Error("Dalgona: no candy model for shape " + std::to_string(shapeIndex));
        return;
    }
    currentModel = shapeIndex;
    eng::GameObject* m = eng::Instantiate(*modelTemplates[size_t(shapeIndex)], transform());
    if (!m) return;
    m->transform()->SetLocalPosition(eng::Vec3(0));
    m->transform()->SetLocalRotation(eng::Quat(1, 0, 0, 0));
    modelRef = m;
    eng::Transform* t = m->transform();
    if (t->childCount() < 3) {
        eng::Log::Error(
            "Dalgona: a candy model needs its shape, left and right pieces as children 0, 1, 2. (" + m->name +
            ")");
        return;
    }
    shapePieceRef = t->GetChild(0);
    leftPieceRef = t->GetChild(1);
    rightPieceRef = t->GetChild(2);
    // The candy is hidden while a shape is chosen, so the model is not active in the hierarchy yet:
    // search the objects that are active within the model itself.
    pathRef = FindActivePath(*m);
    if (!pathRef) eng::Log::Error("Dalgona: the candy model has no outline path. (" + m->name + ")");
    for (eng::Transform* piece : {leftPieceRef.Get(), rightPieceRef.Get()}) {
        piece->SetLocalPosition(eng::Vec3(0));
        piece->SetLocalRotation(eng::Quat(1, 0, 0, 0));
    }
    leftPieceScale = leftPieceRef->localScale();
    rightPieceScale = rightPieceRef->localScale();
    // The pieces' outlines are worked out now, while the candy comes in, rather than when it bursts.
    for (eng::Transform* piece : {leftPieceRef.Get(), shapePieceRef.Get(), rightPieceRef.Get()})
        PrepareFracture(*piece);
    // Room for the burst's bodies, shapes and contacts, so that a session's first burst finds the
    // physics heap as ready as a later one does (taken once; a later round finds it there).
    eng::PhysicsMemory::Reserve(size_t(ParkedFragmentCapacity()) * kPhysicsBytesPerFragment);
    if (eng::World* w = gameObject()->world()) {
        // The fragments become roots of the world when they fly.
        w->ReserveRoots(size_t(ParkedFragmentCapacity()));
        if (eng::PhysicsWorld* physics = eng::PhysicsWorld::Find(*w))
            physics->Reserve(size_t(ParkedFragmentCapacity()));
    }
}

eng::MeshFracture& Dalgona::PrepareFracture(eng::Transform& piece) {
    auto* shatter = piece.gameObject()->GetComponent<eng::MeshFracture>();
    if (!shatter) shatter = piece.gameObject()->AddComponent<eng::MeshFracture>();
    shatter->voronoiSettings.fragmentCount = fragmentCount;
    shatter->Prepare();
    return *shatter;
}

namespace {

/// Which way along the model's x a piece lies from the cut: the side its mesh is on, else the side
/// the generated models put it on (the left piece at x >= 0).
float OutwardSign(const eng::Transform& piece, float fallback) {
    if (auto* filter = piece.gameObject()->GetComponent<eng::MeshFilter>())
        if (filter->mesh) {
            const float centre = (filter->mesh->boundsMin.x + filter->mesh->boundsMax.x) * 0.5f;
            if (std::abs(centre) > 1e-4f) return centre > 0 ? 1.0f : -1.0f;
        }
    return fallback;
}

}  // namespace

void Dalgona::LayOuterPiecesDown() {
    eng::GameObject* m = modelRef.Get();
    if (!m) return;
    struct Rest {
        eng::Transform* piece;
        eng::Vec3 scale;
        float side;  // when the mesh does not tell
    };
    for (const Rest& r : {Rest{leftPieceRef.Get(), leftPieceScale, 1.0f},
                          Rest{rightPieceRef.Get(), rightPieceScale, -1.0f}}) {
        if (!r.piece) continue;
        r.piece->SetParent(m->transform(), false);
        r.piece->SetLocalPosition({OutwardSign(*r.piece, r.side) * outerPieceGap, 0, 0});
        r.piece->SetLocalRotation(eng::Quat(1, 0, 0, 0));
        r.piece->SetLocalScale(r.scale);
    }
}

void Dalgona::Show() {
    gameObject()->SetActive(true);
    if (moveAnimation) moveAnimation->StartAnimation(false);
}

void Dalgona::ResetRound() {
    // A candy authored hidden has not been created yet and still stands where the scene put it.
    if (created) transform()->SetLocalPosition(initLocalPos);
    if (modelRef) DestroyModel();
    if (fw::CameraShake* shake = cameraShake.Get()) shake->Stop();
    fw::BehaviourExtensions::SafeStopRoutine(this, flashRoutine);
    HideFlash();
    for (auto& f : fragments)
        if (eng::GameObject* o = f.Get()) ParkFragment(o);
    fragments.clear();
}

void Dalgona::DestroyModel() {
    // The pieces go by reference: after a won round they sit in the player's hands, not in the model.
    for (auto* piece : {&leftPieceRef, &rightPieceRef, &shapePieceRef}) {
        if (eng::Transform* p = piece->Get()) eng::Destroy(p->gameObject());
        piece->Reset();
    }
    if (eng::GameObject* m = modelRef.Get()) eng::Destroy(m);
    modelRef.Reset();
    pathRef.Reset();
}

void Dalgona::Shatter() {
    int count = 0;
    count += ShatterPiece(leftPieceRef.Get());
    count += ShatterPiece(shapePieceRef.Get());
    count += ShatterPiece(rightPieceRef.Get());
    for (auto* piece : {&leftPieceRef, &shapePieceRef, &rightPieceRef})
        if (eng::Transform* p = piece->Get()) p->gameObject()->SetActive(false);
    lastShatterFragments = count;
    if (fw::CameraShake* shake = cameraShake.Get()) shake->Shake();
    if (burstFlash && gameObject()->activeInHierarchy())
        fw::BehaviourExtensions::SafeStartRoutine(this, flashRoutine, FlashRoutine());
    ShatterAction.Invoke(count);
}

eng::Routine Dalgona::FlashRoutine() {
    eng::MeshRenderer* flash = burstFlash.Get();
    if (!flash) co_return;
    // Hidden means not fading: its opacity then is the authored one.
    if (!flash->gameObject()->activeSelf()) flashAlpha = flash->tint.w;
    flash->gameObject()->SetActive(true);
    for (float t = 0; t < flashTime; t += eng::Time::deltaTime()) {
        if (!burstFlash) co_return;
        // Fades fast at first: a flash, not a fog that lingers over the fragments.
        const float left = 1 - t / flashTime;
        flash->tint.w = flashAlpha * left * left;
        co_await eng::NextFrame{};
    }
    HideFlash();
}

void Dalgona::HideFlash() {
    if (eng::MeshRenderer* flash = burstFlash.Get()) {
        flash->tint.w = flashAlpha;
        flash->gameObject()->SetActive(false);
    }
}

namespace {

// Of a fragment's closed mesh, from its signed tetrahedra; 0 without a mesh.
double FragmentVolume(const eng::GameObject& fragment) {
    const auto* filter = fragment.GetComponent<eng::MeshFilter>();
    if (!filter || !filter->mesh) return 0;
    const eng::Mesh& m = *filter->mesh;
    double v = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::dvec3 a(m.positions[m.indices[i]]), b(m.positions[m.indices[i + 1]]),
            c(m.positions[m.indices[i + 2]]);
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return std::abs(v);
}

}  // namespace

int Dalgona::ShatterPiece(eng::Transform* piece) {
    if (!piece) return 0;
    // Parked objects from the top of the stack down; the fracture makes more if it needs them.
    burstObjects.clear();
    for (size_t i = parkedFragments.size(); i-- > 0;)
        if (eng::GameObject* o = parkedFragments[i].Get()) burstObjects.push_back(o);
    const size_t parked = burstObjects.size();
    const size_t made = PrepareFracture(*piece).Fracture(burstObjects);
    const size_t taken = std::min(made, parked);
    parkedFragments.resize(parkedFragments.size() - taken);
    std::erase_if(parkedFragments, [](const eng::Ref<eng::GameObject>& o) { return !o; });
    // A Voronoi cell that only just reaches into the piece leaves a splinter of a few square
    // millimetres. The physics cannot settle anything that small and light: it spins on the table for
    // ever and keeps every fragment it touches awake. Splinters stay where they broke off, without
    // a body.
    volumes.resize(made);
    double total = 0;
    for (size_t i = 0; i < made; ++i) total += volumes[i] = FragmentVolume(*burstObjects[i]);
    const double splinter = kSplinterFraction * total / double(std::max<size_t>(made, 1));
    for (size_t i = 0; i < made; ++i) {
        eng::GameObject* fragment = burstObjects[i];
        fragments.push_back(fragment);
        // Put together while inactive, so that the physics builds the body once, from the hull: an
        // active object would first get a triangle mesh of its own for the collider.
        fragment->SetActive(false);
        auto* collider = fragment->GetComponent<eng::MeshCollider>();
        if (!collider) collider = fragment->AddComponent<eng::MeshCollider>();
        collider->SetConvex(true);  // and built again for this fragment's mesh
        auto* body = fragment->GetComponent<eng::Rigidbody>();
        if (!body) body = fragment->AddComponent<eng::Rigidbody>();
        const bool solid = volumes[i] >= splinter;
        collider->SetEnabled(solid);
        body->SetEnabled(solid);
        if (solid) {
            body->angularDrag = fragmentBody.angularDrag;
            body->sleepSpeed = fragmentBody.sleepSpeed;
            body->sleepAngularSpeed = fragmentBody.sleepAngularSpeed;
            body->sleepTime = fragmentBody.sleepTime;
            // A parked body still holds the speed it was parked with.
            body->SetVelocity(eng::Vec3(0));
            body->SetAngularVelocity(eng::Vec3(0));
            body->AddForce(eng::Random::insideUnitSphere() * eng::Random::Range(1.0f, 2.0f),
                           eng::ForceMode::VelocityChange);
        }
        fragment->SetActive(true);
    }
    return int(made);
}

}  // namespace game
