/*
 * Checks how SystemInfo turns a locale into a country, lists country names, passes vibration
 * requests on and describes the device. The locale cases go through an override, while the
 * environment test leaves it unset so that the process variables decide. The override and the
 * vibration handler both outlive a test, so the tests that set them clear them again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>

#include "engine/SystemInfo.h"

namespace {

using eng::SystemInfo;

struct LocaleCase {
    const char* locale;
    const char* code;
    const char* name;
};

// googletest finds this by argument-dependent lookup and uses it to print the parameter, with a
// visible word for the empty locale.
void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << (*c.locale ? c.locale : "(none)");
}

class SystemInfoCountryTest : public ::testing::TestWithParam<LocaleCase> {
  protected:
    // An override left in place would hide the environment variables from
    // SystemInfoCountryEnvTest.
    void TearDown() override { SystemInfo::SetLocaleOverride(std::nullopt); }
};

TEST_P(SystemInfoCountryTest, ComesFromTheLocaleRegionInEnglish) {
    SystemInfo::SetLocaleOverride(GetParam().locale);
    EXPECT_EQ(SystemInfo::CountryCode(), GetParam().code);
    EXPECT_EQ(SystemInfo::CountryName(), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, SystemInfoCountryTest,
    ::testing::Values(LocaleCase{"fr_CI", "CI",
                                 "C\xC3\xB4te d\xE2\x80\x99Ivoire"},  // U+2019, not an apostrophe
                      LocaleCase{"de_DE", "DE", "Germany"}, LocaleCase{"de_DE.UTF-8", "DE", "Germany"},
                      LocaleCase{"en_US.UTF-8@euro", "US", "United States"},
                      LocaleCase{"fr-CA", "CA", "Canada"}, LocaleCase{"sr_Latn_RS", "RS", "Serbia"},
                      LocaleCase{"ko_KR.eucKR", "KR", "South Korea"}, LocaleCase{"fr", "", ""},
                      LocaleCase{"C", "", ""}, LocaleCase{"POSIX", "", ""}, LocaleCase{"C.UTF-8", "", ""},
                      LocaleCase{"", "", ""}, LocaleCase{"es_419", "", ""}, LocaleCase{"xx_QQ", "QQ", ""},
                      LocaleCase{"en_ZZ", "ZZ", ""}));

// Environment variables are process-wide: the test restores them.
TEST(SystemInfoCountryEnvTest, FollowsPosixPrecedence) {
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(v);
        // The text is copied because a later setenv may invalidate getenv's pointer; nullopt keeps
        // an unset variable apart from an empty one.
        saved.emplace_back(v, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("LANG", "de_DE.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(SystemInfo::CountryCode(), "DE");
    setenv("LC_MESSAGES", "fr_CI.UTF-8", 1);
    EXPECT_EQ(SystemInfo::CountryCode(), "CI");
    // LC_ALL outranks the other two, and "C" has no region, so the result is empty instead of
    // falling back to CI or DE.
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(SystemInfo::CountryCode(), "");
    for (auto& [name, value] : saved) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
}

TEST(SystemInfoCountryNamesTest, KnownNamesAreUniqueAndIncludeTheUsualOnes) {
    auto names = SystemInfo::KnownCountryNames();
    for (const char* n : {"Germany", "South Korea", "C\xC3\xB4te d\xE2\x80\x99Ivoire"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
    // Sorting a copy puts equal names side by side, where adjacent_find can see them.
    auto sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a name is listed twice";
    EXPECT_EQ(SystemInfo::CountryNameOf("kr"), "South Korea");
    // Two-letter codes match in lower case too; a three-letter code finds no name.
    EXPECT_EQ(SystemInfo::CountryNameOf("KOR"), "");
}

TEST(SystemInfoVibrationTest, GoesThroughTheWiredHandlerOnly) {
    SystemInfo::SetVibrationHandler({});
    EXPECT_FALSE(SystemInfo::supportsVibration());
    SystemInfo::Vibrate(300);  // nothing wired: nothing happens

    std::vector<std::int64_t> calls;
    SystemInfo::SetVibrationHandler([&](std::int64_t ms) { calls.push_back(ms); });
    EXPECT_TRUE(SystemInfo::supportsVibration());
    SystemInfo::Vibrate(30);
    SystemInfo::Vibrate(0);
    SystemInfo::Vibrate(-5);
    // Zero and negative durations are dropped before the handler, so 30 is the one call recorded.
    EXPECT_EQ(calls, (std::vector<std::int64_t>{30}));
    // The handler holds a reference to the local vector, so it must go before the test returns.
    SystemInfo::SetVibrationHandler({});
}

TEST(SystemInfoStringsTest, AreNeverEmpty) {
    EXPECT_FALSE(SystemInfo::deviceModel().empty());
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(SystemInfo::operatingSystem().rfind("Linux ", 0), 0u) << SystemInfo::operatingSystem();
    EXPECT_FALSE(SystemInfo::IsAppInstalled("com.example.other"));
}

}  // namespace
