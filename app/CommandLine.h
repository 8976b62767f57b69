#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace app {

/// A window or virtual screen size in pixels.
struct ScreenSize {
    int width = 1080, height = 1920;
};

/// Everything the command line can ask of a run.
struct Options {
    bool help = false;
    bool headless = false;
    std::string scene;  // a scene file; empty: the game
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<uint32_t> seed;
    std::string dataDir;
    std::string content;  // the content folder; empty: found beside the binary or in the build tree
    ScreenSize size;
    std::string script;
    std::vector<float> autoplay;
    bool noFinish = false;
    int rounds = 1;
    bool trace = false;
    bool dump = false;
    bool offline = false;
    std::string publisher;  // the publisher's server; empty: the settings file's
    std::string caFile;     // CA certificates trusted for https; empty: the system's
    std::string now;
    std::string screenshot;
    bool fps = false;
    bool fixedStep = false;
    std::optional<int> msaa;
};

/// What an option takes after its name; follows from the type of the field it fills.
enum class ValueKind { Switch, Text, Whole, Number, NumberList, Size };

/// The field of Options an option fills; its type says how the value is read.
using OptionTarget =
    std::variant<bool Options::*, std::string Options::*, int Options::*, std::optional<int> Options::*,
                 std::optional<uint32_t> Options::*, std::optional<double> Options::*,
                 std::vector<float> Options::*, ScreenSize Options::*>;

/// Checks and normalises a text value in place; false with what the option takes instead.
using TextCheck = bool (*)(std::string& value, std::string& wanted);

/// One command-line option: the parser, the --help text and the manual page are all made from these.
struct OptionSpec {
    std::string_view name;    // "--frames"
    std::string_view value;   // what the help calls the value ("N", "FILE"); empty for a switch
    double min = 0, max = 0;  // inclusive range of a number, each number of a list, or each side of a size
    std::string_view help;    // one sentence; the help text wraps it
    OptionTarget target;
    TextCheck check = nullptr;  // for a text value that has a form of its own (an address)

    /// What the option takes, from the type of its target.
    ValueKind Kind() const;
};

/// Every option, in the order --help lists them.
std::span<const OptionSpec> OptionTable();

/// Parses argv; false with a message naming the option for an unknown option or a bad value.
bool ParseCommandLine(int argc, char** argv, Options& out, std::string& error);
/// The --help text listing every option.
std::string HelpText();

}  // namespace app
