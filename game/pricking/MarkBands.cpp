#include "game/pricking/MarkBands.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void MarkBands::HideParts(eng::GameObject& mark) {
    std::vector<eng::MeshRenderer*> renderers;
    mark.GetComponentsInChildren(renderers, true);
    for (eng::MeshRenderer* r : renderers) r->enabled = false;
}

void MarkBands::Prepare(eng::Transform* holder, eng::GameObject& pattern, size_t cells) {
    if (!holder) return;
    std::vector<eng::MeshRenderer*> renderers;
    pattern.GetComponentsInChildren(renderers, true);
    const glm::mat4 toMark = glm::inverse(pattern.transform()->localToWorldMatrix());
    // A different holder or template starts the bands afresh; otherwise an earlier round's are reused.
    std::vector<Part> found;
    for (eng::MeshRenderer* r : renderers) {
        const auto* filter = r->gameObject()->GetComponent<eng::MeshFilter>();
        if (!filter || !filter->mesh || filter->mesh->indices.empty()) continue;
        found.push_back({filter->mesh, r->material, r->receiveShadows, r->tint,
                         toMark * r->transform()->localToWorldMatrix()});
        r->enabled = false;
    }
    const bool same = root.Get() == holder && found.size() == parts.size() &&
                      std::equal(found.begin(), found.end(), parts.begin(), [](const Part& a, const Part& b) {
                          return a.mesh == b.mesh && a.material == b.material && a.inMark == b.inMark;
                      });
    if (!same) {
        for (Band& b : bands)
            if (eng::MeshRenderer* r = b.renderer.Get()) eng::Destroy(r->gameObject());
        bands.clear();
        bandsPerPart = 0;
        parts = std::move(found);
        root = holder;
    }
    const size_t wanted = (cells + kCellsPerBand - 1) / kCellsPerBand;
    if (wanted > bandsPerPart) {
        // Part-major order: the bands of each part are made again in full, keeping the old meshes.
        std::vector<Band> old = std::move(bands);
        bands.clear();
        for (size_t p = 0; p < parts.size(); ++p) {
            for (size_t k = 0; k < bandsPerPart; ++k) bands.push_back(std::move(old[p * bandsPerPart + k]));
            for (size_t k = bandsPerPart; k < wanted; ++k) MakeBand(p, holder);
        }
        bandsPerPart = wanted;
    }
    Clear();
}

void MarkBands::MakeBand(size_t part, eng::Transform* parent) {
    const Part& p = parts[part];
    eng::GameObject* o = eng::GameObject::Create("MarkBand", parent);
    Band& b = bands.emplace_back();
    b.part = part;
    b.mesh = std::make_shared<eng::Mesh>();
    b.mesh->name = "mark band";
    // Room for a full band, so that adding marks in play never grows the arrays.
    const size_t vertices = kCellsPerBand * p.mesh->positions.size();
    b.mesh->positions.reserve(vertices);
    b.mesh->normals.reserve(vertices);
    if (!p.mesh->uvs.empty()) b.mesh->uvs.reserve(vertices);
    if (!p.mesh->colors.empty()) b.mesh->colors.reserve(vertices);
    b.mesh->indices.reserve(kCellsPerBand * p.mesh->indices.size());
    o->AddComponent<eng::MeshFilter>()->mesh = b.mesh;
    auto* r = o->AddComponent<eng::MeshRenderer>();
    r->material = p.material;
    r->castShadows = false;
    r->receiveShadows = p.receiveShadows;
    r->tint = p.tint;
    r->enabled = false;
    b.renderer = r;
}

void MarkBands::Add(size_t cell, const eng::GameObject& mark) {
    eng::Transform* holder = root.Get();
    if (!holder || bandsPerPart == 0) return;
    const size_t band = std::min(cell / kCellsPerBand, bandsPerPart - 1);
    const glm::mat4 markInRoot =
        glm::inverse(holder->localToWorldMatrix()) * mark.transform()->localToWorldMatrix();
    for (size_t p = 0; p < parts.size(); ++p) {
        const Part& part = parts[p];
        Band& b = bands[p * bandsPerPart + band];
        eng::Mesh& m = *b.mesh;
        const eng::Mesh& src = *part.mesh;
        const glm::mat4 toBand = markInRoot * part.inMark;
        const glm::mat3 toNormal = glm::transpose(glm::inverse(glm::mat3(toBand)));
        const uint32_t base = uint32_t(m.positions.size());
        const bool first = base == 0;
        for (size_t v = 0; v < src.positions.size(); ++v) {
            const eng::Vec3 pos = eng::Vec3(toBand * glm::vec4(src.positions[v], 1.0f));
            m.positions.push_back(pos);
            m.normals.push_back(v < src.normals.size() ? glm::normalize(toNormal * src.normals[v])
                                                       : eng::Vec3(0, 1, 0));
            if (!src.uvs.empty()) m.uvs.push_back(src.uvs[v]);
            if (!src.colors.empty()) m.colors.push_back(src.colors[v]);
            m.boundsMin = first && v == 0 ? pos : glm::min(m.boundsMin, pos);
            m.boundsMax = first && v == 0 ? pos : glm::max(m.boundsMax, pos);
        }
        for (uint32_t i : src.indices) m.indices.push_back(base + i);
        ++m.version;
        if (eng::MeshRenderer* r = b.renderer.Get()) r->enabled = true;
    }
    ++marks;
}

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
