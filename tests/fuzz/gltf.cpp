// The glTF reader: the bytes are a .gltf file, or a .glb when they start with its magic.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/Log.h"
#include "engine/render/Mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        eng::Log::SetStderrEnabled(false);
        char dir[] = "/tmp/dalgona-fuzz-gltf-XXXXXX";
        return std::string(mkdtemp(dir));
    }();
    const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
    const std::string path = folder + (binary ? "/model.glb" : "/model.gltf");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::string error;
    for (const char* selector : {"", "#1", "#Candy"}) eng::Mesh::LoadAsset(path + selector, error);
    unlink(path.c_str());
    return 0;
}
