/*
 * Fills text templates with names, IDs and the parts of a moment, and lays fields out in columns;
 * a separate part turns a comma list of addresses into a mail's address lines. FillTemplate drives
 * the first part: it calls ExpandPiece until the template ends, and ExpandPiece asks
 * PlaceholderValue for the value of a letter after "%". A marker describes the text that follows
 * it, so FillTemplate carries its alignment and width over to the next piece. Lengths are in
 * bytes, which makes a two-byte kanji two columns wide.
 */
#include "editor/WizardTemplate.h"

#include "core/AreaCodes.h"
#include "core/TextUtils.h"
#include "platform/base/Collections.h"
#include "platform/base/Mbcs.h"

#include <cstdio>

namespace {

constexpr const char* kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kMonthsUpper[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                          "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
constexpr const char* kDays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kDaysUpper[7] = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                       "THURSDAY", "FRIDAY", "SATURDAY"};
constexpr const char* kDayKanji[7] = {"日", "月", "火", "水", "木", "金", "土"};

// Widths above this count as this; digits beyond it cannot change the field.
constexpr int kMaxFieldWidth = 100;
constexpr int kToLineLimit = 80;

CString Number(const char* format, int value)
{
    // Sixteen bytes hold any int in the formats used here: the longest, -2147483648, takes 11 and
    // the terminator.
    char buffer[16];
    snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The room number of a sub-area key: blanks skipped, the digits up to the first other byte.
int RoomNumberOf(const CString& subArea)
{
    // The four bytes passed over are the "ROOM" that IsForumRoom tests for. A key no longer than
    // that reads as an empty string and gives 0; "ROOM 12" gives 12.
    const char* p = subArea.GetLength() > 4 ? subArea.GetString() + 4 : "";
    while (*p == ' ' || *p == '\t')
        ++p;
    long long number = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // Growth stops at the int limit, so a long row of digits cannot overflow even the long
        // long: 9999999999 is still taken in, further digits are passed over, and the result is
        // 2147483647.
        if (number < 0x7fffffff)
            number = number * 10 + (*p - '0');
    }
    return number > 0x7fffffff ? 0x7fffffff : int(number);
}

int MarkerAlignment(char c)
{
    switch (c) {
    case '+':
        return kPieceRight;
    case '-':
        return kPieceLeft;
    case '=':
        return kPieceCentre;
    case '/':
        return kPieceLineBreak;
    default:
        // Not 0, which is kPieceEndOfTemplate; ExpandPiece takes any value from 0 up as a marker.
        return -1;
    }
}

void Pad(CString& piece, int width, int alignment)
{
    // Text as long as the field or longer stays whole; nothing is cut.
    const int missing = width - piece.GetLength();
    if (missing <= 0)
        return;
    // When centring has an odd number of blanks to share, the extra one goes to the right: 5
    // missing give 2 before and 3 after.
    if (alignment == kPieceRight)
        piece = CString(' ', missing) + piece;
    else if (alignment == kPieceCentre)
        piece = CString(' ', missing / 2) + piece + CString(' ', missing - missing / 2);
    else
        piece += CString(' ', missing);
}

// The length of the output's last line, from its last line feed.
int CurrentLineLength(const CString& text)
{
    // Without a line feed ReverseFind gives -1, and the whole text counts as the line.
    const int lf = text.ReverseFind('\n');
    return text.GetLength() - (lf + 1);
}

} // namespace

BOOL CWizardTemplate::IsForumRoom() const
{
    return IsForumArea(m_strArea) && m_strSubArea.Left(4) == "ROOM";
}

