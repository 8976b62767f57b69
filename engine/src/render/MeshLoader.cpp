#include <vector>

#include "GltfReader.h"
#include "engine/Asset.h"
#include "engine/render/Mesh.h"

namespace eng {

namespace {

/// The file last parsed, kept for the next mesh read from it: a model's meshes are named one after
/// another ("candy.glb#Shape", "#Left", "#Right"), and parsing the file once for each costs most of
/// their load. The file's bytes are compared, not its time, so a file rewritten within the clock's
/// granularity is still parsed again.
struct LastFile {
    std::string path;
    std::vector<uint8_t> bytes;
    std::unique_ptr<GltfReader> reader;
};

const GltfReader* OpenFile(const std::string& file, std::string& error) {
    static LastFile last;
    std::vector<uint8_t> bytes;
    const bool read = Assets::ReadFile(file, bytes);
    if (read && last.reader && last.path == file && last.bytes == bytes) return last.reader.get();
    last = {};
    auto reader = std::make_unique<GltfReader>();
    if (!reader->Open(file, error)) return nullptr;
    last = {read ? file : std::string(), std::move(bytes), std::move(reader)};
    return last.reader.get();
}

}  // namespace

std::shared_ptr<Mesh> Mesh::LoadAsset(const std::string& fullPath, std::string& error) {
    // "file.gltf#Name" picks one mesh by name (or by number); a bare file path its first mesh.
    // The selector starts after the file's extension, so folders and mesh names may hold '#'.
    size_t hash = fullPath.find(".gltf#");
    if (hash != std::string::npos)
        hash += 5;
    else if ((hash = fullPath.find(".glb#")) != std::string::npos)
        hash += 4;
    const std::string file = fullPath.substr(0, hash);
    const std::string selector = hash == std::string::npos ? std::string() : fullPath.substr(hash + 1);
    const GltfReader* reader = OpenFile(file, error);
    if (!reader) return nullptr;
    if (reader->model().meshes.empty()) {
        error = file + ": holds no mesh";
        return nullptr;
    }
    int index = 0;
    if (hash != std::string::npos) {
        index = reader->FindMesh(selector);
        if (index < 0) {
            error = file + ": no mesh named '" + selector + "'";
            return nullptr;
        }
    }
    return reader->ReadMesh(index, error);
}

}  // namespace eng
