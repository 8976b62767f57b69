#pragma once
#include "engine/Behaviour.h"
#include "engine/Reflection.h"

namespace game {

/// A seated character's two arms reaching for their targets. After the frame's animation and
/// routines, each arm's shoulder and elbow turn so that its hand lands on its target, the elbow
/// bending towards the arm's pole. When the first (reaching) arm falls short, the body leans towards
/// its target, up to maxLean; what is still missing the arm makes up by stretching, up to maxStretch;
/// beyond that the hand stops short on the line towards the target. The shoulders never leave the
/// body, however far the targets are moved. The targets hang under the body but are held still in
/// the world while it leans (so is what hangs from them: a piece carried by a hand stays in it). The
/// lean lasts from the frame's end to the next frame's updates: a target placed in world space
/// between two frames is placed against the leaned body.
class ReachingArms : public eng::Behaviour {
    DALGONA_COMPONENT(ReachingArms, eng::Behaviour)
  public:
    /// The reaching arm (the body leans for it): its joints, the meshes that grow with its bones, what
    /// it reaches for and where its elbow points (a direction in the shoulder's parent's space).
    eng::Ref<eng::Transform> reachingShoulder, reachingElbow, reachingHand;
    eng::Ref<eng::Transform> reachingUpperArm, reachingForearm;
    eng::Ref<eng::Transform> reachingTarget;
    eng::Vec3 reachingPole{0, -1, 0};
    /// The other arm, alike; it keeps its hand on its own target while the body leans.
    eng::Ref<eng::Transform> steadyingShoulder, steadyingElbow, steadyingHand;
    eng::Ref<eng::Transform> steadyingUpperArm, steadyingForearm;
    eng::Ref<eng::Transform> steadyingTarget;
    eng::Vec3 steadyingPole{0, -1, 0};
    /// What leans: turned about its own origin.
    eng::Ref<eng::Transform> body;
    /// Share of the arm's length the arm reaches without leaning.
    float easyReach = 0.9f;
    /// The furthest the body leans, degrees.
    float maxLean = 35;
    /// The most an arm's bones grow, as a factor of their length.
    float maxStretch = 2.2f;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<ReachingArms>& f);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    /// Turns the reaching on or off; off gives the arms back their authored lengths and the body its
    /// own turn, so that an animation can take them.
    void SetReaching(bool on);
    bool Reaching() const { return reachingOn; }
    /// The body's lean of the last frame, degrees.
    float Lean() const { return leanDegrees; }

  private:
    /// One arm with its authored layout, captured at creation: every frame starts from it.
    struct Arm {
        eng::Transform *shoulder = nullptr, *elbow = nullptr, *hand = nullptr;
        eng::Transform *upperMesh = nullptr, *foreMesh = nullptr, *target = nullptr;
        eng::Vec3 pole{0, -1, 0};
        eng::Quat shoulderRest{1, 0, 0, 0}, elbowRest{1, 0, 0, 0};
        eng::Vec3 elbowAt{0}, handAt{0}, upperMeshAt{0}, upperMeshScale{1}, foreMeshAt{0}, foreMeshScale{1};
        float length = 0;  // shoulder to elbow to hand, unstretched
        // The target's own place before and after the lean held it still in the world.
        eng::Vec3 targetAt{0}, targetHeldAt{0};
        eng::Quat targetTurn{1, 0, 0, 0}, targetHeldTurn{1, 0, 0, 0};
        bool targetHeld = false;
        bool complete() const { return shoulder && elbow && hand && target; }
    };

    static void Capture(Arm& arm);
    /// Puts the arm back in its authored turn and length.
    static void Rest(Arm& arm);
    /// Solves the arm towards goal, stretched as far as needed and allowed.
    void Solve(Arm& arm, const eng::Vec3& goal) const;
    /// Leans the body so that the reaching shoulder comes within easy reach of goal.
    void LeanTowards(const eng::Vec3& goal);
    /// Puts the target back where it stood in the world before the lean, noting its own place.
    static void HoldTarget(Arm& arm, const eng::Vec3& at, const eng::Quat& turn);
    /// Gives the target back its own place unless something has moved it since it was held.
    static void ReleaseTarget(Arm& arm);
    /// Takes back the lean of the last frame unless something has turned the body since.
    void Unlean();

    Arm reaching, steadying;
    bool reachingOn = true;
    bool leaned = false;
    eng::Quat bodyBefore{1, 0, 0, 0}, bodyLeaned{1, 0, 0, 0};
    float leanDegrees = 0;
};

}  // namespace game
