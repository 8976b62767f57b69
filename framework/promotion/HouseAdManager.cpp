/*
 * Reads the catalogue of advertised apps and picks which one a panel shows next. Start parses the
 * cached copy when the network is unreachable, then LoadNativeDataRoutine waits for a connection,
 * compares the server's stamp with the stored one and takes the cache or a download. Both paths
 * end in ReadCatalogue, which fills the two lists that LoadNativeData rotates through. The lists
 * live in the manager, while the rotation's state lies in PlayerPrefs and carries over between
 * runs. LoadNativeData resets the showing count but does not raise it; the caller adds one after
 * each showing.
 */
#include "framework/promotion/HouseAdManager.h"

#include <filesystem>
#include <string_view>

#include "engine/Application.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/ServiceRegistry.h"
#include "engine/World.h"
#include "engine/video/VideoPlayer.h"
#include "engine/web/WebRequest.h"
#include "framework/scene/TimeExtensions.h"
#include "framework/services/DataManager.h"
#include "framework/services/DeviceManager.h"
#include "framework/services/PublishManager.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(HouseAdManager)

HouseAdManager* HouseAdManager::instance() {
    return eng::ServiceRegistry::Live<HouseAdManager>();
}

const std::string& HouseAdManager::NativeVideoFolderUrl() {
    static const std::string none;
    HouseAdManager* m = instance();
    return m ? m->nativeVideoFolderUrl : none;
}
bool HouseAdManager::HaveToShowNativeBoost() {
    HouseAdManager* m = instance();
    return m && m->haveToShowNativeBoost;
}
bool HouseAdManager::HaveToShowNativeNormal() {
    HouseAdManager* m = instance();
    return m && m->haveToShowNativeNormal;
}
bool HouseAdManager::LoadedNativeData() {
    HouseAdManager* m = instance();
    return m && m->loadedNativeData;
}
void HouseAdManager::SetLoadedNativeData(bool value) {
    if (HouseAdManager* m = eng::ServiceRegistry::Need<HouseAdManager>("HouseAdManager.SetLoadedNativeData"))
        m->loadedNativeData = value;
}

eng::Action<>& HouseAdManager::LoadNativeDataEndAction() {
    if (HouseAdManager* m =
            eng::ServiceRegistry::Need<HouseAdManager>("HouseAdManager.LoadNativeDataEndAction"))
        return m->loadNativeDataEndAction;
    static eng::Action<> detached;  // nothing raises it; emptied each time so that nothing is kept
    detached.Clear();
    return detached;
}

namespace {
// What the list reads answer without a manager: emptied on every hand-out, so that nothing written
// to it is kept.
std::vector<HouseAdNativeData>& NoRecords() {
    static std::vector<HouseAdNativeData> none;
    none.clear();
    return none;
}
}  // namespace

std::vector<HouseAdNativeData>& HouseAdManager::NativeBoostDatas() {
    HouseAdManager* m = instance();
    return m ? m->nativeBoostDatas : NoRecords();
}
std::vector<HouseAdNativeData>& HouseAdManager::NativeNormalDatas() {
    HouseAdManager* m = instance();
    return m ? m->nativeNormalDatas : NoRecords();
}

