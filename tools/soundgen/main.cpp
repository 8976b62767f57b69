// Synthesises the game's sounds into 16-bit mono 44.1 kHz WAV files: soundgen <output folder>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Sounds.h"
#include "WavFile.h"

// Sounds are made, checked and written one at a time, and the first failure ends the run, so files
// written before it stay in the folder. The exit code is 2 for wrong usage, 1 for a folder, level
// or write failure and 0 once each sound is written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    // A folder that already exists is no error, so the tool can be run again over its own output.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot make %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    struct Entry {
        const char* name;
        soundgen::Signal (*make)();
    };
    const Entry sounds[] = {{"click", soundgen::MakeClick}, {"prick", soundgen::MakePrick},
                            {"crack", soundgen::MakeCrack}, {"win", soundgen::MakeWin},
                            {"lose", soundgen::MakeLose},   {"music", soundgen::MakeMusic},
                            {"dance", soundgen::MakeDance}};
    for (const Entry& e : sounds) {
        const soundgen::Signal s = e.make();
        // Normalisation leaves headroom; this guards the promise that nothing reaches -1 dBFS.
        const double peakDb = 20 * std::log10(s.Peak() > 0 ? s.Peak() : 1e-9);
        if (peakDb > -1.0) {
            std::fprintf(stderr, "soundgen: %s peaks at %.2f dBFS\n", e.name, peakDb);
            return 1;
        }
        std::string error;
        const std::string path = (folder / (std::string(e.name) + ".wav")).string();
        if (!soundgen::WriteWav(path, s, error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            return 1;
        }
        std::printf("soundgen: %-6s %6.2f s, peak %.1f dBFS\n", e.name, s.seconds(), peakDb);
    }
    return 0;
}
