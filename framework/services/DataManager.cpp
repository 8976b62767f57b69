/*
 * Fetches text, images and video for the game and holds the parsing, file and colour helpers that
 * go with it. The cached loaders look for a local file before asking the server. They are
 * coroutines: plain entry points start them on the claimed manager, and they take their arguments
 * by value because they run on after the caller has returned. Images and video share one download
 * loop that saves the body to disk first, while cached text arrives in a shared string that the
 * waiting routine watches. File names are checked before a cache file is written.
 */
#include "framework/services/DataManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Application.h"
#include "engine/Asset.h"
#include "engine/AtomicFileWriter.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ServiceRegistry.h"
#include "engine/World.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"
#include "engine/web/WebRequest.h"
#include "framework/scene/TimeExtensions.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(DataManager)

DataManager* DataManager::Instance() {
    return eng::ServiceRegistry::Live<DataManager>();
}

namespace {

namespace fs = std::filesystem;

// A missing file or a directory gives a plain false before ReadFile is asked, so a path that is
// not cached yet is an ordinary case.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    return eng::Assets::ReadFile(path, bytes);
}

bool FileExists(const std::string& path) {
    // With an error code the query does not throw; a path that cannot be examined counts as
    // absent.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Two decimal digits, as the stamps' "yy", "MM", "dd" and "HH" demand.
std::optional<int> TwoDigits(std::string_view s) {
    // The casts keep isdigit defined for bytes above 0x7f, which are negative where char is
    // signed.
    if (s.size() != 2 || !std::isdigit(static_cast<unsigned char>(s[0])) ||
        !std::isdigit(static_cast<unsigned char>(s[1])))
        return std::nullopt;
    return (s[0] - '0') * 10 + (s[1] - '0');
}

// The pieces point into text, so its characters must outlive them. There is one piece more than
// there are separators: "3,,5" gives three with an empty middle one, and an empty text gives one
// empty piece.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// Hue comes out in 0..1, not in degrees. Grey gets hue 0 and black also saturation 0, so neither
// case divides by zero. Alpha is dropped.
eng::Vec3 ToHsv(eng::Vec4 c) {
    float max = std::max({c.x, c.y, c.z}), min = std::min({c.x, c.y, c.z});
    float delta = max - min, h = 0.0f;
    if (delta > 0.0f) {
        if (max == c.x)
            h = std::fmod((c.y - c.z) / delta, 6.0f);
        else if (max == c.y)
            h = (c.z - c.x) / delta + 2.0f;
        else
            h = (c.x - c.y) / delta + 4.0f;
        h /= 6.0f;
        // Where red is largest and blue exceeds green the hue is negative: (1, 0, 0.5) gives -0.5
        // / 6, about -0.083, which wraps to 0.917.
        if (h < 0.0f) h += 1.0f;
    }
    return {h, max > 0.0f ? delta / max : 0.0f, max};
}

eng::Vec4 FromHsv(eng::Vec3 hsv) {
    float h = hsv.x * 6.0f, s = hsv.y, v = hsv.z;
    // Hue 1 becomes 6 and wraps to sector 0, so it gives the same red as hue 0.
    int sector = int(std::floor(h)) % 6;
    float f = h - std::floor(h), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0:
            return {v, t, p, 1};
        case 1:
            return {q, v, p, 1};
        case 2:
            return {p, v, t, 1};
        case 3:
            return {p, q, v, 1};
        case 4:
            return {t, p, v, 1};
        default:
            return {v, p, q, 1};
    }
}

}  // namespace

void DataManager::Awake() {
    // Only the manager that wins the claim reaches the clean-up below. A refused duplicate returns
    // first, so it cannot delete the temporary files of downloads that the live manager is
    // running.
    if (!gameObject()->world()->Services().Claim(this)) {
        gameObject()->SetActive(false);
        return;
    }
    std::string cache = eng::Application::temporaryCachePath();
    if (!cache.empty()) RemovePartialFiles(cache);
}

void DataManager::OnDestroy() {
    if (eng::World* w = gameObject()->world()) w->Services().Release(this);
}

bool DataManager::Reachable() {
    return eng::Application::internetReachability() != eng::NetworkReachability::NotReachable;
}

std::string DataManager::Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::vector<int32_t> DataManager::StringToIntList(const std::string& value) {
    std::vector<int32_t> out;
    // Split would return one empty piece for an empty text, which would read as 0 with a warning.
    if (value.empty()) return out;
    for (std::string_view piece : Split(value, ',')) {
        int32_t n = 0;
        try {
            // stol stops at the first character that does not fit, so "12a" reads 12. A piece
            // without a number, or one too large for long, throws and keeps 0, so later items hold
            // their positions: "3,x,12" gives {3, 0, 12}.
            n = int32_t(std::stol(std::string(piece)));
        } catch (const std::exception&) {
            eng::Log::Warning("DataManager: not a number in a list (" + std::string(piece) + ")");
        }
        out.push_back(n);
    }
    return out;
}

