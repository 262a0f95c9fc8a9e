#pragma once
// The class library's time value (seconds since 1970-01-01 UTC, shown in local time) and span.
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include <cstdint>

class CArchive;

class CTimeSpan {
public:
    CTimeSpan() = default;
    CTimeSpan(std::int64_t seconds) : m_span(seconds) {}
    CTimeSpan(LONG days, int hours, int minutes, int seconds)
        : m_span(((std::int64_t(days) * 24 + hours) * 60 + minutes) * 60 + seconds)
    {
    }
    LONG GetDays() const { return LONG(m_span / 86400); }
    LONG GetTotalHours() const { return LONG(m_span / 3600); }
    int GetHours() const { return int((m_span / 3600) % 24); }
    LONG GetTotalMinutes() const { return LONG(m_span / 60); }
    int GetMinutes() const { return int((m_span / 60) % 60); }
    LONG GetTotalSeconds() const { return LONG(m_span); }
    int GetSeconds() const { return int(m_span % 60); }
    std::int64_t GetTimeSpan() const { return m_span; }
    CTimeSpan operator+(CTimeSpan o) const { return CTimeSpan(m_span + o.m_span); }
    CTimeSpan operator-(CTimeSpan o) const { return CTimeSpan(m_span - o.m_span); }
    CTimeSpan& operator+=(CTimeSpan o)
    {
        m_span += o.m_span;
        return *this;
    }
    CTimeSpan& operator-=(CTimeSpan o)
    {
        m_span -= o.m_span;
        return *this;
    }
    auto operator<=>(const CTimeSpan&) const = default;

private:
    std::int64_t m_span = 0;
};

class CTime {
public:
    CTime() = default;
    CTime(std::int64_t time) : m_time(time) {}
    // Local time; dst < 0 lets the system decide. An impossible date gives time 0 ... as mktime would.
    CTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);

    // The one clock's wall time.
    static CTime GetCurrentTime();

    std::int64_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday
    // strftime-style, the C locale's names.
    CString Format(const char* format) const;
    CString FormatGmt(const char* format) const;

    CTime operator+(CTimeSpan span) const { return CTime(m_time + span.GetTimeSpan()); }
    CTime operator-(CTimeSpan span) const { return CTime(m_time - span.GetTimeSpan()); }
    CTimeSpan operator-(CTime other) const { return CTimeSpan(m_time - other.m_time); }
    CTime& operator+=(CTimeSpan span)
    {
        m_time += span.GetTimeSpan();
        return *this;
    }
    CTime& operator-=(CTimeSpan span)
    {
        m_time -= span.GetTimeSpan();
        return *this;
    }
    auto operator<=>(const CTime&) const = default;

private:
    std::int64_t m_time = 0;
};

// Stored as a DWORD of seconds, as the class library stores its 32-bit time.
CArchive& operator<<(CArchive& ar, CTime time);
CArchive& operator>>(CArchive& ar, CTime& time);
CArchive& operator<<(CArchive& ar, CTimeSpan span);
CArchive& operator>>(CArchive& ar, CTimeSpan& span);