BOOL CWizardTemplate::PlaceholderValue(char code, CString& value) const
{
    const int year = m_Moment.GetYear();
    // CTime counts months from 1 and weekdays from 1 for Sunday, while the tables start at 0. They
    // are indexed unchecked, so the moment must be a valid one.
    const int month = m_Moment.GetMonth() - 1;
    const int day = m_Moment.GetDay();
    const int hour = m_Moment.GetHour();
    const int minute = m_Moment.GetMinute();
    const int weekday = m_Moment.GetDayOfWeek() - 1;
    const bool pm = hour >= 12;
    switch (code) {
    case 'n': value = TrimRightBlanks(m_strOwnHandle); break;
    case 'N': value = TrimRightBlanks(m_strPartnerHandle); break;
    case 'i': value = m_strOwnId; break;
    case 'I': value = m_strPartnerId; break;
    // Outside a forum's room %F and %R are still known letters with an empty value, so they vanish
    // from the text; an unknown letter would be printed by ExpandPiece.
    case 'F': value = IsForumRoom() ? m_strArea : CString(); break;
    case 'R': value = IsForumRoom() ? Number("%d", RoomNumberOf(m_strSubArea)) : CString(); break;
    case 'X': value = m_strSourceNumber; break;
    case 'Y': value = Number("%d", year); break;
    case 'y': value = Number("%02d", year % 100); break;
    case 'M': value = Number("%02d", month + 1); break;
    case 'm': value = Number("%d", month + 1); break;
    case 'p': value = CString(kMonths[month]).Left(3); break;
    case 'P': value = CString(kMonthsUpper[month]).Left(3); break;
    case 'o': value = kMonths[month]; break;
    case 'O': value = kMonthsUpper[month]; break;
    case 'D': value = Number("%02d", day); break;
    case 'd': value = Number("%d", day); break;
    case 'W': value = kDayKanji[weekday]; break;
    case 'w':
    case 'v': value = CString(kDays[weekday]).Left(3); break;
    case 'V': value = CString(kDaysUpper[weekday]).Left(3); break;
    case 'u': value = kDays[weekday]; break;
    case 'U': value = kDaysUpper[weekday]; break;
    case 'H': value = Number("%02d", hour); break;
    case 'h': value = Number("%d", hour); break;
    // The 12-hour forms run from 0 to 11: 13 o'clock is 01, and noon and midnight are both 00,
    // told apart only by the morning and afternoon placeholders.
    case 'G': value = Number("%02d", hour % 12); break;
    case 'g': value = Number("%d", hour % 12); break;
    case 'T': value = Number("%02d", minute); break;
    case 't': value = Number("%d", minute); break;
    case 'A': value = pm ? "午後" : "午前"; break;
    case 'B': value = pm ? "PM" : "AM"; break;
    case 'a': value = pm ? "p.m." : "a.m."; break;
    case 'b': value = pm ? "pm" : "am"; break;
    default: return FALSE;
    }
    return TRUE;
}

CString CWizardTemplate::ExpandPiece(const char*& cursor, const char* end, int& alignment, int& width) const
{
    alignment = kPieceEndOfTemplate;
    width = 0;
    bool relative = false;
    CString out;
    enum { kPlain, kPercent, kHash, kDigits } state = kPlain;
    bool afterLead = false;
    while (cursor < end) {
        const char c = *cursor++;
        // A trail byte is copied without being looked at. Some trail bytes also lie in the
        // lead-byte range; tested as one, such a byte would swallow the character after it,
        // perhaps a "%".
        if (afterLead) {
            out += c;
            afterLead = false;
            state = kPlain;
            continue;
        }
        if (IsDBCSLeadByte(BYTE(c))) {
            out += c;
            afterLead = true;
            state = kPlain;
            continue;
        }
        if (state == kPlain) {
            if (c == '%')
                state = kPercent;
            else
                out += c;
            continue;
        }
        const int marker = MarkerAlignment(c);
        if (state == kPercent) {
            CString value;
            if (c == '#') {
                relative = true;
                width = 0;
                state = kHash;
            } else if (c == '%') {
                out += '%';
                state = kPlain;
            } else if (c >= '0' && c <= '9') {
                width = c - '0';
                state = kDigits;
            } else if (marker >= 0) {
                // Only directly after "%" does "/" break the line; after "#" or digits it is
                // printed as text.
                alignment = marker;
                break;
            } else {
                if (PlaceholderValue(c, value))
                    out += value;
                else
                    out += c;
                state = kPlain;
            }
            continue;
        }
        if (c >= '0' && c <= '9') {
            // A width below 100 still takes a digit, so 99 and a 9 give 999; the next digit sets
            // it to 100. The int cannot overflow, and FillTemplate caps what is left.
            width = width >= kMaxFieldWidth ? kMaxFieldWidth : width * 10 + (c - '0');
            state = kDigits;
        } else if (marker >= 0 && marker != kPieceLineBreak) {
            alignment = marker;
            break;
        } else {
            // A field begun but not ended by a marker is dropped, and only the character that
            // broke it off is printed: "%12x" gives "x".
            out += c;
            state = kPlain;
        }
    }
    // The sign is how "#" reaches FillTemplate. "%#+" without digits gives 0, which pads nothing.
    if (relative)
        width = -width;
    return out;
}

