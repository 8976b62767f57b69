// The command line: NUL-separated arguments.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"dalgona"};
    // The first argument after the program name starts empty, so no input gives {"dalgona", ""}
    // and "a", NUL, "b" gives {"dalgona", "a", "b"}.
    args.emplace_back();
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += char(data[i]);
    }
    // Pointers are taken only once args is complete, since growing it could move the strings.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    app::Options options;
    std::string error;
    if (!app::ParseCommandLine(int(argv.size()), argv.data(), options, error)) {
        // One line, whatever the arguments held.
        if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
    }
    return 0;
}
