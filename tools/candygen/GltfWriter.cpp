/*
 * Turns the meshes into one binary glTF file, each mesh becoming a glTF mesh with a single
 * primitive and a node of its own in the scene. The arrays of a mesh are first mirrored into
 * glTF's right-handed frame, then appended to one shared byte buffer, and the accessor indices
 * that come back are what the JSON refers to. The JSON is built only after the last array is
 * packed, because it records the buffer's length and the complete accessor lists.
 */
#include "GltfWriter.h"

#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

namespace candygen {
namespace {

using Json = nlohmann::json;

// Numeric codes that glTF takes over from OpenGL: two component types, then two buffer view
// targets.
enum : int { kFloat = 5126, kUnsignedInt = 5125, kArrayBuffer = 34962, kElementArrayBuffer = 34963 };

// Each Add pushes one buffer view and one accessor, so the two lists stay in step and share
// indices.
class Packer {
  public:
    Json bufferViews = Json::array(), accessors = Json::array();
    std::vector<unsigned char> bytes;

    /// Appends one attribute or index array; returns its accessor index.
    template <class T>
    int Add(const std::vector<T>& values, int components, const char* type, int componentType, int target,
            bool bounds = false) {
        while (bytes.size() % 4) bytes.push_back(0);
        // Read after the padding, so the offset is a multiple of 4, as glTF demands for 4-byte
        // components.
        const size_t offset = bytes.size();
        bytes.resize(offset + values.size() * sizeof(T));
        std::memcpy(bytes.data() + offset, values.data(), values.size() * sizeof(T));
        bufferViews.push_back({{"buffer", 0},
                               {"byteOffset", offset},
                               {"byteLength", values.size() * sizeof(T)},
                               {"target", target}});
        // The count is in elements, not numbers: 24 floats with 3 components give 8.
        Json acc = {{"bufferView", bufferViews.size() - 1},
                    {"componentType", componentType},
                    {"count", values.size() / components},
                    {"type", type}};
        // glTF requires min and max on positions; they are kept per component, value i belonging
        // to component i % components.
        if (bounds) {
            std::vector<double> lo(components, std::numeric_limits<double>::max());
            std::vector<double> hi(components, std::numeric_limits<double>::lowest());
            for (size_t i = 0; i < values.size(); ++i) {
                lo[i % components] = std::min(lo[i % components], double(values[i]));
                hi[i % components] = std::max(hi[i % components], double(values[i]));
            }
            acc["min"] = lo;
            acc["max"] = hi;
        }
        accessors.push_back(acc);
        return int(accessors.size() - 1);
    }
};

}  // namespace

bool WriteGltf(const std::vector<MeshData>& meshes, const std::string& file, std::string& error) {
    Packer pack;
    Json jsonMeshes = Json::array(), nodes = Json::array(), sceneNodes = Json::array();
    for (const MeshData& m : meshes) {
        std::vector<float> pos = m.positions, nrm = m.normals;
        // Negating z changes handedness. Normals share the index, so they must be as many as the
        // positions.
        for (size_t i = 2; i < pos.size(); i += 3) {
            pos[i] = -pos[i];
            nrm[i] = -nrm[i];
        }
        std::vector<uint32_t> idx = m.indices;
        // Mirroring turns every triangle inside out; swapping two corners, (0, 1, 2) to (0, 2, 1),
        // makes it face outwards again.
        for (size_t i = 0; i + 2 < idx.size(); i += 3) std::swap(idx[i + 1], idx[i + 2]);
        Json attributes = {{"POSITION", pack.Add(pos, 3, "VEC3", kFloat, kArrayBuffer, true)},
                           {"NORMAL", pack.Add(nrm, 3, "VEC3", kFloat, kArrayBuffer)},
                           {"TEXCOORD_0", pack.Add(m.uvs, 2, "VEC2", kFloat, kArrayBuffer)}};
        if (!m.colors.empty()) attributes["COLOR_0"] = pack.Add(m.colors, 4, "VEC4", kFloat, kArrayBuffer);
        const int indices = pack.Add(idx, 1, "SCALAR", kUnsignedInt, kElementArrayBuffer);
        jsonMeshes.push_back(
            {{"name", m.name},
             {"primitives", Json::array({{{"attributes", attributes}, {"indices", indices}, {"mode", 4}}})}});
        // Taken before the push below, so it is the index of the node about to be added.
        sceneNodes.push_back(nodes.size());
        nodes.push_back({{"name", m.name}, {"mesh", jsonMeshes.size() - 1}});
    }
    Json doc = {{"asset", {{"version", "2.0"}, {"generator", "candygen"}}},
                {"scene", 0},
                {"scenes", Json::array({{{"nodes", sceneNodes}}})},
                {"nodes", nodes},
                {"meshes", jsonMeshes},
                {"accessors", pack.accessors},
                {"bufferViews", pack.bufferViews},
                {"buffers", Json::array({{{"byteLength", pack.bytes.size()}}})}};
    // Binary glTF: a 12-byte header, the JSON chunk padded with spaces and the buffer as the binary
    // chunk, so the loader copies the buffer instead of decoding base64 text.
    std::string json = doc.dump();
    while (json.size() % 4) json += ' ';
    while (pack.bytes.size() % 4) pack.bytes.push_back(0);
    // Counts both paddings, so it must follow them: 1000 bytes of JSON and 2400 of data give 12 +
    // 8 + 1000 + 8 + 2400 = 3428.
    const uint32_t total = uint32_t(12 + 8 + json.size() + 8 + pack.bytes.size());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Writes the low byte first whatever the host's byte order, as the format is little-endian.
    auto word = [&out](uint32_t v) {
        const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        out.write(reinterpret_cast<const char*>(b), 4);
    };
    word(0x46546C67);  // "glTF"
    word(2);
    word(total);
    word(uint32_t(json.size()));
    word(0x4E4F534A);  // "JSON"
    out.write(json.data(), std::streamsize(json.size()));
    word(uint32_t(pack.bytes.size()));
    word(0x004E4942);  // "BIN"
    out.write(reinterpret_cast<const char*>(pack.bytes.data()), std::streamsize(pack.bytes.size()));
    // Stream errors stick, so a failed open also shows up here.
    if (!out) {
        error = file + ": cannot write";
        return false;
    }
    return true;
}

}  // namespace candygen