std::string DataManager::GetStringFromLocalText(const std::string& fileName) {
    std::vector<uint8_t> bytes;
    if (!eng::Assets::ReadFile(eng::Assets::FullPath("Data/" + fileName + ".txt"), bytes)) {
        eng::Log::Error(fileName + " : 파일 없음.");
        return {};
    }
    if (bytes.empty()) {
        eng::Log::Error(fileName + " : 내용 없음.");
        return {};
    }
    return std::string(bytes.begin(), bytes.end());
}

std::string DataManager::GetFileNameFromUrl(const std::string& url) {
    size_t slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

void DataManager::FindAndCreateFolder(const std::string& localPath) {
    size_t slash = localPath.rfind('/');
    if (slash == std::string::npos) return;
    // The slash stays on, so "a/b/c.txt" asks for the folder "a/b/"; the last part is taken as a
    // file name and never created.
    std::string folder = localPath.substr(0, slash + 1);
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return;
    fs::create_directories(folder, ec);
    if (ec) eng::Log::Error("DataManager: cannot create the folder " + folder + ": " + ec.message());
}

std::optional<DateTime> DataManager::GetDateTime(const std::string& text) {
    std::string_view line = text;
    line = line.substr(0, line.find('\n'));
    // Files with CRLF line ends would otherwise leave a carriage return on the last part, and
    // TwoDigits would refuse it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view field = line.substr(0, line.find('\t'));
    std::vector<std::string_view> parts = Split(field, '.');
    if (parts.size() != 3 && parts.size() != 4) return std::nullopt;
    // A stamp of three parts leaves the fourth value, the hour, at 0.
    int values[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < parts.size(); ++i) {
        std::optional<int> v = TwoDigits(parts[i]);
        if (!v) return std::nullopt;
        values[i] = *v;
    }
    DateTime d{2000 + values[0], values[1], values[2], values[3], 0, 0};
    // Two digits alone do not make a date: "21.02.29" is refused here because February 2021 has 28
    // days.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DateTime::DaysInMonth(d.year, d.month) ||
        d.hour > 23)
        return std::nullopt;
    return d;
}

bool DataManager::IsSafeCacheFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        // Compared as unsigned, the bytes of non-ASCII UTF-8 names pass; as signed values they
        // would be negative and count as control characters.
        auto b = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || b < 0x20 || b == 0x7f) return false;
    }
    return true;
}

bool DataManager::CheckCacheFileName(const std::string& localPath) {
    const std::string name = GetFileNameFromUrl(localPath);
    // Names with the partial suffix are refused because RemovePartialFiles would delete such a
    // file from the cache folder at a later start.
    if (IsSafeCacheFileName(name) && !name.ends_with(eng::AtomicFileWriter::kPartialSuffix)) return true;
    // The name may come from a web address, so the log gets at most 100 bytes of it, with control
    // characters replaced to keep the message on one line.
    std::string shown = name.substr(0, 100);
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    eng::Log::Warning("DataManager: refused to cache a file of unsafe name (" + shown + ")");
    return false;
}

bool DataManager::WriteCacheFile(const std::string& localPath, const void* data, size_t size) {
    if (!CheckCacheFileName(localPath)) return false;
    eng::AtomicFileWriter file(localPath);
    // Commit runs only after a successful Write, so a failed write is never renamed over
    // localPath.
    if (file.Write(data, size) && file.Commit()) return true;
    eng::Log::Error("DataManager: " + file.failure());
    return false;
}

void DataManager::RemovePartialFiles(const std::string& folder) {
    std::error_code ec;
    // Only this folder is searched, not those below it. A failed removal does not end the loop,
    // since increment sets the error code anew; a failure to open or advance does.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.ends_with(eng::AtomicFileWriter::kPartialSuffix) && it->is_regular_file(ec))
            fs::remove(it->path(), ec);
    }
}

void DataManager::LoadCachedWebText(TextBuffer result, std::string localPath, std::string webUrl) {
    if (DataManager* m = Instance()) m->StartRoutine(LoadCachedWebTextRoutine(result, localPath, webUrl));
}

