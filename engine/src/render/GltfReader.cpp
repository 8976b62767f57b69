/*
 * Loads a glTF file through tinygltf and turns its meshes into engine meshes. Open() hands the
 * loader file callbacks that confine reads to the model's folder, then keeps the parsed model for
 * later calls. ReadMesh() walks a mesh's primitives: MakeView() checks an accessor once and yields
 * a pointer with a stride, PrimitiveTriangles() flattens lists, strips and fans into triples, and
 * the results are appended with Z mirrored. Open() must succeed before FindMesh() or ReadMesh()
 * has anything to work on. Failures come back as text in the error argument.
 */
#include "GltfReader.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/Asset.h"
#include "engine/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Resolves a file the glTF names and says whether it stays inside the glTF's folder: a model must
// not be able to read arbitrary files through "../" or absolute buffer URIs.
bool InsideFolder(const std::string& file, const std::string& folder, fs::path& resolved) {
    std::error_code ec;
    // Resolves ".." and symbolic links in the part of the path that exists and accepts a missing
    // tail, so both paths can be compared in the same form.
    resolved = fs::weakly_canonical(fs::path(file), ec);
    if (ec) return false;
    const fs::path root = fs::weakly_canonical(fs::path(folder), ec);
    if (ec) return false;
    // Compares whole path components, not characters: with root /models/a, the file
    // /models/ab/x.bin is refused although its text starts the same way. The file is inside when
    // the root is used up first.
    auto [r, f] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    return r == root.end();
}

// The folder pointer is the user data set in Open(), the address of the reader's own folder
// string.
bool SafeFileExists(const std::string& file, void* folder) {
    fs::path resolved;
    // Claimed to exist so that the read below refuses it by name instead of a bare "not found".
    if (!InsideFolder(file, *static_cast<std::string*>(folder), resolved)) return true;
    std::error_code ec;
    return fs::is_regular_file(resolved, ec);
}

// Keeps the name literal, so characters such as ~ in a file's URI get no shell-style expansion.
std::string NoExpansion(const std::string& file, void*) {
    return file;
}

// The folder check is repeated because SafeFileExists() lets outside paths through. The resolved
// path is the one opened, so what was checked is what is read. Messages are appended, since the
// loader may already have put text there.
bool SafeReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& file,
                       void* folder) {
    fs::path resolved;
    if (!InsideFolder(file, *static_cast<std::string*>(folder), resolved)) {
        if (err) *err += "refusing to read '" + file + "' outside the model's folder\n";
        return false;
    }
    if (!Assets::ReadFile(resolved.string(), *out)) {
        if (err) *err += "cannot read '" + file + "'\n";
        return false;
    }
    return true;
}

bool NoWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "writing is not allowed\n";
    return false;
}

// Meshes are all we read; textures go through the engine's own loader.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    // Reporting success keeps the loader from failing the whole model over an image.
    return true;
}

/// Typed view of an accessor's elements inside its buffer, bounds checked once.
struct AccessorView {
    // Borrowed from the model's buffer: the view must not outlive the model, and the buffer must
    // not be resized meanwhile.
    const unsigned char* data = nullptr;
    size_t stride = 0;
    size_t count = 0;
    int componentType = 0;
    int components = 0;
    // When set, integers stand for fractions: 0 to 1 for unsigned types, -1 to 1 for signed ones.
    bool normalized = false;

