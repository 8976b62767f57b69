#include "DesktopRunner.h"

#include <SDL.h>
#include <malloc.h>
#include <stb/stb_image_write.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "SessionTools.h"
#include "Startup.h"
#include "engine/Application.h"
#include "engine/FrameProfile.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Printable.h"
#include "engine/SceneLoader.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/Audio.h"
#include "engine/audio/LateAudioDevice.h"
#include "engine/audio/MixerAudioDevice.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/GlDriverPreload.h"
#include "engine/platform/Window.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Font.h"
#include "engine/web/WebRequest.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

/// Mixing channels of the sound device.
constexpr int kVoices = 32;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

/// Milliseconds since the kernel started this process (its start time in /proc, on the boot clock);
/// -1 when that cannot be read. The start time has clock-tick resolution (10 ms on most systems).
double MillisecondsSinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    std::string stat;
    std::getline(in, stat);
    const size_t close = stat.rfind(')');  // the command name may hold spaces and brackets
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }  // field 22 is the start time
    char* end = nullptr;
    const double startTicks = std::strtod(field.c_str(), &end);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (!end || *end || ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    return (double(now.tv_sec) + double(now.tv_nsec) * 1e-9 - startTicks / double(ticksPerSecond)) * 1000.0;
}

/// The value below which a fraction of the sorted samples lie (nearest rank, as the reference probe
/// reports it, so the figures compare).
double Percentile(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1, size_t(fraction * double(sorted.size() - 1) + 0.5))];
}

bool WriteScreenshot(const eng::GlRenderer& renderer, const std::string& path) {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    if (!renderer.ReadPixels(rgb, w, h)) {
        eng::Log::Error("Screenshot: cannot read the frame back");
        return false;
    }
    if (!stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3)) {
        eng::Log::Error("Screenshot: cannot write " + path);
        return false;
    }
    eng::Log::Info("Screenshot: " + path + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    return true;
}

/// Frame timing of a run, reported by --fps.
struct FrameClock {
    /// Start-up milestones, printed as milliseconds since the process started.
    struct Mark {
        const char* name;
        Clock::time_point at;
    };
    std::array<Mark, 12> marks{};
    size_t markCount = 0;
    void Mark(const char* name) {
        if (markCount < marks.size()) marks[markCount++] = {name, Clock::now()};
    }

    std::vector<double> frameMs;
    std::vector<double> prickingMs;  // the frames that ended while a round was being pricked
    // Where the pricking frames' time went: input and the world's step, the renderer's submission,
    // and the swap (with a software driver, the rasteriser finishing the frame and the copy out).
    std::vector<double> stepMs, renderMs, swapMs;
    Clock::time_point lastSwap{}, firstSwap{};
    int shown = 0;
    double firstFrameMs = -1;
    // The main thread's time by phase, wall and CPU, and what each pricking frame did, with the
    // cells it covered and its number among all frames.
    eng::FrameProfile profile;
    struct Pricked {
        eng::FrameRecord record;
        int frame = 0, newCells = 0;
    };
    std::vector<Pricked> pricked;

