#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/Action.h"
#include "engine/AnimationCurve.h"
#include "engine/Behaviour.h"
#include "engine/Reflection.h"
#include "engine/SceneLoader.h"
#include "game/pricking/MarkBands.h"

namespace eng {
class Camera;
class MeshRenderer;
}  // namespace eng

namespace game {

class Dalgona;
class Needle;
class TransformCloner;

/// The heart of a round: brings the arm and needle in, turns the pointer into needle motion and
/// pricks, covers the outline cell by cell and judges the round (more than 80 % covered wins).
class Focus : public eng::Behaviour {
    DALGONA_COMPONENT(Focus, eng::Behaviour)
  public:
    eng::Action<> PrickStartAction;
    eng::Action<> FirstPrickAction;
    eng::Action<float> ProgressAction;
    /// A won round's hands begin to carry the outer pieces away.
    eng::Action<> LiftAction;
    eng::Action<> WinAction;
    eng::Action<> LoseAction;

    eng::Ref<TransformCloner> playerInitPose;
    eng::Ref<TransformCloner> playerHandPrickPose;
    eng::Ref<Dalgona> dalgona;
    float checkPointRadius = 0.02f;
    float checkLineRadius = 0.03f;
    eng::Ref<eng::Transform> leftArm, rightArm;
    eng::AnimationCurve rightArmMoveCurve;
    /// How far the right arm's target moves, in the world, when pricking begins: from where the
    /// ready-to-prick pose holds it to the needle's rest.
    eng::Vec3 rightArmEntrance{-1, 0, 0};
    eng::Vec3 rightArmOffset{0};
    eng::Ref<eng::Transform> leftHand, rightHand;
    eng::Ref<Needle> needle;
    eng::Vec3 needleOffset{0};
    eng::Vec3 initNeedlePos{0};
    std::shared_ptr<eng::TemplateAsset> prickPointTemplate;
    std::shared_ptr<eng::TemplateAsset> prickEffectTemplate;
    /// How the marks between the holes are drawn: a dent far smaller than a pixel at any screen size
    /// needs a triangle or two, not a hole's round shape. None draws them as holes, smaller.
    std::shared_ptr<eng::TemplateAsset> prickDentTemplate;
    /// A flat see-through dimple shown under the needle's point while it taps, deepest (largest and
    /// darkest, as authored) at the bottom of each tap: seen from straight above, a 5 mm tap barely
    /// moves the needle. None is fine.
    std::shared_ptr<eng::TemplateAsset> tapDimpleTemplate;

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<Focus>& f);

    void Awake() override;

    /// Starts the round with this shape.
    void SelectShape(int shapeIndex);
    /// Stops pricking and judges the round 1 s later.
    void Finish();
    /// Back to the state before a shape is chosen, the player's hands in the idle pose.
    void ResetRound();

    /// Whether a world point is over the outline; covers a new cell, leaves a mark and reports progress.
    bool CheckPrick(const eng::Vec3& point);
    /// Judges the covered fraction and plays the win or lose sequence.
    void Judge();

    /// Perpendicular distance in the horizontal plane (x, z) from point to the line through the ends;
    /// infinite when the ends coincide seen from above.
    static float LineDistance(const eng::Vec3& point, const eng::Vec3& lineStart, const eng::Vec3& lineEnd);
    /// Orthogonal projection of point onto the line through the ends, in 3D.
    static eng::Vec3 ProjectOnLine(const eng::Vec3& point, const eng::Vec3& lineStart,
                                   const eng::Vec3& lineEnd);
    /// Whether a point on the line lies strictly between its ends.
    static bool IsBetween(const eng::Vec3& point, const eng::Vec3& lineStart, const eng::Vec3& lineEnd);

    float PrickedLength() const { return prickedLength; }
    float PathLength() const { return pathLength; }
    float Progress() const { return pathLength > 0 ? prickedLength / pathLength : 0; }
    const std::vector<eng::Ref<eng::GameObject>>& PrickPoints() const { return prickPoints; }
    /// The meshes the shown marks are drawn with.
    const MarkBands& Marks() const { return markBands; }
    eng::Transform* PrickPointRoot() const { return prickPointRoot.Get(); }
    bool IsCellPricked(int segment, int cell) const;
    const std::vector<eng::Ref<eng::Transform>>& PathPoints() const { return pathPoints; }
    /// The pointer's world point on the plane through the candy, as the input routine computes it.
    eng::Vec3 PointerWorldPoint() const;

