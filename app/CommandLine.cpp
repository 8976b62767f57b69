/*
 * Turns argv into an Options value and builds the help text, both from one table that pairs an
 * option's name, range and wording with a pointer to the Options member it fills. The type of that
 * member decides everything else: whether a value follows, how it is read and how an error
 * describes it. The parser looks an argument up in the table, fetches the value if one is due, and
 * visits the member pointer with a reader that checks the value before storing it. Parsing stops
 * at the first problem, with a message for the user.
 */
#include "CommandLine.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <type_traits>

#include "engine/Application.h"
#include "engine/Printable.h"

namespace app {
namespace {

/// An http or https address, as the URL opener would hand it on, without a trailing slash.
bool CheckPublisher(std::string& value, std::string& wanted) {
    std::string reason;
    std::optional<std::string> url = eng::Application::CheckURL(value, &reason);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It refuses addresses of other schemes that CheckURL lets through.
    if (!url || url->rfind("http", 0) != 0) {
        wanted = "an http or https address" + (reason.empty() ? "" : " (" + reason + ")");
        return false;
    }
    while (!url->empty() && url->back() == '/') url->pop_back();
    value = *url;
    return true;
}

/// A file that can be opened for reading.
bool CheckReadableFile(std::string& value, std::string& wanted) {
    // With an error code, a missing path or a failed lookup yields false instead of throwing. The
    // regular-file test also refuses directories, which could pass the access test.
    std::error_code ec;
    if (std::filesystem::is_regular_file(value, ec) && ::access(value.c_str(), R_OK) == 0) return true;
    wanted = "a readable file";
    return false;
}

// A double holds both limits exactly, so the inclusive comparisons in ValueReader::Whole are exact
// at the very edge: 2147483647 passes for an int and 2147483648 does not.
constexpr double kIntMax = std::numeric_limits<int>::max();
constexpr double kUint32Max = std::numeric_limits<uint32_t>::max();

// Ranges keep every count the runs derive from these (frames, seconds per bot round, window size)
// far from overflow.
const OptionSpec kOptions[] = {
    {"--help", "", 0, 0, "show this text and exit", &Options::help},
    {"--headless", "", 0, 0, "run without window or sound", &Options::headless},
    {"--scene", "FILE", 0, 0, "run this scene file instead of the game", &Options::scene},
    {"--frames", "N", 0, kIntMax, "stop after N frames", &Options::frames},
    {"--seconds", "S", 0, 1e7, "stop after S seconds of real (for headless: simulated) time",
     &Options::seconds},
    {"--seed", "N", 0, kUint32Max, "seed the random generator (default: from the clock)", &Options::seed},
    {"--data-dir", "DIR", 0, 0, "keep the preference store in DIR (default: the XDG data folder)",
     &Options::dataDir},
    {"--content", "DIR", 0, 0,
     "read the game's content from DIR (default: $DALGONA_CONTENT_DIR, else ../share/dalgona/content beside "
     "the binary, else the build tree's)",
     &Options::content},
    {"--size", "WxH", 16, 16384, "window or virtual screen size in pixels (default 1080x1920)",
     &Options::size},
    {"--script", "FILE", 0, 0, "timed input, one JSON object per line", &Options::script},
    {"--autoplay", "C[,C...]", 0, 1, "a bot plays, pricking until the progress reaches C (round by round)",
     &Options::autoplay},
    {"--no-finish", "", 0, 0, "the bot never presses the finish button", &Options::noFinish},
    {"--rounds", "N", 1, 100000, "the bot plays N rounds", &Options::rounds},
    {"--trace", "", 0, 0, "print each game event as a JSON line on standard output", &Options::trace},
    {"--dump", "", 0, 0, "at exit print the preference store and the active text labels as JSON",
     &Options::dump},
    {"--offline", "", 0, 0, "behave as if there were no network", &Options::offline},
    {"--publisher", "URL", 0, 0,
     "the publisher's server for house ads (http or https), e.g. http://127.0.0.1:8080", &Options::publisher,
     &CheckPublisher},
    {"--ca-file", "FILE", 0, 0,
     "trust the CA certificates in FILE (PEM) for https instead of the system's; peers are still verified",
     &Options::caFile, &CheckReadableFile},
    {"--now", "YYYY-MM-DDTHH:MM", 0, 0, "set the clock the game reads", &Options::now},
    {"--screenshot", "FILE", 0, 0, "render (desktop front end) and write a PNG at the end of the run",
     &Options::screenshot},
    {"--fps", "", 0, 0, "print frame time figures at exit", &Options::fps},
    {"--fixed-step", "", 0, 0,
     "(window) advance the game 1/60 s a frame whatever the clock says, so runs with --script or --autoplay "
     "and --seconds repeat exactly",
     &Options::fixedStep},
    {"--msaa", "N", 0, 16, "multisampling samples (default: on with hardware drivers, off in software)",
     &Options::msaa},
};

// The longest head in the table, two spaces, "--now", a space, "YYYY-MM-DDTHH:MM" and a closing
// space, is exactly 25 characters. A longer one would push its first help line to the right of the
// others.
constexpr size_t kHelpColumn = 25;
constexpr size_t kHelpWidth = 104;

/// A whole number in plain decimal: no sign but '-', no spaces, no hex, no fraction.
bool ReadWhole(std::string_view s, long long& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end-pointer test refuses trailing text such as "12x", and the error code refuses a
    // number too large for long long.
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

/// A finite decimal number: from_chars takes neither spaces nor hex nor a '+', and nan and inf are refused.
bool ReadNumber(std::string_view s, double& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
    // "1e3" is accepted as 1000, while "1e999" fails through the error code because it does not
    // fit a double.
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// Writes a range limit without needless decimals: 16384 gives "16384", and 0.5 goes through
// "0.500000" to "0.5".
std::string FormatBound(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    std::string s = std::to_string(v);
    while (s.back() == '0') s.pop_back();
    return s;
}

std::string RangeText(const OptionSpec& spec) {
    return FormatBound(spec.min) + " to " + FormatBound(spec.max);
}

/// Reads one option's value into its field; false with the reason.
class ValueReader {
  public:
    ValueReader(const OptionSpec& spec, std::string_view value, Options& options, std::string& error)
        : spec(spec), value(value), options(options), error(error) {}

    // A switch has no value to check and can only be turned on, so repeating it changes nothing.
    bool operator()(bool Options::*field) {
        options.*field = true;
        return true;
    }
    // Works on a copy because the check may rewrite the text. The field is assigned only after the
    // check passes, so a refused value leaves it as it was.
    bool operator()(std::string Options::*field) {
        std::string text(value), wanted;
        if (spec.check && !spec.check(text, wanted)) return Fail(wanted);
        options.*field = std::move(text);
        return true;
    }
    bool operator()(int Options::*field) { return Whole(value, options.*field); }
    bool operator()(std::optional<int> Options::*field) { return Optional<int>(options.*field); }
    bool operator()(std::optional<uint32_t> Options::*field) { return Optional<uint32_t>(options.*field); }
    bool operator()(std::optional<double> Options::*field) {
        double d = 0;
        if (!Number(value, d)) return false;
        options.*field = d;
        return true;
    }
    // Collects into a local list and replaces the field at the end. A repeated option therefore
    // overrides the earlier list instead of adding to it, and a bad item leaves the field
    // untouched.
    bool operator()(std::vector<float> Options::*field) {
        std::vector<float> list;
        for (size_t start = 0;;) {
            const size_t comma = value.find(',', start);
            double d = 0;
            // Without a further comma the length is npos, which takes the rest of the text. Empty
            // items are refused by ReadNumber, so both "0.5,,0.9" and "0.5," fail.
            if (!Number(value.substr(start, comma == std::string_view::npos ? comma : comma - start), d))
                return false;
            list.push_back(static_cast<float>(d));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        options.*field = std::move(list);
        return true;
    }
    bool operator()(ScreenSize Options::*field) {
        const size_t x = value.find('x');
        ScreenSize size;
        if (x == std::string_view::npos) return Fail("a whole number from " + RangeText(spec));
        // "1080x1920" splits at index 4 into "1080" and "1920". Only the first x separates, so in
        // "10x20x30" the second part is "20x30", which is not a whole number.
        if (!Whole(value.substr(0, x), size.width) || !Whole(value.substr(x + 1), size.height)) return false;
        options.*field = size;
        return true;
    }

  private:
    template <typename T>
    bool Whole(std::string_view text, T& out) {
        long long n = 0;
        // The range is tested while the number is still a long long, before the cast. The limits
        // in the table must therefore fit T, or the cast would change the value.
        if (!ReadWhole(text, n) || n < spec.min || n > spec.max)
            return Fail("a whole number from " + RangeText(spec));
        out = static_cast<T>(n);
        return true;
    }
    template <typename T>
    bool Optional(std::optional<T>& out) {
        T n{};
        if (!Whole(value, n)) return false;
        out = n;
        return true;
    }
    bool Number(std::string_view text, double& out) {
        if (!ReadNumber(text, out) || out < spec.min || out > spec.max)
            return Fail("a number from " + RangeText(spec));
        return true;
    }
    // Always returns false, so that callers can return its result directly. The message quotes the
    // entire value even when one part is at fault: "10x20" for --size gives "--size takes
    // WIDTHxHEIGHT, each a whole number from 16 to 16384, not '10x20'".
    bool Fail(const std::string& wanted) {
        std::string what = wanted;
        if (spec.Kind() == ValueKind::NumberList) what = "a comma-separated list, each " + wanted;
        if (spec.Kind() == ValueKind::Size) what = "WIDTHxHEIGHT, each " + wanted;
        error = std::string(spec.name) + " takes " + what + ", not '" + eng::Printable(value) + "'";
        return false;
    }

    // The reader owns nothing: these refer to the table entry, the argument text and the caller's
    // objects, so it must not outlive the parsing of its option.
    const OptionSpec& spec;
    std::string_view value;
    Options& options;
    std::string& error;
};

// Matches whole names only, without abbreviations or a "--name=value" form, so "--frames=3" is
// unknown. The result points into the static table; null means no such option.
const OptionSpec* Find(std::string_view name) {
    if (name == "-h") name = "--help";
    for (const OptionSpec& spec : kOptions)
        if (spec.name == name) return &spec;
    return nullptr;
}

/// Appends text wrapped to the help width, continuation lines indented to the help column.
void AppendWrapped(std::string& out, std::string_view text, size_t column) {
    while (!text.empty()) {
        size_t room = kHelpWidth - column;
        size_t cut = text.size();
        if (cut > room) {
            // The search starts one past the last column that fits, so a word ending exactly at
            // the edge stays whole. From column 25 there is room for 79 characters, and a space at
            // index 79 allows a full line.
            cut = text.rfind(' ', room);
            // A word longer than the line is split at the edge. The cut must be above zero or the
            // loop would never advance.
            if (cut == std::string_view::npos || cut == 0) cut = room;
        }
        out.append(text.substr(0, cut));
        out += '\n';
        text.remove_prefix(cut);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        // Indents only when more text follows, so the next option starts at the left edge.
        if (!text.empty()) out.append(kHelpColumn, ' ');
        column = kHelpColumn;
    }
}

}  // namespace

// The type is worked out at compile time for each alternative; declval appears only inside
// decltype, so no Options object is created.
ValueKind OptionSpec::Kind() const {
    return std::visit(
        [](auto field) {
            using T = std::remove_reference_t<decltype(std::declval<Options>().*field)>;
            // int and both optional integers reach the final branch. A new field type added to
            // OptionTarget would land there too unless it gets a branch of its own, and it also
            // needs an overload in ValueReader for the visit to compile.
            if constexpr (std::is_same_v<T, bool>)
                return ValueKind::Switch;
            else if constexpr (std::is_same_v<T, std::string>)
                return ValueKind::Text;
            else if constexpr (std::is_same_v<T, std::optional<double>>)
                return ValueKind::Number;
            else if constexpr (std::is_same_v<T, std::vector<float>>)
                return ValueKind::NumberList;
            else if constexpr (std::is_same_v<T, ScreenSize>)
                return ValueKind::Size;
            else
                return ValueKind::Whole;
        },
        target);
}

// The span views a static array, so it stays valid for the whole run.
std::span<const OptionSpec> OptionTable() {
    return kOptions;
}

std::string HelpText() {
    std::string out =
        "Usage: dalgona [options]\n\n"
        "Plays Dalgona in a window. With --headless the same scenes run without window or sound on a fixed\n"
        "time step of 1/60 s, as fast as the machine allows.\n\n";
    for (const OptionSpec& spec : kOptions) {
        std::string head = "  " + std::string(spec.name);
        if (!spec.value.empty()) head += " " + std::string(spec.value);
        head += ' ';
        // Pads short heads only. The space added above keeps a head of any length apart from its
        // help text.
        if (head.size() < kHelpColumn) head.resize(kHelpColumn, ' ');
        out += head;
        AppendWrapped(out, spec.help, head.size());
    }
    out +=
        "\nFiles: the preference store in $XDG_DATA_HOME/dalgona (default ~/.local/share/dalgona), the cache "
        "in\n"
        "$XDG_CACHE_HOME/dalgona (~/.cache/dalgona), the log of a windowed run in $XDG_STATE_HOME/dalgona\n"
        "(~/.local/state/dalgona); --data-dir DIR puts all three under DIR.\n";
    return out;
}

// On failure, options already read stay in o, so callers should use it only after true. When an
// option is repeated, the last value wins.
bool ParseCommandLine(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const OptionSpec* spec = Find(arg);
        if (!spec) {
            error = "unknown option '" + eng::Printable(arg) + "' (see --help)";
            return false;
        }
        std::string_view value;
        if (spec->Kind() != ValueKind::Switch) {
            if (i + 1 >= argc) {
                error = std::string(spec->name) + " needs a value";
                return false;
            }
            // The next argument is taken as the value even if it begins with a dash. This lets
            // "--seed -5" reach the range check and be reported as a bad value, not as an unknown
            // option.
            value = argv[++i];
        }
        if (!std::visit(ValueReader(*spec, value, o, error), spec->target)) return false;
    }
    return true;
}

}  // namespace app
