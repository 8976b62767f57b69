#include "engine/Log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>

#include "engine/FrameProfile.h"

namespace eng {
namespace {
// Lines come from more than one thread (the sound device opens on its own during start-up); one
// lock keeps lines whole and the captures and the file consistent.
// (Constant-initialised, so it is usable from other objects' static constructors and destructors.)
std::mutex logLock;
LogCapture* currentCapture = nullptr;
std::unique_ptr<std::ofstream> logFile;
LogLevel stderrLevel = LogLevel::Info;
bool stderrEnabled = true;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    const std::lock_guard<std::mutex> hold(logLock);
    FrameProfile::Count(FrameEvent::LogLines);
    for (LogCapture* c = currentCapture; c; c = c->previous)
        c->lines.push_back({level, std::string(message)});
    if (stderrEnabled && level >= stderrLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
    }
    if (logFile) {
        *logFile << '[' << LevelName(level) << "] " << message << '\n';
        logFile->flush();
    }
}

void Log::SetFile(const std::string& path) {
    const std::lock_guard<std::mutex> hold(logLock);
    logFile.reset();
    if (!path.empty()) {
        logFile = std::make_unique<std::ofstream>(path, std::ios::app);
        if (!*logFile) logFile.reset();
    }
}

void Log::SetStderrLevel(LogLevel level) {
    const std::lock_guard<std::mutex> hold(logLock);
    stderrLevel = level;
}

void Log::SetStderrEnabled(bool enabled) {
    const std::lock_guard<std::mutex> hold(logLock);
    stderrEnabled = enabled;
}

void Log::Failed(const char* file, int line, std::string_view message) {
    // The file's own name is enough to find the line; the build's absolute path is noise.
    std::string_view name(file);
    if (const size_t slash = name.find_last_of('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    Write(LogLevel::Error,
          std::string(message) + " (" + std::string(name) + ":" + std::to_string(line) + ")");
}

LogCapture::LogCapture() {
    const std::lock_guard<std::mutex> hold(logLock);
    previous = currentCapture;
    currentCapture = this;
}

LogCapture::~LogCapture() {
    const std::lock_guard<std::mutex> hold(logLock);
    // Captures are strictly nested (stack objects), so unlinking the top is enough.
    if (currentCapture == this) currentCapture = previous;
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    const std::lock_guard<std::mutex> hold(logLock);
    for (auto& l : lines)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(std::string_view text) const {
    const std::lock_guard<std::mutex> hold(logLock);
    size_t n = 0;
    for (auto& l : lines)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    const std::lock_guard<std::mutex> hold(logLock);
    lines.clear();
}

}  // namespace eng
