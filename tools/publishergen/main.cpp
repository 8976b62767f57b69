// Writes the publisher's server folder: the house-ad version file, the catalogue of the publisher's
// other apps and one short ad video per app, drawn frame by frame here and encoded by ffmpeg.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. Encode hands it to posix_spawnp so that ffmpeg
// inherits the environment.
extern char** environ;

namespace {

// 90 frames at 30 a second make a clip of 3 seconds; one frame is 320 * 180 * 3 = 172800 bytes.
constexpr int kWidth = 320, kHeight = 180, kFps = 30, kFrames = 90;
constexpr float kPi = 3.14159265f;

// Components run from 0 to 1; Canvas::Put scales them to bytes.
struct Rgb {
    float r, g, b;
};

// One RGB frame, rows from the top down without padding. This is the layout Encode announces to
// ffmpeg as rgb24, so the two must change together.
struct Canvas {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(kWidth) * kHeight * 3);
    // Blends the colour over what is already there. Points outside the frame are dropped, which
    // lets the shapes run over the edges without clipping of their own. White at alpha 0.5 over
    // black gives 127.5, stored as 128. Components and alpha must stay within 0..1, since the
    // result is cast to a byte without clamping.
    void Put(int x, int y, Rgb c, float alpha = 1.0f) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
        uint8_t* p = &pixels[(size_t(y) * kWidth + size_t(x)) * 3];
        const float in[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) p[i] = uint8_t(std::lround(p[i] * (1 - alpha) + in[i] * 255 * alpha));
    }
    // Paints every pixel opaquely. Each draw function starts with it, because Encode reuses one
    // canvas and the previous frame would otherwise show through.
    void Gradient(Rgb top, Rgb bottom) {
        for (int y = 0; y < kHeight; ++y) {
            // Dividing by kHeight - 1 makes the last row exactly the bottom colour.
            float t = float(y) / (kHeight - 1);
            Rgb c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                  top.b + (bottom.b - top.b) * t};
            for (int x = 0; x < kWidth; ++x) Put(x, y, c);
        }
    }
    // Soft-edged disc, so shapes stay smooth after scaling in the panel.
    void Disc(float cx, float cy, float radius, Rgb c) {
        // The two extra pixels on each side leave room for the soft edge, which reaches half a
        // pixel beyond the radius.
        for (int y = int(cy - radius - 2); y <= int(cy + radius + 2); ++y)
            for (int x = int(cx - radius - 2); x <= int(cx + radius + 2); ++x) {
                float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                // Coverage falls from 1 to 0 over one pixel across the rim, measured from the
                // pixel's centre: with radius 14 it is 1 at distance 13.5, 0.5 at 14 and 0 at
                // 14.5.
                float a = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
                if (a > 0) Put(x, y, c, a);
            }
    }
    // Edges are cut to whole pixels and the right and bottom ones are excluded: x from 50.9 to
    // 52.9 paints columns 50 and 51. Moving boxes therefore step by whole pixels.
    void Box(float x0, float y0, float x1, float y1, Rgb c) {
        for (int y = int(y0); y < int(y1); ++y)
            for (int x = int(x0); x < int(x1); ++x) Put(x, y, c);
    }
    // Fills below a wave line y = base + amp * sin(...).
    void Wave(float base, float amplitude, float wavelength, float phase, Rgb c) {
        // y grows downwards, so each column is filled from the wave line to the bottom of the
        // frame. Whatever was drawn there before is covered, which makes the order of calls
        // matter.
        for (int x = 0; x < kWidth; ++x) {
            float top = base + amplitude * std::sin(2 * kPi * x / wavelength + phase);
            for (int y = int(top); y < kHeight; ++y) Put(x, y, c);
        }
    }
};

struct App {
    const char* label;
    const char* package;  // short names get the publisher's prefix when the catalogue is read
    const char* storeLink;
    const char* video;
    const char* title;
    const char* contents;
    std::function<void(Canvas&, float)> draw;  // t in 0..1 over the clip
};

void SugarGlide(Canvas& c, float t) {
    c.Gradient({0.99f, 0.80f, 0.86f}, {0.80f, 0.90f, 1.0f});
    // Each wave sits 18 pixels lower than the one before and is drawn over it, so the nearer one
    // hides the farther. The phases advance by 1, 2 and 3 whole turns over the clip, so the water
    // ends where it began.
    for (int i = 0; i < 3; ++i)
        c.Wave(120 + i * 18, 6, 140 - i * 20, 2 * kPi * t * (i + 1) + i,
               {0.95f - i * 0.1f, 0.6f + i * 0.1f, 0.75f});
    float x = 40 + 240 * t, y = 70 + 25 * std::sin(2 * kPi * t * 2);
    c.Disc(x, y, 14, {1, 1, 1});
    c.Box(x - 26, y - 3, x + 26, y + 3, {0.45f, 0.35f, 0.75f});
    c.Disc(x + 4, y - 4, 4, {0.2f, 0.2f, 0.3f});
}