    FrameClock() {
        for (std::vector<double>* v : {&frameMs, &prickingMs, &stepMs, &renderMs, &swapMs})
            v->reserve(1 << 16);
        pricked.reserve(1 << 16);
    }
    /// The frame's end; `stepped` and `rendered` mark when its step and its render call returned.
    void Swapped(bool pricking, Clock::time_point stepped, Clock::time_point rendered, int newCells) {
        const Clock::time_point now = Clock::now();
        const eng::FrameRecord record = profile.EndFrame();
        if (pricking && shown > 0) pricked.push_back({record, shown, newCells});
        if (shown == 0) {
            firstFrameMs = MillisecondsSinceProcessStart();
            firstSwap = now;
        } else {
            frameMs.push_back(Milliseconds(now - lastSwap));
            if (pricking) {
                prickingMs.push_back(frameMs.back());
                stepMs.push_back(Milliseconds(stepped - lastSwap));
                renderMs.push_back(Milliseconds(rendered - stepped));
                swapMs.push_back(Milliseconds(now - rendered));
            }
        }
        lastSwap = now;
        ++shown;
    }
    void Print() const {
        std::vector<double> sorted = frameMs;
        std::sort(sorted.begin(), sorted.end());
        std::printf("fps: frames=%d median_ms=%.3f p99_ms=%.3f first_frame_ms=%.1f max_ms=%.3f\n", shown,
                    Percentile(sorted, 0.5), Percentile(sorted, 0.99), firstFrameMs,
                    sorted.empty() ? 0.0 : sorted.back());
        if (shown > 0 && firstFrameMs >= 0) {
            std::printf("fps_startup:");
            for (size_t i = 0; i < markCount; ++i)
                std::printf(" %s_ms=%.1f", marks[i].name,
                            firstFrameMs - Milliseconds(firstSwap - marks[i].at));
            std::printf("\n");
            // Images decode on worker threads; each count here is a frame that had to wait for one.
            std::printf("fps_assets: late_images=%d\n", eng::Texture::LateFinishes());
        }
        if (!prickingMs.empty()) {
            sorted = prickingMs;
            std::sort(sorted.begin(), sorted.end());
            std::printf("fps_pricking: frames=%zu median_ms=%.3f p99_ms=%.3f\n", sorted.size(),
                        Percentile(sorted, 0.5), Percentile(sorted, 0.99));
            std::printf("fps_split:");
            for (const auto& [name, v] :
                 {std::pair{"step", &stepMs}, {"render", &renderMs}, {"swap", &swapMs}}) {
                sorted = *v;
                std::sort(sorted.begin(), sorted.end());
                std::printf(" %s_median_ms=%.3f %s_p99_ms=%.3f", name, Percentile(sorted, 0.5), name,
                            Percentile(sorted, 0.99));
            }
            std::printf("\n");
            PrintCpu();
        }
        std::fflush(stdout);
    }

    /// The pricking frames' main-thread CPU time: its median and p99 (which the machine's load barely
    /// moves, unlike wall time), each phase's median, and the slowest 1 % one by one with what they did.
    void PrintCpu() const {
        if (pricked.empty()) return;
        std::vector<double> sorted;
        sorted.reserve(pricked.size());
        for (const Pricked& p : pricked) sorted.push_back(p.record.CpuMs());
        std::sort(sorted.begin(), sorted.end());
        const double median = Percentile(sorted, 0.5), p99 = Percentile(sorted, 0.99);
        std::printf("fps_cpu: frames=%zu median_ms=%.3f p99_ms=%.3f p99_over_median=%.2f\n", sorted.size(),
                    median, p99, median > 0 ? p99 / median : 0.0);
        sorted.clear();
        for (const Pricked& p : pricked) sorted.push_back(p.record.processCpuMs);
        std::sort(sorted.begin(), sorted.end());
        const double all50 = Percentile(sorted, 0.5), all99 = Percentile(sorted, 0.99);
        std::printf("fps_cpu_all_threads: median_ms=%.3f p99_ms=%.3f p99_over_median=%.2f\n", all50, all99,
                    all50 > 0 ? all99 / all50 : 0.0);
        std::printf("fps_cpu_phases:");
        for (size_t ph = 0; ph < size_t(eng::FramePhase::Count); ++ph) {
            sorted.clear();
            for (const Pricked& p : pricked) sorted.push_back(p.record.cpuMs[ph]);
            std::sort(sorted.begin(), sorted.end());
            std::printf(" %s_median_ms=%.3f", kPhaseNames[ph], Percentile(sorted, 0.5));
        }
        std::printf("\n");
        // How many frames did each kind of work, and their median and most: work every frame does
        // is steady, work a few frames do is a cause of uneven frames.
        std::printf("fps_events:");
        std::vector<int> counts;
        counts.reserve(pricked.size());
        for (size_t e = 0; e < size_t(eng::FrameEvent::Count); ++e) {
            counts.clear();
            for (const Pricked& p : pricked) counts.push_back(p.record.events[e]);
            std::sort(counts.begin(), counts.end());
            const size_t frames = size_t(counts.end() - std::upper_bound(counts.begin(), counts.end(), 0));
            std::printf(" %s=%zu/%d/%d", kEventNames[e], frames, counts[counts.size() / 2], counts.back());
        }
        std::printf(" (frames/median/most)\n");
        std::vector<const Pricked*> slowest;
        for (const Pricked& p : pricked) slowest.push_back(&p);
        const size_t shownCount = std::max<size_t>(1, slowest.size() / 100);
        std::partial_sort(
            slowest.begin(), slowest.begin() + std::ptrdiff_t(shownCount), slowest.end(),
            [](const Pricked* a, const Pricked* b) { return a->record.CpuMs() > b->record.CpuMs(); });
        for (size_t i = 0; i < shownCount; ++i) {
            const Pricked& p = *slowest[i];
            std::printf("fps_slow: frame=%d cpu_ms=%.3f all_threads_cpu_ms=%.3f wall_ms=%.3f cells=%d",
                        p.frame, p.record.CpuMs(), p.record.processCpuMs, p.record.WallMs(), p.newCells);
            for (size_t ph = 0; ph < size_t(eng::FramePhase::Count); ++ph)
                std::printf(" %s=%.3f", kPhaseNames[ph], p.record.cpuMs[ph]);
            for (size_t e = 0; e < size_t(eng::FrameEvent::Count); ++e)
                if (p.record.events[e]) std::printf(" %s=%d", kEventNames[e], p.record.events[e]);
            std::printf("\n");
        }
    }
    static constexpr const char* kPhaseNames[] = {"other",   "update", "physics", "ui",
                                                  "extract", "submit", "swap"};
    static constexpr const char* kEventNames[] = {"buffer_stores",   "upload_kb",   "mesh_uploads",
                                                  "texture_uploads", "text_shapes", "instantiations",
                                                  "sounds",          "log_lines"};
    static_assert(std::size(kPhaseNames) == size_t(eng::FramePhase::Count));
    static_assert(std::size(kEventNames) == size_t(eng::FrameEvent::Count));
};

