/*
 * Checks how a tab-separated catalogue of promoted apps is parsed, rotated from one showing to the
 * next, fetched, cached and stamped with a date. Some tests hand text straight to Parse and then
 * step LoadNativeData; others put files on the fixture's server or in its cache folder, make a
 * manager and run frames until the load has ended. The calls on HouseAdManager are mostly static
 * and its dates and switches live in the preferences, so the order matters: preferences, installed
 * apps and server answers come first, then the manager, then the catalogue.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/PlayerPrefs.h"
#include "engine/SystemInfo.h"
#include "engine/video/VideoPlayer.h"
#include "framework/promotion/HouseAdManager.h"
#include "framework/services/PublishManager.h"
#include "framework/web/WebFixture.h"

using fw::DateTime;
using fw::HouseAdManager;
using fw::HouseAdNativeData;
using fw::PublishManager;
namespace fs = std::filesystem;

namespace {

// label, package, store link, ios package, ios link, video, title, contents
std::string Line(const std::string& package, const std::string& link = "", const std::string& video = "v.mp4",
                 const std::string& title = "T") {
    // Gives the eight columns a record needs. Line("appa") becomes x, appa, an empty store link,
    // ios, ioslink, v.mp4, T and about. The closing line end lets calls be joined into a
    // catalogue.
    return "x\t" + package + "\t" + link + "\tios\tioslink\t" + video + "\t" + title + "\tabout\n";
}

// Boost A, B, C (B installed), normal D, E.
std::string Catalogue(const std::string& videoFolder = "videos") {
    // The first row names the video folder. The normal row has nothing after its tab, and that
    // empty second column ends the boost list before D and E.
    return "videos\t" + videoFolder + "\n" + "boost\theading\n" + Line("appa", "", "a.mp4", "App A") +
           Line("appb", "", "b.mp4", "App B") + Line("appc", "", "c.mp4", "App C") + "normal\t\n" +
           Line("appd", "", "d.mp4", "App D") + Line("appe", "", "e.mp4", "App E");
}

// Points PublishManager at the test server but leaves the ad manager to MakeManager, because
// several tests must first prepare the cache, the stored date or the server's answers that its
// load will meet.
class HouseAdTest : public webtest::WebFixture {
  protected:
    HouseAdTest() {
        eng::PlayerPrefs::DeleteAll();
        // The full name is needed here: the catalogue says appb, but parsing turns that into
        // com.quillmoor.appb. Tests that need another list set it before they parse.
        eng::SystemInfo::SetInstalledApps({"com.quillmoor.appb"});
        auto* publish = world.Attach(std::make_unique<eng::GameObject>("Publish"), nullptr);
        auto* pm = publish->AddComponent<PublishManager>();
        (void)pm;
        PublishManager::SetDomainOverride(server.Base());
    }
    // The override, the app list and the preferences are static state, so they would carry over
    // into the next test of the same process.
    ~HouseAdTest() override {
        PublishManager::SetDomainOverride("");
        eng::SystemInfo::SetInstalledApps({});
        eng::PlayerPrefs::DeleteAll();
    }
    // The world owns the new object and the pointer is just a handle to it. The two names are set
    // before a test runs any frames; they are both the names requested under /controller/ and, for
    // the data file, the name in the cache folder.
    HouseAdManager* MakeManager() {
        auto* go = world.Attach(std::make_unique<eng::GameObject>("HouseAds"), nullptr);
        auto* m = go->AddComponent<HouseAdManager>();
        m->nativeVersionTextFile = "native_version.txt";
        m->nativeDataTextFile = "native_data.txt";
        return m;
    }
    // One showing as the panel does it: ask, then count.
    int Show(bool& haveToLoad) {
        std::string link, title, contents;
        // The choice depends on the count left by earlier showings, so the increment must follow
        // it. From a fresh start, asks made at counts 0, 1 and 2 give the same app and the ask at
        // 3 moves on. haveToLoad is passed through by reference, so its value carries from one
        // showing to the next.
        int idx = HouseAdManager::LoadNativeData(nullptr, nullptr, link, title, contents, haveToLoad);
        HouseAdManager::SetNativeShowNum(HouseAdManager::NativeShowNum() + 1);
        return idx;
    }
};

}  // namespace

TEST_F(HouseAdTest, RecordColumnsArePrefixedAndLinkedByTheirRules) {
    MakeManager();  // the catalogue is the live manager's
    struct Case {
        const char* package;
        const char* link;
        const char* expectedPackage;
        // Empty stands for the store prefix plus expectedPackage, joined in the loop because the
        // prefix is asked of PublishManager at run time.
        const char* expectedLink;
    };
    const std::string prefix = PublishManager::AndroidStorePrefix();
    // The package candyshop has no dot and gains com.quillmoor. in front, while org.example.app
    // stays as it is. In the link column, a bare word such as candyshop-id gives way to the link
    // built from the package; a full https link is kept.
    const Case cases[] = {
        {"candyshop", "", "com.quillmoor.candyshop", ""},
        {"org.example.app", "", "org.example.app", ""},
        {"candyshop", "candyshop-id", "com.quillmoor.candyshop", ""},
        {"candyshop", "https://elsewhere.example.com/p", "com.quillmoor.candyshop",
         "https://elsewhere.example.com/p"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.package) + " / " + c.link);
        HouseAdManager::Parse("v\tfolder\nboost\th\n" + Line(c.package, c.link));
        // Stops the test here if the record was rejected, since the next line indexes it. A size
        // of one on each pass also shows that a parse replaces the earlier records.
        ASSERT_EQ(HouseAdManager::NativeBoostDatas().size(), 1u);
        const HouseAdNativeData& d = HouseAdManager::NativeBoostDatas()[0];
        EXPECT_EQ(d.androidPackageName, c.expectedPackage);
        EXPECT_EQ(d.androidStoreLink,
                  c.expectedLink[0] ? std::string(c.expectedLink) : prefix + c.expectedPackage);
        EXPECT_EQ(d.iosPackageName, "ios");
        EXPECT_EQ(d.videoFileName, "v.mp4");
        EXPECT_EQ(d.contents, "about");
    }
}

TEST_F(HouseAdTest, SectionsEndAtAnEmptySecondColumnAndShortRecordsAreSkipped) {
    MakeManager();  // the catalogue is the live manager's
    // A folder given as a full URL comes back unchanged. A bare name such as videos is looked up
    // under the server's /controller/ path instead, which the video test further down relies on.
    HouseAdManager::Parse(Catalogue("http://cdn.test/videos"));
    EXPECT_EQ(HouseAdManager::NativeVideoFolderUrl(), "http://cdn.test/videos");
    ASSERT_EQ(HouseAdManager::NativeBoostDatas().size(), 3u);
    ASSERT_EQ(HouseAdManager::NativeNormalDatas().size(), 2u);
    // Index 1 is appb. An installed app keeps its place in the list and is merely flagged, so the
    // size stays 3 and the stored indices keep their meaning.
    EXPECT_TRUE(HouseAdManager::NativeBoostDatas()[1].installed);
    EXPECT_FALSE(HouseAdManager::NativeBoostDatas()[0].installed);
    EXPECT_EQ(HouseAdManager::NativeNormalDatas()[1].gameName, "App E");
    EXPECT_TRUE(HouseAdManager::HaveToShowNativeBoost());
    EXPECT_TRUE(HouseAdManager::HaveToShowNativeNormal());

    // Windows line ends, a record of seven columns, a trailing empty line, and a parse that replaces.
    HouseAdManager::Parse("v\tf\r\nboost\th\r\n" + Line("appa") + "short\tappz\t\t\t\t\t\r\n" +
                          "normal\t\r\n" + Line("appd") + "\r\n");
    // The short row has six tabs and so seven columns, one too few, which leaves appa alone. The
    // normal row must lose its carriage return before its second column is tested, or it would not
    // count as empty.
    EXPECT_EQ(HouseAdManager::NativeBoostDatas().size(), 1u);
    EXPECT_EQ(HouseAdManager::NativeNormalDatas().size(), 1u);
    EXPECT_EQ(HouseAdManager::NativeNormalDatas()[0].contents, "about");
}

TEST_F(HouseAdTest, EveryBoostAppInstalledTurnsToTheNormalSection) {
    MakeManager();  // the catalogue is the live manager's
    eng::SystemInfo::SetInstalledApps({"com.quillmoor.appa", "com.quillmoor.appb", "com.quillmoor.appc"});
    HouseAdManager::Parse(Catalogue());
    // The boost list has nothing left to offer once its three apps are installed, so the ask falls
    // through to the normal list, whose first app is D.
    EXPECT_FALSE(HouseAdManager::HaveToShowNativeBoost());
    EXPECT_TRUE(HouseAdManager::HaveToShowNativeNormal());
    bool load = true;
    std::string link, title, contents;
    HouseAdManager::LoadNativeData(nullptr, nullptr, link, title, contents, load);
    EXPECT_EQ(title, "App D");
}

TEST_F(HouseAdTest, RotationShowsOneAppThreeTimesSkipsTheInstalledAndKeepsAClickedOneForSix) {
    MakeManager();
    HouseAdManager::Parse(Catalogue());
    struct Step {
        bool click;  // tap during this showing
        int expectedIndex;
    };
    // A, A, A, then B is installed so C; C is tapped on its first showing and stays six in all; then A.
    const Step steps[] = {{false, 0}, {false, 0}, {false, 0}, {true, 2},  {false, 2},
                          {false, 2}, {false, 2}, {false, 2}, {false, 2}, {false, 0}};
    bool haveToLoad = true;
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        EXPECT_EQ(Show(haveToLoad), s.expectedIndex);
        // The tap lands after C's first showing has been counted. It makes C stay for five more
        // showings, where an untapped app would get two.
        if (s.click) HouseAdManager::SetNativeClicked(true);
    }
    EXPECT_FALSE(HouseAdManager::NativeClicked());  // cleared when the index moved on
    // C at index 2 is the last boost app, so the move after it wraps round to index 0.
    EXPECT_EQ(HouseAdManager::NativeIndex(), 0);
}

TEST_F(HouseAdTest, KeepingTheSameAppLeavesTheOutputsAlone) {
    MakeManager();  // the catalogue is the live manager's
    HouseAdManager::Parse(Catalogue());
    bool load = true;
    std::string link, title, contents;
    EXPECT_EQ(HouseAdManager::LoadNativeData(nullptr, nullptr, link, title, contents, load), 0);
    EXPECT_EQ(title, "App A");
    // load goes in as true, which asks for the texts, and comes back false once they are written.
    // With load false and the same app due, the next call writes nothing, so the caller's own
    // title survives.
    EXPECT_FALSE(load);
    title = "kept";
    EXPECT_EQ(HouseAdManager::LoadNativeData(nullptr, nullptr, link, title, contents, load), 0);
    EXPECT_EQ(title, "kept");
}

TEST_F(HouseAdTest, AStoredIndexPastTheListStartsAgainAtTheFirstApp) {
    MakeManager();  // the catalogue is the live manager's
    HouseAdManager::Parse(Catalogue());
    HouseAdManager::SetNativeIndex(7);
    // A count of 1 is too low for a normal move and load is false, so the new title can come only
    // from index 7 lying outside the three boost apps.
    HouseAdManager::SetNativeShowNum(1);
    bool load = false;
    std::string link, title, contents;
    EXPECT_EQ(HouseAdManager::LoadNativeData(nullptr, nullptr, link, title, contents, load), 0);
    EXPECT_EQ(title, "App A");
    EXPECT_EQ(HouseAdManager::NativeIndex(), 0);
}

TEST_F(HouseAdTest, EveryAppInstalledKeepsTheIndex) {
    MakeManager();  // the catalogue is the live manager's
    eng::SystemInfo::SetInstalledApps({"com.quillmoor.appd", "com.quillmoor.appe", "com.quillmoor.appa",
                                       "com.quillmoor.appb", "com.quillmoor.appc"});
    HouseAdManager::Parse(Catalogue());
    // With nothing left to advertise in either list there is no app to move to. The start is 1 and
    // not 0 so that a silent reset to the first app would show up as a failure.
    HouseAdManager::SetNativeIndex(1);
    bool load = false;
    std::string link, title, contents;
    EXPECT_EQ(HouseAdManager::LoadNativeData(nullptr, nullptr, link, title, contents, load), 1);
    EXPECT_EQ(HouseAdManager::NativeIndex(), 1);
}

TEST_F(HouseAdTest, StoredKeysHaveTheirDefaults) {
    // No manager is needed for these calls. The constructor has just emptied the preferences, so
    // both dates fall back to the release date.
    EXPECT_EQ(HouseAdManager::LastUpdateHouseAdNative(), PublishManager::ReleaseDate());
    EXPECT_EQ(HouseAdManager::LastUpdateHouseAdPopup(), PublishManager::ReleaseDate());
    EXPECT_TRUE(HouseAdManager::HouseAdPopupState());
    // The switch is stored as 1 for on and 2 for off, and a missing key counts as on.
    eng::PlayerPrefs::SetInt("HouseAdPopupState", 2);
    EXPECT_FALSE(HouseAdManager::HouseAdPopupState());
    HouseAdManager::SetHouseAdPopupState(true);
    EXPECT_EQ(eng::PlayerPrefs::GetInt("HouseAdPopupState", 0), 1);
    // The date is kept to the hour: 10:30 goes in and 10:00 comes back.
    HouseAdManager::UpdateLastHouseAdNativeDate(DateTime{2021, 9, 25, 10, 30, 0});
    EXPECT_EQ(HouseAdManager::LastUpdateHouseAdNative(), (DateTime{2021, 9, 25, 10, 0, 0}));
    EXPECT_EQ(eng::PlayerPrefs::GetInt("HouseAdNativeHour", 0), 10);
}

TEST_F(HouseAdTest, VersionStampDecidesBetweenTheCacheAndTheServer) {
    struct Case {
        const char* name;
        const char* serverStamp;
        bool cached;
        bool fetched;
    };
    // The stored date is 25 September 2021, 10:00, and a stamp reads as midnight of its day. So
    // 21.09.25 is ten hours older and the cached copy serves, while 21.09.26 is fourteen hours
    // newer and forces a fetch. A missing cache file or an unreadable stamp also leads to a fetch.
    const Case cases[] = {
        {"older stamp on the server, cached copy", "21.09.25", true, false},
        {"newer stamp on the server", "21.09.26", true, true},
        {"older stamp, nothing cached", "21.09.25", false, true},
        {"stamp that does not parse", "soon\tv2", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so the stored date and the cache file of the previous row
        // must go before this one sets up its own.
        eng::PlayerPrefs::DeleteAll();
        fs::remove(cache + "/native_data.txt");
        HouseAdManager::UpdateLastHouseAdNativeDate(DateTime{2021, 9, 25, 10, 0, 0});
        if (c.cached)
            std::ofstream(cache + "/native_data.txt")
                << "v\tf\nboost\th\n" + Line("cachedapp", "", "c.mp4", "Cached");
        // The server's hit count runs on across the rows, so each row compares against its own
        // starting value.
        const int before = server.Hits("/controller/native_data.txt");
        server.Set("/controller/native_version.txt", c.serverStamp);
        server.Set("/controller/native_data.txt",
                   "v\tf\nboost\th\n" + Line("onlineapp", "", "o.mp4", "Online"));
        int ended = 0;
        eng::LogCapture log;
        HouseAdManager* m = MakeManager();
        // Attached before the wait below runs any frames, so the end of the load cannot be missed.
        HouseAdManager::LoadNativeDataEndAction() += [&] { ++ended; };
        ASSERT_TRUE(RunUntil([&] { return ended == 1; }));
        EXPECT_TRUE(HouseAdManager::LoadedNativeData());
        EXPECT_EQ(server.Hits("/controller/native_data.txt") - before, c.fetched ? 1 : 0);
        ASSERT_EQ(HouseAdManager::NativeBoostDatas().size(), 1u);
        EXPECT_EQ(HouseAdManager::NativeBoostDatas()[0].gameName, c.fetched ? "Online" : "Cached");
        // A fetched catalogue must also reach the cache file, replacing the Cached copy where
        // there was one, so that a later start can use it.
        if (c.fetched)
            EXPECT_EQ(webtest::ReadText(cache + "/native_data.txt").find("Online") != std::string::npos,
                      true);
        if (std::string(c.serverStamp) == "21.09.26")
            EXPECT_EQ(HouseAdManager::LastUpdateHouseAdNative(), (DateTime{2021, 9, 26, 0, 0, 0}));
        if (std::string(c.serverStamp).starts_with("soon"))
            EXPECT_TRUE(log.Contains("version stamp does not parse"));
        // The next row makes its own manager, so this one is destroyed and given a frame to go,
        // leaving one live manager at a time.
        eng::Destroy(m->gameObject());
        Frames(1);
    }
}

// An empty answer is no catalogue: it is asked again, and neither a file nor the newer stamp is kept
// until a whole one arrives.
TEST_F(HouseAdTest, AnEmptyCatalogueIsAskedAgainAndNeitherCachedNorStamped) {
    // The stored date is older than the server's stamp, so the manager has to ask for the
    // catalogue.
    HouseAdManager::UpdateLastHouseAdNativeDate(DateTime{2021, 9, 25, 10, 0, 0});
    server.Set("/controller/native_version.txt", "21.09.26");
    server.Set("/controller/native_data.txt", "");
    int ended = 0;
    eng::LogCapture log;
    HouseAdManager* m = MakeManager();
    HouseAdManager::LoadNativeDataEndAction() += [&] { ++ended; };
    // Two log entries are needed, as one would show the refusal but not that the manager asked
    // again.
    ASSERT_TRUE(RunUntil([&] { return log.Count("the catalogue is empty") >= 2; }));
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(CacheFiles().empty());
    // Had the newer stamp been stored already, a later start could take its old copy for current
    // and skip the fetch.
    EXPECT_EQ(HouseAdManager::LastUpdateHouseAdNative(), (DateTime{2021, 9, 25, 10, 0, 0}));

    // No new manager is made: the one still asking picks up the full catalogue by itself. Its text
    // must then be in the cache unchanged.
    server.Set("/controller/native_data.txt", Catalogue());
    ASSERT_TRUE(RunUntil([&] { return ended == 1; }));
    EXPECT_EQ(webtest::ReadText(cache + "/native_data.txt"), Catalogue());
    EXPECT_EQ(HouseAdManager::LastUpdateHouseAdNative(), (DateTime{2021, 9, 26, 0, 0, 0}));
    EXPECT_EQ(HouseAdManager::NativeBoostDatas().size(), 3u);
    eng::Destroy(m->gameObject());
    Frames(1);
}

TEST_F(HouseAdTest, OfflineStartShowsTheCachedCatalogueWithoutTheEndCallback) {
    std::ofstream(cache + "/native_data.txt") << Catalogue();
    // Set before the manager exists, so that its load finds no network from the outset.
    eng::Application::SetInternetReachabilityOverride(eng::NetworkReachability::NotReachable);
    int ended = 0;
    MakeManager();
    HouseAdManager::LoadNativeDataEndAction() += [&] { ++ended; };
    Frames(2);
    EXPECT_TRUE(HouseAdManager::LoadedNativeData());
    EXPECT_EQ(HouseAdManager::NativeBoostDatas().size(), 3u);
    // Listeners hear nothing on this path, so code that must also work offline has to look at
    // LoadedNativeData. The zero hits below show that not even the version file was requested.
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(server.Hits("/controller/native_version.txt"), 0);
}

TEST_F(HouseAdTest, TheChosenAppsVideoIsFetchedIntoTheCacheBesideTheCatalogue) {
    MakeManager();
    const std::string video = webtest::ReadText(webtest::SampleVideoPath());
    // The path is /controller/, then the catalogue's folder, then the record's file name.
    server.Set("/controller/videos/a.mp4", video, "video/mp4");
    HouseAdManager::Parse(Catalogue());
    auto* player = Add<eng::VideoPlayer>("Video");
    bool load = true;
    std::string link, title, contents;
    HouseAdManager::LoadNativeData(player, nullptr, link, title, contents, load);
    // The player is given the path of the cached file and not the server's URL, so waiting for
    // that path also waits for the download.
    ASSERT_TRUE(RunUntil([&] { return player->url == cache + "/a.mp4"; }));
    EXPECT_EQ(webtest::ReadText(cache + "/a.mp4").size(), video.size());
    EXPECT_EQ(link, PublishManager::AndroidStorePrefix() + "com.quillmoor.appa");
}

TEST_F(HouseAdTest, AVideoNameThatWouldLeaveTheCacheIsRefused) {
    MakeManager();
    // Joined to the cache folder, clips/.. names the folder itself and not a file inside it.
    HouseAdManager::Parse("v\tvideos\nboost\th\n" + Line("appa", "", "clips/..", "App A"));
    auto* player = Add<eng::VideoPlayer>("Video");
    eng::LogCapture log;
    bool load = true;
    std::string link, title, contents;
    HouseAdManager::LoadNativeData(player, nullptr, link, title, contents, load);
    // A request that must not happen gives nothing to wait for, so a fixed run of frames gives it
    // the chance to appear.
    Frames(30);
    EXPECT_TRUE(log.Contains("refused the video file name"));
    EXPECT_EQ(server.Hits("/controller/videos/clips/.."), 0);
    EXPECT_TRUE(player->url.empty());
    // The refusal concerns the video alone; the app is still chosen and its texts are filled in.
    EXPECT_EQ(title, "App A");
}
