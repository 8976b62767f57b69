/*
 * Test data for the web suites: a PNG encoded in memory, a whole-file reader and the path of a
 * video under the content root. A missing file reads as an empty string.
 */
#include "framework/web/WebFixture.h"

#include <stb/stb_image_write.h>

#include <fstream>
#include <sstream>

#include "engine/Asset.h"

namespace webtest {

std::vector<uint8_t> PngBytes(int width, int height) {
    // Alpha gets 200 too, so the image is slightly see-through; 4 by 4 pixels take 64 bytes.
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 200);
    std::vector<uint8_t> out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* o = static_cast<std::vector<uint8_t>*>(context);
            o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string SampleVideoPath() {
    return eng::Assets::ContentRoot() + "/publisher/controller/videos/sugarglide.mp4";
}

}  // namespace webtest
