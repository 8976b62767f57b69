#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/Action.h"
#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"
#include "engine/SceneLoader.h"
#include "game/pricking/DalgonaPath.h"
#include "game/pricking/FragmentBody.h"

namespace eng {
class MeshFracture;
class MeshRenderer;
}  // namespace eng
namespace fw {
class CameraShake;
class SimpleMoveAnimation;
}  // namespace fw

namespace game {

/// The honeycomb candy on the table: loads the model of the chosen shape, shows it, hands its pieces
/// and outline to the pricking controller and bursts it into fragments on a lost round.
class Dalgona : public eng::Behaviour {
    DALGONA_COMPONENT(Dalgona, eng::Behaviour)
  public:
    std::vector<std::shared_ptr<eng::TemplateAsset>> modelTemplates;
    /// Fragments per piece when the candy bursts.
    int fragmentCount = 5;
    /// Fragment objects made when the candy wakes, per fragment of a burst (fragmentCount for each of
    /// the three pieces): a concave piece can break into more fragments than it has cells, and a burst
    /// that needs more than are parked makes the rest, which are then kept too.
    static constexpr int kFragmentReserve = 2;
    /// Physics heap a fragment takes in flight, with a margin: its body, shapes and its share of the
    /// contacts while the burst's fragments fly into and over one another (a burst of 16 fragments
    /// took some 230 KiB). Reserved for all parked fragments when a model loads.
    static constexpr size_t kPhysicsBytesPerFragment = size_t(16) << 10;
    /// The fragments' bodies: spin damping and when they go to sleep.
    FragmentBody fragmentBody;
    /// How far each outer piece lies out sideways from its place in the candy once laid down after a
    /// won round.
    float outerPieceGap = 0.12f;
    /// Jolted when the candy bursts; none is fine.
    eng::Ref<fw::CameraShake> cameraShake;
    /// A bright see-through cover over the candy, shown for an instant when it bursts and faded out
    /// over flashTime; hidden otherwise. None is fine.
    eng::Ref<eng::MeshRenderer> burstFlash;
    /// Seconds the burst's flash takes to fade out.
    float flashTime = 0.25f;
    /// Lists the scene-set fields.
    static void Describe(eng::Fields<Dalgona>& f);

    void Awake() override;
    /// Replaces the model with a new instance of the shape's template.
    void LoadModel(int shapeIndex);
    /// Activates the candy and plays its entrance.
    void Show();
    /// Back to the start position without a model.
    void ResetRound();
    /// Destroys the three pieces, then the model.
    void DestroyModel();
    /// Lays the outer pieces back into the candy, flat, each moved outwards by outerPieceGap, wherever
    /// they were carried: the won round's tableau shows them on the table with the shape gone.
    void LayOuterPiecesDown();
    /// Bursts all three pieces into flying fragments and hides the pieces; jolts the camera and
    /// flashes.
    void Shatter();
    /// Bursts one piece; returns how many fragments it broke into. Fragments under this fraction of
    /// the piece's mean fragment volume are splinters: they stay put without a body.
    int ShatterPiece(eng::Transform* piece);
    static constexpr double kSplinterFraction = 0.01;

    eng::Transform* shapePiece() const { return shapePieceRef.Get(); }
    eng::Transform* leftPiece() const { return leftPieceRef.Get(); }
    eng::Transform* rightPiece() const { return rightPieceRef.Get(); }
    DalgonaPath* path() const { return pathRef.Get(); }
    eng::GameObject* model() const { return modelRef.Get(); }
    int modelIndex() const { return currentModel; }
    /// Fragments made by the last Shatter (they are cleared with the next reset).
    int LastShatterFragments() const { return lastShatterFragments; }
    /// Fragment objects parked for the next burst.
    int ParkedFragments() const { return int(parkedFragments.size()); }
    /// Fragment objects made when the candy wakes.
    int ParkedFragmentCapacity() const { return kFragmentReserve * 3 * std::max(fragmentCount, 1); }
    /// Raised after Shatter with the number of fragments.
    eng::Action<int> ShatterAction;

  private:
    /// The piece's fracture component (added on first use), with the piece's outline worked out.
    eng::MeshFracture& PrepareFracture(eng::Transform& piece);
    eng::Routine FlashRoutine();
    void HideFlash();

    int currentModel = 0;
    bool created = false;  // Awake ran: initLocalPos holds the authored place
    eng::Vec3 initLocalPos{0};
    fw::SimpleMoveAnimation* moveAnimation = nullptr;
    eng::Ref<eng::GameObject> modelRef;
    eng::Ref<eng::Transform> leftPieceRef, shapePieceRef, rightPieceRef;
    // The outer pieces' scale in the model, given back when they are laid down.
    eng::Vec3 leftPieceScale{1}, rightPieceScale{1};
    eng::Ref<DalgonaPath> pathRef;
    // The candy code drops its fragments once they flew; they are kept here only so that a burst
    // candy does not pile up across rounds.
    std::vector<eng::Ref<eng::GameObject>> fragments;
    int lastShatterFragments = 0;
    /// A fragment object as a burst uses it: mesh, renderer, convex collider and body, parked.
    void MakeParkedFragment();
    void ParkFragment(eng::GameObject* fragment);

    // Fragment objects between bursts, inactive under an inactive holder below the candy: a burst
    // takes them (they become roots), a reset brings them back.
    eng::Ref<eng::Transform> parkedFragmentRoot;
    std::vector<eng::Ref<eng::GameObject>> parkedFragments;
    std::vector<eng::GameObject*> burstObjects;  // a burst's objects, handed to the fracture
    std::vector<double> volumes;
    eng::RoutineHandle flashRoutine;
    float flashAlpha = 1;  // the flash's authored opacity, faded from
};

}  // namespace game