    // Neither argument is checked here; callers keep element below count and component below
    // components. A component type without a case reads as 0.
    float Get(size_t element, int component) const {
        const unsigned char* p = data + element * stride;
        switch (componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float v;
                // Copied byte by byte because an offset or stride from the file need not be
                // aligned for a float.
                std::memcpy(&v, p + component * 4, 4);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
                const float v = float(p[component]);
                return normalized ? v / 255.0f : v;
            }
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const float v = float(int8_t(p[component]));
                // Signed types have one more negative value than positive: -128 / 127 is about
                // -1.008, so it is clamped and both -128 and -127 become -1.
                return normalized ? std::max(v / 127.0f, -1.0f) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v;
                std::memcpy(&v, p + component * 2, 2);
                return normalized ? float(v) / 65535.0f : float(v);
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                int16_t v;
                std::memcpy(&v, p + component * 2, 2);
                return normalized ? std::max(float(v) / 32767.0f, -1.0f) : float(v);
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t v;
                std::memcpy(&v, p + component * 4, 4);
                return float(v);
            }
        }
        return 0;
    }
    // Reads integers without passing through float, which cannot hold every value above 16777216.
    // The default case takes four bytes, so PrimitiveTriangles() rejects types other than the
    // three unsigned ones first.
    uint32_t Index(size_t element) const {
        const unsigned char* p = data + element * stride;
        switch (componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return p[0];
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v;
                std::memcpy(&v, p, 2);
                return v;
            }
            default: {
                uint32_t v;
                std::memcpy(&v, p, 4);
                return v;
            }
        }
    }
};

/// Whether the accessor's elements lie inside its view and the view inside its buffer. Every sum and
/// product is checked: offsets and counts come from the file and would otherwise wrap around.
bool FitsInView(const tinygltf::BufferView& bv, const tinygltf::Accessor& a, size_t stride,
                size_t elementSize, size_t bufferSize) {
    size_t viewEnd = 0, start = 0, span = 0, end = 0;
    if (__builtin_add_overflow(bv.byteOffset, bv.byteLength, &viewEnd) || viewEnd > bufferSize) return false;
    if (__builtin_add_overflow(bv.byteOffset, a.byteOffset, &start)) return false;
    // With no elements, count - 1 below would wrap around, so just the starting point is checked.
    if (a.count == 0) return start <= viewEnd;
    // The last element needs its own size, not a full stride: four 12-byte elements at stride 32
    // end 3 * 32 + 12 = 108 bytes after the start, not 128. Interleaved buffers often end this
    // way.
    if (__builtin_mul_overflow(stride, a.count - 1, &span) || __builtin_add_overflow(start, span, &end) ||
        __builtin_add_overflow(end, elementSize, &end))
        return false;
    return end <= viewEnd;
}

// Follows accessor to buffer view to buffer, checking each index before using it. On failure the
// view is left untouched and the error names the accessor but not the file, which ReadMesh() puts
// in front.
bool MakeView(const tinygltf::Model& m, int accessorIndex, AccessorView& view, std::string& error) {
    const std::string name = "accessor " + std::to_string(accessorIndex);
    if (accessorIndex < 0 || size_t(accessorIndex) >= m.accessors.size()) {
        error = name + " does not exist";
        return false;
    }
    const tinygltf::Accessor& a = m.accessors[size_t(accessorIndex)];
    if (a.sparse.isSparse) {
        error = name + " is sparse, which is not supported";
        return false;
    }
    if (a.bufferView < 0 || size_t(a.bufferView) >= m.bufferViews.size()) {
        error = name + " has no buffer view";
        return false;
    }
    const tinygltf::BufferView& bv = m.bufferViews[size_t(a.bufferView)];
    if (bv.buffer < 0 || size_t(bv.buffer) >= m.buffers.size()) {
        error = name + " names a missing buffer";
        return false;
    }
    const tinygltf::Buffer& buf = m.buffers[size_t(bv.buffer)];
    const int componentSize = tinygltf::GetComponentSizeInBytes(uint32_t(a.componentType));
    const int components = tinygltf::GetNumComponentsInType(uint32_t(a.type));
    // The size helpers return a negative number for types they do not know. Doubles have a known
    // size but no case in AccessorView::Get(), so they are refused here.
    if (componentSize <= 0 || components <= 0 || a.componentType == TINYGLTF_COMPONENT_TYPE_DOUBLE) {
        error = name + " has an unsupported component type";
        return false;
    }
    const size_t elementSize = size_t(componentSize) * size_t(components);
    // A stride of 0 means tightly packed: float 3-vectors are then 12 bytes apart.
    const size_t stride = bv.byteStride ? bv.byteStride : elementSize;
    if (!FitsInView(bv, a, stride, elementSize, buf.data.size())) {
        error = name + " runs past the end of its buffer";
        return false;
    }
    // This sum cannot wrap, because FitsInView() has already checked it.
    const size_t start = bv.byteOffset + a.byteOffset;
    view.data = buf.data.data() + start;
    view.stride = stride;
    view.count = a.count;
    view.componentType = a.componentType;
    view.components = components;
    view.normalized = a.normalized;
    return true;
}