  private:
    /// One outline segment in world space, with what the prick rule needs of it worked out once.
    struct OutlineSegment {
        eng::Vec3 a{0}, ab{0};
        float invLengthSq = 0;  // 0 for a segment whose ends coincide
        float length = 0;
        glm::vec2 start2{0}, dir2{0};
        float length2 = 0;   // seen from above; 0 when the ends coincide there
        bool valid = false;  // both ends exist
    };

    void BringArm();
    void HandOverNeedle();
    void FollowNeedle();
    /// Puts the tap's dimple under the needle's point, sized and shaded by how deep the tap is.
    void ShowTap();
    void StartPricking();
    eng::Routine ProcessInputRoutine();
    eng::Routine ArmMoveRoutine(eng::Ref<eng::Transform> part, eng::Vec3 deltaPos, eng::Action<> endAction);
    eng::Routine HandTurnRoutine(eng::Ref<eng::Transform> part, float destAngle, eng::Action<> endAction);
    void RestoreInitPose();
    /// Works out the outline's segments when the candy's frame has changed since the last time.
    void RefreshOutline();
    /// Lays the mark of outline cell `cell` (counted along the whole path) at pos, with its puff.
    void PlacePrick(const eng::Vec3& pos, size_t cell);
    /// A new mark under parent.
    eng::GameObject* MakeMark(eng::Transform* parent);
    /// A parked mark, or a new one when none is left, under the holder of the shown marks.
    eng::GameObject* TakeMark();
    /// Parks a mark under the inactive holder, hidden, for the next cell.
    void ParkMark(eng::GameObject* mark);
    /// Whether the mark of an outline cell is a dent rather than a hole.
    static bool IsDentCell(size_t cell);
    /// Draws a placed mark in the bands, as a hole or a dent by its cell.
    void AddToBands(size_t cell, const eng::GameObject& mark);
    /// Makes marks for every cell of the outline a few a frame, before pricking starts.
    eng::Routine FillMarksRoutine(size_t cells);
    void ClearPrickPoints();
    void RemovePrickPoints(bool positiveSide);
    void TakeRightPiece();
    void BreakCandy();

    eng::Vec3 rightArmInitLocalPos{0};
    eng::Ref<eng::Transform> prickPointRoot;
    std::vector<eng::Ref<eng::GameObject>> prickPoints;
    std::vector<uint32_t> prickPointCells;  // the outline cell of each shown mark
    MarkBands markBands;
    eng::Ref<eng::Transform> markBandRoot;
    eng::Ref<eng::Transform> prickEffectRoot;
    eng::Ref<eng::Transform> tapRoot;  // holds the dimple, at the marks' height
    eng::Ref<eng::Transform> tapDimple;
    eng::Vec3 tapDimpleScale{1};  // as authored: the size at the bottom of a tap
    // Its see-through layers (a soft edge from a few discs) and their authored opacities there.
    std::array<eng::Ref<eng::MeshRenderer>, 4> tapDimpleRenderers;
    std::array<float, 4> tapDimpleAlphas{};
    size_t tapDimpleLayers = 0;
    eng::Ref<eng::Camera> mainCamera;
    std::vector<eng::Ref<eng::Transform>> pathPoints;
    std::vector<uint8_t> prickedCells;  // path-point count x cells per segment
    std::vector<OutlineSegment> outline;
    glm::mat4 outlineFrame{0};  // world matrix of the points' parent the segments were worked out in
    bool outlineFresh = false;
    // Marks not shown wait under an inactive holder, which the frame's walks skip as one object.
    eng::Ref<eng::Transform> parkedMarkRoot;
    std::vector<eng::Ref<eng::GameObject>> parkedMarks;
    eng::Ref<eng::GameObject> dentPattern;  // made from the dent template, parked, for the bands
    size_t marksMade = 0;
    float pathLength = 0;
    float prickedLength = 0;
    bool firstPrickPending = false;
    bool readyToChase = false;
};

}  // namespace game
