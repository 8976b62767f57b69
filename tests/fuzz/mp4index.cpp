// The sample tables of an ISO media file: the bytes are an ad video the publisher's server sent.
#include "engine/video/Mp4Index.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::Mp4Index index;
    const bool read = index.Read(
        [&](uint64_t at, void* to, size_t n) {
            if (at > size || n > size - at) return false;
            std::memcpy(to, data + at, n);
            return true;
        },
        size);
    // Whatever it accepted lies inside the bytes.
    if (read)
        for (const eng::Mp4Index::Sample& s : index.samples)
            if (s.offset > size || s.size > size - s.offset) __builtin_trap();
    return 0;
}