void FollowSleepSetting() {
    static int applied = eng::Application::SystemSetting - 1;
    if (eng::Application::sleepTimeout == applied) return;
    applied = eng::Application::sleepTimeout;
    if (applied == eng::Application::NeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

/// The frame after whose swap the start-up work the first frames do not need begins: past the first
/// frame and the one behind the logo that has a software rasteriser compile the 3D views' shaders
/// (started with the first of them, that work made it twice as long: 150 ms instead of 75).
constexpr int kLateStartFrame = 3;

/// Runs the frames; `firstFramesShown` runs once, right after frame kLateStartFrame's swap, for
/// start-up work that would only have delayed the first frames.
int Loop(const Options& o, eng::World& world, eng::Window& window, eng::EventPump& pump,
         eng::GlRenderer& renderer, FrameClock& clock, SessionTools& tools,
         const std::function<void()>& firstFramesShown) {
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    bool wasPaused = false;
    // Pacing to the target frame rate stands in for vsync where there is none (offscreen); a --fps
    // run measures what the renderer costs, so it is never paced.
    if (o.fps && !window.vsyncActive())
        eng::Log::Info("Desktop: frames are not paced while --fps measures them");
    for (int frame = 0;; ++frame) {
        pump.Poll();
        if (eng::Application::QuitRequested()) break;
        const Clock::time_point now = Clock::now();
        // With --fixed-step the game's clock is the frame count, so timed captures repeat exactly.
        const double elapsed =
            o.fixedStep ? eng::Time::unscaledTimeAsDouble() : Milliseconds(now - start) / 1000.0;
        if (o.seconds && elapsed + 1e-9 >= *o.seconds) break;
        if (tools.BotDone()) break;
        if (o.frames && frame >= *o.frames) break;
        const bool paused = pump.minimized() || (!pump.focused() && !eng::Application::runInBackground);
        // Behaviours hear of it once per change (the sound manager holds music and effects).
        world.SetApplicationPaused(paused);
        if (paused) {
            wasPaused = true;
            SDL_WaitEventTimeout(nullptr, 50);
            --frame;
            continue;
        }
        if (wasPaused) {
            // The time away is not played back as one long frame.
            wasPaused = false;
            last = now;
        }
        FollowSleepSetting();
        tools.BeforeFrame();
        world.Step(o.fixedStep ? 1.0 / 60.0 : std::chrono::duration<double>(now - last).count());
        eng::PlayerPrefs::RetryWrites();
        tools.AfterFrame();
        last = now;
        const Clock::time_point stepped = Clock::now();
        if (frame == 0) clock.Mark("first_step");
        renderer.Render();
        const Clock::time_point rendered = Clock::now();
        if (frame == 0) clock.Mark("first_render");
        window.Swap();
        clock.Swapped(tools.Pricking(), stepped, rendered, tools.TakeNewCells());
        if (frame == kLateStartFrame) firstFramesShown();
        const int target = eng::Application::targetFrameRate;
        if (!window.vsyncActive() && target > 0 && !o.fps)
            std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(
                                                    std::chrono::duration<double>(1.0 / target)));
    }
    return 0;
}

}  // namespace

