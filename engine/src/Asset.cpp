#include "engine/Asset.h"

namespace eng {
namespace {
std::string& Root() {
    static std::string root = DALGONA_CONTENT_DIR;
    return root;
}
}  // namespace

void Assets::SetContentRoot(const std::string& dir) { Root() = dir; }
const std::string& Assets::ContentRoot() { return Root(); }
std::string Assets::FullPath(const std::string& contentPath) {
    if (!contentPath.empty() && contentPath[0] == '/') return contentPath;
    return Root() + "/" + contentPath;
}

std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>>& Assets::Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> cache;
    return cache;
}

}  // namespace eng
