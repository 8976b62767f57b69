#pragma once
#include <string>

namespace fw {

/// The publisher's addresses and the app's release date, as the build's settings file gives them.
/// Nothing here names a host: an unset address stays empty and opening it is refused and logged.
struct PublisherSettings {
    /// The app's release date and hour, local time.
    int releaseYear = 0;
    /// Release month 1..12.
    int releaseMonth = 0;
    /// Release day of month.
    int releaseDay = 0;
    /// Release hour 0..23.
    int releaseHour = 0;
    /// Base of every web file the app loads: scheme and host, no trailing "/".
    std::string domain;
    /// Folder on that server holding the cross-promotion files.
    std::string controllerFolder;
    /// The game's own folder on that server.
    std::string gameFolder;
    /// The app's own page in the Android app store.
    std::string androidProductPage;
    /// The app's own page in the iOS app store.
    std::string iosProductPage;
    /// Scheme and host of the Android app store, no trailing "/".
    std::string storeHost;
    /// The publisher's developer id on that store.
    std::string developerId;
    /// The publisher's page in the iOS app store.
    std::string iosDeveloperStore;
    /// The iOS app store's link prefix that a package id follows.
    std::string iosStorePrefix;
    /// The publisher's page on each social network.
    std::string facebookPage;
    /// See facebookPage.
    std::string instagramPage;
    /// See facebookPage.
    std::string twitterPage;
    /// The publisher's privacy-policy page.
    std::string policyPage;
    /// Address that players' mails go to.
    std::string supportMail;
    /// The publisher's own ads (house ads) may be shown; off, the game shows no ads at all.
    bool houseAds = false;

    /// Reads a settings file (JSON, comments allowed) over these values: keys present replace the
    /// value, missing keys keep it. On a missing or malformed file, or a value of the wrong type,
    /// logs an error naming the file and the key, and returns false; values read before it stay.
    bool LoadFile(const std::string& fullPath);
};

}  // namespace fw
