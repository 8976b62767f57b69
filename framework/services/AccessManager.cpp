/*
 * Keeps visit flags, day counters and the time of the last visit as integers in PlayerPrefs,
 * reached through static accessors that need no live instance. The instance itself holds just the
 * offline time. On startup Awake claims the service slot and measures the absence against the
 * stored visit, then Start, on a new calendar day, updates the counters and overwrites that visit.
 * This order matters, as both the absence and the streak are derived from the old value.
 */
#include "framework/services/AccessManager.h"

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/ServiceRegistry.h"
#include "engine/World.h"
#include "framework/services/Clock.h"
#include "framework/services/PublishManager.h"

namespace fw {

DALGONA_DEFINE_COMPONENT(AccessManager)

AccessManager* AccessManager::Instance() {
    return eng::ServiceRegistry::Live<AccessManager>();
}

void AccessManager::OnDestroy() {
    // The world pointer can be null here, in which case there is no slot to release.
    if (eng::World* w = gameObject()->world()) w->Services().Release(this);
}

namespace {
bool GetFlag(const char* key, int def) {
    // Flags are stored as integers, and a nonzero value reads as true.
    return eng::PlayerPrefs::GetInt(key, def) != 0;
}
void SetFlag(const char* key, bool value) {
    eng::PlayerPrefs::SetInt(key, value ? 1 : 0);
}
}  // namespace

bool AccessManager::FirstAccess() {
    return GetFlag("FirstAccess", 1);
}
void AccessManager::SetFirstAccess(bool value) {
    SetFlag("FirstAccess", value);
}
bool AccessManager::RateApp() {
    return GetFlag("RateApp", 0);
}
void AccessManager::SetRateApp(bool value) {
    SetFlag("RateApp", value);
}
bool AccessManager::TodayRateApp() {
    return GetFlag("TodayRateApp", 0);
}
void AccessManager::SetTodayRateApp(bool value) {
    SetFlag("TodayRateApp", value);
}
bool AccessManager::Social() {
    return GetFlag("Social", 0);
}
void AccessManager::SetSocial(bool value) {
    SetFlag("Social", value);
}

int AccessManager::AccessDayNum() {
    return eng::PlayerPrefs::GetInt("AccessDayNum", 0);
}
void AccessManager::SetAccessDayNum(int value) {
    eng::PlayerPrefs::SetInt("AccessDayNum", value);
}
int AccessManager::AccessDayInRowNum() {
    return eng::PlayerPrefs::GetInt("AccessDayInRowNum", 1);
}
void AccessManager::SetAccessDayInRowNum(int value) {
    eng::PlayerPrefs::SetInt("AccessDayInRowNum", value);
}
int AccessManager::LastAccessYear() {
    // Until a visit is stored, year, month and day fall back to the release date, so the date
    // built from them is still a valid one.
    return eng::PlayerPrefs::GetInt("LastAccessYear", PublishManager::ReleaseDate().year);
}
void AccessManager::SetLastAccessYear(int value) {
    eng::PlayerPrefs::SetInt("LastAccessYear", value);
}
int AccessManager::LastAccessMonth() {
    return eng::PlayerPrefs::GetInt("LastAccessMonth", PublishManager::ReleaseDate().month);
}
void AccessManager::SetLastAccessMonth(int value) {
    eng::PlayerPrefs::SetInt("LastAccessMonth", value);
}
int AccessManager::LastAccessDay() {
    return eng::PlayerPrefs::GetInt("LastAccessDay", PublishManager::ReleaseDate().day);
}
void AccessManager::SetLastAccessDay(int value) {
    eng::PlayerPrefs::SetInt("LastAccessDay", value);
}
int AccessManager::LastAccessHour() {
    return eng::PlayerPrefs::GetInt("LastAccessHour", 0);
}
void AccessManager::SetLastAccessHour(int value) {
    eng::PlayerPrefs::SetInt("LastAccessHour", value);
}
int AccessManager::LastAccessMinute() {
    return eng::PlayerPrefs::GetInt("LastAccessMinute", 0);
}
void AccessManager::SetLastAccessMinute(int value) {
    eng::PlayerPrefs::SetInt("LastAccessMinute", value);
}

DateTime AccessManager::LastAccessDateTime() {
    // Seconds are not stored, so a visit at 10:15:40 reads back as 10:15:00 and the offline time
    // can come out up to 59 seconds long.
    return DateTime{LastAccessYear(), LastAccessMonth(),  LastAccessDay(),
                    LastAccessHour(), LastAccessMinute(), 0};
}

bool AccessManager::CheckAfterDayAccess() {
    // Compares today's midnight with the last visit, so it is the calendar day that counts: 23:50
    // followed by 00:10 is a new day after just 20 minutes.
    return Clock::Now().Date() > LastAccessDateTime();
}

bool AccessManager::CheckVeryNextDayAccess() {
    // Without this test a visit earlier today would pass below, because its difference is negative
    // and so under 24 hours.
    if (!CheckAfterDayAccess()) return false;
    // Measured from today 00:00: yesterday 18:30 gives 5.5 hours and passes, the day before at
    // 18:30 gives 29.5 hours and fails.
    return Clock::Now().Date() - LastAccessDateTime() < std::chrono::hours(24);
}

void AccessManager::UpdateLastAccess() {
    // One reading of the clock serves all five fields, so they cannot straddle a minute or
    // midnight.
    const DateTime now = Clock::Now();
    SetLastAccessYear(now.year);
    SetLastAccessMonth(now.month);
    SetLastAccessDay(now.day);
    SetLastAccessHour(now.hour);
    SetLastAccessMinute(now.minute);
}

std::chrono::seconds AccessManager::OfflineTime() {
    AccessManager* m = Instance();
    return m ? m->offlineTime : std::chrono::seconds{0};
}

void AccessManager::SetOfflineTime(std::chrono::seconds value) {
    // Without a live manager the value is dropped.
    if (AccessManager* m = eng::ServiceRegistry::Need<AccessManager>("AccessManager.SetOfflineTime"))
        m->offlineTime = value;
}

void AccessManager::Awake() {
    if (!gameObject()->world()->Services().Claim(this)) {
        // Another manager already holds the slot, so this one switches its object off and measures
        // nothing.
        gameObject()->SetActive(false);
        return;
    }
    offlineTime = Clock::Now() - LastAccessDateTime();
}

void AccessManager::Start() {
    // Just the manager that holds the slot may count, or one start could be counted twice.
    if (Instance() != this) return;
    if (!CheckAfterDayAccess()) return;
    // The day's bookkeeping is one change: one flush to disk, kept whole or not at all.
    eng::PlayerPrefs::WriteGroup group;
    // Must come before UpdateLastAccess, after which the last visit would be today and the streak
    // would restart at 1. A visit the day after a streak of 4 makes 5, while a missed day sets it
    // back to 1.
    SetAccessDayInRowNum(CheckVeryNextDayAccess() ? eng::PlayerPrefs::NextCount(AccessDayInRowNum()) : 1);
    UpdateLastAccess();
    SetAccessDayNum(eng::PlayerPrefs::NextCount(AccessDayNum()));
    SetTodayRateApp(false);
}

}  // namespace fw
