#pragma once
// The text forms of times, dates, numbers, colours and small lists in the data files, settings and
// host commands, and the two-character codes of upload file names.
#include "platform/base/CString.h"
#include "platform/base/CTime.h"
#include "platform/base/Collections.h"
#include "platform/base/Types.h"
#include <cstdint>
#include <vector>

// ---- Times and dates (local time) ----
// "YYYYMMDDhhmmss", the stamp of every text data file.
CString FormatTimeStamp14(const CTime& time);
// 1987-01-01 00:00:00 for a text that is not such a stamp of the years 1980 to 2035.
CTime ParseTimeStamp14(const CString& text);

// The stamps of one run of records (an import), read as ParseTimeStamp14 reads them. The records of
// a capture share few days: each day's midnight is converted once and the time of day added to it,
// except on a day of a clock change (summer time), whose stamps are converted one by one. The zone
// is the one in force while the run lasts.
class CStampTimes {
public:
    CTime Parse(const CString& text);

private:
    struct Day {
        int key = -1; // year, month and day; -1: none yet
        bool plain = false; // 24 hours long
        std::int64_t midnight = 0;
    };
    static constexpr size_t kDays = 512; // more days than a capture holds
    std::vector<Day> m_days = std::vector<Day>(kDays);
};
// "YYMMDD" and "YY/MM/DD".
CString FormatDate6(const CTime& time);
CString FormatDateSlashed(const CTime& time);
// Six digits with month 1..12 and day 1..31.
BOOL IsValidDate6(const char* text);
// YY below 80 is 20YY, else 19YY; the text is not checked (IsValidDate6 first).
CTime ParseDateYYMMDD(const char* text);

// ---- Numbers ----
CString ULongToString(DWORD n);
// strtoul in base 10: leading blanks, digits up to the first other character.
UINT StringToInt(const char* text);
// Billing amounts such as "1,234".
LONG ParseNumberWithCommas(const char* text);
// Number ranges "3,5-7,9" of article lists; the numbers are 16-bit.
void AppendNumberRange(CString& list, UINT first, UINT last);
// FALSE at the first item whose number is 0 or no number (or beyond 16 bits); the items before it
// are in out.
BOOL NormalizeNumberRanges(const char* text, CString& out);
// The item at position, which moves past it and a following ","; FALSE at the end of the list and
// where no number stands.
BOOL GetNextNumberRange(const char* list, int& position, WORD& first, WORD& last);

// ---- Colours ----
// "r,g,b".
CString FormatRgb(COLORREF color);
// A field that no "," ends (the blue one excepted) reads 0.
COLORREF ParseRgb(const CString& text);
// Four colours separated by ";"; FALSE with fewer than three ";" (the colours before it are set).
BOOL ParseColorQuad(const CString& text, COLORREF& text_, COLORREF& back, COLORREF& selText,
                    COLORREF& selBack);

// ---- Lists ----
CString JoinWithCommas(const CStringList& list);
// Items up to each ","; a trailing "," adds nothing, and a "," that begins the rest makes the rest
// one last item.
void SplitCommaList(const CString& text, CStringList& list);
// Items up to each tab; at least one item, a trailing tab adds nothing.
void SplitTabList(const CString& text, CStringList& list);
// Keeps an ascending list (CompareNoCase order) free of duplicates.
void InsertSortedUnique(CStringList& list, const CString& text);
// Up to five double-quoted fields ("" for a quote) joined by ","; empty and all-blank texts are
// left out.
CString FormatCsvFields5(const CString& field1, const CString& field2, const CString& field3,
                         const CString& field4, const CString& field5);
// FALSE for a line that is not such fields (or holds a sixth); the fields read are set, the
// others emptied.
BOOL ParseCsvFields5(const char* line, CString& field1, CString& field2, CString& field3, CString& field4,
                     CString& field5);
// The attachment line of a mail reservation: word ["/" number] blank "name","name"...
CString FormatAttachmentSpec(const CString& word, int number, const CStringArray& names);
void ParseAttachmentSpec(const char* line, CString& word, int& number, CStringArray& names);

// ---- Two-character codes ----
// The codes over "0-9A-Z" and the 46 half-width katakana, in four blocks: A x A, A x K, K x A,
// K x K.
int GetTwoCharCodeCount();
// Empty beyond the last code.
CString TwoCharCodeFromIndex(int index);
// -1 for fewer than two characters or a character of neither alphabet.
int TwoCharCodeToIndex(const char* code);
