#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

/// The engine's logger: stderr, an optional log file, and a capture used by tests.
class Log {
  public:
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    /// Appends every line to this file as well (empty path closes it).
    static void SetFile(const std::string& path);
    /// Lines below this level are not printed to stderr (capture still sees them).
    static void SetStderrLevel(LogLevel level);
    static void SetStderrEnabled(bool enabled);
    /// Writes an error for a failed precondition, with the source file and line (ENG_FAIL_IF).
    static void Failed(const char* file, int line, std::string_view message);
};

/// A precondition: when cond holds, logs the message as an error with file and line and returns
/// from the calling function (with the value given after the message, if any).
#define ENG_FAIL_IF(cond, message, ...)                      \
    do {                                                     \
        if (cond) {                                          \
            ::eng::Log::Failed(__FILE__, __LINE__, message); \
            return __VA_ARGS__;                              \
        }                                                    \
    } while (0)

struct LogLine {
    LogLevel level;
    std::string text;
};

/// Collects every log line written while it lives; nests, so tests can capture inside a capture.
/// Lines written on other threads are collected too; Lines() is for when those writers are done.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    /// True when some captured line contains the given text.
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear();

  private:
    friend class Log;
    std::vector<LogLine> lines;
    LogCapture* previous;
};

}  // namespace eng