namespace {

constexpr const char* kPackagePrefix = "com.quillmoor.";

// Empty columns are kept, so a,,b cut at commas gives a, an empty part and b. Even empty text
// gives one part, which lets ReadCatalogue take lines[0] unchecked. The parts are views and are
// valid only while the given text lives.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// Drops a carriage return only when a line feed follows, so files with either line ending split
// alike and the last column carries no stray character.
std::string Normalised(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

// Column 0 is ignored. The caller must pass at least eight columns, since no index is checked
// here.
HouseAdNativeData Record(const std::vector<std::string_view>& c) {
    HouseAdNativeData d;
    d.androidPackageName = std::string(c[1]);
    // A name without a dot is a short form: puzzle becomes kPackagePrefix followed by puzzle. This
    // has to come before the store link and the installed check, which both use the full name.
    if (d.androidPackageName.find('.') == std::string::npos)
        d.androidPackageName = kPackagePrefix + d.androidPackageName;
    d.androidStoreLink = std::string(c[2]);
    if (d.androidStoreLink.find("http") == std::string::npos)
        d.androidStoreLink = PublishManager::AndroidStorePrefix() + d.androidPackageName;
    d.iosPackageName = std::string(c[3]);
    d.iosStoreLink = std::string(c[4]);
    d.videoFileName = std::string(c[5]);
    d.gameName = std::string(c[6]);
    d.contents = std::string(c[7]);
    // Asked once per parse, so an app installed later still counts as not installed until the
    // catalogue is read again.
    d.installed = DeviceManager::IsPackageInstalled(d.androidPackageName);
    return d;
}

// Reads records from line `at` until a line whose second column is empty (or that has fewer than two
// columns); returns that line's index. Records of fewer than eight columns are skipped.
size_t ReadSection(const std::vector<std::string_view>& lines, size_t at,
                   std::vector<HouseAdNativeData>& out) {
    for (; at < lines.size(); ++at) {
        std::vector<std::string_view> c = Split(lines[at], '\t');
        if (c.size() < 2 || c[1].empty()) return at;
        if (c.size() >= 8) out.push_back(Record(c));
    }
    return at;
}

bool AnyNotInstalled(const std::vector<HouseAdNativeData>& list) {
    for (const auto& d : list)
        if (!d.installed) return true;
    return false;
}

bool Reachable() {
    return eng::Application::internetReachability() != eng::NetworkReachability::NotReachable;
}

// Answers false and leaves text as it was when the path is not a regular file or cannot be read.
bool ReadFile(const std::string& path, std::string& text) {
    std::error_code ec;
    std::vector<uint8_t> bytes;
    if (!std::filesystem::is_regular_file(path, ec) || !eng::Assets::ReadFile(path, bytes)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

std::string Shown(std::string_view text) {
    std::string s(text.substr(0, 40));
    // The cast matters where char is signed: byte 0xC3 would otherwise be negative, compare below
    // 0x20 and be replaced.
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return s;
}

}  // namespace

int32_t HouseAdManager::NativeIndex() {
    return eng::PlayerPrefs::GetInt("NativeIndex", 0);
}
void HouseAdManager::SetNativeIndex(int32_t value) {
    eng::PlayerPrefs::SetInt("NativeIndex", value);
}
int32_t HouseAdManager::NativeShowNum() {
    return eng::PlayerPrefs::GetInt("NativeShowNum", 0);
}
void HouseAdManager::SetNativeShowNum(int32_t value) {
    eng::PlayerPrefs::SetInt("NativeShowNum", value);
}
bool HouseAdManager::NativeClicked() {
    return eng::PlayerPrefs::GetInt("NativeClicked", 0) == 1;
}
void HouseAdManager::SetNativeClicked(bool value) {
    eng::PlayerPrefs::SetInt("NativeClicked", value ? 1 : 0);
}
bool HouseAdManager::HouseAdPopupState() {
    return eng::PlayerPrefs::GetInt("HouseAdPopupState", 1) == 1;
}
void HouseAdManager::SetHouseAdPopupState(bool value) {
    eng::PlayerPrefs::SetInt("HouseAdPopupState", value ? 1 : 0);
}

// Reads four keys made from the prefix, such as HouseAdNativeYear. Each missing part falls back to
// the release date on its own. Minutes and seconds are not stored, so 14:35 comes back as 14:00.
DateTime HouseAdManager::StoredDate(const char* prefix) {
    const DateTime release = PublishManager::ReleaseDate();
    const std::string p = prefix;
    return DateTime{eng::PlayerPrefs::GetInt(p + "Year", release.year),
                    eng::PlayerPrefs::GetInt(p + "Month", release.month),
                    eng::PlayerPrefs::GetInt(p + "Day", release.day),
                    eng::PlayerPrefs::GetInt(p + "Hour", release.hour),
                    0,
                    0};
}

void HouseAdManager::StoreDate(const char* prefix, const DateTime& d) {
    const std::string p = prefix;
    eng::PlayerPrefs::SetInt(p + "Year", d.year);
    eng::PlayerPrefs::SetInt(p + "Month", d.month);
    eng::PlayerPrefs::SetInt(p + "Day", d.day);
    eng::PlayerPrefs::SetInt(p + "Hour", d.hour);
}

DateTime HouseAdManager::LastUpdateHouseAdNative() {
    return StoredDate("HouseAdNative");
}
void HouseAdManager::UpdateLastHouseAdNativeDate(const DateTime& d) {
    StoreDate("HouseAdNative", d);
}
DateTime HouseAdManager::LastUpdateHouseAdPopup() {
    return StoredDate("HouseAdPopup");
}
void HouseAdManager::UpdateLastHouseAdPopupDate(const DateTime& d) {
    StoreDate("HouseAdPopup", d);
}

void HouseAdManager::Parse(const std::string& text) {
    if (HouseAdManager* m = eng::ServiceRegistry::Need<HouseAdManager>("HouseAdManager.Parse"))
        m->ReadCatalogue(text);
}

void HouseAdManager::ReadCatalogue(const std::string& text) {
    // The views in lines and first point into this string, so it must stay alive and unchanged
    // until both sections are read.
    const std::string normalised = Normalised(text);
    const std::vector<std::string_view> lines = Split(normalised, '\n');
    // A second parse in a run (offline start, then online) replaces the first instead of doubling it.
    nativeBoostDatas.clear();
    nativeNormalDatas.clear();
    std::vector<std::string_view> first = Split(lines[0], '\t');
    nativeVideoFolderUrl = first.size() >= 2 ? std::string(first[1]) : std::string();
    size_t end = ReadSection(lines, 2, nativeBoostDatas);
    haveToShowNativeBoost = AnyNotInstalled(nativeBoostDatas);
    ReadSection(lines, end + 1, nativeNormalDatas);
    haveToShowNativeNormal = AnyNotInstalled(nativeNormalDatas);
}

std::string HouseAdManager::ServerUrl(const std::string& fileName) {
    return PublishManager::Domain() + "/" + PublishManager::ControllerFolder() + "/" + fileName;
}

// A video folder given without a scheme lies beside the catalogue on the same server, so one
// catalogue serves whichever address the server answers on.
std::string HouseAdManager::VideoUrl(const std::string& videoFileName) const {
    // A full URL is used as it is. Otherwise clip.mp4 in the folder videos becomes videos/clip.mp4
    // under the server's address, unless the folder holds a scheme of its own.
    if (videoFileName.find("http") != std::string::npos) return videoFileName;
    if (nativeVideoFolderUrl.find("://") != std::string::npos)
        return nativeVideoFolderUrl + "/" + videoFileName;
    return ServerUrl(nativeVideoFolderUrl + "/" + videoFileName);
}

std::string HouseAdManager::CachedCataloguePath() const {
    return eng::Application::temporaryCachePath() + "/" + nativeDataTextFile;
}

// Keeps the current app while its showing count is under the limit and it is not installed,
// otherwise moves on. The three texts are written only when an app is loaded, so the caller must
// keep storeLink between calls. Without a manager or with an empty list it returns 0, the same
// value as for the first app.
int HouseAdManager::LoadNativeData(eng::VideoPlayer* video, eng::RawImage* image, std::string& storeLink,
                                   std::string& gameName, std::string& contents, bool& haveToLoad) {
    HouseAdManager* self = eng::ServiceRegistry::Need<HouseAdManager>("HouseAdManager.LoadNativeData");
    if (!self) return 0;
    // One stored index serves whichever list is chosen, so it is checked against that list's size
    // below.
    const std::vector<HouseAdNativeData>& list =
        self->haveToShowNativeBoost ? self->nativeBoostDatas : self->nativeNormalDatas;
    if (list.empty()) return 0;
    const int size = int(list.size());
    int idx = NativeIndex();
    if (idx < 0 || idx >= size) {
        // The catalogue shrank since the index was stored: start again from its first app.
        idx = 0;
        SetNativeIndex(0);
        SetNativeShowNum(0);
        SetNativeClicked(false);
        haveToLoad = true;
    }
    // With limits 3 and 6, counts 0, 1 and 2 keep an untapped app and a count of 3 moves on; a
    // tapped app stays until the count reaches 6.
    const int limit = NativeClicked() ? self->clickedShowNum : self->defaultShowNum;
    if (NativeShowNum() < limit && !list[size_t(idx)].installed) {
        if (!haveToLoad) return idx;
    } else {
        // The search starts at the next app and wraps: from index 3 of 4 it tries 0, 1, 2 and then
        // 3. The current app comes last, so it is chosen again when it is the only one not
        // installed.
        idx = (idx + 1) % size;
        SetNativeShowNum(0);
        SetNativeClicked(false);
        int found = -1;
        for (int k = 0; k < size && found < 0; ++k)
            if (!list[size_t((idx + k) % size)].installed) found = (idx + k) % size;
        // When every app in the list is installed, the stored index is kept and that app is still
        // shown.
        idx = found >= 0 ? found : std::clamp(NativeIndex(), 0, size - 1);
        SetNativeIndex(idx);
        haveToLoad = true;
    }
    const HouseAdNativeData& d = list[size_t(idx)];
    const std::string address = self->VideoUrl(d.videoFileName);
    const std::string fileName = DataManager::GetFileNameFromUrl(
        d.videoFileName.find("http") != std::string::npos ? address : d.videoFileName);
    // The name comes from the catalogue and becomes part of a path in the cache folder, so one
    // that fails the check starts no video load. The texts below are filled all the same.
    if (!DataManager::IsSafeCacheFileName(fileName)) {
        eng::Log::Warning("HouseAdManager: refused the video file name of " + d.gameName + " (" +
                          Shown(fileName) + ")");
    } else if (video) {
        self->StartRoutine(DataManager::LoadCachedWebVideoRoutine(
            eng::Application::temporaryCachePath() + "/" + fileName, address, video, nullptr));
    }
    storeLink = d.androidStoreLink;
    gameName = d.gameName;
    contents = d.contents;
    haveToLoad = false;
    return idx;
}

void HouseAdManager::Awake() {
    if (!gameObject()->world()->Services().Claim(this)) gameObject()->SetActive(false);
}

void HouseAdManager::OnDestroy() {
    if (eng::World* w = gameObject()->world()) w->Services().Release(this);
}

void HouseAdManager::Start() {
    std::string cached;
    // This path does not raise loadNativeDataEndAction; a panel learns of the offline copy through
    // LoadedNativeData when it is enabled.
    if (!Reachable() && ReadFile(CachedCataloguePath(), cached)) {
        ReadCatalogue(cached);
        loadedNativeData = true;
    }
    if (PublishManager::Domain().empty()) {
        eng::Log::Info("HouseAdManager: no publisher server is set, so the catalogue is not fetched.");
        return;
    }
    StartRoutine(LoadNativeDataRoutine());
}

eng::Routine HouseAdManager::LoadNativeDataRoutine() {
    while (!Reachable()) co_await TimeExtensions::WaitForSecondsRealtime(1.0f);
    // Shared with the loading routine, which fills it while this one waits. An empty string means
    // that nothing has arrived yet, hence the clear before each reuse.
    auto buffer = std::make_shared<std::string>();
    StartRoutine(DataManager::LoadWebTextRoutine(buffer, ServerUrl(nativeVersionTextFile)));
    while (buffer->empty()) co_await eng::NextFrame{};
    std::optional<DateTime> stamp = DataManager::GetDateTime(*buffer);
    if (stamp) {
        nativeUpdateDate = *stamp;
    } else {
        eng::Log::Warning("HouseAdManager: the version stamp does not parse (" + Shown(*buffer) +
                          "); the catalogue is fetched again");
    }
    buffer->clear();
    const std::string cachePath = CachedCataloguePath();
    const bool cacheable = DataManager::IsSafeCacheFileName(nativeDataTextFile);
    // The order of the tests matters: stamp is checked before it is dereferenced, and the file is
    // read only when the stored date is not older. A missing or empty file leads to a download
    // even under a current date.
    if (!(stamp && LastUpdateHouseAdNative() >= *stamp && ReadFile(cachePath, *buffer) && !buffer->empty())) {
        buffer->clear();
        auto saved = std::make_shared<bool>(false);
        if (!cacheable) {
            eng::Log::Warning("HouseAdManager: refused to cache the catalogue under the name (" +
                              Shown(nativeDataTextFile) + ")");
        } else {
            DataManager::FindAndCreateFolder(cachePath);
            // The worker writes and flushes the copy; an empty answer is no catalogue and is asked again.
            co_await DataManager::SaveWebFileRoutine(
                ServerUrl(nativeDataTextFile), eng::WebContent::Text, cachePath,
                [](const uint8_t*, size_t size) { return size > 0; },
                "HouseAdManager: the catalogue is empty (" + ServerUrl(nativeDataTextFile) + ")", saved);
        }
        // The stamp is stored once the copy it describes is whole on disk: a run killed in between
        // fetches again instead of trusting an older copy under the newer stamp.
        if (*saved && ReadFile(cachePath, *buffer) && !buffer->empty()) {
            if (stamp) UpdateLastHouseAdNativeDate(*stamp);
        } else {
            // Not cacheable, or the file could not be written: the catalogue is still shown this run.
            buffer->clear();
            StartRoutine(DataManager::LoadWebTextRoutine(buffer, ServerUrl(nativeDataTextFile)));
            while (buffer->empty()) co_await eng::NextFrame{};
        }
    }
    // Lists first, then the flag, then the action: HouseAdNative::Init runs from the action and
    // reads both, so raising it earlier would hide the panel or leave it on the loading image.
    ReadCatalogue(*buffer);
    loadedNativeData = true;
    loadNativeDataEndAction();
}

}  // namespace fw