int RunDesktop(const Options& o) {
    // Software GL allocates large per-frame buffers; glibc's default thresholds hand each one to mmap
    // and back, which costs a large share of a frame.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    // The threads of start-up (the scene's building above all) would otherwise grow their heaps a
    // little at a time, each step a change of the address space that waits for, and holds up, the
    // dynamic loader mapping the GL driver meanwhile: heaps now grow 64 MiB at a time (address space
    // only; pages still come as they are touched).
    mallopt(M_TOP_PAD, 64 << 20);
    FrameClock clock;
    clock.Mark("main");
    if (o.fps) clock.profile.Attach();

    // The GL driver loads while SDL opens the display; the window waits for it below.
    std::optional<eng::GlDriverPreload> driver;
    std::string error;
    const std::shared_ptr<eng::VideoSubsystem> video =
        eng::VideoSubsystem::Acquire(error, [&driver] { driver.emplace(); });
    if (!video) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    clock.Mark("video");
    // The preference store opens on a thread of its own: a first start creates it, flushing to disk
    // several times. Nothing touches the store until the thread is joined.
    std::jthread preferences(OpenPreferences, UseDataFolder(o));
    StartLogFile();
    // And the list of installed fonts, which the scene's first font would read.
    const std::jthread fonts(eng::Font::PrepareSystemFonts);
    if (!PrepareRun(o, error, true)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    // The scene file is read and built on a thread while SDL opens the window and the GL driver,
    // which is mostly waiting on the X server and the driver's loading. Its objects are built for
    // this world, which stays current and untouched by this thread until the builder is joined.
    // These threads start after SDL's video start-up, which they slowed by a few milliseconds.
    auto world = std::make_unique<eng::World>();
    auto current = std::make_unique<eng::World::Scope>(*world);
    eng::SceneLoader::Prepared scene;
    std::string sceneError;
    bool sceneBuilt = false;
    std::jthread builder([&o, &scene, &sceneError, &sceneBuilt] {
        try {
            sceneBuilt = eng::SceneLoader::PrepareScene(SceneToLoad(o), scene, sceneError);
        } catch (const std::exception& e) {
            sceneError = eng::Printable(e.what());
        }
    });

    if (driver) driver->Wait();
    clock.Mark("driver");
    eng::Window::Settings ws;
    ws.width = o.size.width;
    ws.height = o.size.height;
    std::unique_ptr<eng::Window> window = eng::Window::Open(ws, error);
    if (!window) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    clock.Mark("window");
    // Libraries opened while SDL opens the GL driver would wait for the loader's lock and lengthen
    // every lookup the driver makes, and while the renderer, the scene and the first frame are made
    // they still hold the loader and the cores those need: SDL_mixer with the sound device's drivers
    // (where no sound device answers, SDL takes about 100 ms to give up on it) and the web library,
    // some hundred libraries, load and open on threads of their own once the first frames are shown
    // (see Loop). The sounds of the first frames (the music starts silent) play on a stand-in
    // until the mixer is there, and move to it then.
    std::jthread mixerLibrary, webLibrary;
    // The stand-in alone owns the opening, so that it ends with the sound device, before SDL video.
    auto mixerOpening = std::make_shared<std::unique_ptr<eng::MixerAudioDevice::BackgroundOpen>>();
    const std::weak_ptr<std::unique_ptr<eng::MixerAudioDevice::BackgroundOpen>> startMixer = mixerOpening;
    eng::Audio::UseDevice(std::make_unique<eng::LateAudioDevice>(
        kVoices, [opening = std::move(mixerOpening)](bool wait) -> std::unique_ptr<eng::AudioDevice> {
            if (!*opening) {
                if (!wait) return nullptr;
                *opening = std::make_unique<eng::MixerAudioDevice::BackgroundOpen>(kVoices);
            }
            if (!wait && !(*opening)->Ready()) return nullptr;
            return (*opening)->Take();  // null when a mixer was open already: the stand-in stays
        }));
    // Whichever way this returns, the sound device goes before SDL video does.
    struct AudioScope {
        ~AudioScope() { eng::Audio::UseNullDevice(); }
    } const audioScope;

    const bool software = window->softwareRenderer();
    eng::GlRenderer::Settings rs = eng::GlRenderer::Settings::For(software);
    if (o.msaa) rs.msaaSamples = *o.msaa;
    std::unique_ptr<eng::GlRenderer> renderer = eng::GlRenderer::Create(rs, error);
    if (!renderer) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    eng::Log::Info(
        "Desktop: " + std::string(software ? "software" : "hardware") + " rendering, " +
        (rs.msaaSamples >= 2 ? std::to_string(rs.msaaSamples) + "x multisampling" : "no multisampling"));

    clock.Mark("renderer");
    preferences.join();
    clock.Mark("preferences");
    builder.join();
    clock.Mark("scene_built");
    // The scene wakes at the size --size gives (the event pump follows the drawable from the first
    // frame on) and at the window's density.
    eng::Screen::SetDpi(window->Dpi());

    int status = 0;
    int pointerMoves = 0, needleSameFrame = 0;
    // Links start the desktop's opener only for a person at a real display: a run on the offscreen
    // driver, or one a script, a bot or a screenshot drives, records them.
    const bool attended = window->videoDriver() != "offscreen" && window->videoDriver() != "dummy" &&
                          o.script.empty() && o.autoplay.empty() && o.screenshot.empty();
    eng::Application::AllowDesktopOpener(attended);
    if (!sceneBuilt) {
        std::fprintf(stderr, "error: %s\n", sceneError.c_str());
        status = 2;
    } else {
        eng::SceneLoader::AttachPrepared(scene);
        clock.Mark("scene");
        // Start-up sizes the screen from --size; from here on it follows the drawable.
        eng::EventPump pump(*window);
        SessionTools tools;
        if (!tools.Init(o, error)) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            status = 2;
        } else {
            status = Loop(o, *world, *window, pump, *renderer, clock, tools, [&] {
                mixerLibrary = std::jthread(eng::MixerAudioDevice::LoadLibrary);
                if (const auto opening = startMixer.lock(); opening && !*opening)
                    *opening = std::make_unique<eng::MixerAudioDevice::BackgroundOpen>(kVoices);
                webLibrary = std::jthread(eng::WebRequest::LoadLibrary);
            });
            pointerMoves = tools.pointerMoves();
            needleSameFrame = tools.needleSameFrame();
        }
        if (!o.screenshot.empty()) {
            renderer->Render();
            if (!WriteScreenshot(*renderer, o.screenshot)) status = 1;
        }
        if (o.dump) std::printf("%s\n", SessionTools::Dump().c_str());
    }
    // The world goes before the renderer, the sound device and the window it drew and played with.
    current.reset();
    world.reset();
    if (o.fps) {
        clock.Print();
        if (pointerMoves > 0)
            std::printf("fps_input: pointer_moves=%d needle_drawn_same_frame=%d\n", pointerMoves,
                        needleSameFrame);
    }
    renderer.reset();
    eng::Audio::UseNullDevice();
    eng::PlayerPrefs::Close();
    eng::Application::AllowDesktopOpener(false);
    window.reset();
    return status;
}

}  // namespace app
