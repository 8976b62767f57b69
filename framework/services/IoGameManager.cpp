/*
 * Supplies random player names, country names and flags from text resources and a sprite atlas
 * loaded when the component wakes. A name draw goes from GetRandomName through Draw, which picks
 * from the indices still unused and records the pick through AddUsed. Both name lists share that
 * code, and each keeps its history under its own PlayerPrefs key, so used names stay used after a
 * restart. The drawing state is built from that history on first need and rebuilt after the
 * history is set from outside. Without a manager, name and country requests fall back to a made-up
 * name and the device's country.
 */
#include "framework/services/IoGameManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/Asset.h"
#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/ServiceRegistry.h"
#include "engine/World.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "framework/services/DataManager.h"
#include "framework/services/DeviceManager.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(IoGameManager)

namespace {
// The list accessors return references, so they need objects that outlive the call when there is
// no manager.
const std::vector<std::string> kNoLines;
const std::vector<int> kNoIndices;
}  // namespace

IoGameManager* IoGameManager::Instance() {
    return eng::ServiceRegistry::Live<IoGameManager>();
}

IoGameManager* IoGameManager::Need(const char* operation) {
    return eng::ServiceRegistry::Need<IoGameManager>(operation);
}

const std::vector<std::string>& IoGameManager::CountryNames() {
    IoGameManager* m = Instance();
    return m ? m->countryNames : kNoLines;
}
const std::vector<std::string>& IoGameManager::CountryNamesHigh() {
    IoGameManager* m = Instance();
    return m ? m->countryNamesHigh : kNoLines;
}
const std::vector<std::string>& IoGameManager::EnglishNamesMake() {
    IoGameManager* m = Instance();
    return m ? m->namesMake.names : kNoLines;
}
const std::vector<std::string>& IoGameManager::EnglishNamesGenerated() {
    IoGameManager* m = Instance();
    return m ? m->namesGenerated.names : kNoLines;
}

void IoGameManager::Describe(eng::Fields<IoGameManager>& f) {
    f.Field("flagAtlas", &IoGameManager::flagAtlas)
        .Field("CountryNamesFile", &IoGameManager::CountryNamesFile)
        .Field("CountryNamesHighFile", &IoGameManager::CountryNamesHighFile)
        .Field("EnglishNamesMakeFile", &IoGameManager::EnglishNamesMakeFile)
        .Field("EnglishNamesGeneratedFile", &IoGameManager::EnglishNamesGeneratedFile);
}

std::vector<std::string> IoGameManager::SplitLines(std::string text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops a carriage return only when a line feed follows; a lone one stays in the line.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n') {
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line += text[i];
        }
    }
    // Added unconditionally: "a\r\nb\n" gives "a", "b" and "", and an empty text gives one empty
    // line.
    lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> IoGameManager::ReadNames(const std::string& text) {
    std::vector<std::string> names;
    for (std::string& line : SplitLines(text)) {
        std::string name = line.substr(0, line.find('\t'));
        // Stops rather than skips: the empty line after a final line break ends the list, and so
        // would a blank record in the middle, hiding the names after it. A line without a tab is
        // taken whole.
        if (name.empty()) break;
        names.push_back(std::move(name));
    }
    return names;
}

