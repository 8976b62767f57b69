#pragma once
#include <string>

namespace testsupport {

/// What a command printed, standard output and error together, and its exit status.
struct RunResult {
    /// The exit code; -1 when the command could not start or did not exit normally.
    int status = -1;
    std::string output;
};

/// Runs a shell command line to its end, its standard error folded into its output.
RunResult RunCommand(const std::string& command);

}  // namespace testsupport
