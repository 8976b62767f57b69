/*
 * Writes small glTF files to a temporary folder and checks what Mesh::LoadAsset and
 * GltfScene::Instantiate make of them. GltfWriter packs vertex data into one buffer and builds the
 * JSON around it; a test adds accessors, edits the public document by hand where it needs meshes,
 * nodes or damaged fields, and calls Write last. The good files show the change from glTF's
 * right-handed axes to a left-handed world by negating z. The bad ones must give a null result and
 * an error text that names the cause.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Asset.h"
#include "engine/World.h"
#include "engine/render/GltfScene.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestSupport.h"

using namespace eng;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Each group of three bytes becomes a 24-bit number, cut into four 6-bit table indices. A short
// last group is padded with '=': the single byte 255 gives indices 63 and 48 and so "/w==".
std::string Base64(const std::vector<uint8_t>& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= bytes[i + 2];
        out += table[v >> 18 & 63];
        out += table[v >> 12 & 63];
        out += i + 1 < bytes.size() ? table[v >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? table[v & 63] : '=';
    }
    return out;
}

/// Writes a glTF file whose single buffer is a data: URI, appending accessors as they are added.
class GltfWriter {
  public:
    // Public so that tests can add meshes and nodes, or overwrite fields of accessors already
    // made, before Write saves it.
    json doc = {{"asset", {{"version", "2.0"}}},
                {"meshes", json::array()},
                {"accessors", json::array()},
                {"bufferViews", json::array()}};

    // Appends the values to the buffer and returns the index of the new accessor, for use in a
    // primitive. The count is in elements, not values: nine floats make three VEC3. It may also be
    // smaller than the data, as with index lists that end in a padding value.
    template <class T>
    int Accessor(const std::vector<T>& values, int componentType, const char* type, int count,
                 bool normalized = false) {
        while (bytes.size() % 4) bytes.push_back(0);
        // The offset is a multiple of 4 after the padding above, which suits the alignment of the
        // component types used here. After six bytes of data, for example, the next accessor
        // starts at 8.
        const size_t offset = bytes.size();
        bytes.resize(offset + values.size() * sizeof(T));
        std::memcpy(bytes.data() + offset, values.data(), values.size() * sizeof(T));
        doc["bufferViews"].push_back(
            {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}});
        // Each accessor has a view of its own, so the view pushed just above is the last one, and
        // the accessor needs no byteOffset.
        json a = {{"bufferView", doc["bufferViews"].size() - 1},
                  {"componentType", componentType},
                  {"count", count},
                  {"type", type}};
        if (normalized) a["normalized"] = true;
        if (std::string(type) == "VEC3" && componentType == 5126) {
            // POSITION needs min and max; harmless elsewhere.
            std::vector<float> mn(3, 1e30f), mx(3, -1e30f);
            // Walks the floats just copied: component c of element i lies (i * 3 + c) * 4 bytes
            // past the offset. For the triangle (0,0,1), (1,0,1), (0,2,1) this ends with min
            // (0,0,1) and max (1,2,1).
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < 3; ++c) {
                    float v;
                    // Copying the four bytes out avoids reading a float through a pointer into a
                    // byte array.
                    std::memcpy(&v, bytes.data() + offset + (size_t(i) * 3 + c) * 4, 4);
                    mn[size_t(c)] = std::min(mn[size_t(c)], v);
                    mx[size_t(c)] = std::max(mx[size_t(c)], v);
                }
            a["min"] = mn;
            a["max"] = mx;
        }
        doc["accessors"].push_back(a);
        return int(doc["accessors"].size() - 1);
    }

    // Saves the document under the given name and returns its path. A document without vertex
    // data, such as the cyclic node hierarchy, gets no "buffers" entry. The same name written
    // again by this process replaces the earlier file.
    std::string Write(const std::string& name) {
        if (!bytes.empty())
            doc["buffers"] =
                json::array({{{"byteLength", bytes.size()},
                              {"uri", "data:application/octet-stream;base64," + Base64(bytes)}}});
        // The process id keeps test processes that run at the same time from overwriting each
        // other's files.
        const fs::path dir = fs::temp_directory_path() / ("dalgona_gltf_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const std::string path = (dir / name).string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a caller can load it.
        std::ofstream(path) << doc.dump(1);
        return path;
    }

  private:
    std::vector<uint8_t> bytes;
};

constexpr int kFloat = 5126, kUByte = 5121, kUShort = 5123;

// One triangle facing glTF's +Z (toward its viewer), with normals, UVs, 8-bit colours and 16-bit indices.
int AddTriangleMesh(GltfWriter& w, const std::string& name) {
    // All three vertices lie at z = 1, not 0, so that the mirrored z shows in positions and
    // bounds.
    const int pos = w.Accessor(std::vector<float>{0, 0, 1, 1, 0, 1, 0, 2, 1}, kFloat, "VEC3", 3);
    const int nrm = w.Accessor(std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1}, kFloat, "VEC3", 3);
    const int uv = w.Accessor(std::vector<float>{0, 0, 1, 0, 0, 1}, kFloat, "VEC2", 3);
    // Four bytes per vertex, marked normalized, so 255 stands for 1.0 and 128 for 128 / 255, about
    // 0.502.
    const int col = w.Accessor(std::vector<uint8_t>{255, 0, 0, 255, 0, 128, 0, 255, 0, 0, 255, 0}, kUByte,
                               "VEC4", 3, true);
    // The count of 3 leaves the fourth value out; it only fills the data up to eight bytes.
    const int idx = w.Accessor(std::vector<uint16_t>{0, 1, 2, 0}, kUShort, "SCALAR", 3);
    w.doc["meshes"].push_back(
        {{"name", name},
         {"primitives",
          json::array(
              {{{"attributes", {{"POSITION", pos}, {"NORMAL", nrm}, {"TEXCOORD_0", uv}, {"COLOR_0", col}}},
                {"indices", idx}}})}});
    return int(w.doc["meshes"].size() - 1);
}

TEST(GltfMesh, TriangleLoadsMirroredIntoTheLeftHandedWorld) {
    GltfWriter w;
    AddTriangleMesh(w, "Tri");
    std::string error;
    auto mesh = Mesh::LoadAsset(w.Write("tri.gltf"), error);
    ASSERT_NE(mesh, nullptr) << error;
    EXPECT_EQ(mesh->name, "Tri");
    ASSERT_EQ(mesh->positions.size(), 3u);
    EXPECT_EQ(mesh->indices, (std::vector<uint32_t>{0, 2, 1}));  // winding reversed with the mirror
    // The third vertex was written as (0, 2, 1); z alone changes sign.
    EXPECT_EQ(mesh->positions[2], Vec3(0, 2, -1));
    // The bounds are those of the mirrored positions, so both corners have z = -1 where the file's
    // min and max say 1.
    EXPECT_EQ(mesh->boundsMin, Vec3(0, 0, -1));
    EXPECT_EQ(mesh->boundsMax, Vec3(1, 2, -1));
    ASSERT_EQ(mesh->normals.size(), 3u);
    EXPECT_EQ(mesh->normals[0], Vec3(0, 0, -1));
    ASSERT_EQ(mesh->uvs.size(), 3u);
    EXPECT_EQ(mesh->uvs[1], Vec2(1, 0));
    ASSERT_EQ(mesh->colors.size(), 3u);
    EXPECT_EQ(mesh->colors[0], Vec4(1, 0, 0, 1));
    EXPECT_NEAR(mesh->colors[1].y, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(mesh->colors[2].w, 0.0f);

    // The engine's own normals from the reversed winding agree with the mirrored authored ones.
    const std::vector<Vec3> authored = mesh->normals;
    // This replaces the normals in place, which is why the authored ones were copied first. A dot
    // product of 1 between unit vectors means the same direction.
    mesh->RecalculateNormals();
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(glm::dot(mesh->normals[i], authored[i]), 1.0f, 1e-5f);
}

TEST(GltfMesh, PrimitivesMergeAndMissingAttributesAreFilled) {
    GltfWriter w;
    AddTriangleMesh(w, "First");
    // A second mesh of two primitives: the triangle again and an un-indexed quad-half with float
    // RGB colours, no normals and no UVs.
    const int pos = w.Accessor(std::vector<float>{0, 0, 0, 0, 1, 0, 1, 0, 0}, kFloat, "VEC3", 3);
    // Three floats per vertex and no alpha, which the loader has to fill in.
    const int col = w.Accessor(std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
                               kFloat, "VEC3", 3);
    const int idx = w.Accessor(std::vector<uint8_t>{0, 1, 2, 0}, kUByte, "SCALAR", 3);
    // A copy of the JSON, so the new mesh refers to the same accessors as the first mesh without
    // adding their data again.
    json first = w.doc["meshes"][0]["primitives"][0];
    w.doc["meshes"].push_back(
        {{"name", "Pair"},
         {"primitives",
          json::array({first, {{"attributes", {{"POSITION", pos}, {"COLOR_0", col}}}, {"indices", idx}}})}});
    const std::string path = w.Write("pair.gltf");

    std::string error;
    auto firstMesh = Mesh::LoadAsset(path, error);
    ASSERT_NE(firstMesh, nullptr) << error;
    EXPECT_EQ(firstMesh->name, "First");  // no selector: the first mesh

    // The part after '#' selects a mesh by name, here the second one in the file.
    auto mesh = Mesh::LoadAsset(path + "#Pair", error);
    ASSERT_NE(mesh, nullptr) << error;
    ASSERT_EQ(mesh->positions.size(), 6u);
    ASSERT_EQ(mesh->indices.size(), 6u);
    // The second primitive's indices 0, 1, 2 move up by the three vertices before them to 3, 4, 5;
    // the reversed winding then makes that 3, 5, 4.
    EXPECT_EQ((std::vector<uint32_t>(mesh->indices.begin() + 3, mesh->indices.end())),
              (std::vector<uint32_t>{3, 5, 4}));
    ASSERT_EQ(mesh->uvs.size(), 6u);
    // Vertex 4 belongs to the primitive without UVs. It gets zeros, so the UV array stays as long
    // as the positions.
    EXPECT_EQ(mesh->uvs[4], Vec2(0));
    ASSERT_EQ(mesh->colors.size(), 6u);
    // The missing alpha becomes 1, fully opaque.
    EXPECT_EQ(mesh->colors[4], Vec4(0.5f, 0.5f, 0.5f, 1));
    // glTF's (0,0,0),(0,1,0),(1,0,0) winds toward glTF's -Z, which is our +Z.
    for (size_t i = 3; i < 6; ++i) EXPECT_NEAR(glm::dot(mesh->normals[i], Vec3(0, 0, 1)), 1.0f, 1e-5f);
    EXPECT_EQ(mesh->normals[0], Vec3(0, 0, -1));  // authored normals of the first primitive stay
}

// Meshes named one after another from one file share its parse; a file rewritten in between, even to
// the same length within the same clock tick, is read afresh.
TEST(GltfMesh, AModelRewrittenBetweenTwoLoadsIsReadAgain) {
    std::string path;
    // Both names have six letters and the rest of the document is the same, so neither path nor
    // file size tells the two versions apart.
    for (const char* name : {"Before", "Afters"}) {
        GltfWriter w;
        AddTriangleMesh(w, name);
        path = w.Write("rewritten.gltf");
        std::string error;
        // A number after '#' selects by index. The load by name that follows reads the same
        // version of the file and must find the new name as well.
        auto mesh = Mesh::LoadAsset(path + "#0", error);
        ASSERT_NE(mesh, nullptr) << error;
        EXPECT_EQ(mesh->name, name);
        auto byName = Mesh::LoadAsset(path + "#" + name, error);
        ASSERT_NE(byName, nullptr) << error;
        EXPECT_EQ(byName->name, name);
    }
}

TEST(GltfMesh, BadFilesAndSelectorsGiveClearErrors) {
    GltfWriter w;
    AddTriangleMesh(w, "Tri");
    const std::string good = w.Write("good.gltf");
    const fs::path dir = fs::path(good).parent_path();
    // The JSON stops after a comma with its outer brace still open, so parsing fails.
    std::ofstream(dir / "broken.gltf") << "{ \"asset\": { \"version\": \"2.0\" }, ";
    // The buffer's path climbs out of the model's folder, and the loader must refuse it for that
    // reason, whether or not the target exists.
    json escaping = {{"asset", {{"version", "2.0"}}},
                     {"buffers", json::array({{{"byteLength", 4}, {"uri", "../../../etc/passwd"}}})}};
    std::ofstream(dir / "escaping.gltf") << escaping.dump();

    struct Case {
        std::string path, expected;
    };
    const Case cases[] = {
        {(dir / "missing.gltf").string(), "cannot be read"},
        {(dir / "broken.gltf").string(), "not a readable glTF file"},
        {good + "#Nope", "no mesh named 'Nope'"},
        {(dir / "escaping.gltf").string(), "outside the model's folder"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Mesh::LoadAsset(c.path, error), nullptr) << c.path;
        // The expected text is a part of the message, so the wording around it may change without
        // breaking the test.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.path << " gave: " << error;
    }
}

TEST(GltfMesh, IndicesPastTheVerticesAreRejected) {
    GltfWriter w;
    const int pos = w.Accessor(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}, kFloat, "VEC3", 3);
    // With three vertices the valid indices are 0 to 2, so 7 points past the end; the error must
    // name that index.
    const int idx = w.Accessor(std::vector<uint16_t>{0, 1, 7, 0}, kUShort, "SCALAR", 3);
    w.doc["meshes"].push_back(
        {{"primitives", json::array({{{"attributes", {{"POSITION", pos}}}, {"indices", idx}}})}});
    std::string error;
    EXPECT_EQ(Mesh::LoadAsset(w.Write("badindex.gltf"), error), nullptr);
    EXPECT_NE(error.find("index 7"), std::string::npos) << error;
}

TEST(GltfMesh, AccessorsWhoseSizesWrapAroundAreRejectedNamingFileMeshAndAccessor) {
    // Offsets and counts near 2^64 once passed the bounds check by wrapping and read far outside the buffer.
    struct Case {
        const char* name;
        const char* object;  // "accessors" or "bufferViews": the first of them is changed
        const char* field;
        uint64_t value;
    };
    // Each value makes 64-bit arithmetic wrap to something that looks small. A count of 2^62 + 1
    // times 12 bytes per element wraps to 12, and an offset of 2^64 - 8 plus the 36 bytes of data
    // wraps to 28; both would seem to fit in the 36-byte buffer.
    const Case cases[] = {
        {"count", "accessors", "count", (uint64_t(1) << 62) + 1},
        {"offset", "accessors", "byteOffset", ~uint64_t(0) - 7},
        {"viewOffset", "bufferViews", "byteOffset", ~uint64_t(0) - 7},
        {"viewLength", "bufferViews", "byteLength", ~uint64_t(0) - 3},
    };
    for (const Case& c : cases) {
        GltfWriter w;
        const int pos = w.Accessor(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}, kFloat, "VEC3", 3);
        w.doc["meshes"].push_back(
            {{"name", "Wrapped"}, {"primitives", json::array({{{"attributes", {{"POSITION", pos}}}}})}});
        // Changes one field of a document that was valid until then, so the rejection can come
        // from nothing else.
        w.doc[c.object][0][c.field] = c.value;
        const std::string path = w.Write(std::string("wrap_") + c.name + ".gltf");
        std::string error;
        EXPECT_EQ(Mesh::LoadAsset(path, error), nullptr) << c.name;
        EXPECT_NE(error.find(path), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find("mesh 'Wrapped'"), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find("accessor 0"), std::string::npos) << c.name << ": " << error;
    }
}

TEST(GltfScene, NodesBecomeObjectsWithMirroredPlacementAndMeshes) {
    testsupport::WorldFixture world;
    GltfWriter w;
    AddTriangleMesh(w, "Tri");
    w.doc["materials"] = json::array({{{"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 0.25, 1, 1}}}}}});
    w.doc["meshes"][0]["primitives"][0]["material"] = 0;
    // Children are indices into this same array, so Body is the parent of Hand. The rotation is a
    // quaternion in x, y, z, w order; 0.7071068 is the sine and cosine of 45 degrees, which makes
    // a turn of 90 degrees.
    w.doc["nodes"] =
        json::array({{{"name", "Body"}, {"translation", {1, 2, 3}}, {"children", {1}}},
                     {{"name", "Hand"}, {"mesh", 0}, {"rotation", {0, 0.7071068, 0, 0.7071068}}}});
    w.doc["scenes"] = json::array({{{"nodes", {0}}}});
    w.doc["scene"] = 0;
    const std::string path = w.Write("rig.gltf");

    std::string error;
    GameObject* root = GltfScene::Instantiate(path, nullptr, error);
    ASSERT_NE(root, nullptr) << error;
    // The root object takes the file's name without its extension, and the scene's nodes hang
    // below it.
    EXPECT_EQ(root->name, "rig");
    GameObject* body = world.world.Find("rig/Body");
    GameObject* hand = world.world.Find("rig/Body/Hand");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(hand, nullptr);
    // Placement is mirrored like the vertices: z = 3 becomes -3, while x and y stay.
    EXPECT_EQ(body->transform()->localPosition(), Vec3(1, 2, -3));
    // +90 degrees about glTF's Y turns its +Z toward +X; mirrored, our forward (+Z) turns to -X.
    const Vec3 fwd = hand->transform()->forward();
    EXPECT_NEAR(fwd.x, -1, 1e-5f);
    EXPECT_NEAR(fwd.z, 0, 1e-5f);
    auto* filter = hand->GetComponent<MeshFilter>();
    auto* renderer = hand->GetComponent<MeshRenderer>();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(filter->mesh->positions.size(), 3u);
    // The path carries the mesh's selector, in the same form that Mesh::LoadAsset accepts.
    EXPECT_EQ(filter->mesh->path, path + "#Tri");
    EXPECT_EQ(renderer->material->color, Vec4(0.5f, 0.25f, 1, 1));
    EXPECT_TRUE(renderer->material->vertexColors);
    // Body has no mesh in the file, so its object gets no filter.
    EXPECT_EQ(body->GetComponent<MeshFilter>(), nullptr);
}

TEST(GltfScene, CyclicHierarchyIsRejectedWithoutBuildingAnything) {
    testsupport::WorldFixture world;
    GltfWriter w;
    // A lists B as its child and B lists A, so a walk from the scene's root comes back to node 0.
    w.doc["nodes"] = json::array({{{"name", "A"}, {"children", {1}}}, {{"name", "B"}, {"children", {0}}}});
    w.doc["scenes"] = json::array({{{"nodes", {0}}}});
    const std::string path = w.Write("cycle.gltf");
    std::string error;
    // Counted before the attempt, so that objects left behind by a failed load would show up as a
    // difference.
    const size_t before = world.world.LiveObjectCount();
    EXPECT_EQ(GltfScene::Instantiate(path, nullptr, error), nullptr);
    EXPECT_NE(error.find("appears twice"), std::string::npos) << error;
    EXPECT_EQ(world.world.LiveObjectCount(), before);
}

}  // namespace
