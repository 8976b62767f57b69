/*
 * Checks the choices behind loading graphics libraries early: which driver file, which two
 * libraries for the video driver, and whether Mesa is worth loading at all. Those three are plain
 * functions tested with tables of inputs. The last two tests build a real preload object, wait for
 * it and count what it loaded.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/GlDriverPreload.h"

using namespace eng;

namespace {

TEST(GlDriverPreload, FindsMesasDriverWhereItsLoaderLooksFirst) {
    const std::string vendor = "/usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0";
    // A set drivers path wins and its first folder alone counts: "/opt/mesa/dri:/usr/lib/dri"
    // gives /opt/mesa/dri/swrast_dri.so even without a vendor file. Otherwise the dri folder
    // beside the vendor file is used, which needs that file's full path.
    struct Case {
        const char* driversPath;
        std::string vendorFile;
        std::string expected;
    } const cases[] = {
        {nullptr, vendor, "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"},
        {"", vendor, "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"},
        {"/opt/mesa/dri", vendor, "/opt/mesa/dri/swrast_dri.so"},
        {"/opt/mesa/dri:/usr/lib/dri", "", "/opt/mesa/dri/swrast_dri.so"},
        // A relative folder would be found from wherever the game was started: nothing is loaded.
        {"dri:/usr/lib/dri", vendor, ""},
        {":/usr/lib/dri", vendor, ""},
        {nullptr, "libGLX_mesa.so.0", ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlDriverPreload::DriverFile(c.driversPath, c.vendorFile), c.expected)
            << (c.driversPath ? c.driversPath : "(unset)") << " | " << c.vendorFile;
}

TEST(GlDriverPreload, LoadsTheGlLibrariesOfTheVideoDriver) {
    struct Case {
        const char* videoDriver;
        const char* library;
        const char* vendor;
    } const cases[] = {
        {nullptr, "libGL.so.1", "libGLX_mesa.so.0"},
        {"x11", "libGL.so.1", "libGLX_mesa.so.0"},
        {"offscreen", "libEGL.so.1", "libEGL_mesa.so.0"},
        {"wayland", "libEGL.so.1", "libEGL_mesa.so.0"},
    };
    for (const Case& c : cases) {
        const std::vector<GlDriverPreload::File> files = GlDriverPreload::Libraries(c.videoDriver);
        // The order matters as well: the GL or EGL library comes first, Mesa's vendor library
        // second.
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[0].name, c.library);
        EXPECT_EQ(files[1].name, c.vendor);
    }
}

TEST(GlDriverPreload, LoadsMesaOnlyWhereMesaIsLikelyToServeTheDisplay) {
    struct Case {
        const char* glxVendor;
        bool nvidiaKernelDriver;
        bool expected;
    } const cases[] = {
        {nullptr, false, true},
        {"", false, true},
        {nullptr, true, false},
        {"nvidia", false, false},
        // The user's choice of vendor wins over the guess from the kernel driver.
        {"mesa", true, true},
        {"nvidia", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlDriverPreload::MesaLikely(c.glxVendor, c.nvidiaKernelDriver), c.expected)
            << (c.glxVendor ? c.glxVendor : "(unset)") << " | " << c.nvidiaKernelDriver;
}

// A missing file or one that is no library is passed over, and the rest still load.
TEST(GlDriverPreload, PassesOverWhatWillNotLoad) {
    const std::filesystem::path text =
        std::filesystem::temp_directory_path() / ("not-a-library-" + std::to_string(getpid()) + ".so");
    std::ofstream(text) << "plain text\n";
    // Two files that cannot load stand before the C math library, so a count of 1 shows that
    // failures do not end the work.
    GlDriverPreload preload({{"libdalgona-no-such-library.so.0"}, {text.string()}, {"libm.so.6"}});
    preload.Wait();
    EXPECT_EQ(preload.loaded(), 1);
    std::filesystem::remove(text);
}

TEST(GlDriverPreload, LoadsNothingWhenTheUserNamedAnotherGlLibrary) {
    // Set before the object is made and removed only after Wait, so it holds for the whole
    // preload.
    setenv("SDL_VIDEO_GL_DRIVER", "libdalgona-own-gl.so", 1);
    GlDriverPreload preload;
    preload.Wait();
    unsetenv("SDL_VIDEO_GL_DRIVER");
    EXPECT_EQ(preload.loaded(), 0);
}

}  // namespace
