/*
 * Drives the game manager's name and country lists through small data files and then through its
 * default ones, checking how the lists are read, drawn from and matched to flags. A draw reads the
 * list of unused indices, picks one and records it in a comma-separated history, so the tests can
 * plant a history as text and see what is left to draw. Tests of random output run hundreds or
 * thousands of draws and check shapes or proportions rather than single results. The manager must
 * have its file paths and atlas before its object is activated. The last two tests cover sprite
 * lookup by padded number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "framework/services/DeviceManager.h"
#include "framework/services/IoGameManager.h"
#include "framework/services/SpriteAtlasManager.h"
#include "support/TestSupport.h"

using fw::IoGameManager;

namespace {

/// A manager over small lists: three hand-made names, five generated ones, two countries.
class IoGameManagerTest : public ::testing::Test {
  protected:
    // Stored preferences outlive a manager, so they are cleared before each test as well as after
    // it. The fixed seed makes the random draws repeat from run to run, which keeps the proportion
    // checks from failing by chance now and then.
    void SetUp() override {
        eng::PlayerPrefs::DeleteAll();
        eng::Random::InitState(7);
    }
    void TearDown() override { eng::PlayerPrefs::DeleteAll(); }
    IoGameManager* Make(const std::string& made = "names/three.txt",
                        const std::string& generated = "names/five.txt") {
        // The object stays inactive while the component is added and its fields are set, so the
        // manager first wakes with the test's paths in place. Activating it earlier would let it
        // start with its default files.
        eng::GameObject* o = eng::GameObject::Create("Io");
        o->SetActive(false);
        auto* m = o->AddComponent<IoGameManager>();
        m->EnglishNamesMakeFile = testsupport::DataPath(made);
        m->EnglishNamesGeneratedFile = testsupport::DataPath(generated);
        m->CountryNamesFile = testsupport::DataPath("names/countries_crlf.txt");
        m->CountryNamesHighFile = testsupport::DataPath("names/high.txt");
        std::string error;
        m->flagAtlas = eng::Assets::Load<eng::SpriteAtlas>("generated/ui/flags.json", &error);
        o->SetActive(true);
        return m;
    }
    /// Draws an index of a list the way GetRandomName does, without its coin flips.
    static int DrawMake() {
        // The index is taken out of the list before AddUsedNameMake records it, because the
        // recording changes what the next UnusedNameMake call returns.
        const std::vector<int>& unused = IoGameManager::UnusedNameMake();
        const int index = unused[size_t(eng::Random::Range(0, int(unused.size())))];
        IoGameManager::AddUsedNameMake(index);
        return index;
    }
    testsupport::WorldFixture w;
};

TEST_F(IoGameManagerTest, ListsReadAsTheirFormatsSay) {
    Make();
    EXPECT_EQ(IoGameManager::EnglishNamesMake(), (std::vector<std::string>{"Ann", "Christopher", "Bo"}));
    EXPECT_EQ(IoGameManager::EnglishNamesGenerated().size(), 5u);
    // CR LF lines, and a final line break that leaves an empty entry.
    EXPECT_EQ(IoGameManager::CountryNames(), (std::vector<std::string>{"Aland", "Borland", ""}));
    EXPECT_EQ(IoGameManager::CountryNamesHigh(), (std::vector<std::string>{"Borland"}));
}

TEST_F(IoGameManagerTest, AListIsDrawnWithoutRepeatsThenStartsOver) {
    Make();
    std::set<int> drawn;
    // Three names give three indices, so three draws without a repeat must fill the set with 0, 1
    // and 2, whatever their order.
    for (int i = 0; i < 3; ++i) drawn.insert(DrawMake());
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
    // The history has to be copied here, before the next UnusedNameMake call. Three indices are
    // joined by two commas; that next call finds nothing unused, offers the full list again and
    // empties the history.
    const std::string used = IoGameManager::UsedNameMake();
    EXPECT_EQ(std::count(used.begin(), used.end(), ','), 2) << used;
    EXPECT_EQ(IoGameManager::UnusedNameMake(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(IoGameManager::UsedNameMake(), "");
}

TEST_F(IoGameManagerTest, DrawsSurviveARestartAndRepeatedStoredIndicesCountOnce) {
    // The history is planted before the manager exists, as if left by an earlier run. Five names
    // have indices 0 to 4, and the doubled 2 removes just one of them, leaving 0, 1, 3 and 4.
    IoGameManager::SetUsedNameGenerated("2,2");
    Make();
    EXPECT_EQ(IoGameManager::UnusedNameGenerated(), (std::vector<int>{0, 1, 3, 4}));
    IoGameManager::AddUsedNameGenerated(3);
    // Recording appends to the stored text and leaves the doubled 2 as it was; the repeat is
    // ignored when the unused list is worked out.
    EXPECT_EQ(IoGameManager::UsedNameGenerated(), "2,2,3");
    EXPECT_EQ(IoGameManager::UnusedNameGenerated(), (std::vector<int>{0, 1, 4}));
}

TEST_F(IoGameManagerTest, AStoredHistorySetAfterDrawsIsReadAnew) {
    Make();
    DrawMake();
    // The planted text replaces whatever index DrawMake recorded, so the outcome doesn't depend on
    // the draw: with 0 and 1 used, only 2 is left.
    IoGameManager::SetUsedNameMake("0,1");
    EXPECT_EQ(IoGameManager::UnusedNameMake(), (std::vector<int>{2}));
    IoGameManager::AddUsedNameMake(2);
    EXPECT_EQ(IoGameManager::UsedNameMake(), "0,1,2");
}

TEST_F(IoGameManagerTest, NamesAreAtMostElevenCharactersAndMadeUpOnesAreExactlyThat) {
    Make();
    std::map<std::string, int> seen;
    for (int i = 0; i < 400; ++i) {
        const std::string name = IoGameManager::GetRandomName();
        EXPECT_LE(name.size(), 11u) << name;
        EXPECT_FALSE(name.empty());
        // The first three characters serve as the key, so "Christopher" counts under "Chr" and a
        // made-up "Player" name under "Pla". A shorter name such as "Bo" is its own key, since
        // substr stops at the end of the string.
        ++seen[name.substr(0, 3)];
        const std::string made = IoGameManager::GenerateRandomName();
        // The length is asserted, not just expected, because substr(6) below throws on a string
        // shorter than six characters. Eleven is "Player" (6) plus five lower-case letters or
        // digits.
        ASSERT_EQ(made.size(), 11u);
        EXPECT_EQ(made.rfind("Player", 0), 0u);
        for (char c : made.substr(6)) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << made;
    }
    // "Christopher" with four digits is cut back to its own eleven letters; "Ann_12" keeps its six.
    EXPECT_GT(seen["Chr"], 0);
    // Made-up names must be more than 150 of the 400 draws, so they are a regular result and not a
    // rare fallback.
    EXPECT_GT(seen["Pla"], 150);
}

// A suffix is an underscore with two more characters (3 + 3 = 6), four digits (3 + 4 = 7) or
// nothing (3). "Ann" is short enough that none of these reaches the limit of eleven, so the full
// shape can be seen. All three must turn up within 600 draws.
TEST_F(IoGameManagerTest, SuffixesKeepTheirShape) {
    Make();
    bool underscore = false, digits = false, plain = false;
    for (int i = 0; i < 600; ++i) {
        const std::string name = IoGameManager::GetRandomName();
        if (name.rfind("Ann", 0) != 0) continue;
        if (name.size() == 6 && name[3] == '_') underscore = true;
        if (name.size() == 7 && std::all_of(name.begin() + 3, name.end(), ::isdigit)) digits = true;
        if (name == "Ann") plain = true;
        EXPECT_TRUE(name.size() == 3 || name.size() == 6 || name.size() == 7) << name;
    }
    EXPECT_TRUE(underscore && digits && plain);
}

TEST_F(IoGameManagerTest, CountriesLeanTowardsTheDeviceAndTheFrequentOnes) {
    Make();
    // "Homeland" is in neither country list, so its count can only come from the device's country.
    fw::DeviceManager::SetCountryName("Homeland");
    std::map<std::string, int> counts;
    // With 4000 draws the expected counts are about 1200, 2400 and 400. The standard deviation of
    // the 0.30 share is about 0.007, so a tolerance of 0.03 is roughly four deviations wide.
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) ++counts[IoGameManager::GetRandomCountryName()];
    EXPECT_NEAR(counts["Homeland"] / double(kDraws), 0.30, 0.03);
    EXPECT_NEAR(counts["Borland"] / double(kDraws), 0.60, 0.03);
    // The rest: "Aland" and the empty entry a final line break made, never the frequent one.
    EXPECT_NEAR((counts["Aland"] + counts[""]) / double(kDraws), 0.10, 0.02);
    EXPECT_GT(counts[""], 0);
}

// One flag lookup: the country name passed in and the sprite name it should lead to.
struct FlagCase {
    const char* asked;
    const char* found;  // the flag's name, or null for none
};

class CountryFlagTest : public IoGameManagerTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(CountryFlagTest, AccentedNamesFindTheirFlagsAndCaseStillCounts) {
    Make();
    const FlagCase& c = GetParam();
    std::shared_ptr<eng::Sprite> flag = IoGameManager::GetCountryFlag(c.asked);
    // A null name means that no flag is expected, so the case ends before the sprite is
    // dereferenced.
    if (!c.found) {
        EXPECT_EQ(flag, nullptr) << c.asked;
        return;
    }
    ASSERT_NE(flag, nullptr) << c.asked;
    EXPECT_EQ(flag->name, c.found);
}

// The accented and the plain spelling of Reunion lead to the same sprite, while the lower-case one
// finds none. In the fourth case the ô becomes o but the curly apostrophe stays, so only accents
// are folded.
INSTANTIATE_TEST_SUITE_P(Names, CountryFlagTest,
                         ::testing::Values(FlagCase{"Réunion", "Reunion"}, FlagCase{"Reunion", "Reunion"},
                                           FlagCase{"reunion", nullptr},
                                           FlagCase{"Côte d\u2019Ivoire", "Cote d\u2019Ivoire"},
                                           FlagCase{"Japan", "Japan"}, FlagCase{"Atlantis", nullptr}));

// No list paths are set here, so the manager reads the files its own fields name by default.
TEST_F(IoGameManagerTest, ShippedListsAreBigEnoughAndEveryCountryHasAFlag) {
    eng::GameObject* o = eng::GameObject::Create("Io");
    o->SetActive(false);
    auto* m = o->AddComponent<IoGameManager>();
    std::string error;
    m->flagAtlas = eng::Assets::Load<eng::SpriteAtlas>("generated/ui/flags.json", &error);
    o->SetActive(true);
    EXPECT_GE(IoGameManager::EnglishNamesMake().size(), 100u);
    EXPECT_GE(IoGameManager::EnglishNamesGenerated().size(), 500u);
    // The full country list must be at least 60 entries longer than the frequent one, so that
    // draws outside the frequent list still have variety.
    EXPECT_GE(IoGameManager::CountryNames().size(), IoGameManager::CountryNamesHigh().size() + 60);
    for (const std::string& c : IoGameManager::CountryNames())
        EXPECT_NE(IoGameManager::GetCountryFlag(c), nullptr) << c;
    for (const std::string& c : IoGameManager::CountryNamesHigh()) {
        EXPECT_NE(IoGameManager::GetCountryFlag(c), nullptr) << c;
        // Each frequent country must also be in the full list. The iterators come from separate
        // calls, which works only while CountryNames returns a reference to one stored list.
        EXPECT_NE(std::find(IoGameManager::CountryNames().begin(), IoGameManager::CountryNames().end(), c),
                  IoGameManager::CountryNames().end());
    }
}

TEST(SpriteAtlasManagerTest, FindsSpritesByNameAndNumberedName) {
    testsupport::WorldFixture w;
    eng::GameObject* o = eng::GameObject::Create("Sprites");
    o->SetActive(false);
    auto* m = o->AddComponent<fw::SpriteAtlasManager>();
    std::string error;
    m->spriteAtlas = eng::Assets::Load<eng::SpriteAtlas>("generated/ui/game.json", &error);
    ASSERT_NE(m->spriteAtlas, nullptr) << error;
    o->SetActive(true);
    EXPECT_EQ(m->GetSharkPreview(0)->name, "00");
    EXPECT_EQ(m->GetSharkPreview(1)->name, "01");
    // Numbers are padded to two digits before the lookup, so 5 asks for "Stage_05". Numbers of
    // three digits pass through uncut, as 123 shows below.
    EXPECT_EQ(m->GetStageThumbnail(5)->name, "Stage_05");
    EXPECT_EQ(fw::SpriteAtlasManager::TwoDigits(7), "07");
    EXPECT_EQ(fw::SpriteAtlasManager::TwoDigits(12), "12");
    EXPECT_EQ(fw::SpriteAtlasManager::TwoDigits(123), "123");
    eng::LogCapture log;
    // GetSprite takes the name as given, without padding, so "Stage_5" misses "Stage_05"; the
    // result is null and a warning carries the name in brackets.
    EXPECT_EQ(m->GetSprite("Stage_5"), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "(Stage_5)"));
    // This object is active from the start, so the second manager wakes as it is added, finds the
    // first in place and switches its own object off.
    auto* second = eng::GameObject::Create("More")->AddComponent<fw::SpriteAtlasManager>();
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_EQ(fw::SpriteAtlasManager::Instance(), m);
}

// A missing atlas gives null and a log entry instead of a crash. The entry shows the padded name,
// 07 for preview 7.
TEST(SpriteAtlasManagerTest, WithoutAnAtlasEveryLookupFails) {
    testsupport::WorldFixture w;
    auto* m = eng::GameObject::Create("Sprites")->AddComponent<fw::SpriteAtlasManager>();
    eng::LogCapture log;
    EXPECT_EQ(m->GetSharkPreview(7), nullptr);
    EXPECT_TRUE(log.Contains("(07)"));
}

}  // namespace
