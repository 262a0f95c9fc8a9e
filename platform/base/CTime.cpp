// CTime over the C library's time functions; texts are formatted in the C locale whatever the
// process locale is, so they stay ASCII.
#include "platform/base/CTime.h"

#include "platform/base/CArchive.h"
#include "platform/os/Clock.h"
#include <cstdlib>
#include <ctime>
#include <locale.h>
#include <vector>

namespace {

// With TZ unset the C library looks at /etc/localtime again (a stat) on every conversion, which
// made the time stamps of a large capture import a third of its cost. Naming that same file in TZ
// keeps its zone and lets the library skip the look; a TZ the user set is left alone.
void NameDefaultZone()
{
    static const bool named = [] {
        if (!std::getenv("TZ"))
            setenv("TZ", ":/etc/localtime", 0);
        return true;
    }();
    (void)named;
}

bool LocalFields(std::int64_t time, std::tm& fields)
{
    const std::time_t t = std::time_t(time);
    NameDefaultZone();
    tzset(); // localtime_r need not notice a changed TZ by itself; mktime does
    return localtime_r(&t, &fields) != nullptr;
}

bool GmtFields(std::int64_t time, std::tm& fields)
{
    const std::time_t t = std::time_t(time);
    return gmtime_r(&t, &fields) != nullptr;
}

locale_t CLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return locale;
}

// An empty text when the time cannot be broken down, as the class library gives.
CString FormatFields(const char* format, bool valid, const std::tm& fields)
{
    if (!valid || !format || !*format)
        return CString();
    // strftime reports a full buffer and an empty result alike; grow a few times before taking the
    // result as empty.
    for (size_t size = 256; size <= 65536; size *= 4) {
        std::vector<char> buffer(size);
        const size_t n = strftime_l(buffer.data(), size, format, &fields, CLocale());
        if (n > 0)
            return CString(buffer.data(), int(n));
    }
    return CString();
}

} // namespace

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int dst)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = dst;
    fields.tm_wday = -1; // mktime sets it on success only: -1 is also a valid time
    NameDefaultZone();
    const std::time_t t = std::mktime(&fields);
    m_time = (t == std::time_t(-1) && fields.tm_wday == -1) ? 0 : std::int64_t(t);
}

CTime CTime::GetCurrentTime()
{
    return CTime(CurrentClock().WallSeconds());
}

int CTime::GetYear() const
{
    std::tm fields{};
    return LocalFields(m_time, fields) ? fields.tm_year + 1900 : 0;
}

int CTime::GetMonth() const
{
    std::tm fields{};
    return LocalFields(m_time, fields) ? fields.tm_mon + 1 : 0;
}

int CTime::GetDay() const
{
    std::tm fields{};
    return LocalFields(m_time, fields) ? fields.tm_mday : 0;
}

int CTime::GetHour() const
{
    std::tm fields{};
    return LocalFields(m_time, fields) ? fields.tm_hour : 0;
}

int CTime::GetMinute() const
{
    std::tm fields{};
    return LocalFields(m_time, fields) ? fields.tm_min : 0;
}

int CTime::GetSecond() const
{
    std::tm fields{};
    return LocalFields(m_time, fields) ? fields.tm_sec : 0;
}

int CTime::GetDayOfWeek() const
{
    std::tm fields{};
    return LocalFields(m_time, fields) ? fields.tm_wday + 1 : 0;
}

CString CTime::Format(const char* format) const
{
    std::tm fields{};
    const bool valid = LocalFields(m_time, fields);
    return FormatFields(format, valid, fields);
}

CString CTime::FormatGmt(const char* format) const
{
    std::tm fields{};
    const bool valid = GmtFields(m_time, fields);
    return FormatFields(format, valid, fields);
}

// The stored time is 32 bits of seconds since 1970 UTC, read back without sign (to 2106); a span
// is read back with its sign.
CArchive& operator<<(CArchive& ar, CTime time)
{
    return ar << DWORD(time.GetTime());
}

CArchive& operator>>(CArchive& ar, CTime& time)
{
    DWORD seconds = 0;
    ar >> seconds;
    time = CTime(std::int64_t(seconds));
    return ar;
}

CArchive& operator<<(CArchive& ar, CTimeSpan span)
{
    return ar << DWORD(span.GetTimeSpan());
}

CArchive& operator>>(CArchive& ar, CTimeSpan& span)
{
    LONG seconds = 0;
    ar >> seconds;
    span = CTimeSpan(std::int64_t(seconds));
    return ar;
}
