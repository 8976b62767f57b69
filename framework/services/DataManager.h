#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Action.h"
#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "framework/services/DateTime.h"

namespace eng {
enum class WebContent;
class RawImage;
class VideoPlayer;
}  // namespace eng

namespace fw {

/// Loads text, images and video that come with the app or from the publisher's server, keeping a
/// cache file per web address. The loaders are routines on the one manager and retry until the server
/// answers, so callers just wait. Also small parsing helpers other services share.
class DataManager : public eng::Behaviour {
    DALGONA_COMPONENT(DataManager, eng::Behaviour)
  public:
    /// A text result the caller owns and watches: loaders clear or append to it.
    using TextBuffer = std::shared_ptr<std::string>;

    /// Lists the scene-set fields (none).
    static void Describe(eng::Fields<DataManager>&) {}
    /// The live manager, or null.
    static DataManager* Instance();

    /// "3,0,12" -> {3, 0, 12}; the empty string gives an empty list; a piece that is no number reads 0.
    static std::vector<int32_t> StringToIntList(const std::string& value);
    /// The built-in text resource content/Data/<fileName>.txt; empty with an error line when it is
    /// missing or empty.
    static std::string GetStringFromLocalText(const std::string& fileName);
    /// Everything after the last "/" of url (all of it without one).
    static std::string GetFileNameFromUrl(const std::string& url);
    /// Creates the folder part of localPath (up to its last "/") with its parents when missing.
    static void FindAndCreateFolder(const std::string& localPath);
    /// The stamp "yy.MM.dd" or "yy.MM.dd.HH" in the first tab field of the first line; nullopt when
    /// it fits neither (a format error the caller handles).
    static std::optional<DateTime> GetDateTime(const std::string& text);
    /// The member of an enumeration whose name matches value trimmed, ignoring case, else the member
    /// of lowest value. The members are listed as (value, name) pairs, since C++ cannot list them.
    template <class T>
    static T GetEnumFromString(std::string_view value,
                               std::initializer_list<std::pair<T, std::string_view>> members);

    /// A cache file name taken from a web address is safe when it is not empty, "." or "..", and holds
    /// no "/", "\", NUL or control character.
    static bool IsSafeCacheFileName(std::string_view name);
    /// True when the file name of localPath may be a cache file's (safe and not a partial file's);
    /// otherwise logs the refusal.
    static bool CheckCacheFileName(const std::string& localPath);
    /// Writes bytes to a temporary file beside localPath and renames it into place, so a file at
    /// localPath is always whole. Refuses (with a log line) a path whose file name is unsafe.
    static bool WriteCacheFile(const std::string& localPath, const void* data, size_t size);
    /// Removes temporary files a killed download left in the folder.
    static void RemovePartialFiles(const std::string& folder);

    /// Starts LoadCachedWebTextRoutine on the manager.
    static void LoadCachedWebText(TextBuffer result, std::string localPath, std::string webUrl);
    /// Clears result; fills it from the file at localPath when there is one, else from the web (and
    /// then writes the file).
    static eng::Routine LoadCachedWebTextRoutine(TextBuffer result, std::string localPath,
                                                 std::string webUrl);
    /// Appends the text at webUrl to result, waiting for the network and retrying every second until
    /// the server answers.
    static eng::Routine LoadWebTextRoutine(TextBuffer result, std::string webUrl);
    /// Downloads the text and hands it to parseFunction; gives up after 11 attempts.
    static eng::Routine LoadWebTextAndParseRoutine(std::string webUrl,
                                                   std::function<void(const std::string&)> parseFunction);
    /// Starts LoadCachedWebImageRoutine on the manager.
    static void LoadCachedWebImage(std::string localPath, std::string webUrl,
                                   eng::Ref<eng::RawImage> rawImage, std::function<void()> finishLoadEvent);
    /// Decodes the image cached at localPath, or downloads it (retrying until the bytes are a PNG or
    /// JPEG) and caches it; then shows it on rawImage and calls finishLoadEvent.
    static eng::Routine LoadCachedWebImageRoutine(std::string localPath, std::string webUrl,
                                                  eng::Ref<eng::RawImage> rawImage,
                                                  std::function<void()> finishLoadEvent);
    /// True for a PNG or a JFIF JPEG header; otherwise logs "Texture cannot be loaded".
    static bool CheckPngFile(const std::vector<uint8_t>& data);
    /// True for a PNG or a JFIF JPEG header; quiet, so the web worker may ask it.
    static bool LooksLikeImage(const uint8_t* data, size_t size);
    /// Downloads webUrl into the file at localPath on the web worker, which streams the body to a
    /// temporary file, lets accept judge its first bytes, and flushes and renames it into place once
    /// whole. Retries every second (logging refusedLine for a body accept turned down) until the file
    /// is saved; gives up when it cannot be written. *saved tells which.
    static eng::Routine SaveWebFileRoutine(std::string webUrl, eng::WebContent kind, std::string localPath,
                                           std::function<bool(const uint8_t*, size_t)> accept,
                                           std::string refusedLine, std::shared_ptr<bool> saved);
    /// Starts LoadCachedWebVideoRoutine on the manager.
    static void LoadCachedWebVideo(std::string localPath, std::string webUrl,
                                   eng::Ref<eng::VideoPlayer> video, std::function<void()> finishLoadEvent);
    /// Downloads the video unless it is cached (retrying until the bytes look like a video), then
    /// sets it as the player's source and calls finishLoadEvent.
    static eng::Routine LoadCachedWebVideoRoutine(std::string localPath, std::string webUrl,
                                                  eng::Ref<eng::VideoPlayer> video,
                                                  std::function<void()> finishLoadEvent);

    /// The colour with its HSV value halved (opaque).
    static eng::Vec4 ConvertColorValueInHalf(eng::Vec4 color);
    /// The colour with its HSV value times (1 - ratio) (opaque).
    static eng::Vec4 ReduceColorValueByRatio(eng::Vec4 color, float ratio);

    /// Claims Instance (a later duplicate deactivates its own object) and clears partial downloads.
    void Awake() override;
    /// Frees the service slot.
    void OnDestroy() override;

  private:
    static bool Reachable();
    static std::string Lower(std::string_view text);
};

template <class T>
T DataManager::GetEnumFromString(std::string_view value,
                                 std::initializer_list<std::pair<T, std::string_view>> members) {
    static_assert(std::is_enum_v<T>, "T must be an enumerated type");
    size_t b = value.find_first_not_of(" \t\r\n");
    size_t e = value.find_last_not_of(" \t\r\n");
    const std::string wanted =
        b == std::string_view::npos ? std::string() : Lower(value.substr(b, e - b + 1));
    std::vector<std::pair<T, std::string_view>> sorted(members);
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& x, auto& y) {
        return std::underlying_type_t<T>(x.first) < std::underlying_type_t<T>(y.first);
    });
    for (auto& [member, name] : sorted)
        if (Lower(name) == wanted) return member;
    return sorted.empty() ? T{} : sorted.front().first;
}

}  // namespace fw
