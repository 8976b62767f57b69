/*
 * Turns the command line into one run, headless or desktop, and its outcome into the exit code.
 * Bad options, an unusable content folder and escaped exceptions all give 2 with one line on
 * standard error.
 */
#include <cstdio>
#include <exception>

#include "CommandLine.h"
#include "DesktopRunner.h"
#include "HeadlessRunner.h"
#include "engine/ContentFolder.h"
#include "engine/Printable.h"

namespace {

int Run(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    // Answered before the content folder is looked for, so help works without one.
    if (options.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    if (!eng::ContentFolder::Use(options.content, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    return options.headless ? app::RunHeadless(options) : app::RunDesktop(options);
}

}  // namespace

int main(int argc, char** argv) {
    // The last resort: whatever a load or a library throws past the runners ends the run with one line.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", eng::Printable(e.what()).c_str());
    } catch (...) {
        std::fprintf(stderr, "error: an unexpected failure ended the run\n");
    }
    // Reached only from the two handlers above.
    return 2;
}
