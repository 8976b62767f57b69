/*
 * Reads a JSON object over the struct's current values. LoadFile first rejects a file that can't
 * be read or whose root is not an object, leaving the fields as they were, then hands each known
 * key to a small reader for its type. A reader skips an absent key and logs a wrong type, so one
 * bad value costs only its own field.
 */
#include "framework/services/PublisherSettings.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/SceneLoader.h"

namespace fw {

bool PublisherSettings::LoadFile(const std::string& fullPath) {
    nlohmann::json data;
    std::string error;
    if (!eng::SceneLoader::ReadJsonFile(fullPath, data, error)) {
        eng::Log::Error("PublisherSettings: cannot read the settings file, defaults stay in use. (" +
                        fullPath + ": " + error + ")");
        return false;
    }
    if (!data.is_object()) {
        eng::Log::Error("PublisherSettings: the settings file holds no object, defaults stay in use. (" +
                        fullPath + ")");
        return false;
    }
    // Turns false at the first wrong type and stays so, but reading goes on: with a text
    // releaseDay, releaseHour and the addresses are still taken.
    bool ok = true;
    auto readInt = [&](const char* key, int& dst) {
        auto it = data.find(key);
        if (it == data.end()) return;
        // The JSON type must be an integer: 12 passes, while 12.0 and "12" are refused.
        if (!it->is_number_integer()) {
            eng::Log::Error(std::string("PublisherSettings: expected an integer, the default stays. (") +
                            fullPath + ": " + key + ")");
            ok = false;
            return;
        }
        dst = it->get<int>();
    };
    auto readString = [&](const char* key, std::string& dst) {
        auto it = data.find(key);
        if (it == data.end()) return;
        // An empty string is still a string, so "" replaces the current value, unlike a missing
        // key.
        if (!it->is_string()) {
            eng::Log::Error(std::string("PublisherSettings: expected a string, the default stays. (") +
                            fullPath + ": " + key + ")");
            ok = false;
            return;
        }
        dst = it->get<std::string>();
    };
    auto readBool = [&](const char* key, bool& dst) {
        auto it = data.find(key);
        if (it == data.end()) return;
        // No conversion is made: 1 or a quoted "true" is refused and dst keeps its value.
        if (!it->is_boolean()) {
            eng::Log::Error(std::string("PublisherSettings: expected true or false, the default stays. (") +
                            fullPath + ": " + key + ")");
            ok = false;
            return;
        }
        dst = it->get<bool>();
    };
    readInt("releaseYear", releaseYear);
    readInt("releaseMonth", releaseMonth);
    readInt("releaseDay", releaseDay);
    readInt("releaseHour", releaseHour);
    readString("domain", domain);
    readString("controllerFolder", controllerFolder);
    readString("gameFolder", gameFolder);
    readString("androidProductPage", androidProductPage);
    readString("iosProductPage", iosProductPage);
    readString("storeHost", storeHost);
    readString("developerId", developerId);
    readString("iosDeveloperStore", iosDeveloperStore);
    readString("iosStorePrefix", iosStorePrefix);
    readString("facebookPage", facebookPage);
    readString("instagramPage", instagramPage);
    readString("twitterPage", twitterPage);
    readString("policyPage", policyPage);
    readString("supportMail", supportMail);
    readBool("houseAds", houseAds);
    return ok;
}

}  // namespace fw
