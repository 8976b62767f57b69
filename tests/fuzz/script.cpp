// The input-script reader: the bytes are the script file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "InputScript.h"
#include "engine/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/dalgona-fuzz-script-" + std::to_string(getpid()) + ".jsonl";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    // Fed input goes to the current world's input view.
    eng::World world;
    const eng::World::Scope current(world);
    app::InputScript script;
    std::string error;
    if (script.Load(path, error)) {
        for (double t = 0; t < 5 && !script.Finished(); t += 0.5) script.Feed(t);
    } else if (error.find('\n') != std::string::npos) {
        __builtin_trap();
    }
    return 0;
}
