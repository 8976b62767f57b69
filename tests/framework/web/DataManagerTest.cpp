/*
 * Tests text parsing, colour and file name helpers, and loaders that fetch text, images and video
 * from a local test server into cache files. The loader tests set a reply for a path, start a load
 * and run frames until a condition holds, often swapping the reply midway to see a retry succeed.
 * They then compare request counts, log entries and the files left in the cache folder. Content
 * root, working directory and network override are shared by the process, so tests that change
 * them must put them back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Asset.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"
#include "framework/services/DataManager.h"
#include "framework/web/WebFixture.h"

using fw::DataManager;
using fw::DateTime;
using testsupport::TestReply;
using webtest::WebFixture;
namespace fs = std::filesystem;

namespace {

TestReply Status(int status) {
    TestReply r;
    r.status = status;
    // The body is not empty, so a loader that ignored the status would visibly take this text as
    // content.
    r.body = "error page";
    return r;
}

TestReply Html() {
    // The status is left at its default: this is the page a network asking for a login sends in
    // place of the requested file, so only the content gives it away.
    TestReply r;
    r.body = "<!DOCTYPE html><html><body>Sign in to the network</body></html>";
    r.contentType = "text/html";
    return r;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // Binary mode keeps the bytes exactly as given on platforms that translate line ends.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}  // namespace

TEST(DataManagerParsing, StringToIntList) {
    // Empty text must give an empty list, not a list holding one zero.
    EXPECT_TRUE(DataManager::StringToIntList("").empty());
    EXPECT_EQ(DataManager::StringToIntList("3,0,12"), (std::vector<int32_t>{3, 0, 12}));
    EXPECT_EQ(DataManager::StringToIntList("-4"), (std::vector<int32_t>{-4}));
}

// Accepts yy.MM.dd with an optional hour, reads 21 as 2021, and stops at the first tab or line
// break. One-digit months, impossible dates such as 30 February, hour 24, and too few or too many
// fields give no value.
TEST(DataManagerParsing, GetDateTimeReadsBothStampsAndRefusesTheRest) {
    struct Case {
        const char* text;
        std::optional<DateTime> expected;
    };
    const Case cases[] = {
        {"21.09.25\tcatalogue\tmore", DateTime{2021, 9, 25, 0, 0, 0}},
        {"21.09.25.14", DateTime{2021, 9, 25, 14, 0, 0}},
        {"21.09.25.14\r\nsecond line", DateTime{2021, 9, 25, 14, 0, 0}},
        {"21.09.25\n22.01.01", DateTime{2021, 9, 25, 0, 0, 0}},
        {"", std::nullopt},
        {"21.9.25", std::nullopt},
        {"21.13.01", std::nullopt},
        {"21.02.30", std::nullopt},
        {"21.09.25.24", std::nullopt},
        {"21.09", std::nullopt},
        {"21.09.25.14.30", std::nullopt},
        {"<html>", std::nullopt},
    };
    for (const Case& c : cases) {
        // Adds the input text to failure messages, which otherwise would not tell which row of the
        // table failed.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DataManager::GetDateTime(c.text), c.expected);
    }
}

TEST(DataManagerParsing, FileNameFromUrlAndWhichNamesACacheTakes) {
    EXPECT_EQ(DataManager::GetFileNameFromUrl("http://h.test/clips/ad1.mp4"), "ad1.mp4");
    EXPECT_EQ(DataManager::GetFileNameFromUrl("ad1.mp4"), "ad1.mp4");
    // A trailing slash leaves nothing after the last separator, and the table below shows that an
    // empty name is refused.
    EXPECT_EQ(DataManager::GetFileNameFromUrl("http://h.test/clips/"), "");
    struct Case {
        std::string name;
        bool safe;
    };
    // Refused are the empty name, the exact names "." and "..", both kinds of slash and control
    // characters. "..mp4" merely begins with dots and is accepted. The name with a zero byte needs
    // an explicit length, or the string would end after "a".
    const Case cases[] = {{"ad1.mp4", true}, {"native data.txt", true},
                          {"", false},       {".", false},
                          {"..", false},     {"a/b", false},
                          {"a\\b", false},   {std::string("a\0b", 3), false},
                          {"a\nb", false},   {"a\x7f", false},
                          {"..mp4", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DataManager::IsSafeCacheFileName(c.name), c.safe);
    }
}

TEST(DataManagerParsing, GetEnumFromStringIgnoresCaseAndSpaceAndFallsBackToTheLowest) {
    enum class Kind { Boost = 2, Normal = 1, Popup = 5 };
    // Listed out of numeric order, so the fallback to Normal shows that the smallest value is
    // picked, not the first entry.
    auto members = {std::pair{Kind::Popup, std::string_view("Popup")},
                    std::pair{Kind::Boost, std::string_view("Boost")},
                    std::pair{Kind::Normal, std::string_view("Normal")}};
    EXPECT_EQ(DataManager::GetEnumFromString<Kind>("  bOOst\t", members), Kind::Boost);
    EXPECT_EQ(DataManager::GetEnumFromString<Kind>("popup", members), Kind::Popup);
    EXPECT_EQ(DataManager::GetEnumFromString<Kind>("banner", members), Kind::Normal);
}

TEST(DataManagerParsing, ColourValueIsHalvedOrReducedAndOpaque) {
    eng::Vec4 half = DataManager::ConvertColorValueInHalf({1.0f, 0.5f, 0.0f, 0.3f});
    EXPECT_NEAR(half.x, 0.5f, 1e-5);
    EXPECT_NEAR(half.y, 0.25f, 1e-5);
    EXPECT_NEAR(half.z, 0.0f, 1e-5);
    EXPECT_EQ(half.w, 1.0f);
    // The ratio is the share taken away: 0.2 * (1 - 0.25) = 0.15.
    eng::Vec4 reduced = DataManager::ReduceColorValueByRatio({0.2f, 0.4f, 0.8f, 1.0f}, 0.25f);
    EXPECT_NEAR(reduced.x, 0.15f, 1e-5);
    EXPECT_NEAR(reduced.y, 0.3f, 1e-5);
    EXPECT_NEAR(reduced.z, 0.6f, 1e-5);
}

TEST_F(WebFixture, FindAndCreateFolderMakesTheMissingFolders) {
    // The last part is a file name; only the folders above it are made, and the file itself is
    // left to the caller.
    const std::string path = dir + "/cache/native/data.txt";
    DataManager::FindAndCreateFolder(path);
    EXPECT_TRUE(fs::is_directory(dir + "/cache/native/"));
    EXPECT_FALSE(fs::exists(path));
    DataManager::FindAndCreateFolder(path);  // already there: nothing happens
    EXPECT_TRUE(fs::is_directory(dir + "/cache/native/"));
}

TEST_F(WebFixture, LocalTextIsReadOrReportedMissingOrEmpty) {
    // Saved because the content root is shared; it is put back before the log checks.
    const std::string root = eng::Assets::ContentRoot();
    fs::create_directories(dir + "/content/Data");
    WriteFile(dir + "/content/Data/Names.txt", "Ada\nBo\n");
    WriteFile(dir + "/content/Data/Empty.txt", "");
    eng::Assets::SetContentRoot(dir + "/content");
    eng::LogCapture log;
    EXPECT_EQ(DataManager::GetStringFromLocalText("Names"), "Ada\nBo\n");
    EXPECT_EQ(DataManager::GetStringFromLocalText("Missing"), "");
    EXPECT_EQ(DataManager::GetStringFromLocalText("Empty"), "");
    eng::Assets::SetContentRoot(root);
    // Both failures return an empty string, so only the log tells a missing file from an empty
    // one.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Missing : 파일 없음."));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Empty : 내용 없음."));
}

TEST_F(WebFixture, WebTextRetriesEachFailureUntilTheServerAnswers) {
    server.Set("/t", Status(500));
    // The new text is appended to what the string holds, hence the prefix. The shared pointer
    // keeps the string alive for as long as the routine needs it.
    auto result = std::make_shared<std::string>("kept:");
    eng::LogCapture log;
    manager->StartRoutine(DataManager::LoadWebTextRoutine(result, server.Url("/t")));
    // A second request proves that the first failure was followed by a retry; only then does the
    // reply change.
    ASSERT_TRUE(RunUntil([&] { return server.Hits("/t") >= 2; }));
    server.Set("/t", "fresh text");
    ASSERT_TRUE(RunUntil([&] { return *result != "kept:"; }));
    EXPECT_EQ(*result, "kept:fresh text");
    EXPECT_GE(log.Count("HTTP 500"), 2u);
}

TEST_F(WebFixture, WithoutNetworkNothingIsSentUntilItReturns) {
    server.Set("/t", "hello");
    eng::Application::SetInternetReachabilityOverride(eng::NetworkReachability::NotReachable);
    auto result = std::make_shared<std::string>();
    manager->StartRoutine(DataManager::LoadWebTextRoutine(result, server.Url("/t")));
    // 180 frames give a loader that ignored the network state ample opportunity to send a request.
    Frames(60 * 3);
    EXPECT_EQ(server.Hits("/t"), 0);
    eng::Application::SetInternetReachabilityOverride(eng::NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(RunUntil([&] { return !result->empty(); }));
    EXPECT_EQ(*result, "hello");
    EXPECT_EQ(server.Hits("/t"), 1);
}

TEST_F(WebFixture, ParseLoaderGivesUpAfterElevenAttempts) {
    server.Set("/t", Status(404));
    int parsed = 0;
    eng::LogCapture log;
    eng::RoutineHandle h = manager->StartRoutine(
        DataManager::LoadWebTextAndParseRoutine(server.Url("/t"), [&](const std::string&) { ++parsed; }));
    ASSERT_TRUE(RunUntil([&] { return !h.IsRunning(); }));
    // That is the first attempt and ten retries. The routine then ends without calling the parser,
    // and each failed attempt leaves one log entry.
    EXPECT_EQ(server.Hits("/t"), 11);
    EXPECT_EQ(parsed, 0);
    EXPECT_EQ(log.Count("HTTP 404"), 11u);

    // A new routine starts with fresh attempts, and the parser gets the whole text with its tab
    // intact.
    server.Set("/t", "a\tb");
    std::string got;
    h = manager->StartRoutine(
        DataManager::LoadWebTextAndParseRoutine(server.Url("/t"), [&](const std::string& t) { got = t; }));
    ASSERT_TRUE(RunUntil([&] { return !h.IsRunning(); }));
    EXPECT_EQ(got, "a\tb");
}

TEST_F(WebFixture, CachedTextIsFetchedOnceThenReadFromItsFile) {
    server.Set("/data.txt", "catalogue v1");
    const std::string local = cache + "/native/data.txt";
    auto result = std::make_shared<std::string>("old");
    DataManager::LoadCachedWebText(result, local, server.Url("/data.txt"));
    EXPECT_EQ(*result, "");  // cleared at once
    ASSERT_TRUE(RunUntil([&] { return fs::exists(local); }));
    EXPECT_EQ(webtest::ReadText(local), "catalogue v1");
    // The download goes to a neighbouring name first; once the final file exists, the partial one
    // must be gone.
    EXPECT_FALSE(fs::exists(local + ".download"));

    server.Set("/data.txt", "catalogue v2");
    DataManager::LoadCachedWebText(result, local, server.Url("/data.txt"));
    // No frame has run since the call, so a cached text is delivered before it returns. The
    // request count stays at 1 although the server now holds v2.
    EXPECT_EQ(*result, "catalogue v1");  // the cache is never refreshed here
    EXPECT_EQ(server.Hits("/data.txt"), 1);
}

TEST_F(WebFixture, ImageRefusesAPageRetriesAndCachesTheImage) {
    // The page comes without an error status, so it has to be refused for its bytes; nothing may
    // reach the cache under the image's name.
    server.Set("/a.png", Html());
    auto* image = Add<eng::RawImage>("Image");
    const std::string local = cache + "/a.png";
    int finished = 0;
    eng::LogCapture log;
    DataManager::LoadCachedWebImage(local, server.Url("/a.png"), image, [&] { ++finished; });
    ASSERT_TRUE(RunUntil([&] { return server.Hits("/a.png") >= 2; }));
    EXPECT_TRUE(log.Contains("Texture cannot be loaded"));
    EXPECT_FALSE(fs::exists(local));
    const auto png = webtest::PngBytes(6, 3);
    server.Set("/a.png", std::string(png.begin(), png.end()), "image/png");
    ASSERT_TRUE(RunUntil([&] { return finished == 1; }));
    ASSERT_TRUE(image->texture);
    EXPECT_EQ(image->texture->width, 6);
    EXPECT_EQ(image->texture->height, 3);
    // The cache holds the bytes as the server sent them, not a re-encoded picture.
    EXPECT_EQ(webtest::ReadText(local), std::string(png.begin(), png.end()));

    // The cached copy serves the next load without the network.
    server.Stop();
    auto* second = Add<eng::RawImage>("Second");
    DataManager::LoadCachedWebImage(local, server.Url("/a.png"), second, [&] { ++finished; });
    // The count rises without a frame in between: for a cached image the callback runs inside the
    // call.
    EXPECT_EQ(finished, 2);
    ASSERT_TRUE(second->texture);
    EXPECT_EQ(second->texture->width, 6);
}

// A body with an image's header that does not decode is saved by the worker like any other; it is
// then taken out of the cache again before the next attempt.
TEST_F(WebFixture, AnImageThatDoesNotDecodeIsNotKeptInTheCache) {
    // The eight signature bytes pass the header check, so this reply fails only when the picture
    // is decoded. The explicit length takes exactly those bytes.
    const std::string broken = std::string("\x89PNG\r\n\x1A\n", 8) + "not the rest of a picture";
    server.Set("/c.png", broken, "image/png");
    auto* image = Add<eng::RawImage>("Image");
    const std::string local = cache + "/c.png";
    bool finished = false;
    eng::LogCapture log;
    DataManager::LoadCachedWebImage(local, server.Url("/c.png"), image, [&] { finished = true; });
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Texture cannot be loaded"); }));
    // Checked as soon as the failure is logged, so the file has to be gone before another attempt
    // could replace it.
    EXPECT_TRUE(CacheFiles().empty());
    EXPECT_FALSE(finished);

    const auto png = webtest::PngBytes(5, 2);
    server.Set("/c.png", std::string(png.begin(), png.end()), "image/png");
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    // One request for the broken body and one for the good one.
    EXPECT_EQ(server.Hits("/c.png"), 2);
    ASSERT_TRUE(image->texture);
    EXPECT_EQ(image->texture->width, 5);
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"c.png"}));
}

TEST_F(WebFixture, ACachedFileThatIsNoImageIsFetchedAgain) {
    const std::string local = cache + "/b.png";
    // A file already under the cached name is not enough: its content must pass as an image,
    // otherwise it is fetched and overwritten.
    WriteFile(local, "<html>");
    const auto png = webtest::PngBytes();
    server.Set("/b.png", std::string(png.begin(), png.end()), "image/png");
    auto* image = Add<eng::RawImage>("Image");
    bool finished = false;
    DataManager::LoadCachedWebImage(local, server.Url("/b.png"), image, [&] { finished = true; });
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    EXPECT_EQ(server.Hits("/b.png"), 1);
    EXPECT_EQ(webtest::ReadText(local), std::string(png.begin(), png.end()));
}

// PNG needs its full 8-byte signature. JPEG needs 11 bytes, from FF D8 FF E0 through the "JFIF"
// tag and its closing zero, so a file cut off at 9 bytes fails although every byte it has matches.
TEST_F(WebFixture, CheckPngFileKnowsPngAndJfifOnly) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool accepted;
    };
    const Case cases[] = {
        {{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}, true},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46, 0x00}, true},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49}, false},  // shorter than the header
        {{0x89, 0x50, 0x4E, 0x47}, false},
        {{'<', 'h', 't', 'm', 'l', '>', ' ', ' ', ' ', ' '}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        // A fresh capture for each row, so a message from an earlier refusal cannot count for a
        // later case.
        eng::LogCapture log;
        EXPECT_EQ(DataManager::CheckPngFile(c.bytes), c.accepted);
        EXPECT_EQ(log.Contains("Texture cannot be loaded"), !c.accepted);
    }
}

TEST_F(WebFixture, VideoRefusesAPageAndAStalledBodyThenCachesTheWholeFile) {
    const std::string video = webtest::ReadText(webtest::SampleVideoPath());
    // Makes sure the sample was really read; an empty body would leave nothing to stall halfway.
    ASSERT_GT(video.size(), 1000u);
    server.Set("/v.mp4", Html());
    auto* player = Add<eng::VideoPlayer>("Video");
    const std::string local = cache + "/v.mp4";
    bool finished = false;
    eng::LogCapture log;
    DataManager::LoadCachedWebVideo(local, server.Url("/v.mp4"), player, [&] { finished = true; });
    // The refused attempts left nothing; only an attempt still streaming may have its partial file.
    auto onlyAPartialInFlight = [&] {
        // Called at moments when a retry may already be writing, so one ".download" file is
        // allowed, but never the final name.
        const std::vector<std::string> files = CacheFiles();
        EXPECT_LE(files.size(), 1u);
        for (const std::string& name : files) EXPECT_TRUE(name.ends_with(".download")) << name;
    };
    ASSERT_TRUE(RunUntil([&] { return server.Hits("/v.mp4") >= 2; }));
    EXPECT_TRUE(log.Contains("Video cannot be loaded"));
    onlyAPartialInFlight();

    TestReply stall;
    stall.body = video;
    // This reply sends part of the body and then goes quiet, so the attempt ends by a timeout and
    // not by an error status.
    stall.fault = TestReply::Fault::StallMidBody;
    server.Set("/v.mp4", stall);
    const int before = server.Hits("/v.mp4");
    // A second request after the switch means that the one before it was given up, so the log must
    // hold its timeout.
    ASSERT_TRUE(RunUntil([&] { return server.Hits("/v.mp4") >= before + 2; }));
    EXPECT_TRUE(log.Contains("timed out"));
    onlyAPartialInFlight();

    server.Set("/v.mp4", video, "video/mp4");
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    // The player is pointed at the cached file, not at the web address.
    EXPECT_EQ(player->url, local);
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"v.mp4"}));
    EXPECT_EQ(webtest::ReadText(local).size(), video.size());
}

// --data-dir may be given relative to the folder the game starts in; the cached video must still
// play from the data folder rather than be looked for in the content folder.
TEST_F(WebFixture, AVideoCachedUnderARelativeDataFolderPlays) {
    const fs::path started = fs::current_path();
    // The working directory belongs to the whole process, and the relative data folder below is
    // resolved against it.
    fs::current_path(dir);
    eng::Application::SetDataDirectory("relative/data");
    const std::string relativeCache = eng::Application::temporaryCachePath();
    // The cache path comes back absolute although the data folder was given as a relative one.
    EXPECT_EQ(relativeCache, (fs::path(dir) / "relative/data/cache").string());
    server.Set("/v.mp4", webtest::ReadText(webtest::SampleVideoPath()), "video/mp4");
    auto* player = Add<eng::VideoPlayer>("Video");
    player->width = 64;
    player->height = 36;
    bool finished = false;
    DataManager::LoadCachedWebVideo(relativeCache + "/v.mp4", server.Url("/v.mp4"), player, [&] {
        finished = true;
        player->Play();
    });
    // Also stops when the player fails, so a video that cannot be opened ends the wait at once and
    // is reported by the checks below.
    const bool prepared = RunUntil([&] { return finished && (player->isPrepared() || player->failed()); });
    // Restored before the first ASSERT that follows, since a failure there would leave the test
    // with the directory still changed.
    fs::current_path(started);
    ASSERT_TRUE(prepared);
    EXPECT_TRUE(player->isPrepared());
    EXPECT_FALSE(player->failed());
    EXPECT_TRUE(fs::is_regular_file(fs::path(dir) / "relative/data/cache/v.mp4"));
}

TEST_F(WebFixture, AVideoOfUnsafeNameIsNeverWritten) {
    server.Set("/x", webtest::ReadText(webtest::SampleVideoPath()), "video/mp4");
    auto* player = Add<eng::VideoPlayer>("Video");
    bool finished = false;
    eng::LogCapture log;
    // Starts the routine directly to get a handle, because here the end of the routine is the only
    // signal: the callback must not run.
    eng::RoutineHandle h = manager->StartRoutine(DataManager::LoadCachedWebVideoRoutine(
        cache + "/..", server.Url("/x"), player, [&] { finished = true; }));
    ASSERT_TRUE(RunUntil([&] { return !h.IsRunning(); }));
    EXPECT_FALSE(finished);
    EXPECT_TRUE(log.Contains("refused to cache"));
    EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(WebFixture, PartialDownloadsAreClearedAtStart) {
    WriteFile(cache + "/v.mp4.download", "half a video");
    WriteFile(cache + "/keep.txt", "whole");
    // The fixture's manager is removed first, and the frame lets the removal finish before another
    // one is created.
    eng::Destroy(manager->gameObject());
    Frames(1);
    Add<DataManager>("NextStart");
    // Checked without running a frame, so the clean-up happens while the component is being added.
    // Only the ".download" file goes; finished files stay.
    EXPECT_EQ(CacheFiles(), (std::vector<std::string>{"keep.txt"}));
}
