#include <cstdio>

#include "CommandLine.h"
#include "DesktopRunner.h"
#include "HeadlessRunner.h"

int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::ParseCommandLine(argc, argv, options, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    return options.headless ? app::RunHeadless(options) : app::RunDesktop(options);
}
