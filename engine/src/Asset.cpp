/*
 * Maps content paths to files under one content root and reads them whole. The root must be set
 * before paths are resolved, as it is put in front of relative ones. Resolve keeps a path inside
 * the root and CheckReadable refuses what is not a regular file of bounded size; ReadFile repeats
 * that second check but not the first.
 */
#include "engine/Asset.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/Printable.h"

namespace eng {
namespace {
std::string& Root() {
    static std::string root;  // set at start-up by ContentFolder::Use
    return root;
}
}  // namespace

void Assets::SetContentRoot(const std::string& dir) {
    Root() = dir;
}
const std::string& Assets::ContentRoot() {
    return Root();
}
// Just joins the parts; whether the path stays inside the root is decided in Resolve.
std::string Assets::FullPath(const std::string& contentPath) {
    if (!contentPath.empty() && contentPath[0] == '/') return contentPath;
    return Root() + "/" + contentPath;
}

bool Assets::Resolve(const std::string& contentPath, std::string& fullPath, std::string& error) {
    namespace fs = std::filesystem;
    // Loaders name the files their own files name by full path (an atlas's image), so a full path
    // is taken as long as it lies inside the content folder.
    const fs::path normal = fs::path(contentPath).lexically_normal();
    // Normalizing leaves ".." at the front of a relative path just when it climbs out: "a/../b"
    // becomes "b" and passes, "a/../../b" becomes "../b" and is refused.
    if (contentPath.empty() || normal.empty() || (!normal.is_absolute() && *normal.begin() == "..")) {
        error = "'" + Printable(contentPath) + "' is not a path inside the content folder";
        return false;
    }
    // The search for '#' below starts after the root for a relative path, so a '#' in the root's
    // own name cuts nothing off.
    fullPath = normal.is_absolute() ? normal.string() : Root() + "/" + normal.string();
    // The selector of "model.gltf#Mesh" is not part of the file name.
    const std::string file = fullPath.substr(0, fullPath.find('#', normal.is_absolute() ? 0 : Root().size()));
    std::error_code ec;
    // Symbolic links are followed before comparing, so a link inside the folder cannot lead out of
    // it. A missing tail is allowed.
    const fs::path real = fs::weakly_canonical(file, ec);
    const fs::path root = fs::weakly_canonical(Root(), ec);
    // Compares whole path components: "/data/content2" does not count as inside "/data/content",
    // as it would with a text prefix.
    const auto [r, f] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (ec || r != root.end()) {
        error = "'" + Printable(contentPath) + "' " +
                (normal.is_absolute() ? "is not a path inside the content folder"
                                      : "leads outside the content folder");
        return false;
    }
    // A missing file still resolves, and the later read reports it. The link itself is examined,
    // so a dangling link goes on to CheckReadable and fails there.
    if (!fs::exists(fs::symlink_status(file, ec))) return true;
    return CheckReadable(file, error);
}

bool Assets::CheckReadable(const std::string& fullPath, std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(fullPath, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = Printable(fullPath) + ": cannot be read";
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        error = Printable(fullPath) + ": is a folder, not a file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = Printable(fullPath) + ": is not a regular file";
        return false;
    }
    if (std::filesystem::file_size(fullPath, ec) > kMaxFileSize || ec) {
        error = Printable(fullPath) + ": is larger than " + std::to_string(kMaxFileSize >> 20) + " MiB";
        return false;
    }
    return true;
}

// On failure bytes is left empty, but an empty file also gives no bytes and returns true, so test
// the result.
bool Assets::ReadFile(const std::string& fullPath, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::string why;
    if (!CheckReadable(fullPath, why)) return false;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(fullPath, ec);
    std::ifstream in(fullPath, std::ios::binary);
    if (ec || !in) return false;
    bytes.resize(size_t(size));
    if (in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) return true;
    bytes.clear();
    return false;
}

std::map<Assets::Key, std::shared_ptr<Asset>>& Assets::Cache() {
    static std::map<Key, std::shared_ptr<Asset>> cache;
    return cache;
}

std::map<Assets::Key, std::string>& Assets::Failures() {
    static std::map<Key, std::string> failures;
    return failures;
}

}  // namespace eng
