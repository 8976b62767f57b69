#pragma once
#include <string>

namespace fw {

/// One of the publisher's apps as one line of the house-ad catalogue lists it.
struct HouseAdNativeData {
    /// The advertised app's Android package name.
    std::string androidPackageName;
    /// The page opened when the ad is tapped.
    std::string androidStoreLink;
    /// Its iOS identifier (kept, not used here).
    std::string iosPackageName;
    /// Its iOS store link (kept, not used here).
    std::string iosStoreLink;
    /// The ad video: a file under the catalogue's video folder, or a full URL.
    std::string videoFileName;
    /// The app's title.
    std::string gameName;
    /// Its description.
    std::string contents;
    /// The app was installed here when the catalogue was read.
    bool installed = false;
};

}  // namespace fw