// Triangle list indices of a primitive in its own vertex numbering, in glTF's winding.
bool PrimitiveTriangles(const tinygltf::Model& m, const tinygltf::Primitive& p, size_t vertexCount,
                        std::vector<uint32_t>& out, std::string& error) {
    std::vector<uint32_t> raw;
    if (p.indices >= 0) {
        AccessorView v;
        if (!MakeView(m, p.indices, v, error)) return false;
        if (v.components != 1 || (v.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                                  v.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                                  v.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
            error = "indices are not unsigned integer scalars";
            return false;
        }
        raw.resize(v.count);
        for (size_t i = 0; i < v.count; ++i) {
            raw[i] = v.Index(i);
            // ReadMesh() uses these values to index positions and normals without another check,
            // so a bad index has to stop here.
            if (raw[i] >= vertexCount) {
                error = "index " + std::to_string(raw[i]) + " is past the " + std::to_string(vertexCount) +
                        " vertices";
                return false;
            }
        }
    } else {
        // Without an index accessor the vertices are taken in stored order: 0, 1, 2 and so on.
        raw.resize(vertexCount);
        for (size_t i = 0; i < vertexCount; ++i) raw[i] = uint32_t(i);
    }
    out.clear();
    if (p.mode == TINYGLTF_MODE_TRIANGLES || p.mode == -1) {
        // Leftover indices that do not fill a triangle are dropped: 8 indices give 8 / 3 * 3 = 6,
        // two triangles.
        out.assign(raw.begin(), raw.begin() + (raw.size() / 3) * 3);
    } else if (p.mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
        // Indices 0 1 2 3 give (0, 1, 2) and (2, 1, 3). Fewer than three give nothing, because the
        // loop starts at the third.
        for (size_t i = 2; i < raw.size(); ++i) {
            // Every other strip triangle is listed the other way round to keep one winding.
            if (i % 2 == 0)
                out.insert(out.end(), {raw[i - 2], raw[i - 1], raw[i]});
            else
                out.insert(out.end(), {raw[i - 1], raw[i - 2], raw[i]});
        }
    } else if (p.mode == TINYGLTF_MODE_TRIANGLE_FAN) {
        // Each triangle shares the first vertex: 0 1 2 3 gives (0, 1, 2) and (0, 2, 3).
        for (size_t i = 2; i < raw.size(); ++i) out.insert(out.end(), {raw[0], raw[i - 1], raw[i]});
    }
    return true;
}

}  // namespace

bool GltfReader::Open(const std::string& fullPath, std::string& error) {
    filePath = fullPath;
    // Must be set before loading, since the callbacks read this string while the loader runs.
    folder = fs::path(fullPath).parent_path().string();
    // A bare file name has no parent path; "." gives InsideFolder() a real root to compare with.
    if (folder.empty()) folder = ".";
    std::error_code ec;
    if (!fs::is_regular_file(fullPath, ec)) {
        error = fullPath + ": cannot be read";
        return false;
    }
    tinygltf::TinyGLTF loader;
    tinygltf::FsCallbacks callbacks{&SafeFileExists, &NoExpansion, &SafeReadWholeFile, &NoWrite, &folder};
    loader.SetFsCallbacks(callbacks);
    loader.SetImageLoader(&SkipImage, nullptr);
    std::string err, warn;
    const std::string ext = fs::path(fullPath).extension().string();
    const bool ok = ext == ".glb" ? loader.LoadBinaryFromFile(&gltf, &err, &warn, fullPath)
                                  : loader.LoadASCIIFromFile(&gltf, &err, &warn, fullPath);
    // Logged before the result is looked at, so warnings also show up when loading fails.
    if (!warn.empty()) Log::Warning(fullPath + ": " + warn);
    if (!ok) {
        while (!err.empty() && err.back() == '\n') err.pop_back();
        error = fullPath + ": not a readable glTF file: " + (err.empty() ? "unknown error" : err);
        return false;
    }
    return true;
}

