// UTC and local broken-down times: the server's log stamps and the market's "today".
#include "platform/civil_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <time.h>

namespace sv::platform {
namespace {

// Holds the year and month as people write them, while weekday counts from Sunday as 0 and yearDay
// from 0: 1 January 1970, a Thursday, has weekday 4 and yearDay 0.
struct Broken {
    int year, month, day, hour, minute, second, weekday, yearDay;
};

// std::tm counts years from 1900 and months from 0, so only these two fields are shifted.
Broken broken(const std::tm& t) {
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
            t.tm_min,         t.tm_sec,     t.tm_wday, t.tm_yday};
}

bool operator==(const Broken& a, const Broken& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second && a.weekday == b.weekday &&
           a.yearDay == b.yearDay;
}

// GoogleTest finds this function through the namespace of Broken and uses it to show readable
// times when a comparison fails.
void PrintTo(const Broken& b, std::ostream* out) {
    *out << b.year << "-" << b.month << "-" << b.day << " " << b.hour << ":" << b.minute << ":"
         << b.second << " wday " << b.weekday << " yday " << b.yearDay;
}

// Sets the process's time zone for the test's length, and puts the old one back.
class TimeZone {
  public:
    explicit TimeZone(const char* zone) {
        // The value is copied at once, because the setenv below may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone() {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

  private:
    // Empty when TZ was not set at all, which the destructor restores by removing the variable; an
    // empty string would be a different setting.
    std::optional<std::string> old_;
};

// A POSIX rule in place of a zone name, so no time zone database is needed: summer time runs from
// the last Sunday in March to the last Sunday in October.
constexpr const char* London = "GMT0BST,M3.5.0/1,M10.5.0";

struct Moment {
    const char* name;
    std::time_t moment;
    Broken utc;
    Broken london;
};

const Moment Moments[] = {
    {"the epoch", 0, {1970, 1, 1, 0, 0, 0, 4, 0}, {1970, 1, 1, 0, 0, 0, 4, 0}},
    {"the last second of 1999",
     946684799,
     {1999, 12, 31, 23, 59, 59, 5, 364},
     {1999, 12, 31, 23, 59, 59, 5, 364}},
    {"a leap day", 951782400, {2000, 2, 29, 0, 0, 0, 2, 59}, {2000, 2, 29, 0, 0, 0, 2, 59}},
    {"a winter evening",
     1705361400,
     {2024, 1, 15, 23, 30, 0, 1, 14},
     {2024, 1, 15, 23, 30, 0, 1, 14}},
    // Summer time puts London on the next day already.
    {"a summer evening",
     1719876600,
     {2024, 7, 1, 23, 30, 0, 1, 182},
     {2024, 7, 2, 0, 30, 0, 2, 183}},
};

TEST(PlatformCivilTime, UtcAndLocalTimesOfKnownMoments) {
    const TimeZone zone(London);
    for (const Moment& m : Moments) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(broken(utcTime(m.moment)), m.utc);
        EXPECT_EQ(broken(localTime(m.moment)), m.london);
    }
    EXPECT_EQ(localTime(1719876600).tm_isdst, 1);
    EXPECT_EQ(localTime(1705361400).tm_isdst, 0);
}

TEST(PlatformCivilTime, UtcTimeIgnoresTheTimeZone) {
    // Five hours behind UTC in February, so midnight on the 29th is 19:00 on the 28th in local
    // time.
    const TimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(broken(utcTime(951782400)), (Broken{2000, 2, 29, 0, 0, 0, 2, 59}));
    EXPECT_EQ(broken(localTime(951782400)), (Broken{2000, 2, 28, 19, 0, 0, 1, 58}));
}

} // namespace
} // namespace sv::platform
