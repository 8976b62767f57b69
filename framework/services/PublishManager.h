#pragma once
#include <string>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "framework/services/DateTime.h"
#include "framework/services/PublisherSettings.h"

namespace fw {

/// The app's release date and the publisher's addresses (from the build's settings file), and the
/// links that open them in the browser or the store.
class PublishManager : public eng::Behaviour {
    DALGONA_COMPONENT(PublishManager, eng::Behaviour)
  public:
    /// Content path of the settings file read at creation.
    std::string settingsFile = "settings/publisher.json";

    /// Lists the scene-set fields.
    static void Describe(eng::Fields<PublishManager>& f) {
        f.Field("settingsFile", &PublishManager::settingsFile);
    }

    /// The live manager, or null.
    static PublishManager* Instance();
    /// The settings in use (the live manager's, else the defaults).
    static const PublisherSettings& Settings();
    /// Base URL of the publisher's web server (the override when one is set).
    static const std::string& Domain() { return domainOverride.empty() ? Settings().domain : domainOverride; }
    /// Replaces the settings file's server for this run (the command line's --publisher); empty undoes it.
    /// A setting of the run rather than of a manager: the front end gives it before any scene exists.
    static void SetDomainOverride(std::string url) { domainOverride = std::move(url); }
    /// Folder of the cross-promotion files on that server.
    static const std::string& ControllerFolder() { return Settings().controllerFolder; }
    /// The game's own folder on that server.
    static const std::string& GameFolder() { return Settings().gameFolder; }
    /// Release year-month-day hour:00:00 (1970-01-01 without a manager).
    static DateTime ReleaseDate();

    /// The publisher's page on the Android store: store host + "/store/apps/developer?id=" + id.
    static std::string AndroidDeveloperStore();
    /// The publisher's page on the iOS store.
    static const std::string& IosDeveloperStore() { return Settings().iosDeveloperStore; }
    /// Store host + "/store/apps/details?id=": a package name after it gives that app's store page.
    static std::string AndroidStorePrefix();
    /// The iOS counterpart of AndroidStorePrefix.
    static const std::string& IosStorePrefix() { return Settings().iosStorePrefix; }
    /// The publisher's social pages and privacy policy.
    static const std::string& FacebookPage() { return Settings().facebookPage; }
    /// See FacebookPage.
    static const std::string& InstagramPage() { return Settings().instagramPage; }
    /// See FacebookPage.
    static const std::string& TwitterPage() { return Settings().twitterPage; }
    /// See FacebookPage.
    static const std::string& PolicyPage() { return Settings().policyPage; }
    /// Support mail address.
    static const std::string& SupportMail() { return Settings().supportMail; }

    /// Opens the app's own store page, without a network check.
    static void OpenProductPage();
    /// Opens the publisher's store page, without a network check.
    static void OpenDeveloperStore();
    /// Opens the page when the internet is reachable; otherwise shows the no-internet dialog. Returns whether
    /// it opened.
    static bool OpenFacebookPage();
    /// See OpenFacebookPage.
    static bool OpenInstagramPage();
    /// See OpenFacebookPage.
    static bool OpenTwitterPage();
    /// Opens the privacy policy like the social pages.
    static void OpenPolicyPage();

    /// Claims Instance and reads the settings file.
    void Awake() override;
    /// Frees the service slot.
    void OnDestroy() override;
    /// The settings this manager read.
    const PublisherSettings& settings() const { return loaded; }

  private:
    static bool OpenWhenOnline(const std::string& url, const char* what);
    static void Open(const std::string& url, const char* what);
    static inline std::string domainOverride;
    PublisherSettings loaded;
    DateTime releaseDate;
};

}  // namespace fw
