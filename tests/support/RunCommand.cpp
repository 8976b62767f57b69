/*
 * Reads the command's pipe to its end before pclose collects the exit status, so long output
 * cannot fill the pipe and leave the child blocked.
 */
#include "support/RunCommand.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace testsupport {

RunResult RunCommand(const std::string& command) {
    RunResult r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) r.output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

}  // namespace testsupport
