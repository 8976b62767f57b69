/*
 * Finds the content folder and hands it to Assets as an absolute root. Use walks the candidates in
 * order and takes the first usable one; if none is, it lists each with its origin and the reason
 * it failed.
 */
#include "engine/ContentFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/Asset.h"

namespace eng {
namespace {
namespace fs = std::filesystem;

// Paths go into one error line: control characters are masked so a path cannot forge log lines.
std::string Shown(const std::string& path) {
    std::string s = path;
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return s;
}
}  // namespace

std::string ContentFolder::ExecutableFolder() {
    std::error_code ec;
    // This link names the running binary whatever the working directory or the way it was started.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
}

std::vector<ContentFolder::Candidate> ContentFolder::Candidates(const std::string& commandLineDir) {
    // An explicit choice is the sole candidate, so a mistyped folder gives an error instead of
    // quietly loading other content.
    if (!commandLineDir.empty()) return {{commandLineDir, "--content"}};
    if (const char* env = std::getenv("DALGONA_CONTENT_DIR"); env && env[0] != '\0')
        return {{env, "DALGONA_CONTENT_DIR"}};
    const std::string exeDir = ExecutableFolder();
    if (exeDir.empty()) return {};
    const fs::path base(exeDir);
    // Both start one level above the binary's folder: for "/opt/x/bin/app" the second is
    // "/opt/x/content".
    return {{(base.parent_path() / "share" / "dalgona" / "content").string(), "installed beside the binary"},
            {(base.parent_path() / "content").string(), "build tree"}};
}

std::string ContentFolder::Unusable(const std::string& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return "no such folder";
    if (!fs::is_directory(st)) return "not a folder";
    // A folder needs the execute right to open files in it and the read right to list it.
    if (access(path.c_str(), R_OK | X_OK) != 0) return "not readable";
    return {};
}

bool ContentFolder::Use(const std::string& commandLineDir, std::string& error) {
    std::string looked;
    for (const Candidate& c : Candidates(commandLineDir)) {
        const std::string why = Unusable(c.path);
        if (why.empty()) {
            std::error_code ec;
            fs::path absolute = fs::absolute(c.path, ec).lexically_normal();
            // A normalized "/a/b/" ends in an empty file name; taking the parent gives "/a/b", so
            // joined paths get no double slash.
            if (absolute.has_parent_path() && absolute.filename().empty()) absolute = absolute.parent_path();
            Assets::SetContentRoot(ec ? c.path : absolute.string());
            return true;
        }
        if (!looked.empty()) looked += "; ";
        looked += Shown(c.path) + " (" + c.origin + ": " + why + ")";
    }
    if (looked.empty()) looked = "nowhere (the executable's folder is unknown)";
    error = "no content folder found; looked at " + looked;
    return false;
}

}  // namespace eng
