/*
 * Bakes the parts of many placed marks into a few shared meshes. Prepare reads the patterns into
 * parts and surfaces and makes the band objects; Add then writes a mark's transformed vertices
 * into the bands its cell and surfaces pick; Clear empties the meshes for the next round. Prepare
 * has to come first, since Add returns at once while there is no holder or no band. The index
 * surface * bandsPerSurface + band ties the band list to that count, so the two change together.
 */
#include "game/pricking/MarkBands.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace game {

// Changes only the enabled flags: the mark's transform stays readable, and Add takes the placement
// from it.
void MarkBands::HideParts(eng::GameObject& mark) {
    std::vector<eng::MeshRenderer*> renderers;
    mark.GetComponentsInChildren(renderers, true);
    for (eng::MeshRenderer* r : renderers) r->enabled = false;
}

void MarkBands::CollectParts(eng::GameObject& pattern, Look look, std::vector<Surface>& surfaces,
                             std::vector<Part>& parts) {
    std::vector<eng::MeshRenderer*> renderers;
    pattern.GetComponentsInChildren(renderers, true);
    // Cancels the pattern's own placement, so a part's matrix holds only its frame within the mark
    // and fits a mark placed anywhere.
    const glm::mat4 toMark = glm::inverse(pattern.transform()->localToWorldMatrix());
    for (eng::MeshRenderer* r : renderers) {
        r->enabled = false;
        const auto* filter = r->gameObject()->GetComponent<eng::MeshFilter>();
        if (!filter || !filter->mesh || filter->mesh->indices.empty()) continue;
        const Surface surface{r->material, r->receiveShadows, r->tint};
        const auto same = std::find(surfaces.begin(), surfaces.end(), surface);
        // Taken before the push: for a new surface the search ends at end(), so the index is the
        // old size, the slot the surface is about to fill. With two surfaces known, a third gets
        // 2.
        const size_t index = size_t(same - surfaces.begin());
        if (same == surfaces.end()) surfaces.push_back(surface);
        parts.push_back({filter->mesh, index, look, toMark * r->transform()->localToWorldMatrix()});
    }
}

void MarkBands::Prepare(eng::Transform* holder, eng::GameObject& pattern, size_t cells,
                        eng::GameObject* dentPattern) {
    if (!holder) return;
    std::vector<Surface> foundSurfaces;
    std::vector<Part> found;
    CollectParts(pattern, Look::Full, foundSurfaces, found);
    // Goes on with the same surface list, so a dent part with a known surface gets that surface's
    // index and shares its bands.
    if (dentPattern) CollectParts(*dentPattern, Look::Dent, foundSurfaces, found);
    // A different holder or template starts the bands afresh; otherwise an earlier round's are reused.
    const bool same = root.Get() == holder && found == parts && foundSurfaces == surfaces;
    if (!same) {
        for (Band& b : bands)
            if (eng::MeshRenderer* r = b.renderer.Get()) eng::Destroy(r->gameObject());
        bands.clear();
        bandsPerSurface = 0;
        parts = std::move(found);
        // Looks at the parts, not at the pointer: a dent pattern without a usable mesh counts as
        // none, and Add then falls back to the full look.
        hasDentParts =
            std::any_of(parts.begin(), parts.end(), [](const Part& p) { return p.look == Look::Dent; });
        surfaces = std::move(foundSurfaces);
        root = holder;
    }
    // Rounds up: 1000 cells need (1000 + 127) / 128 = 8 bands, and 0 cells need none. A smaller
    // round keeps the bands it already has.
    const size_t wanted = (cells + kCellsPerBand - 1) / kCellsPerBand;
    if (wanted > bandsPerSurface) {
        // Surface-major order: the bands of each surface are made again in full, keeping the old meshes.
        std::vector<Band> old = std::move(bands);
        bands.clear();
        // Growing shifts the later surfaces: with two surfaces going from 2 to 3 bands, band 0 of
        // surface 1 moves from index 2 to 3. bandsPerSurface must hold the old count until the
        // loop ends.
        for (size_t s = 0; s < surfaces.size(); ++s) {
            for (size_t k = 0; k < bandsPerSurface; ++k)
                bands.push_back(std::move(old[s * bandsPerSurface + k]));
            for (size_t k = bandsPerSurface; k < wanted; ++k) MakeBand(s, holder);
        }
        bandsPerSurface = wanted;
    }
    // Runs for reused bands too, so no mark of an earlier round stays on screen.
    Clear();
}

