/*
 * Turns text descriptions of flags into painted pixels in two stages. ReadFlagSpecs only splits
 * each line into a country and its steps' words; operations, colours and numbers are checked
 * later, when DrawFlag runs the steps. DrawFlag wraps each step in a StepReader, which converts
 * the arguments and keeps the error text, while Step picks a shape and fills the current frame
 * with it. Steps are painted in order, so later ones cover earlier ones, and a "box" changes the
 * frame for those that follow.
 */
#include "Flags.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "Shapes.h"

namespace uigen {

namespace {

// The carriage return is stripped too, since getline leaves it on lines that end in CR LF. Text of
// blanks alone must return early: substr would throw if given npos as its start.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// Flag colours by name, so the descriptions read like a flag's own description.
const std::map<std::string, std::string>& Palette() {
    // Built on the first call and shared from then on. LookupColor compares iterators from two
    // calls, which is valid only because both return this same map.
    static const std::map<std::string, std::string> p = {
        {"red", "#D52B1E"},    {"darkred", "#A51931"},   {"maroon", "#8D1B3D"}, {"white", "#FFFFFF"},
        {"black", "#000000"},  {"blue", "#0039A6"},      {"navy", "#012169"},   {"sky", "#6CACE4"},
        {"green", "#009A44"},  {"darkgreen", "#006233"}, {"yellow", "#FCD116"}, {"gold", "#FFC72C"},
        {"orange", "#FF8200"}, {"saffron", "#FF9933"},   {"teal", "#00778B"},
    };
    return p;
}

// A token missing from the palette goes to ParseHex as it stands, so "#D52B1E" works directly and
// a misspelt name fails there for want of the "#".
bool LookupColor(const std::string& token, Rgba& out) {
    auto named = Palette().find(token);
    return ParseHex(named != Palette().end() ? named->second : token, out);
}

// Typed access to the words of one step, where word 0 is the operation and arguments start at 1.
// Each check returns false after recording a message, so calls can be chained with && and stop at
// the first fault. The step is held by reference and must outlive the reader; it also needs at
// least one word, which ReadFlagSpecs ensures by dropping empty steps.
class StepReader {
  public:
    StepReader(const std::vector<std::string>& step, const std::string& where) : step(step), where(where) {}
    bool Color(size_t i, Rgba& out) {
        if (!Has(i)) return false;
        if (LookupColor(step[i], out)) return true;
        return Fail("unknown colour '" + step[i] + "'");
    }
    bool Number(size_t i, double& out) {
        if (!Has(i)) return false;
        char* end = nullptr;
        out = std::strtod(step[i].c_str(), &end);
        // The whole word must be used up, so "0.5x" is refused. An empty word would also leave end
        // at a terminator, hence the separate test.
        if (end && *end == '\0' && !step[i].empty()) return true;
        return Fail("'" + step[i] + "' is not a number");
    }
    // The expected size n includes the operation itself: Count(5) asks for four arguments, and the
    // message subtracts one to say so.
    bool Count(size_t n) {
        if (step.size() == n) return true;
        return Fail("'" + step[0] + "' takes " + std::to_string(n - 1) + " arguments");
    }
    bool Fail(const std::string& what) {
        error = where + ": " + what;
        return false;
    }
    size_t size() const { return step.size(); }
    const std::vector<std::string>& step;
    std::string where, error;