void LanternKoi(Canvas& c, float t) {
    c.Gradient({0.05f, 0.12f, 0.25f}, {0.02f, 0.30f, 0.35f});
    for (int k = 0; k < 2; ++k) {
        // The two fish share one ellipse and stay half a turn apart.
        float a = 2 * kPi * t + k * kPi;
        float cx = 160 + 80 * std::cos(a), cy = 90 + 45 * std::sin(a);
        // Drawn from tail to head so that the larger discs end up on top. Each segment trails the
        // next by 0.12 radians, and the radius grows from 4 at s = 5 to 11 at s = 0.
        for (int s = 5; s >= 0; --s) {
            float b = a - s * 0.12f;
            c.Disc(160 + 80 * std::cos(b), 90 + 45 * std::sin(b), 11 - s * 1.4f,
                   {1.0f, 0.45f + 0.05f * s, 0.1f});
        }
        c.Disc(cx, cy, 3, {1, 1, 0.9f});
    }
    for (int i = 0; i < 5; ++i)
        c.Disc(30 + i * 65, 25 + 8 * std::sin(2 * kPi * t + i), 6, {1.0f, 0.85f, 0.4f});
}

void PaperFerry(Canvas& c, float t) {
    c.Gradient({0.75f, 0.88f, 0.98f}, {0.98f, 0.95f, 0.85f});
    c.Disc(260, 40, 18, {1.0f, 0.85f, 0.3f});
    float bob = 4 * std::sin(2 * kPi * t * 3);
    float x = 60 + 200 * t;
    c.Box(x - 30, 104 + bob, x + 30, 116 + bob, {0.95f, 0.95f, 0.92f});
    c.Box(x - 4, 70 + bob, x, 104 + bob, {0.5f, 0.4f, 0.3f});
    c.Box(x, 72 + bob, x + 22, 98 + bob, {0.98f, 0.45f, 0.35f});
    // The water comes last so that it covers the part of the hull below the wave line.
    c.Wave(118, 5, 80, 2 * kPi * t * 2, {0.2f, 0.5f, 0.8f});
}

void MossTower(Canvas& c, float t) {
    c.Gradient({0.85f, 0.95f, 0.80f}, {0.55f, 0.75f, 0.45f});
    // Starts with one block and ends with eight: the last frame has t = 89/90, and int(7.90) + 1
    // is 8. The factor just under 8 keeps a ninth from appearing even at t = 1.
    int blocks = 1 + int(t * 7.99f);
    for (int i = 0; i < blocks; ++i) {
        // Blocks narrow by 8 pixels and rise by 18 each, so the eighth is 34 wide with its top at
        // y = 21, still inside the frame.
        float w = 90 - i * 8, y = 165 - (i + 1) * 18;
        // Only the newest block sways; it comes to rest once another lies on it.
        float sway = (i == blocks - 1) ? 6 * std::sin(2 * kPi * t * 4) : 0;
        c.Box(160 - w / 2 + sway, y, 160 + w / 2 + sway, y + 17, {0.35f + 0.05f * (i % 2), 0.55f, 0.3f});
        c.Box(160 - w / 2 + sway, y, 160 + w / 2 + sway, y + 4, {0.25f, 0.65f, 0.25f});
    }
}

void PebbleChef(Canvas& c, float t) {
    c.Gradient({1.0f, 0.93f, 0.80f}, {0.95f, 0.75f, 0.55f});
    c.Box(90, 130, 230, 150, {0.3f, 0.3f, 0.35f});
    c.Box(70, 135, 90, 140, {0.3f, 0.3f, 0.35f});
    for (int i = 0; i < 4; ++i) {
        // Each pebble hops three times per clip, a quarter of a hop ahead of its left neighbour.
        float phase = std::fmod(t * 3 + i * 0.25f, 1.0f);
        // 4p(1 - p) is a parabola from 0 through 1 and back to 0, so a hop peaks 60 pixels up at
        // phase 0.5 and lands at both ends.
        float h = 60 * 4 * phase * (1 - phase);
        c.Disc(120 + i * 26, 122 - h, 9, {0.55f + 0.1f * i, 0.5f, 0.45f});
    }
}

