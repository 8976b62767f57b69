/*
 * Drives the ad panel, built from its template, with a catalogue parsed directly instead of
 * downloaded. Init asks HouseAdManager for the app due, sets the title, counts the showing and
 * reports it through ShownAction, while the loading card stays up until the video is ready. A tap
 * opens the store link and marks the click, which the manager's rotation takes into account. Tests
 * make the panel before the catalogue, so that the showing made by Init is the first one counted.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Asset.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneLoader.h"
#include "engine/SystemInfo.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "framework/promotion/HouseAdManager.h"
#include "framework/promotion/HouseAdNative.h"
#include "framework/services/PublishManager.h"
#include "framework/web/WebFixture.h"

using fw::HouseAdManager;
using fw::HouseAdNative;

namespace {

// A catalogue line without store links.
std::string NativeLine(const std::string& package, const std::string& video, const std::string& title) {
    // Both link columns are left blank, so a tap on appa must lead to the store prefix followed by
    // com.quillmoor.appa.
    return "x\t" + package + "\t\tios\t\t" + video + "\t" + title + "\tabout\n";
}

// Sets up the publisher, the manager and a server that holds just the first app's video. The
// manager gets no file names here because Catalogue supplies the records.
class HouseAdNativeTest : public webtest::WebFixture {
  protected:
    HouseAdNativeTest() {
        eng::PlayerPrefs::DeleteAll();
        eng::SystemInfo::SetInstalledApps({"com.quillmoor.appb"});
        world.Attach(std::make_unique<eng::GameObject>("Publish"), nullptr)
            ->AddComponent<fw::PublishManager>();
        fw::PublishManager::SetDomainOverride(server.Base());
        auto* go = world.Attach(std::make_unique<eng::GameObject>("HouseAds"), nullptr);
        go->AddComponent<HouseAdManager>();
        // Stands in for the real opener so that a tap launches nothing, while the URL is still
        // recorded in OpenedUrls. That list is static and is emptied to drop entries from earlier
        // tests.
        eng::Application::SetUrlOpener([](const std::string&) { return true; });
        eng::Application::ClearOpenedUrls();
        server.Set("/controller/videos/a.mp4", webtest::ReadText(webtest::SampleVideoPath()), "video/mp4");
    }
    ~HouseAdNativeTest() override {
        // Restored here and not in the test that stops time, so that a failed assertion there
        // cannot leave later tests with a stopped clock.
        eng::Time::SetTimeScale(1.0f);
        eng::Application::SetUrlOpener({});
        fw::PublishManager::SetDomainOverride("");
        eng::SystemInfo::SetInstalledApps({});
        eng::PlayerPrefs::DeleteAll();
    }
    // The shipped panel on a canvas, its screen shown.
    HouseAdNative* MakePanel() {
        eng::GameObject* canvas = eng::GameObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<eng::Canvas>();
        std::string error;
        auto panelTemplate =
            eng::Assets::Load<eng::TemplateAsset>("templates/app/HouseAdNative.json", &error);
        EXPECT_NE(panelTemplate, nullptr) << error;
        eng::GameObject* instance = eng::Instantiate(*panelTemplate, canvas->transform());
        return instance ? instance->GetComponent<HouseAdNative>() : nullptr;
    }
    void Catalogue(const std::string& firstTitle = "App A") {
        HouseAdManager::Parse("v\tvideos\nboost\th\n" + NativeLine("appa", "a.mp4", firstTitle) +
                              NativeLine("appb", "b.mp4", "App B") + NativeLine("appc", "c.mp4", "App C"));
        // Parse is called by hand, so the flag that marks a finished load is set by hand as well.
        HouseAdManager::SetLoadedNativeData(true);
    }
};

}  // namespace

TEST_F(HouseAdNativeTest, WithoutACatalogueThePanelStaysAsLaidOut) {
    HouseAdNative* panel = MakePanel();
    ASSERT_NE(panel, nullptr);
    Frames(3);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(panel->loadingImage->activeSelf());
    EXPECT_FALSE(panel->ad->activeSelf());
    // Waiting for a catalogue must not use up one of an app's three showings.
    EXPECT_EQ(HouseAdManager::NativeShowNum(), 0);
}

TEST_F(HouseAdNativeTest, NoAppLeftToAdvertiseHidesThePanel) {
    // The catalogue of this fixture has no normal section, so with its three boost apps installed
    // there is nothing to fall back on.
    eng::SystemInfo::SetInstalledApps({"com.quillmoor.appa", "com.quillmoor.appb", "com.quillmoor.appc"});
    HouseAdNative* panel = MakePanel();
    Catalogue();
    panel->Init();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(HouseAdNativeTest, ShowsTheTitleCountsTheShowingAndSwapsTheLoadingCardForTheVideo) {
    HouseAdNative* panel = MakePanel();
    Catalogue();
    std::vector<std::pair<int, std::string>> shown;
    // ShownAction is static and the handler refers to the local vector, so it has to be removed
    // before the test ends.
    int token = HouseAdNative::ShownAction.Add([&](int i, std::string g) { shown.emplace_back(i, g); });
    // Real time only: the video comes in with the game's time stopped.
    eng::Time::SetTimeScale(0.0f);
    panel->Init();
    EXPECT_EQ(panel->gameName->text, "App A");
    // The title is set at once, but the video still has to be fetched and prepared, so the card is
    // up straight after Init.
    EXPECT_TRUE(panel->loadingImage->activeSelf());
    EXPECT_EQ(HouseAdManager::NativeShowNum(), 1);
    EXPECT_EQ(shown, (std::vector<std::pair<int, std::string>>{{0, "App A"}}));
    // Waits for both conditions, since the card may go a little later than the moment the video is
    // prepared.
    ASSERT_TRUE(RunUntil([&] { return panel->video->isPrepared() && !panel->loadingImage->activeSelf(); }));
    EXPECT_TRUE(panel->video->targetImage->enabled());
    EXPECT_EQ(panel->video->transform()->parent(), panel->ad->transform());
    EXPECT_EQ(panel->image->texture, panel->video->texture());
    HouseAdNative::ShownAction.Remove(token);
}

TEST_F(HouseAdNativeTest, AVideoThatNeverArrivesKeepsTheLoadingCard) {
    // The request is answered, but with a page in place of a video, so the player never becomes
    // ready.
    server.Set("/controller/videos/a.mp4", "<html>gone</html>", "text/html");
    HouseAdNative* panel = MakePanel();
    Catalogue();
    panel->Init();
    Frames(120);
    EXPECT_TRUE(panel->loadingImage->activeSelf());
    EXPECT_FALSE(panel->video->isPrepared());
    EXPECT_FALSE(panel->video->targetImage->enabled());
}

TEST_F(HouseAdNativeTest, ATapOpensTheStoreLinkAndMarksTheClickUnlessThePlaceholderShows) {
    HouseAdNative* panel = MakePanel();
    Catalogue();
    panel->Init();
    std::vector<std::string> clicks;
    int token = HouseAdNative::ClickedAction.Add([&](std::string link) { clicks.push_back(link); });
    // While the placeholder is up there is no ad to follow, so the tap must neither open a link
    // nor set the clicked flag, which would lengthen the app's stay from three showings to six.
    panel->noAd->SetActive(true);
    panel->button->onClick();
    EXPECT_TRUE(eng::Application::OpenedUrls().empty());
    EXPECT_FALSE(HouseAdManager::NativeClicked());
    panel->noAd->SetActive(false);
    panel->button->onClick();
    ASSERT_EQ(eng::Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(eng::Application::OpenedUrls()[0],
              fw::PublishManager::AndroidStorePrefix() + "com.quillmoor.appa");
    EXPECT_TRUE(HouseAdManager::NativeClicked());
    // The listener receives the very link that was opened, and once: the tap on the placeholder
    // reported nothing.
    EXPECT_EQ(clicks, eng::Application::OpenedUrls());
    HouseAdNative::ClickedAction.Remove(token);
}

TEST_F(HouseAdNativeTest, AnEmptyTitleLeavesTheLabelAndShowingAgainFollowsTheRotation) {
    HouseAdNative* panel = MakePanel();
    Catalogue("");
    // A text that no catalogue row holds, so it can survive Init only if the empty title is
    // skipped.
    panel->gameName->text = "Laid out";
    panel->Init();
    EXPECT_EQ(panel->gameName->text, "Laid out");
    // The screen hides and shows the panel: each showing counts, the third moves on past the installed app.
    for (int i = 0; i < 3; ++i) {
        panel->gameObject()->SetActive(false);
        panel->gameObject()->SetActive(true);
    }
    // Init made the first showing. The first two passes of the loop bring App A to three, and the
    // last moves on from index 0 past the installed B at 1 to C at 2. C has a title, so the label
    // changes this time.
    EXPECT_EQ(HouseAdManager::NativeIndex(), 2);
    EXPECT_EQ(panel->gameName->text, "App C");
}