// Appends to the end of bands, so the caller's loop order decides which index the new band gets.
void MarkBands::MakeBand(size_t surface, eng::Transform* parent) {
    const Surface& s = surfaces[surface];
    // A mark of either look puts at most this much into the band of this surface.
    size_t vertices = 0, indices = 0;
    bool uvs = false, colors = false;
    for (Look look : {Look::Full, Look::Dent}) {
        size_t v = 0, i = 0;
        for (const Part& p : parts)
            if (p.surface == surface && p.look == look) {
                v += p.mesh->positions.size();
                i += p.mesh->indices.size();
                uvs |= !p.mesh->uvs.empty();
                colors |= !p.mesh->colors.empty();
            }
        // The larger look counts, not the sum, because a mark is drawn in one look: with 40
        // vertices in full and 3 as a dent, 128 * 40 = 5120 are reserved.
        vertices = std::max(vertices, v);
        indices = std::max(indices, i);
    }
    eng::GameObject* o = eng::GameObject::Create("MarkBand", parent);
    Band& b = bands.emplace_back();
    b.mesh = std::make_shared<eng::Mesh>();
    b.mesh->name = "mark band";
    // Room for a full band, so that adding marks in play never grows the arrays.
    b.mesh->positions.reserve(kCellsPerBand * vertices);
    b.mesh->normals.reserve(kCellsPerBand * vertices);
    // The reservation is also a switch: Add fills this array only if it has capacity.
    if (uvs) b.mesh->uvs.reserve(kCellsPerBand * vertices);
    if (colors) b.mesh->colors.reserve(kCellsPerBand * vertices);
    b.mesh->indices.reserve(kCellsPerBand * indices);
    // The filter shares the band's mesh, so what Add writes is what the renderer's object holds.
    o->AddComponent<eng::MeshFilter>()->mesh = b.mesh;
    auto* r = o->AddComponent<eng::MeshRenderer>();
    r->material = s.material;
    r->castShadows = false;
    r->receiveShadows = s.receiveShadows;
    r->tint = s.tint;
    r->enabled = false;
    b.renderer = r;
}

void MarkBands::Add(size_t cell, const eng::GameObject& mark, Look look) {
    eng::Transform* holder = root.Get();
    if (!holder || bandsPerSurface == 0) return;
    // Without a dent pattern every mark is drawn in full.
    if (!hasDentParts) look = Look::Full;
    // Cell 300 falls in band 2. A cell beyond the prepared range goes into the last band, so the
    // index stays within its surface.
    const size_t band = std::min(cell / kCellsPerBand, bandsPerSurface - 1);
    const glm::mat4 markInRoot =
        glm::inverse(holder->localToWorldMatrix()) * mark.transform()->localToWorldMatrix();
    for (const Part& part : parts) {
        if (part.look != look) continue;
        Band& b = bands[part.surface * bandsPerSurface + band];
        eng::Mesh& m = *b.mesh;
        const eng::Mesh& src = *part.mesh;
        const glm::mat4 toBand = markInRoot * part.inMark;
        // The inverse transpose keeps normals at right angles to their faces under uneven scale;
        // their length is restored by normalizing below.
        const glm::mat3 toNormal = glm::transpose(glm::inverse(glm::mat3(toBand)));
        // Read before the vertices go in: the part's indices count from its own 0, so with 40
        // vertices already there its index 2 becomes 42.
        const uint32_t base = uint32_t(m.positions.size());
        const bool first = base == 0;
        for (size_t v = 0; v < src.positions.size(); ++v) {
            const eng::Vec3 pos = eng::Vec3(toBand * glm::vec4(src.positions[v], 1.0f));
            m.positions.push_back(pos);
            m.normals.push_back(v < src.normals.size() ? glm::normalize(toNormal * src.normals[v])
                                                       : eng::Vec3(0, 1, 0));
            // A band mixing parts with and without these keeps them in step with its positions.
            if (m.uvs.capacity() > 0) m.uvs.push_back(v < src.uvs.size() ? src.uvs[v] : eng::Vec2(0));
            if (m.colors.capacity() > 0)
                m.colors.push_back(v < src.colors.size() ? src.colors[v] : eng::Vec4(1));
            // The first vertex replaces the zero bounds left by Clear; merging with them would
            // stretch the box to the holder's origin.
            m.boundsMin = first && v == 0 ? pos : glm::min(m.boundsMin, pos);
            m.boundsMax = first && v == 0 ? pos : glm::max(m.boundsMax, pos);
        }
        for (uint32_t i : src.indices) m.indices.push_back(base + i);
        ++m.version;
        if (eng::MeshRenderer* r = b.renderer.Get()) r->enabled = true;
    }
    // Counts once for the mark, however many parts and bands it touched.
    ++marks;
}

// Keeps the mesh objects and their array capacity, which Add relies on to know whether a band
// carries uvs and colours.
void MarkBands::Clear() {
    for (Band& b : bands) {
        eng::Mesh& m = *b.mesh;
        m.positions.clear();
        m.normals.clear();
        m.uvs.clear();
        m.colors.clear();
        m.indices.clear();
        m.boundsMin = m.boundsMax = eng::Vec3(0);
        ++m.version;
        if (eng::MeshRenderer* r = b.renderer.Get()) r->enabled = false;
    }
    marks = 0;
}

}  // namespace game