// The order matters: main puts the first three entries in the boost section and the rest in the
// normal one.
const std::vector<App>& Apps() {
    static const std::vector<App> apps = {
        {"glide", "sugarglide", "", "sugarglide.mp4", "Sugar Glide",
         "Ride the candy winds over seven pastel seas.", SugarGlide},
        {"koi", "lanternkoi", "", "lanternkoi.mp4", "Lantern Koi",
         "Guide glowing fish through a night-time pond.", LanternKoi},
        {"ferry", "paperferry", "", "paperferry.mp4", "Paper Ferry",
         "Fold a boat and carry travellers across the bay.", PaperFerry},
        {"tower", "mosstower", "", "mosstower.mp4", "Moss Tower",
         "Stack mossy stones as high as the sky allows.", MossTower},
        {"chef", "pebblechef", "", "pebblechef.mp4", "Pebble Chef",
         "Flip pebble pancakes for a queue of hungry crabs.", PebbleChef},
    };
    return apps;
}

// Starts ffmpeg with a pipe as its standard input, draws the frames one after another into that
// pipe and waits for the encoder to finish. An existing file at path is overwritten (-y). Returns
// true only if every frame was written and ffmpeg exited with 0.
bool Encode(const App& app, const std::string& path) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
    // Without this the child would hold a write end of its own input pipe and never see the end of
    // the stream.
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    // Motion JPEG, FFmpeg's own encoder and decoder: every picture stands alone, so the game's decoder
    // keeps one picture and pages in little of libavcodec (about 1.2 MiB resident less than MPEG-4
    // Visual, itself far below H.264). The price: a frame takes about 0.22 ms of the decode thread
    // against 0.14 ms, and the clips are larger, about 0.1 MB a second at this size (a few hundred
    // kilobytes each, downloaded once).
    std::vector<std::string> args = {"ffmpeg",     "-v",
                                     "error",      "-y",
                                     "-f",         "rawvideo",
                                     "-pix_fmt",   "rgb24",
                                     "-s",         std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                     "-r",         std::to_string(kFps),
                                     "-i",         "-",
                                     "-an",        "-c:v",
                                     "mjpeg",      "-q:v",
                                     "4",          "-pix_fmt",
                                     "yuvj420p",   "-movflags",
                                     "+faststart", path};
    // These pointers lead into the strings of args, which must stay alive and unchanged until the
    // spawn call. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The error comes back as the return value, not through errno, hence strerror(rc) below.
    int rc = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    if (rc != 0) {
        std::fprintf(stderr, "publishergen: cannot start ffmpeg (%s); tools/setup.sh installs it\n",
                     std::strerror(rc));
        close(fds[1]);
        return false;
    }
    Canvas canvas;
    bool ok = true;
    for (int f = 0; f < kFrames && ok; ++f) {
        app.draw(canvas, float(f) / kFrames);
        const uint8_t* p = canvas.pixels.data();
        size_t left = canvas.pixels.size();
        // A pipe may accept only part of a frame at a time, so the loop goes on from the first
        // byte not yet taken.
        while (left > 0) {
            ssize_t n = write(fds[1], p, left);
            if (n <= 0) {
                ok = false;
                break;
            }
            p += n;
            left -= size_t(n);
        }
    }
    // Closing the write end tells ffmpeg that the input is over. It must happen before waitpid, or
    // both processes would wait for each other.
    close(fds[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: publishergen OUTPUT_DIR\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path controller = fs::path(argv[1]) / "controller";
    // Creates the controller folder along with videos, so the two files below can be opened in it.
    fs::create_directories(controller / "videos");
    std::ofstream(controller / "native_version.txt") << "21.09.26\tcatalogue of the publisher's other apps\n";
    std::ofstream catalogue(controller / "native_data.txt");
    // Line 0 names the video folder (relative to this file's folder), then the boost and the normal
    // section, each ended by a line whose second column is empty.
    catalogue << "videos\tvideos\n";
    catalogue << "boost\tpackage\tstore link\tios package\tios link\tvideo\ttitle\tcontents\n";
    const auto& apps = Apps();
    for (size_t i = 0; i < apps.size(); ++i) {
        // This line ends the boost section and opens the normal one, ahead of the fourth app.
        if (i == 3) catalogue << "normal\t\n";
        const App& a = apps[i];
        // Columns follow the header row above; the double tab leaves the iOS link column empty.
        catalogue << a.label << '\t' << a.package << '\t' << a.storeLink << '\t' << "com.quillmoor."
                  << a.package << "\t\t" << a.video << '\t' << a.title << '\t' << a.contents << '\n';
    }
    // Flushes the catalogue before the slow encoding starts. If a clip fails, the text files and
    // the clips finished so far stay in place.
    catalogue.close();
    for (const App& a : apps)
        if (!Encode(a, (controller / "videos" / a.video).string())) {
            std::fprintf(stderr, "publishergen: encoding %s failed\n", a.video);
            return 1;
        }
    return 0;
}
