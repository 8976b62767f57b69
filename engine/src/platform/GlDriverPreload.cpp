#include "engine/platform/GlDriverPreload.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace eng {

namespace {

/// The full path of a loaded library; empty when it cannot be told.
std::string PathOf(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
    return map->l_name;
}

}  // namespace

GlDriverPreload::GlDriverPreload() {
    if (const char* chosen = std::getenv("SDL_VIDEO_GL_DRIVER"); chosen && *chosen) return;
    std::error_code ignored;
    if (!MesaLikely(std::getenv("__GLX_VENDOR_LIBRARY_NAME"),
                    std::filesystem::exists("/proc/driver/nvidia", ignored)))
        return;
    worker = std::jthread([this, files = Libraries(std::getenv("SDL_VIDEODRIVER"))]() mutable {
        Load(std::move(files), true);
    });
}

GlDriverPreload::GlDriverPreload(std::vector<File> files) {
    worker = std::jthread([this, files = std::move(files)]() mutable { Load(std::move(files), false); });
}

void GlDriverPreload::Wait() {
    if (worker.joinable()) worker.join();
}

void GlDriverPreload::Load(std::vector<File> files, bool thenDriver) {
    std::string vendorFile;
    for (const File& file : files) {
        // The handles are kept open on purpose: see the class comment.
        void* handle = dlopen(file.name.c_str(), RTLD_NOW | (file.global ? RTLD_GLOBAL : RTLD_LOCAL));
        if (!handle) continue;
        ++loadedCount;
        vendorFile = PathOf(handle);
    }
    if (!thenDriver) return;
    // secure_getenv: a program run with raised privileges takes no library path from its caller, as
    // Mesa's loader does not either.
    const std::string driver = DriverFile(secure_getenv("LIBGL_DRIVERS_PATH"), vendorFile);
    std::error_code ignored;
    if (driver.empty() || !std::filesystem::is_regular_file(driver, ignored)) return;
    // As Mesa's loader opens it, so that its own later opening finds this one.
    if (dlopen(driver.c_str(), RTLD_NOW | RTLD_GLOBAL)) ++loadedCount;
}

std::vector<GlDriverPreload::File> GlDriverPreload::Libraries(const char* videoDriver) {
    const std::string driver = videoDriver ? videoDriver : "";
    if (driver == "offscreen" || driver == "wayland") return {{"libEGL.so.1"}, {"libEGL_mesa.so.0"}};
    return {{"libGL.so.1"}, {"libGLX_mesa.so.0"}};
}

bool GlDriverPreload::MesaLikely(const char* glxVendor, bool nvidiaKernelDriver) {
    if (glxVendor && *glxVendor) return std::strcmp(glxVendor, "mesa") == 0;
    return !nvidiaKernelDriver;
}

std::string GlDriverPreload::DriverFile(const char* driversPath, const std::string& vendorFile) {
    constexpr const char* kDriver = "swrast_dri.so";
    if (driversPath && *driversPath) {
        const char* end = std::strchr(driversPath, ':');
        const std::string first = end ? std::string(driversPath, end) : std::string(driversPath);
        // Only a full path: a relative one would name a file after the current folder.
        if (first.empty() || first[0] != '/') return {};
        return (std::filesystem::path(first) / kDriver).string();
    }
    if (vendorFile.empty() || vendorFile[0] != '/') return {};
    return (std::filesystem::path(vendorFile).parent_path() / "dri" / kDriver).string();
}

}  // namespace eng
