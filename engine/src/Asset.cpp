#include "engine/Asset.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace eng {
namespace {
std::string& Root() {
    static std::string root;  // set at start-up by ContentFolder::Use
    return root;
}
}  // namespace

void Assets::SetContentRoot(const std::string& dir) { Root() = dir; }
const std::string& Assets::ContentRoot() { return Root(); }
std::string Assets::FullPath(const std::string& contentPath) {
    if (!contentPath.empty() && contentPath[0] == '/') return contentPath;
    return Root() + "/" + contentPath;
}

bool Assets::ReadFile(const std::string& fullPath, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(fullPath, ec);  // fails for folders and the like
    std::ifstream in(fullPath, std::ios::binary);
    if (ec || !in) return false;
    bytes.resize(size_t(size));
    if (in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) return true;
    bytes.clear();
    return false;
}

std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>>& Assets::Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
    return cache;
}

}  // namespace eng
