#include "CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "engine/Application.h"

namespace app {
namespace {

bool ParseDouble(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}

bool ParseInt(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

std::string HelpText() {
    return R"(Usage: dalgona [options]

Plays Dalgona in a window. With --headless the same scenes run without window or sound on a fixed
time step of 1/60 s, as fast as the machine allows.

  --help                 show this text and exit
  --headless             run without window or sound
  --scene FILE           run this scene file instead of the game
  --frames N             stop after N frames
  --seconds S            stop after S seconds of real (for headless: simulated) time
  --seed N               seed the random generator (default: from the clock)
  --data-dir DIR         keep the preference store in DIR (default: the XDG data folder)
  --size WxH             window or virtual screen size in pixels (default 1080x1920)
  --script FILE          timed input, one JSON object per line
  --autoplay C[,C...]    a bot plays, pricking until the progress reaches C (round by round)
  --no-finish            the bot never presses the finish button
  --rounds N             the bot plays N rounds
  --trace                print each game event as a JSON line on standard output
  --dump                 at exit print the preference store and the active text labels as JSON
  --offline              behave as if there were no network
  --publisher URL        the publisher's server for house ads (http or https), e.g. http://127.0.0.1:8080
  --now YYYY-MM-DDTHH:MM set the clock the game reads
  --screenshot FILE      render (desktop front end) and write a PNG at the end of the run
  --fps                  print frame time figures at exit
  --fixed-step           (window) advance the game 1/60 s a frame whatever the clock says, so runs
                         with --script or --autoplay and --seconds repeat exactly
  --msaa N               multisampling samples (default: on with hardware drivers, off in software)
)";
}

bool ParseCommandLine(int argc, char** argv, Options& o, std::string& error) {
    auto need = [&](int& i, std::string& value) -> bool {
        if (i + 1 >= argc) {
            error = std::string(argv[i]) + " needs a value";
            return false;
        }
        value = argv[++i];
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        std::string v;
        long long n = 0;
        double d = 0;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            if (!need(i, o.scene)) return false;
        } else if (a == "--frames") {
            if (!need(i, v)) return false;
            if (!ParseInt(v, n) || n < 0)
                return error = "--frames takes a whole number, not '" + v + "'", false;
            o.frames = int(n);
        } else if (a == "--seconds") {
            if (!need(i, v)) return false;
            if (!ParseDouble(v, d) || d < 0)
                return error = "--seconds takes a number, not '" + v + "'", false;
            o.seconds = d;
        } else if (a == "--seed") {
            if (!need(i, v)) return false;
            if (!ParseInt(v, n) || n < 0 || n > 0xFFFFFFFFll)
                return error = "--seed takes a whole number, not '" + v + "'", false;
            o.seed = uint32_t(n);
        } else if (a == "--data-dir") {
            if (!need(i, o.dataDir)) return false;
        } else if (a == "--size") {
            if (!need(i, v)) return false;
            const size_t x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) ||
                w < 16 || h < 16 || w > 16384 || h > 16384)
                return error = "--size takes WIDTHxHEIGHT, not '" + v + "'", false;
            o.width = int(w);
            o.height = int(h);
        } else if (a == "--script") {
            if (!need(i, o.script)) return false;
        } else if (a == "--autoplay") {
            if (!need(i, v)) return false;
            std::stringstream ss(v);
            std::string part;
            while (std::getline(ss, part, ',')) {
                if (!ParseDouble(part, d) || d < 0 || d > 1)
                    return error = "--autoplay takes coverages between 0 and 1, not '" + part + "'", false;
                o.autoplay.push_back(float(d));
            }
            if (o.autoplay.empty()) return error = "--autoplay needs at least one coverage", false;
        } else if (a == "--no-finish") {
            o.noFinish = true;
        } else if (a == "--rounds") {
            if (!need(i, v)) return false;
            if (!ParseInt(v, n) || n < 1)
                return error = "--rounds takes a positive number, not '" + v + "'", false;
            o.rounds = int(n);
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--dump") {
            o.dump = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--publisher") {
            if (!need(i, v)) return false;
            std::string reason;
            std::optional<std::string> url = eng::Application::CheckURL(v, &reason);
            if (!url || url->rfind("http", 0) != 0)
                return error = "--publisher takes an http or https address, not '" + v + "'" +
                               (reason.empty() ? "" : " (" + reason + ")"), false;
            while (!url->empty() && url->back() == '/') url->pop_back();
            o.publisher = *url;
        } else if (a == "--now") {
            if (!need(i, o.now)) return false;
        } else if (a == "--screenshot") {
            if (!need(i, o.screenshot)) return false;
        } else if (a == "--fps") {
            o.fps = true;
        } else if (a == "--fixed-step") {
            o.fixedStep = true;
        } else if (a == "--msaa") {
            if (!need(i, v)) return false;
            if (!ParseInt(v, n) || n < 0 || n > 16)
                return error = "--msaa takes 0 to 16, not '" + v + "'", false;
            o.msaa = int(n);
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return false;
        }
    }
    return true;
}

}  // namespace app
