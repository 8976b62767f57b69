#pragma once
#include <chrono>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Reflection.h"
#include "framework/services/DateTime.h"

namespace fw {

/// Counts the days on which the player came back (distinct and in a row) in the preference store,
/// and how long the player was away. The clock is fw::Clock; defaults come from the release date.
class AccessManager : public eng::Behaviour {
    DALGONA_COMPONENT(AccessManager, eng::Behaviour)
  public:
    /// The live manager, or null.
    static AccessManager* Instance();

    /// "FirstAccess" (default true).
    static bool FirstAccess();
    /// Stores "FirstAccess".
    static void SetFirstAccess(bool value);
    /// "RateApp": the player has submitted a rating.
    static bool RateApp();
    /// Stores "RateApp".
    static void SetRateApp(bool value);
    /// "TodayRateApp": rating flag of the current day, cleared on every new day.
    static bool TodayRateApp();
    /// Stores "TodayRateApp".
    static void SetTodayRateApp(bool value);
    /// "Social": the player took the character on the social screen.
    static bool Social();
    /// Stores "Social".
    static void SetSocial(bool value);
    /// "AccessDayNum": distinct days on which the app was started.
    static int AccessDayNum();
    /// Stores "AccessDayNum".
    static void SetAccessDayNum(int value);
    /// "AccessDayInRowNum": length of the current run of consecutive days (default 1).
    static int AccessDayInRowNum();
    /// Stores "AccessDayInRowNum".
    static void SetAccessDayInRowNum(int value);
    /// "LastAccessYear" (default: the release year).
    static int LastAccessYear();
    /// Stores "LastAccessYear".
    static void SetLastAccessYear(int value);
    /// "LastAccessMonth" (default: the release month).
    static int LastAccessMonth();
    /// Stores "LastAccessMonth".
    static void SetLastAccessMonth(int value);
    /// "LastAccessDay" (default: the release day).
    static int LastAccessDay();
    /// Stores "LastAccessDay".
    static void SetLastAccessDay(int value);
    /// "LastAccessHour" (default 0).
    static int LastAccessHour();
    /// Stores "LastAccessHour".
    static void SetLastAccessHour(int value);
    /// "LastAccessMinute" (default 0).
    static int LastAccessMinute();
    /// Stores "LastAccessMinute".
    static void SetLastAccessMinute(int value);

    /// The last visit from the five keys, seconds 0.
    static DateTime LastAccessDateTime();
    /// The last visit was on an earlier calendar day than today.
    static bool CheckAfterDayAccess();
    /// The last visit was yesterday (less than one whole day before today 00:00).
    static bool CheckVeryNextDayAccess();
    /// Stores now as the last visit.
    static void UpdateLastAccess();
    /// Local now minus the last visit, as measured at creation before this start's own update.
    /// The live manager's figure; 0 without one.
    static std::chrono::seconds OfflineTime();
    /// Replaces the live manager's OfflineTime.
    static void SetOfflineTime(std::chrono::seconds value);

    /// Claims Instance and measures OfflineTime.
    void Awake() override;
    /// Frees the service slot.
    void OnDestroy() override;
    /// Counts the day when this is the first start of a new calendar day.
    void Start() override;

  private:
    std::chrono::seconds offlineTime{0};
};

}  // namespace fw
