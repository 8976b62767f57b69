#pragma once
#include <string>
#include <thread>
#include <vector>

namespace eng {

/// Loads the OpenGL libraries and Mesa's driver that the window's context is going to load, on a thread
/// of its own while SDL opens the display (which waits on the X server and opens no library meanwhile).
/// Mapping and relocating the driver and its compiler is some 25 ms of CPU that the window's opening
/// would otherwise spend on the main thread. A file that is missing or will not load is passed over:
/// SDL and the driver's own loader then look for what they need as they always do. The files stay
/// loaded, as they would once a context is made (unloading the driver's compiler mid-run is not safe).
class GlDriverPreload {
  public:
    /// One file to load and how: by name through the linker's search path, or by full path.
    struct File {
        std::string name;
        /// Its symbols serve the libraries loaded after it (the driver's loader opens it so).
        bool global = false;
    };

    /// Starts loading the files this machine's context will use (see Libraries); nothing when the user
    /// named another GL library to SDL (SDL_VIDEO_GL_DRIVER) or when Mesa is not likely to serve the
    /// display (see MesaLikely).
    GlDriverPreload();
    /// Starts loading the given files in order, and no driver after them.
    explicit GlDriverPreload(std::vector<File> files);
    /// Waits for the loading to end.
    ~GlDriverPreload() = default;
    GlDriverPreload(const GlDriverPreload&) = delete;
    GlDriverPreload& operator=(const GlDriverPreload&) = delete;

    /// Waits for the loading to end: the window opens after it, finding everything loaded.
    void Wait();
    /// How many of the files loaded; call after Wait.
    int loaded() const { return loadedCount; }

    /// The GL library and the vendor library SDL's video driver will open: EGL's for the offscreen and
    /// Wayland drivers, GLX's otherwise. `videoDriver` is SDL_VIDEODRIVER's value (null when unset).
    static std::vector<File> Libraries(const char* videoDriver);
    /// Whether Mesa is likely to serve the display, so that loading its driver early is worth it: not
    /// when the user chose another GLX vendor (`glxVendor`, __GLX_VENDOR_LIBRARY_NAME's value, null
    /// when unset) nor when the proprietary NVIDIA kernel driver is loaded (its own GL library serves
    /// the screen then, and Mesa's driver would only cost a thread's loading time and its memory).
    static bool MesaLikely(const char* glxVendor, bool nvidiaKernelDriver);
    /// Where Mesa's software driver lies: in the first folder of LIBGL_DRIVERS_PATH (`driversPath`,
    /// null when unset) as Mesa's loader looks there first, otherwise in "dri" beside the vendor
    /// library's file (`vendorFile`, its full path). Empty when neither is known. Mesa builds its
    /// drivers as one file under every driver's name, so this is the hardware drivers' file too.
    static std::string DriverFile(const char* driversPath, const std::string& vendorFile);

  private:
    void Load(std::vector<File> files, bool thenDriver);

    int loadedCount = 0;
    std::jthread worker;
};

}  // namespace eng