eng::Routine DataManager::LoadCachedWebTextRoutine(TextBuffer result, std::string localPath,
                                                   std::string webUrl) {
    // Emptiness is the signal the wait below relies on, so text left from an earlier load must go
    // first.
    result->clear();
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(localPath, bytes)) {
        result->append(bytes.begin(), bytes.end());
        co_return;
    }
    // The download runs as its own routine and shares only the buffer with this one, which looks
    // at it once a frame until text appears.
    if (DataManager* m = Instance()) m->StartRoutine(LoadWebTextRoutine(result, webUrl));
    while (result->empty()) co_await eng::NextFrame{};
    // The folder must exist before the write, because the temporary file is created beside
    // localPath. A failed write is only logged; the caller already has its text.
    FindAndCreateFolder(localPath);
    WriteCacheFile(localPath, result->data(), result->size());
}

eng::Routine DataManager::LoadWebTextRoutine(TextBuffer result, std::string webUrl) {
    // The request is built at once but sent only when the network is reachable, which is checked
    // about once a second.
    auto request = eng::WebRequest::Get(webUrl, eng::WebContent::Text);
    while (!Reachable()) co_await TimeExtensions::WaitForSecondsRealtime(1.0f);
    request->Send();
    co_await *request;
    co_await eng::NextFrame{};
    for (;;) {
        while (!request->isDone()) co_await eng::NextFrame{};
        if (request->error().empty()) {
            result->append(request->text());
            co_return;
        }
        eng::Log::Info(request->error());
        // Each retry uses a fresh request, whose outcome is judged at the top of the loop after a
        // further second.
        request = eng::WebRequest::Get(webUrl, eng::WebContent::Text);
        request->Send();
        co_await *request;
        co_await TimeExtensions::WaitForSeconds(1.0f);
    }
}

eng::Routine DataManager::LoadWebTextAndParseRoutine(std::string webUrl,
                                                     std::function<void(const std::string&)> parseFunction) {
    int tries = 0;
    auto request = eng::WebRequest::Get(webUrl, eng::WebContent::Text);
    while (!Reachable()) co_await TimeExtensions::WaitForSecondsRealtime(1.0f);
    request->Send();
    co_await *request;
    for (;;) {
        while (!request->isDone()) co_await eng::NextFrame{};
        if (request->error().empty()) {
            if (parseFunction) parseFunction(request->text());
            co_return;
        }
        ++tries;
        eng::Log::Info(request->error());
        // The first attempt counts too: the tenth failure still retries, the eleventh ends the
        // routine without calling parseFunction.
        if (tries > 10) co_return;
        request = eng::WebRequest::Get(webUrl, eng::WebContent::Text);
        request->Send();
        co_await *request;
        co_await eng::NextFrame{};
    }
}

void DataManager::LoadCachedWebImage(std::string localPath, std::string webUrl,
                                     eng::Ref<eng::RawImage> rawImage,
                                     std::function<void()> finishLoadEvent) {
    // Without a live manager nothing starts and finishLoadEvent is not called.
    if (DataManager* m = Instance())
        m->StartRoutine(LoadCachedWebImageRoutine(localPath, webUrl, rawImage, std::move(finishLoadEvent)));
}