  private:
    bool Has(size_t i) { return i < step.size() || Fail("'" + step[0] + "' lacks an argument"); }
};

/// Stripes across (horizontal) or along (vertical), with optional weights written "colour:weight".
bool Stripes(StepReader& r, bool horizontal, Image& img, int x, int y, int w, int h) {
    // Bands are collected before anything is painted, because each one's share depends on the
    // total weight. "h red:2 white" has a total of 3, so red covers 0 to 2/3 and white the rest.
    std::vector<std::pair<Rgba, double>> bands;
    double total = 0;
    for (size_t i = 1; i < r.size(); ++i) {
        std::string token = r.step[i];
        double weight = 1;
        if (size_t colon = token.find(':'); colon != std::string::npos) {
            // Text that is no number gives 0 from atof, so "red:x" is refused by the same test as
            // a zero weight.
            weight = std::atof(token.substr(colon + 1).c_str());
            token = token.substr(0, colon);
            if (weight <= 0) return r.Fail("stripe weight must be positive");
        }
        Rgba c;
        if (!LookupColor(token, c)) return r.Fail("unknown colour '" + token + "'");
        bands.emplace_back(c, weight);
        total += weight;
    }
    if (bands.empty()) return r.Fail("'" + r.step[0] + "' needs at least one colour");
    double at = 0;
    for (auto& [c, weight] : bands) {
        // The end of a band and the start of the next come from the same sum, so they meet without
        // gap or overlap. The weights are added in the same order as for total, so the last band
        // ends at exactly 1.
        const double a = at / total, b = (at + weight) / total;
        img.Fill(x, y, w, h, horizontal ? shapes::Rect(0, a, 1, b) : shapes::Rect(a, 0, b, 1), c);
        at += weight;
    }
    return true;
}

/// Draws one step into the frame (x, y, w, h); "box" moves the frame for the steps after it.
bool Step(StepReader& r, Image& img, const int frame[4], int& x, int& y, int& w, int& h) {
    const std::string& op = r.step[0];
    // Measured on the current frame, so discs stay round after a "box" too. The cast keeps the
    // fraction: 300 by 200 gives 1.5, not 1.
    const double aspect = double(w) / h;
    Rgba c;
    double a = 0, b = 0, d = 0, e = 0;
    // Returns true so that it can end an && chain, which paints only after the arguments have been
    // read. The colour is captured by reference because it is read after this lambda is made.
    auto fill = [&](const Inside& s) {
        img.Fill(x, y, w, h, s, c);
        return true;
    };
    if (op == "h" || op == "v") return Stripes(r, op == "h", img, x, y, w, h);
    if (op == "box") {
        if (!(r.Count(5) && r.Number(1, a) && r.Number(2, b) && r.Number(3, d) && r.Number(4, e)))
            return false;
        // Written as a negated "all hold" so that a NaN, which strtod accepts, is refused as well.
        if (!(a >= 0 && b >= 0 && d <= 1 && e <= 1 && a < d && b < e))
            return r.Fail("'box' must lie inside the flag");
        // The fractions refer to the whole flag, not to the previous box, so boxes do not nest and
        // "box 0 0 1 1" restores the full flag. On a 300 by 200 flag, "box 0 0 0.5 0.5" leaves a
        // frame of 150 by 100.
        x = frame[0] + int(std::lround(a * frame[2]));
        y = frame[1] + int(std::lround(b * frame[3]));
        w = int(std::lround((d - a) * frame[2]));
        h = int(std::lround((e - b) * frame[3]));
        return true;
    }
    if (op == "line") {
        double f = 0;
        return r.Count(7) && r.Color(1, c) && r.Number(2, a) && r.Number(3, b) && r.Number(4, d) &&
               r.Number(5, e) && r.Number(6, f) && fill(shapes::Segment(aspect, a, b, d, e, f));
    }
    if (op == "halfdisc") {
        double angle = 0;
        if (!(r.Count(6) && r.Color(1, c) && r.Number(2, a) && r.Number(3, b) && r.Number(4, d) &&
              r.Number(5, angle)))
            return false;
        // The half whose outward normal points at `angle` degrees clockwise from straight up.
        const double nx = std::sin(angle * 3.14159265358979 / 180),
                     ny = -std::cos(angle * 3.14159265358979 / 180);
        Inside disc = shapes::Disc(aspect, a, b, d);
        // The dot product with the normal is positive on the side kept. At 90 degrees the normal
        // is (1, 0), which leaves the right half.
        return fill(
            [=](double u, double v) { return disc(u, v) && (u - a) * aspect * nx + (v - b) * ny >= 0; });
    }
    if (op == "rect")
        return r.Count(6) && r.Color(1, c) && r.Number(2, a) && r.Number(3, b) && r.Number(4, d) &&
               r.Number(5, e) && fill(shapes::Rect(a, b, d, e));
    if (op == "disc")
        return r.Count(5) && r.Color(1, c) && r.Number(2, a) && r.Number(3, b) && r.Number(4, d) &&
               fill(shapes::Disc(aspect, a, b, d));
    if (op == "ring")
        return r.Count(6) && r.Color(1, c) && r.Number(2, a) && r.Number(3, b) && r.Number(4, d) &&
               r.Number(5, e) && fill(shapes::Ring(aspect, a, b, d, e));
    if (op == "crescent")
        return r.Count(6) && r.Color(1, c) && r.Number(2, a) && r.Number(3, b) && r.Number(4, d) &&
               r.Number(5, e) && fill(shapes::Crescent(aspect, a, b, d, e));
    if (op == "star") {
        // The point count is optional and loses any fraction: 6.9 draws six points.
        double points = 5;
        if (r.size() != 5 && r.size() != 6) return r.Fail("'star' takes 4 or 5 arguments");
        if (r.size() == 6 && !r.Number(5, points)) return false;
        return r.Color(1, c) && r.Number(2, a) && r.Number(3, b) && r.Number(4, d) &&
               fill(shapes::Star(aspect, a, b, d, int(points)));
    }
    if (op == "cross") {
        if (!(r.Count(5) && r.Color(1, c) && r.Number(2, a) && r.Number(3, b) && r.Number(4, d)))
            return false;
        const double half = d / 2;
        // Dividing by aspect gives both bars the same thickness in pixels. On a 300 by 200 frame
        // with thickness 0.2, the level bar is 40 pixels high and the upright one 0.2 / 1.5 of
        // 300, also 40 wide.
        Inside across = shapes::Rect(0, b - half, 1, b + half),
               along = shapes::Rect(a - half / aspect, 0, a + half / aspect, 1);
        // One combined test paints the crossing once; two fills would blend a translucent colour
        // twice there.
        return fill([=](double u, double v) { return across(u, v) || along(u, v); });
    }
    if (op == "saltire")
        return r.Count(3) && r.Color(1, c) && r.Number(2, a) && fill(shapes::Saltire(aspect, a));
    // The stroke runs from lower left to upper right through both corners, and its ends lie beyond
    // the frame so that it does not stop short at them.
    if (op == "diag")
        return r.Count(3) && r.Color(1, c) && r.Number(2, a) &&
               fill(shapes::Segment(aspect, -0.1, 1.1, 1.1, -0.1, a));
    if (op == "tri")
        return r.Count(3) && r.Color(1, c) && r.Number(2, a) &&
               fill(shapes::Polygon({{0, 0}, {a, 0.5}, {0, 1}}));
    if (op == "poly") {
        // The size counts the operation and the colour, so three points make 8 words, and complete
        // pairs keep it even.
        if (r.size() < 8 || r.size() % 2 != 0)
            return r.Fail("'poly' takes a colour and at least three points");
        std::vector<std::pair<double, double>> pts;
        for (size_t i = 2; i + 1 < r.size(); i += 2) {
            if (!r.Number(i, a) || !r.Number(i + 1, b)) return false;
            pts.emplace_back(a, b);
        }
        return r.Color(1, c) && fill(shapes::Polygon(std::move(pts)));
    }
    return r.Fail("unknown step '" + op + "'");
}

}  // namespace

// Flags are appended to out, which is not cleared, so the duplicate check also covers flags
// already there. After a failure, those read before the faulty line remain in it.
bool ReadFlagSpecs(const std::string& file, std::vector<FlagSpec>& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot read the file";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = Trim(line);
        // Colours are written #RRGGBB, so only a whole line is a comment.
        if (line.empty() || line[0] == '#') continue;
        const size_t eq = line.find('=');
        const std::string where = file + ":" + std::to_string(number);
        if (eq == std::string::npos || Trim(line.substr(0, eq)).empty()) {
            error = where + ": expected 'Country = step; step; ...'";
            return false;
        }
        FlagSpec spec{Trim(line.substr(0, eq)), {}, number};
        std::stringstream steps(line.substr(eq + 1));
        std::string step;
        // Empty pieces are dropped below, so a trailing or doubled ";" does no harm.
        while (std::getline(steps, step, ';')) {
            std::stringstream words(step);
            std::vector<std::string> parts;
            for (std::string word; words >> word;) parts.push_back(word);
            if (!parts.empty()) spec.steps.push_back(std::move(parts));
        }
        if (spec.steps.empty()) {
            error = where + ": a flag needs at least one step";
            return false;
        }
        for (const FlagSpec& other : out)
            if (other.country == spec.country) {
                error = where + ": '" + spec.country + "' is described twice";
                return false;
            }
        out.push_back(std::move(spec));
    }
    return true;
}

bool DrawFlag(const FlagSpec& spec, const std::string& file, Image& target, int x, int y, int width,
              int height, std::string& error) {
    // The whole flag's rectangle stays fixed here for "box" to measure from, while fx, fy, fw and
    // fh carry the current frame from step to step. Steps painted before a failing one stay in the
    // target.
    const int frame[4] = {x, y, width, height};
    int fx = x, fy = y, fw = width, fh = height;
    for (const auto& step : spec.steps) {
        StepReader reader(step, file + ":" + std::to_string(spec.line));
        if (!Step(reader, target, frame, fx, fy, fw, fh)) {
            error = reader.error;
            return false;
        }
    }
    return true;
}

}  // namespace uigen
