#include "game/pricking/DalgonaPath.h"

namespace game {

DALGONA_DEFINE_COMPONENT(DalgonaPath)

void DalgonaPath::Awake() {
    // A snapshot: the coverage cells of a round are indexed by these points, so the list must not
    // shift under them if children come and go later.
    eng::Transform* self = transform();
    points.clear();
    points.reserve(self->childCount());
    for (int i = 0; i < self->childCount(); ++i) points.emplace_back(self->GetChild(i));
}

}  // namespace game
