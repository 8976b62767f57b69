#pragma once
#include <cstdint>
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
    /// The largest file a loader reads: content is a few megabytes at most, and a special file such as
    /// /dev/zero must end the read at once instead of filling memory.
    static constexpr std::uintmax_t kMaxFileSize = std::uintmax_t(64) << 20;
    /// The full path of a content path that stays inside the content root: relative, without a ".."
    /// that climbs out, not leading out through a symlink, and when it exists a regular file of at
    /// most kMaxFileSize bytes. False with the reason naming the path. (A path that does not exist
    /// passes; its loader says it cannot be read, and fonts fall back to installed names.)
    static bool Resolve(const std::string& contentPath, std::string& fullPath, std::string& error);
    /// Whether a full path is a regular file a loader may read whole; false with the reason.
    static bool CheckReadable(const std::string& fullPath, std::string& error);
    /// The whole file at a full path, read at once (loaders used to pull bytes through a stream
    /// iterator, a dozen times slower for the megabytes of sound read at start-up); false when it
    /// cannot be read, is not a regular file or is larger than kMaxFileSize.
    static bool ReadFile(const std::string& fullPath, std::vector<uint8_t>& bytes);

    /// The asset at a content path, loaded once; null (with the reason in error) when it cannot load.
    /// A failure is remembered too: a path that failed is not read again until the cache is cleared.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& contentPath, std::string* error = nullptr) {
        auto key = std::make_pair(std::type_index(typeid(T)), contentPath);
        auto& cache = Cache();
        if (auto it = cache.find(key); it != cache.end()) return std::static_pointer_cast<T>(it->second);
        auto& failures = Failures();
        if (auto it = failures.find(key); it != failures.end()) {
            if (error) *error = it->second;
            return nullptr;
        }
        std::string full, why;
        std::shared_ptr<T> a = Resolve(contentPath, full, why) ? T::LoadAsset(full, why) : nullptr;
        if (!a) {
            if (why.empty()) why = "cannot load " + contentPath;
            if (error) *error = why;
            failures[key] = why;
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
        const Key key(std::type_index(typeid(T)), contentPath);
        Failures().erase(key);
        Cache()[key] = asset;
    }
    static void ClearCache() {
        Cache().clear();
        Failures().clear();
    }

  private:
    using Key = std::pair<std::type_index, std::string>;
    static std::map<Key, std::shared_ptr<Asset>>& Cache();
    static std::map<Key, std::string>& Failures();
};

}  // namespace eng