// With "%6+abc" the first turn gets an empty piece, right alignment and width 6; the second gets
// "abc" and pads it to six bytes, three blanks in front.
CString CWizardTemplate::FillTemplate(const CString& text) const
{
    CString output, line;
    int pendingAlignment = kPieceLeft;
    int pendingWidth = 0;
    const char* cursor = text.GetString();
    const char* end = cursor + text.GetLength();
    for (;;) {
        int alignment = 0, width = 0;
        CString piece = ExpandPiece(cursor, end, alignment, width);
        int w = pendingWidth;
        const bool relative = w < 0;
        if (relative)
            w = -w;
        // For a relative field the cap applies to the target column, before the line's length is
        // taken off. "%#20-" after 5 bytes of line leaves a width of 15, and 0 when the line has
        // already passed column 20.
        if (w > kMaxFieldWidth)
            w = kMaxFieldWidth;
        if (relative)
            w = w > line.GetLength() ? w - line.GetLength() : 0;
        Pad(piece, w, pendingAlignment);
        line += piece;
        if (alignment == kPieceLineBreak) {
            // Trimming waits for the whole line, because blanks at the end of a piece are the gap
            // before the next one.
            output += TrimRightBlanks(line) + "\r\n";
            line.Empty();
            pendingAlignment = kPieceLeft;
            pendingWidth = 0;
            continue;
        }
        if (alignment == kPieceEndOfTemplate) {
            output += TrimRightBlanks(line);
            // The test keeps an empty result empty. After a closing "%/" the last line is empty,
            // and this adds one blank line to the text.
            if (!output.IsEmpty())
                output += "\r\n";
            return output;
        }
        pendingAlignment = alignment;
        pendingWidth = width;
    }
}

BOOL IsSeparateAddress(const CString& address)
{
    if (BeginsWith(address, "INET:") || BeginsWith(address, "CCM:"))
        return TRUE;
    // Tested before the ID check, so such an address gets its own line whatever IsValidUserId says
    // of it.
    if (address.GetLength() >= 2 && address[0] == 'F' && address[1] >= '0' && address[1] <= '9')
        return TRUE;
    return address.GetLength() != 8 || !IsValidUserId(address);
}

CString BuildToLines(const CString& destination)
{
    CStringArray addresses;
    for (int start = 0; start <= destination.GetLength();) {
        int comma = destination.Find(',', start);
        if (comma < 0)
            comma = destination.GetLength();
        // Empty entries are skipped: "A,,B," gives A and B.
        if (comma > start)
            addresses.Add(destination.Mid(start, comma - start));
        start = comma + 1;
    }
    CString out;
    for (int i = 0; i < addresses.GetSize(); ++i) {
        if (IsSeparateAddress(addresses[i]))
            out += "TO:" + addresses[i] + "\r\n";
    }
    // The separate lines above all end in CR LF, so CurrentLineLength below measures the joined
    // line alone.
    bool joined = false;
    for (int i = 0; i < addresses.GetSize(); ++i) {
        const CString& id = addresses[i];
        if (IsSeparateAddress(id))
            continue;
        if (!joined) {
            out += "TO:" + id;
            joined = true;
            continue;
        }
        out += ",";
        // The comma stays on the line that is broken off. IDs have 8 bytes, so the first line
        // takes eight: "TO:", 64 bytes and 7 commas make 74, one more comma 75, and another ID
        // would pass 80. Later lines have no "TO:" and also take eight, since 72 + 8 reaches the
        // limit.
        if (CurrentLineLength(out) + id.GetLength() >= kToLineLimit)
            out += "\r\n";
        out += id;
    }
    if (joined)
        out += "\r\n";
    return out;
}