// Names come before numbers: if mesh 0 is named "2", the selector "2" returns 0, not 2. Among
// equal names the first wins.
int GltfReader::FindMesh(const std::string& selector) const {
    for (size_t i = 0; i < gltf.meshes.size(); ++i)
        if (gltf.meshes[i].name == selector) return int(i);
    // At most eight digits fit an int, so std::stoi cannot throw for overflow. The empty check
    // matters because all_of is true for an empty string.
    if (!selector.empty() && selector.size() < 9 &&
        std::all_of(selector.begin(), selector.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const int index = std::stoi(selector);
        if (size_t(index) < gltf.meshes.size()) return index;
    }
    return -1;
}

// Appends one primitive after another to shared arrays. After each one, positions, normals, uvs
// and colors have the same length, and the next primitive relies on that. An error drops the whole
// mesh, while points and lines are just skipped.
std::shared_ptr<Mesh> GltfReader::ReadMesh(int meshIndex, std::string& error) const {
    if (meshIndex < 0 || size_t(meshIndex) >= gltf.meshes.size()) {
        error = filePath + ": mesh " + std::to_string(meshIndex) + " does not exist";
        return nullptr;
    }
    const tinygltf::Mesh& src = gltf.meshes[size_t(meshIndex)];
    auto mesh = std::make_shared<Mesh>();
    mesh->name = src.name.empty() ? "mesh" + std::to_string(meshIndex) : src.name;
    bool anyUv = false, anyColor = false;
    std::vector<uint32_t> triangles;
    std::vector<Vec3> localNormals;
    for (size_t pi = 0; pi < src.primitives.size(); ++pi) {
        const tinygltf::Primitive& p = src.primitives[pi];
        const std::string where =
            filePath + ": mesh '" + mesh->name + "' primitive " + std::to_string(pi) + ": ";
        // A mode of -1 means the loader found none, which counts as a triangle list.
        if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != TINYGLTF_MODE_TRIANGLE_STRIP &&
            p.mode != TINYGLTF_MODE_TRIANGLE_FAN) {
            Log::Warning(where + "points and lines are not drawn; skipped");
            continue;
        }
        auto attr = [&](const char* name) {
            auto it = p.attributes.find(name);
            return it == p.attributes.end() ? -1 : it->second;
        };
        AccessorView pos;
        // Starts empty for each primitive. If a check below fails while this is still empty,
        // MakeView() succeeded and the accessor has the wrong shape or count, hence the "does not
        // match" messages.
        std::string why;
        if (attr("POSITION") < 0) {
            error = where + "has no POSITION";
            return nullptr;
        }
        if (!MakeView(gltf, attr("POSITION"), pos, why)) {
            error = where + why;
            return nullptr;
        }
        if (pos.components != 3 || pos.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) {
            error = where + "POSITION is not a float 3-vector";
            return nullptr;
        }
        if (!PrimitiveTriangles(gltf, p, pos.count, triangles, why)) {
            error = where + why;
            return nullptr;
        }
        // Shifts this primitive's own numbering into the merged arrays: after 24 earlier vertices,
        // its index 2 becomes 26.
        const size_t base = mesh->positions.size();
        for (size_t i = 0; i < pos.count; ++i)
            mesh->positions.emplace_back(pos.Get(i, 0), pos.Get(i, 1), -pos.Get(i, 2));
        // Reversed winding: the mirror of Z turns glTF's counter-clockwise fronts clockwise.
        for (size_t i = 0; i + 2 < triangles.size(); i += 3)
            mesh->indices.insert(mesh->indices.end(),
                                 {uint32_t(base + triangles[i]), uint32_t(base + triangles[i + 2]),
                                  uint32_t(base + triangles[i + 1])});

        AccessorView v;
        if (attr("NORMAL") >= 0) {
            if (!MakeView(gltf, attr("NORMAL"), v, why) || v.components != 3 || v.count != pos.count) {
                error = where + (why.empty() ? "NORMAL does not match POSITION" : why);
                return nullptr;
            }
            for (size_t i = 0; i < v.count; ++i)
                mesh->normals.emplace_back(v.Get(i, 0), v.Get(i, 1), -v.Get(i, 2));
        } else {
            // The new entries start at zero so that face normals can be summed into them; those
            // below base belong to earlier primitives.
            mesh->normals.resize(mesh->positions.size(), Vec3(0));
            // Face normals of this primitive alone, so authored normals of others stay as they are.
            for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
                // b and c are swapped just as in the stored indices, so the computed normals agree
                // with the reversed winding.
                const uint32_t a = uint32_t(base + triangles[i]), b = uint32_t(base + triangles[i + 2]),
                               c = uint32_t(base + triangles[i + 1]);
                // Left unnormalized on purpose: its length is twice the triangle's area, so larger
                // faces weigh more in a shared vertex's normal.
                const Vec3 n = glm::cross(mesh->positions[b] - mesh->positions[a],
                                          mesh->positions[c] - mesh->positions[a]);
                mesh->normals[a] += n;
                mesh->normals[b] += n;
                mesh->normals[c] += n;
            }
            for (size_t i = base; i < mesh->normals.size(); ++i) {
                Vec3& n = mesh->normals[i];
                // A vertex used by no triangle, or by degenerate ones alone, sums to zero;
                // normalizing that would divide by zero, so it points up.
                n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
            }
        }

        // Earlier primitives filled their share even without texture coordinates, so this one's
        // entries begin at base.
        mesh->uvs.resize(base, Vec2(0));
        if (attr("TEXCOORD_0") >= 0) {
            if (!MakeView(gltf, attr("TEXCOORD_0"), v, why) || v.components != 2 || v.count != pos.count) {
                error = where + (why.empty() ? "TEXCOORD_0 does not match POSITION" : why);
                return nullptr;
            }
            for (size_t i = 0; i < v.count; ++i) mesh->uvs.emplace_back(v.Get(i, 0), v.Get(i, 1));
            anyUv = true;
        } else {
            mesh->uvs.resize(mesh->positions.size(), Vec2(0));
        }

        mesh->colors.resize(base, Vec4(1));
        if (attr("COLOR_0") >= 0) {
            if (!MakeView(gltf, attr("COLOR_0"), v, why) || (v.components != 3 && v.components != 4) ||
                v.count != pos.count) {
                error = where + (why.empty() ? "COLOR_0 does not match POSITION" : why);
                return nullptr;
            }
            if (v.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT && !v.normalized) {
                error = where + "COLOR_0 integers must be normalized";
                return nullptr;
            }
            // Three-component colors get an alpha of 1.
            for (size_t i = 0; i < v.count; ++i)
                mesh->colors.emplace_back(v.Get(i, 0), v.Get(i, 1), v.Get(i, 2),
                                          v.components == 4 ? v.Get(i, 3) : 1.0f);
            anyColor = true;
        } else {
            // White filler keeps the array aligned with positions when another primitive does have
            // colors.
            mesh->colors.resize(mesh->positions.size(), Vec4(1));
        }
    }
    if (mesh->positions.empty()) {
        error = filePath + ": mesh '" + mesh->name + "' has no triangles";
        return nullptr;
    }
    // If no primitive supplied the data, the array holds nothing but filler and is emptied.
    // GltfScene's Builder takes an empty colors array to mean that the mesh has no vertex colors.
    if (!anyUv) mesh->uvs.clear();
    if (!anyColor) mesh->colors.clear();
    mesh->RecalculateBounds();
    ++mesh->version;
    return mesh;
}

}  // namespace eng