bool IoGameManager::LoadText(const std::string& contentPath, std::string& text) {
    std::vector<uint8_t> bytes;
    if (!eng::Assets::ReadFile(eng::Assets::FullPath(contentPath), bytes)) {
        eng::Log::Warning("IoGameManager: the text resource cannot be read. (" + contentPath + ")");
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

void IoGameManager::Awake() {
    if (!gameObject()->world()->Services().Claim(this)) {
        gameObject()->SetActive(false);
        return;
    }
    std::string text;
    // One buffer serves all four files. A failed read leaves the previous file's text in it, which
    // is why the result is checked before the text is split.
    countryNames = LoadText(CountryNamesFile, text) ? SplitLines(text) : std::vector<std::string>{};
    countryNamesHigh = LoadText(CountryNamesHighFile, text) ? SplitLines(text) : std::vector<std::string>{};
    // Each list's drawing state is read from the store on first use.
    namesMake.names = LoadText(EnglishNamesMakeFile, text) ? ReadNames(text) : std::vector<std::string>{};
    namesGenerated.names =
        LoadText(EnglishNamesGeneratedFile, text) ? ReadNames(text) : std::vector<std::string>{};
    // Must follow the lists, which are needed even without an atlas; flag lookups then find
    // nothing.
    if (!flagAtlas) return;
    std::vector<std::shared_ptr<eng::Sprite>> flags;
    flagAtlas->GetSprites(flags);
    for (auto& flag : flags) {
        if (!flag) continue;
        std::string key = flag->name;
        // Strips the seven-character clone suffix so the key is the bare country name:
        // "France(Clone)" becomes "France". If two sprites end up with one key, the later one
        // wins.
        for (size_t at; (at = key.find("(Clone)")) != std::string::npos;) key.erase(at, 7);
        flagList[key] = flag;
    }
}

void IoGameManager::OnDestroy() {
    if (eng::World* w = gameObject()->world()) w->Services().Release(this);
}

std::string IoGameManager::UsedNameMake() {
    return eng::PlayerPrefs::GetString("UsedNameMake", "");
}
void IoGameManager::SetUsedNameMake(const std::string& value) {
    eng::PlayerPrefs::SetString("UsedNameMake", value);
    // Without this the list in memory would go on drawing from the old history and write it back
    // over the new value.
    if (IoGameManager* m = Instance()) m->namesMake.built = false;  // the next draw reads the history anew
}
std::string IoGameManager::UsedNameGenerated() {
    return eng::PlayerPrefs::GetString("UsedNameGenerated", "");
}
void IoGameManager::SetUsedNameGenerated(const std::string& value) {
    eng::PlayerPrefs::SetString("UsedNameGenerated", value);
    if (IoGameManager* m = Instance()) m->namesGenerated.built = false;
}

// Splits the list's indices into used and unused. With four names and a stored "1,3", unused
// becomes 0 and 2. Does nothing once built, so callers can call it freely.
void IoGameManager::Build(NameList& list) {
    if (list.built) return;
    list.built = true;
    list.used = eng::PlayerPrefs::GetString(list.key, "");
    // Every index once with its comma: appending a draw never grows the string again.
    list.used.reserve(list.used.size() + list.names.size() * (std::to_string(list.names.size()).size() + 1));
    std::vector<int32_t> used = DataManager::StringToIntList(list.used);
    list.unused.clear();
    list.unused.reserve(list.names.size());
    for (int i = 0; i < int(list.names.size()); ++i) {
        // Each stored occurrence consumes one index; a repeated entry is ignored.
        auto it = std::find(used.begin(), used.end(), i);
        if (it != used.end())
            used.erase(it);
        else
            list.unused.push_back(i);
    }
}

const std::vector<int>& IoGameManager::Unused(NameList& list) {
    Build(list);
    // Every name has been drawn, so the history is wiped in memory and in the store and a new
    // round begins. A list without names stays empty even after this, which Draw has to handle.
    if (list.unused.empty()) {
        list.used.clear();
        eng::PlayerPrefs::SetString(list.key, "");
        for (int i = 0; i < int(list.names.size()); ++i) list.unused.push_back(i);
    }
    return list.unused;
}

// Moves an index from unused to the history: "0,3" and 12 give "0,3,12". An index that is not in
// unused is still appended.
void IoGameManager::AddUsed(NameList& list, int num) {
    Build(list);
    auto it = std::find(list.unused.begin(), list.unused.end(), num);
    if (it != list.unused.end()) list.unused.erase(it);
    if (!list.used.empty()) list.used += ',';
    // Fits the longest int, "-2147483648", with its terminator.
    char digits[12];
    const int n = std::snprintf(digits, sizeof digits, "%d", num);
    list.used.append(digits, size_t(std::max(n, 0)));
    // Saved at each draw, so the next run's Build sees it.
    eng::PlayerPrefs::SetString(list.key, list.used);
}

const std::vector<int>& IoGameManager::UnusedNameMake() {
    IoGameManager* m = Need("IoGameManager.UnusedNameMake");
    // The reference is to the live vector, which later draws shrink and refills extend; copy it to
    // keep a snapshot.
    return m ? Unused(m->namesMake) : kNoIndices;
}
const std::vector<int>& IoGameManager::UnusedNameGenerated() {
    IoGameManager* m = Need("IoGameManager.UnusedNameGenerated");
    return m ? Unused(m->namesGenerated) : kNoIndices;
}
void IoGameManager::AddUsedNameMake(int num) {
    if (IoGameManager* m = Need("IoGameManager.AddUsedNameMake")) AddUsed(m->namesMake, num);
}
void IoGameManager::AddUsedNameGenerated(int num) {
    if (IoGameManager* m = Need("IoGameManager.AddUsedNameGenerated")) AddUsed(m->namesGenerated, num);
}

std::string IoGameManager::GenerateRandomName() {
    std::string name = "Player";
    // Six letters and five random characters make 11, the same length GetRandomName cuts to. The
    // upper bound of Range is exclusive, so letters run from a to z and digits from 0 to 9.
    for (int i = 0; i < 5; ++i)
        name += eng::Random::Range(0, 2) == 0 ? char('a' + eng::Random::Range(0, 26))
                                              : char('0' + eng::Random::Range(0, 10));
    return name;
}

std::string IoGameManager::Draw(NameList& list) {
    const std::vector<int>& unused = Unused(list);
    if (unused.empty()) return GenerateRandomName();  // an empty list: nothing to draw from
    // Copied out before AddUsed, which erases from the very vector that unused refers to.
    const int index = unused[size_t(eng::Random::Range(0, int(unused.size())))];
    AddUsed(list, index);
    return list.names[size_t(index)];
}

std::string IoGameManager::GetRandomName() {
    IoGameManager* m = Need("IoGameManager.GetRandomName");
    if (!m) return GenerateRandomName();
    const int r = eng::Random::Range(0, 100);
    if (r < 50) return GenerateRandomName();
    // Of 100 rolls, 50 to 59 draw a hand-made name and 60 to 99 a generated one.
    std::string name = Draw(r < 60 ? m->namesMake : m->namesGenerated);
    const int s = eng::Random::Range(0, 100);
    // A tenth of the drawn names get an underscore and two digits, the next 30 in 100 get four
    // digits, and the rest stay bare.
    if (s < 10) {
        name += '_';
        for (int i = 0; i < 2; ++i) name += char('0' + eng::Random::Range(0, 10));
    } else if (s < 40) {
        for (int i = 0; i < 4; ++i) name += char('0' + eng::Random::Range(0, 10));
    }
    // Counts bytes and may cut into the suffix: "Alexandra_07" becomes "Alexandra_0". The drawn
    // index is already marked as used by then.
    if (name.size() > 11) name.resize(11);
    return name;
}

std::string IoGameManager::GetRandomCountryName() {
    IoGameManager* m = Need("IoGameManager.GetRandomCountryName");
    if (!m) return DeviceManager::CountryName();
    const std::vector<std::string>& countryNames = m->countryNames;
    const std::vector<std::string>& countryNamesHigh = m->countryNamesHigh;
    const int r = eng::Random::Range(0, 100);
    if (r < 30) return DeviceManager::CountryName();
    // Rolls from 30 to 89 skip this block and take a frequent country.
    if (r >= 90) {
        // The lists must hold a country outside the frequent ones; without one, any entry will do.
        for (int tries = 0; tries < 1000 && !countryNames.empty(); ++tries) {
            const std::string& c = countryNames[size_t(eng::Random::Range(0, int(countryNames.size())))];
            // Redraws while the pick is a frequent country. The cap on tries ends the loop when
            // every country is a frequent one, and the frequent list is used instead.
            if (std::find(countryNamesHigh.begin(), countryNamesHigh.end(), c) == countryNamesHigh.end())
                return c;
        }
    }
    // Guards the draw below, which needs at least one entry to index.
    if (countryNamesHigh.empty()) return DeviceManager::CountryName();
    return countryNamesHigh[size_t(eng::Random::Range(0, int(countryNamesHigh.size())))];
}

std::shared_ptr<eng::Sprite> IoGameManager::GetCountryFlag(const std::string& countryName) {
    IoGameManager* m = Need("IoGameManager.GetCountryFlag");
    if (!m) return nullptr;
    static const std::string kReunion = "Reunion", kIvoryCoast = "Cote d\u2019Ivoire";
    // Points at the caller's string and is redirected to a fixed spelling for two countries only,
    // so "Réunion" finds "Reunion". Any other name must equal a sprite's cleaned name exactly,
    // accents included.
    const std::string* key = &countryName;
    if (eng::Culture::EqualIgnoringAccents(*key, kReunion)) key = &kReunion;
    if (eng::Culture::EqualIgnoringAccents(*key, kIvoryCoast)) key = &kIvoryCoast;
    auto it = m->flagList.find(*key);
    return it == m->flagList.end() ? nullptr : it->second;
}

}  // namespace fw
