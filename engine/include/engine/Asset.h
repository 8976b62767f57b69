#pragma once
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Log.h"

namespace eng {

/// Something loaded from the content folder by path and shared between users. Renderers that only
/// see a raw pointer (UI batches) use weak_from_this() to notice when the asset has died.
class Asset : public std::enable_shared_from_this<Asset> {
public:
    virtual ~Asset() = default;
    /// Path under the content folder, as scenes name it.
    std::string path;
};

/// The content folder and the cache of loaded assets. An asset type T provides
/// `static std::shared_ptr<T> LoadAsset(const std::string& fullPath, std::string& error)`.
class Assets {
public:
    static void SetContentRoot(const std::string& dir);
    static const std::string& ContentRoot();
    static std::string FullPath(const std::string& contentPath);
    /// The whole file at a full path, read at once (loaders used to pull bytes through a stream
    /// iterator, a dozen times slower for the megabytes of sound read at start-up); false when it
    /// cannot be read.
    static bool ReadFile(const std::string& fullPath, std::vector<uint8_t>& bytes);

    /// The asset at a content path, loaded once; null (with the reason in error) when it cannot load.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& contentPath, std::string* error = nullptr) {
        auto key = std::make_pair(std::type_index(typeid(T)), contentPath);
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<T>(it->second);
        std::string why;
        std::shared_ptr<T> a = T::LoadAsset(FullPath(contentPath), why);
        if (!a) {
            if (error) *error = why.empty() ? "cannot load " + contentPath : why;
            return nullptr;
        }
        a->path = contentPath;
        cache[key] = a;
        return a;
    }
    /// Registers an asset made in code under a path, so scenes and clones can name it.
    template <class T>
    static void Put(const std::string& contentPath, std::shared_ptr<T> asset) {
        asset->path = contentPath;
        Cache()[std::make_pair(std::type_index(typeid(T)), contentPath)] = asset;
    }
    static void ClearCache() { Cache().clear(); }

private:
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>>& Cache();
};

}  // namespace eng
