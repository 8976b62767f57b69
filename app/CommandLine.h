#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// Everything the command line can ask of a run.
struct Options {
    bool help = false;
    bool headless = false;
    std::string scene;  // a scene file; empty: the game
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<uint32_t> seed;
    std::string dataDir;
    int width = 1080, height = 1920;
    std::string script;
    std::vector<float> autoplay;
    bool noFinish = false;
    int rounds = 1;
    bool trace = false;
    bool dump = false;
    bool offline = false;
    std::string publisher;  // the publisher's server; empty: the settings file's
    std::string now;
    std::string screenshot;
    bool fps = false;
    bool fixedStep = false;
    std::optional<int> msaa;
};

/// Parses argv; false with a message for an unknown option or a bad value.
bool ParseCommandLine(int argc, char** argv, Options& out, std::string& error);
/// The --help text listing every option.
std::string HelpText();

}  // namespace app
