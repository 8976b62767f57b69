/*
 * Checks how AccessManager counts days of use across starts of the app, and how DateTime parses
 * its text form. A start fixes the clock, builds a fresh world and runs one frame, during which
 * the tracker compares the time with the last visit in PlayerPrefs. Tests either chain several
 * starts or write a last visit directly, then read the counters back through static accessors. The
 * clock and the preferences are shared by the whole process, so the fixture resets both.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "framework/services/AccessManager.h"
#include "framework/services/Clock.h"
#include "framework/services/PublishManager.h"
#include "support/TestSupport.h"

using fw::AccessManager;
using fw::Clock;
using fw::DateTime;

namespace {

// A malformed literal fails the test but does not stop it, so a default DateTime is returned to
// let the caller carry on.
DateTime At(const char* text) {
    auto t = DateTime::Parse(text);
    EXPECT_TRUE(t.has_value()) << text;
    return t.value_or(DateTime{});
}

// One start of the app on a given local time: a fresh world with the publisher settings and the
// access tracker, run for its first frame. The app runs until the returned world goes; the
// preference store carries over between starts.
std::unique_ptr<testsupport::WorldFixture> StartApp(const char* now) {
    Clock::SetNow(At(now));
    auto app = std::make_unique<testsupport::WorldFixture>();
    eng::GameObject* publish = eng::GameObject::Create("Publish");
    // The object stays inactive while settingsFile is assigned, so that the path is already in
    // place when activation starts the component.
    publish->SetActive(false);
    publish->AddComponent<fw::PublishManager>()->settingsFile =
        testsupport::DataPath("services/publisher.json");
    publish->SetActive(true);
    eng::GameObject::Create("Access")->AddComponent<AccessManager>();
    app->Frames(1);
    return app;
}

class AccessManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { eng::PlayerPrefs::DeleteAll(); }
    void TearDown() override {
        // Drops the fixed time, which would otherwise carry over into later tests in this process.
        Clock::SetNow(std::nullopt);
        eng::PlayerPrefs::DeleteAll();
    }
    // Writes the five stored fields one by one, as if an earlier start had been counted at that
    // time. Seconds are not stored, so last visits are given to the minute.
    static void SetLastVisit(const char* text) {
        const DateTime t = At(text);
        AccessManager::SetLastAccessYear(t.year);
        AccessManager::SetLastAccessMonth(t.month);
        AccessManager::SetLastAccessDay(t.day);
        AccessManager::SetLastAccessHour(t.hour);
        AccessManager::SetLastAccessMinute(t.minute);
    }
};

TEST_F(AccessManagerTest, WorkedExampleCountsTwoDaysInARowAndIgnoresASecondStartThatDay) {
    // The world is held in a variable because OfflineTime needs a live AccessManager and reads
    // zero without one.
    auto first = StartApp("2021-09-25T14:30");
    EXPECT_EQ(AccessManager::AccessDayInRowNum(), 1);
    EXPECT_EQ(AccessManager::AccessDayNum(), 1);
    EXPECT_EQ(AccessManager::LastAccessDateTime(), At("2021-09-25T14:30"));
    // The first start measured its absence from the release day's midnight (hour and minute default to 0).
    EXPECT_EQ(AccessManager::OfflineTime(), At("2021-09-25T14:30") - At("2021-09-20T00:00"));
    // Ends the first run before the next start builds its own world.
    first.reset();

    // The returned world is dropped at once, which ends the app. The counters can still be read
    // because they live in the preferences.
    StartApp("2021-09-26T09:00");
    EXPECT_EQ(AccessManager::AccessDayInRowNum(), 2);
    EXPECT_EQ(AccessManager::AccessDayNum(), 2);
    EXPECT_EQ(AccessManager::LastAccessDateTime(), At("2021-09-26T09:00"));

    StartApp("2021-09-26T21:15");
    EXPECT_EQ(AccessManager::AccessDayInRowNum(), 2);
    EXPECT_EQ(AccessManager::AccessDayNum(), 2);
    EXPECT_EQ(AccessManager::LastAccessDateTime(), At("2021-09-26T09:00"));
}

TEST_F(AccessManagerTest, FirstStartOnTheReleaseDayCountsNothing) {
    // With nothing stored, the last visit defaults to the release day, 2021-09-20, so a start at
    // 18:00 that day is not a new day and writes no date.
    StartApp("2021-09-20T18:00");
    EXPECT_EQ(AccessManager::AccessDayNum(), 0);
    EXPECT_FALSE(eng::PlayerPrefs::HasKey("LastAccessDay"));
}

struct DayCase {
    const char* label;
    const char* lastVisit;
    const char* now;
    bool counted;
    int runAfter;  // the run was 3 before the start
};

class AccessDayCountTest : public AccessManagerTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(AccessDayCountTest, CountsOnlyTheFirstStartOfANewDay) {
    const DayCase& c = GetParam();
    SetLastVisit(c.lastVisit);
    AccessManager::SetAccessDayInRowNum(3);
    AccessManager::SetAccessDayNum(7);
    // Set beforehand so the check can tell whether the start cleared it: a counted day resets this
    // flag, and an uncounted one leaves it true.
    AccessManager::SetTodayRateApp(true);
    StartApp(c.now);
    EXPECT_EQ(AccessManager::AccessDayInRowNum(), c.runAfter);
    EXPECT_EQ(AccessManager::AccessDayNum(), c.counted ? 8 : 7);
    EXPECT_EQ(AccessManager::TodayRateApp(), !c.counted);
    EXPECT_EQ(AccessManager::LastAccessDateTime(), At(c.counted ? c.now : c.lastVisit));
}

// The run of 3 grows to 4 when the date changes after a gap of 2 minutes, 8 hours or 23 hours.
// Gaps of 34 hours (midnight to 10:00 the next day) and 46 hours still count a day but restart the
// run at 1. The same date or an earlier one changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Visits, AccessDayCountTest,
    ::testing::Values(DayCase{"OneMinuteAcrossMidnight", "2021-09-25T23:59", "2021-09-26T00:01", true, 4},
                      DayCase{"YesterdayAtMidnightIsAWholeDay", "2021-09-25T00:00", "2021-09-26T10:00", true,
                              1},
                      DayCase{"TwoDaysAgo", "2021-09-24T12:00", "2021-09-26T10:00", true, 1},
                      DayCase{"AcrossTheYearEnd", "2021-12-31T22:00", "2022-01-01T06:00", true, 4},
                      DayCase{"AcrossFebruaryInALeapYear", "2024-02-29T08:00", "2024-03-01T07:00", true, 4},
                      DayCase{"EarlierTheSameDay", "2021-09-26T08:00", "2021-09-26T09:00", false, 3},
                      DayCase{"ClockSetBack", "2021-09-27T08:00", "2021-09-26T09:00", false, 3}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AccessManagerTest, DayCountsStoredAtTheLargestIntStayThereInsteadOfWrapping) {
    SetLastVisit("2021-09-25T23:59");
    // This visit would extend the run as well as the total, so both counters are asked to go one
    // past the largest int.
    AccessManager::SetAccessDayInRowNum(INT32_MAX);
    AccessManager::SetAccessDayNum(INT32_MAX);
    StartApp("2021-09-26T00:01");
    EXPECT_EQ(AccessManager::AccessDayInRowNum(), INT32_MAX);
    EXPECT_EQ(AccessManager::AccessDayNum(), INT32_MAX);
}

TEST_F(AccessManagerTest, ClockSetBackGivesANegativeOfflineTime) {
    SetLastVisit("2021-09-27T08:00");
    auto app = StartApp("2021-09-26T09:00");
    // From the 27th at 08:00 back to the 26th at 09:00 is minus 23 hours; the sign is kept, not
    // clamped to zero.
    EXPECT_LT(AccessManager::OfflineTime().count(), 0);
    EXPECT_FALSE(AccessManager::CheckAfterDayAccess());
}

TEST(DateTimeTest, ParsesTheCommandLineFormAndRefusesDaysThatDoNotExist) {
    EXPECT_EQ(DateTime::Parse("2021-09-26T09:00"), (DateTime{2021, 9, 26, 9, 0, 0}));
    EXPECT_EQ(DateTime::Parse("2021-09-26 09:00:30"), (DateTime{2021, 9, 26, 9, 0, 30}));
    EXPECT_EQ(DateTime::Parse("2021-09-26"), (DateTime{2021, 9, 26, 0, 0, 0}));
    // 2021 is not a leap year, hours end at 23, and text left over after a valid time makes the
    // whole string invalid.
    for (const char* bad :
         {"2021-02-29T00:00", "2021-13-01", "2021-09-26T24:00", "2021-09-26T09:00x", "yesterday", ""})
        EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
}

}  // namespace
