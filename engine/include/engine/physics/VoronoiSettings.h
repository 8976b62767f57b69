#pragma once
#include "engine/Reflection.h"

namespace eng {

/// How a Voronoi fracture scatters its cells.
struct VoronoiSettings {
    /// Number of seed points; a cell split by a concave outline may give more fragments.
    int fragmentCount = 10;
    static void Describe(Fields<VoronoiSettings>& f) {
        f.Field("fragmentCount", &VoronoiSettings::fragmentCount);
    }
};

}  // namespace eng
