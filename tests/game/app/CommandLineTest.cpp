/*
 * Feeds the command line parser argument lists built by hand, in this process, and checks what it
 * accepts, what it refuses and how it words the refusal. The numeric cases are generated from
 * app::OptionTable(), so a numeric option added to the table is tested against its own limits with
 * no change here. Parse() turns strings into the argc/argv form and returns the result, the
 * options and the error together for the tests to compare. The help text is held against the same
 * table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

struct Parsed {
    bool ok = false;
    app::Options options;
    std::string error;
};

// The program name must go in before the pointers are taken, because the insert can move the
// strings. argv points into args, which lives until the return, and it has no closing null: the
// parser gets its end from the count alone.
Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "dalgona");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    Parsed p;
    p.ok = app::ParseCommandLine(int(argv.size()), argv.data(), p.options, p.error);
    return p;
}

bool TakesNumbers(const app::OptionSpec& spec) {
    const app::ValueKind k = spec.Kind();
    return k == app::ValueKind::Whole || k == app::ValueKind::Number || k == app::ValueKind::NumberList ||
           k == app::ValueKind::Size;
}

/// A value in the option's own form made of one number (a size repeats it on both sides).
std::string Form(const app::OptionSpec& spec, const std::string& number) {
    // A size "5 " becomes "5 x5 ", so the number under test stands on both sides.
    return spec.Kind() == app::ValueKind::Size ? number + "x" + number : number;
}

// The cast drops the fraction, so 60.0 gives "60"; printing the double itself would give
// "60.000000", which is no whole number in form.
std::string Whole(double v) {
    return std::to_string(static_cast<long long>(v));
}

// Forms that strtod or a loose reader would take.
const char* const kBadForms[] = {"nan", "-nan", "inf", "-inf", "infinity", "0x10", " 5",
                                 "5 ",  "+5",   "",    "5,",   "1e400",    "-1",   "1O"};
// Counts that wrap an int or a uint32 when narrowed, refused wherever they lie above the range.
const struct {
    const char* text;
    // The same number as the text, for comparing with spec.max. Powers of two are exact in a
    // double, so the comparison is not blurred by rounding.
    double value;
} kWrapping[] = {{"2147483648", 0x1p31}, {"4294967296", 0x1p32}, {"18446744073709551616", 0x1p64}};

TEST(CommandLine, EveryNumberIsCheckedForFormAndRangeAndTheErrorNamesTheOption) {
    for (const app::OptionSpec& spec : app::OptionTable()) {
        if (!TakesNumbers(spec)) continue;
        std::vector<std::string> bad(std::begin(kBadForms), std::end(kBadForms));
        // One past the top: a maximum of 16 adds "17".
        bad.push_back(Whole(spec.max + 1));
        for (const auto& n : kWrapping)
            if (n.value > spec.max) bad.push_back(n.text);
        // A minimum of 1 adds "0". A minimum of 0 needs nothing here, since "-1" is already among
        // the bad forms.
        if (spec.min > 0) bad.push_back(Whole(spec.min - 1));
        if (spec.Kind() != app::ValueKind::Number && spec.Kind() != app::ValueKind::NumberList)
            bad.push_back("1.5");
        for (const std::string& number : bad) {
            const std::string value = Form(spec, number);
            const Parsed p = Parse({std::string(spec.name), value});
            EXPECT_FALSE(p.ok) << spec.name << " '" << value << "'";
            // rfind from position 0 can match only at the very start, so this asks whether the
            // message begins with the option's name.
            EXPECT_EQ(p.error.rfind(std::string(spec.name) + " takes ", 0), 0u) << p.error;
        }
        // Both limits belong to the range. Whole() cuts fractions, so a limit in the table has to
        // be a whole number for this check to hold: 0.5 would be tried as "0".
        for (double edge : {spec.min, spec.max}) {
            const std::string value = Form(spec, Whole(edge));
            const Parsed p = Parse({std::string(spec.name), value});
            EXPECT_TRUE(p.ok) << spec.name << " '" << value << "': " << p.error;
        }
    }
}

// Frames and seed carry the largest values of a signed and an unsigned 32-bit integer, so a
// narrower step on the way to the field would show.
TEST(CommandLine, ValuesLandInTheirFields) {
    const Parsed p = Parse({"--headless",
                            "--frames",
                            "2147483647",
                            "--seconds",
                            "2.5",
                            "--seed",
                            "4294967295",
                            "--size",
                            "640x480",
                            "--autoplay",
                            "0.95,0,1",
                            "--rounds",
                            "3",
                            "--msaa",
                            "4",
                            "--scene",
                            "a b.json",
                            "--publisher",
                            "http://127.0.0.1:8080/",
                            "-h"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_TRUE(p.options.headless);
    EXPECT_TRUE(p.options.help);
    EXPECT_EQ(p.options.frames, 2147483647);
    EXPECT_EQ(p.options.seconds, 2.5);
    EXPECT_EQ(p.options.seed, 4294967295u);
    EXPECT_EQ(p.options.size.width, 640);
    EXPECT_EQ(p.options.size.height, 480);
    EXPECT_EQ(p.options.autoplay, (std::vector<float>{0.95f, 0.f, 1.f}));
    EXPECT_EQ(p.options.rounds, 3);
    EXPECT_EQ(p.options.msaa, 4);
    EXPECT_EQ(p.options.scene, "a b.json");
    // The slash at the end of the argument is dropped from the stored address.
    EXPECT_EQ(p.options.publisher, "http://127.0.0.1:8080");
}

TEST(CommandLine, MistakesOutsideNumbersAreRefusedInOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--size", "640"}, "--size takes WIDTHxHEIGHT"},
        {{"--size", "640x480x2"}, "--size takes WIDTHxHEIGHT"},
        {{"--autoplay", "0.5,,1"}, "--autoplay takes a comma-separated list"},
        {{"--publisher", "ftp://127.0.0.1/"}, "--publisher takes an http or https address"},
        {{"--ca-file", "/nonexistent/ca.pem"}, "--ca-file takes a readable file"},
        {{"--ca-file", "/tmp"}, "--ca-file takes a readable file"},
        {{"--\n[error] forged"}, "unknown option '--\\n[error] forged'"},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.args);
        EXPECT_FALSE(p.ok) << c.args[0];
        // Only a part of the message is compared, so the parser may add detail around it. The next
        // check keeps it to one line, even for the argument that holds a line break itself: that
        // one must come back escaped.
        EXPECT_NE(p.error.find(c.error), std::string::npos) << c.error << " in " << p.error;
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
    }
}

TEST(CommandLine, HelpListsEveryOptionOfTheTableWithinTheWidth) {
    const std::string help = app::HelpText();
    for (const app::OptionSpec& spec : app::OptionTable()) {
        std::string head = "  " + std::string(spec.name);
        if (!spec.value.empty()) head += " " + std::string(spec.value);
        // The space after the head keeps an option from being found merely as the beginning of a
        // longer name.
        EXPECT_NE(help.find(head + " "), std::string::npos) << spec.name;
        EXPECT_FALSE(spec.help.empty()) << spec.name;
    }
    size_t start = 0;
    // end - start leaves out the line break, so a line of 104 characters passes and one of 105
    // fails.
    for (size_t end = help.find('\n'); end != std::string::npos;
         start = end + 1, end = help.find('\n', start))
        EXPECT_LE(end - start, 104u) << help.substr(start, end - start);
}

}  // namespace