bool DataManager::LooksLikeImage(const uint8_t* data, size_t size) {
    static constexpr uint8_t kJfif[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46};
    static constexpr uint8_t kPng[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    auto startsWith = [&](const auto& magic) {
        // The length is tested first, so a body shorter than the header is never read past its
        // end.
        return size >= sizeof magic && std::equal(std::begin(magic), std::end(magic), data);
    };
    return startsWith(kJfif) || startsWith(kPng);
}

bool DataManager::CheckPngFile(const std::vector<uint8_t>& data) {
    if (LooksLikeImage(data.data(), data.size())) return true;
    eng::Log::Info("Texture cannot be loaded");
    return false;
}

// The name in localPath is not checked here; both image and video loaders call CheckCacheFileName
// first. The result travels through saved, which the awaiting routine reads once this one has
// ended.
eng::Routine DataManager::SaveWebFileRoutine(std::string webUrl, eng::WebContent kind, std::string localPath,
                                             std::function<bool(const uint8_t*, size_t)> accept,
                                             std::string refusedLine, std::shared_ptr<bool> saved) {
    *saved = false;
    for (;;) {
        // The worker streams the body to disk and renames it into place once whole: a body of many
        // megabytes is neither written nor flushed while a frame waits.
        auto request = eng::WebRequest::Get(webUrl, kind);
        // accept is called on the web worker, so a function passed here must not depend on running
        // on the main thread.
        request->SaveTo(localPath, accept);
        request->Send();
        co_await *request;
        while (!request->isDone()) co_await eng::NextFrame{};
        if (request->error().empty()) {
            *saved = true;
            co_return;
        }
        if (request->refused()) {
            // A server that answers with a web page must not leave that page in the cache.
            eng::Log::Info(refusedLine);
        } else {
            eng::Log::Info(request->error());
            // A file that cannot be written (full disk, no folder) would fail again: stop here.
            if (request->fileFailed()) co_return;
        }
        // Refused bodies and failed transfers both pause here, so a server that keeps answering
        // badly is asked about once a second rather than every frame.
        co_await TimeExtensions::WaitForSeconds(1.0f);
        co_await eng::NextFrame{};
    }
}

eng::Routine DataManager::LoadCachedWebImageRoutine(std::string localPath, std::string webUrl,
                                                    eng::Ref<eng::RawImage> rawImage,
                                                    std::function<void()> finishLoadEvent) {
    auto texture = std::make_shared<eng::Texture>();
    texture->Resize(512, 512);
    std::vector<uint8_t> cached;
    // Each step runs only if the one before succeeded. A cached file that fails the header check
    // or the decoding counts as not loaded, and the download below replaces it.
    bool loaded = ReadWholeFile(localPath, cached) && CheckPngFile(cached) &&
                  texture->LoadImage(cached.data(), cached.size());
    // This comes after the read, so a file that is already cached and decodes is shown whatever
    // its name.
    if (!loaded && !CheckCacheFileName(localPath)) co_return;
    while (!loaded) {
        auto saved = std::make_shared<bool>(false);
        co_await SaveWebFileRoutine(webUrl, eng::WebContent::Image, localPath, LooksLikeImage,
                                    "Texture cannot be loaded", saved);
        // False means the file could not be written; the routine then ends without touching
        // rawImage or calling finishLoadEvent.
        if (!*saved) co_return;
        // A body that passes the header check but does not decode is removed and retried like any bad
        // answer, so the cache never keeps it.
        loaded = ReadWholeFile(localPath, cached) && texture->LoadImage(cached.data(), cached.size());
        if (loaded) break;
        eng::Log::Info("Texture cannot be loaded");
        std::error_code ec;
        fs::remove(localPath, ec);
        co_await TimeExtensions::WaitForSeconds(1.0f);
        co_await eng::NextFrame{};
    }
    // The reference is resolved only now because the image may have been destroyed during the
    // download. finishLoadEvent is called either way.
    if (eng::RawImage* image = rawImage.Get()) image->texture = texture;
    if (finishLoadEvent) finishLoadEvent();
}

void DataManager::LoadCachedWebVideo(std::string localPath, std::string webUrl,
                                     eng::Ref<eng::VideoPlayer> video,
                                     std::function<void()> finishLoadEvent) {
    if (DataManager* m = Instance())
        m->StartRoutine(LoadCachedWebVideoRoutine(localPath, webUrl, video, std::move(finishLoadEvent)));
}

eng::Routine DataManager::LoadCachedWebVideoRoutine(std::string localPath, std::string webUrl,
                                                    eng::Ref<eng::VideoPlayer> video,
                                                    std::function<void()> finishLoadEvent) {
    // A name that would be refused now would be refused at every attempt.
    if (!FileExists(localPath) && !CheckCacheFileName(localPath)) co_return;
    // A file already in place is used as it is; only a download passes through LooksLikeVideo.
    if (!FileExists(localPath)) {
        auto saved = std::make_shared<bool>(false);
        co_await SaveWebFileRoutine(webUrl, eng::WebContent::Video, localPath,
                                    eng::VideoPlayer::LooksLikeVideo,
                                    "Video cannot be loaded (" + webUrl + ")", saved);
        if (!*saved) co_return;
    }
    // Looked up after the download, since the player may be gone by then. The pointer is not used
    // again after the wait below.
    eng::VideoPlayer* player = video.Get();
    if (player) player->url = localPath;
    // This waits a single frame, not until the player is prepared, so finishLoadEvent must not
    // assume that playback can start.
    if (!player || !player->isPrepared()) co_await eng::NextFrame{};
    if (finishLoadEvent) finishLoadEvent();
}

eng::Vec4 DataManager::ConvertColorValueInHalf(eng::Vec4 color) {
    eng::Vec3 hsv = ToHsv(color);
    // Scaling the value alone keeps hue and saturation: (1, 0.5, 0) becomes (0.5, 0.25, 0).
    hsv.z *= 0.5f;
    return FromHsv(hsv);
}

eng::Vec4 DataManager::ReduceColorValueByRatio(eng::Vec4 color, float ratio) {
    eng::Vec3 hsv = ToHsv(color);
    // A ratio of 0 keeps the brightness and 1 gives black; 0.25 turns a value of 0.8 into 0.6.
    hsv.z *= 1.0f - ratio;
    return FromHsv(hsv);
}

}  // namespace fw
