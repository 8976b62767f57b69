#pragma once
#include <glm/glm.hpp>

#include "engine/Reflection.h"

namespace fw {

/// Layout overrides of one screen class; a zero value (or component) leaves that property as authored.
struct ResolutionInfo {
    /// Anchored position; a zero component keeps the current one.
    glm::vec2 Pos{0.0f};
    /// Uniform local scale.
    float Scale = 0.0f;
    /// Size delta; a zero component keeps the current one.
    glm::vec2 Size{0.0f};
    /// x: left inset, y: right inset, in canvas units.
    glm::vec2 OffsetHorizontal{0.0f};
    /// x: top inset, y: bottom inset, in canvas units.
    glm::vec2 OffsetVertical{0.0f};

    /// Lists the record's fields.
    static void Describe(eng::Fields<ResolutionInfo>& f) {
        f.Field("Pos", &ResolutionInfo::Pos)
            .Field("Scale", &ResolutionInfo::Scale)
            .Field("Size", &ResolutionInfo::Size)
            .Field("OffsetHorizontal", &ResolutionInfo::OffsetHorizontal)
            .Field("OffsetVertical", &ResolutionInfo::OffsetVertical);
    }
};

}  // namespace fw
