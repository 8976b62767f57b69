/*
 * Copies a bone hierarchy's local positions and rotations into two arrays and writes them back by
 * index, both through the same depth-first walk.
 */
#include "game/stage/TransformCloner.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

DALGONA_DEFINE_COMPONENT(TransformCloner)

void TransformCloner::Describe(eng::Fields<TransformCloner>& f) {
    f.Field("targetRoot", &TransformCloner::targetRoot)
        .Field("positions", &TransformCloner::positions)
        .Field("rotations", &TransformCloner::rotations);
}

// An inactive object is left out with everything under it, so entry numbers shift when a bone is
// switched on or off between recording and applying.
void TransformCloner::Collect(eng::Transform* t) {
    if (!t->gameObject()->IsAlive() || !t->gameObject()->activeSelf()) return;
    scratch.push_back(t);
    for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i));
}

void TransformCloner::ApplyPose() {
    eng::Transform* root = targetRoot.Get();
    if (!root) return;
    scratch.clear();
    Collect(root);
    if (scratch.size() > positions.size() || scratch.size() > rotations.size())
        eng::Log::Warning("TransformCloner: the pose has fewer entries than the hierarchy. (" + name() + ")");
    // The shortest list sets the end: with 5 transforms, 4 positions and 3 rotations, the first 3
    // transforms are written and the rest keep their pose.
    for (size_t i = 0; i < scratch.size() && i < positions.size() && i < rotations.size(); ++i) {
        scratch[i]->SetLocalPosition(positions[i]);
        scratch[i]->SetLocalRotation(rotations[i]);
    }
}

void TransformCloner::RecordPose() {
    eng::Transform* root = targetRoot.Get();
    if (!root) return;
    scratch.clear();
    Collect(root);
    positions.clear();
    rotations.clear();
    for (eng::Transform* t : scratch) {
        positions.push_back(t->localPosition());
        rotations.push_back(t->localRotation());
    }
}

}  // namespace game
