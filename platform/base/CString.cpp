/*
 * Edits and searches a std::string of code page 932 bytes, with every index and length counted in
 * bytes. Loops that change or drop characters step over a lead byte together with its follower,
 * because a follower can have the value of an ASCII letter or a backslash; a lead byte that ends
 * the string counts as a single byte. Searches hand the raw bytes to the Mbcs helpers and turn the
 * returned pointer back into an offset from the start of the string. Positions for cutting and
 * inserting are clamped to the string, while a search from a bad start returns -1.
 */
#include "platform/base/CString.h"

#include "platform/base/Mbcs.h"
#include "platform/base/Resources.h"
#include <algorithm>
#include <cstring>

namespace {
bool IsAsciiSpace(char c)
{
    // The range from tab to carriage return is 0x09 to 0x0D. No locale is consulted, and a
    // double-byte space does not count.
    return c == ' ' || (c >= '\t' && c <= '\r');
}
char AsciiUpper(char c)
{
    // Meant for single-byte characters only: applied to a trail byte it would turn the pair 0x83
    // 0x61 into 0x83 0x41, a different character.
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Returns -1, 0 or 1 and takes a null b as empty. The walk ends at the first zero byte. Folding
// goes to lower case, which matters for the signs between the cases: "A" sorts before "_" (0x41 <
// 0x5F) without folding, but after it with folding (0x61 > 0x5F).
int ByteCompare(const std::string& a, const char* b, bool foldCase)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a.c_str());
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;;) {
        bool lead = _ismbblead(*p) && p[1] != 0;
        unsigned c1 = *p, c2 = *q;
        if (foldCase && !lead && !(_ismbblead(*q) && q[1] != 0)) {
            c1 = BYTE(AsciiLower(char(c1)));
            c2 = BYTE(AsciiLower(char(c2)));
        }
        if (c1 != c2)
            return c1 < c2 ? -1 : 1;
        if (c1 == 0)
            return 0;
        // The lead bytes are equal here, so q[1] is readable too. Trail bytes are compared
        // unfolded, which keeps 0x83 0x41 and 0x83 0x61 different even in CompareNoCase.
        if (lead) {
            if (p[1] != q[1])
                return p[1] < q[1] ? -1 : 1;
            p += 2;
            q += 2;
        } else {
            ++p;
            ++q;
        }
    }
}
} // namespace

int CString::Compare(const char* text) const
{
    return ByteCompare(data_, text, false);
}
int CString::CompareNoCase(const char* text) const
{
    return ByteCompare(data_, text, true);
}

CString CString::Mid(int first) const
{
    // Using max keeps a negative first from enlarging the count. A first past the end gives a
    // negative count, which the other overload clamps to 0.
    return Mid(first, GetLength() - std::max(first, 0));
}

CString CString::Mid(int first, int count) const
{
    // first must be clamped before count, whose limit depends on it. With 5 bytes, Mid(3, 10)
    // becomes (3, 2) and Mid(9, 1) becomes (5, 0), an empty string; without the clamp substr would
    // throw. Mid(-2, 3) gives the first three bytes, as the count is not shortened.
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(data_.substr(size_t(first), size_t(count)));
}

CString CString::Left(int count) const
{
    return CString(data_.substr(0, size_t(std::clamp(count, 0, GetLength()))));
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(data_.substr(data_.size() - size_t(count)));
}

CString CString::SpanIncluding(const char* set) const
{
    // The span is a byte length, which is what Left expects.
    return Left(int(MbcsSpan(data_.c_str(), set)));
}
CString CString::SpanExcluding(const char* set) const
{
    return Left(int(MbcsSpanExcluding(data_.c_str(), set)));
}

void CString::MakeUpper()
{
    for (size_t i = 0; i < data_.size(); ++i) {
        // Skips the trail byte, so that one in the range of the small letters is not changed.
        if (_ismbblead(BYTE(data_[i])) && i + 1 < data_.size())
            ++i;
        else
            data_[i] = AsciiUpper(data_[i]);
    }
}

void CString::MakeLower()
{
    for (size_t i = 0; i < data_.size(); ++i) {
        if (_ismbblead(BYTE(data_[i])) && i + 1 < data_.size())
            ++i;
        else
            data_[i] = AsciiLower(data_[i]);
    }
}

void CString::MakeReverse()
{
    // Characters are reversed whole, so a double-byte character keeps its byte order.
    std::string out;
    out.reserve(data_.size());
    for (size_t i = 0; i < data_.size();) {
        size_t n = (_ismbblead(BYTE(data_[i])) && i + 1 < data_.size()) ? 2 : 1;
        // Putting each character in front reverses the order: 41 83 5C becomes 41, then 83 5C 41.
        // Every insertion shifts the bytes already there, so the cost grows with the square of the
        // length.
        out.insert(0, data_, i, n);
        i += n;
    }
    data_ = std::move(out);
}

int CString::Replace(char oldChar, char newChar)
{
    int count = 0;
    for (size_t i = 0; i < data_.size(); ++i) {
        // A trail byte equal to oldChar is passed over, so replacing a backslash (0x5C) leaves the
        // pair 0x83 0x5C whole.
        if (_ismbblead(BYTE(data_[i])) && i + 1 < data_.size()) {
            ++i;
        } else if (data_[i] == oldChar) {
            data_[i] = newChar;
            ++count;
        }
    }
    return count;
}

int CString::Replace(const char* oldText, const char* newText)
{
    size_t oldLength = oldText ? std::strlen(oldText) : 0;
    // An empty search text would match everywhere without moving p, and the loop would not end.
    if (oldLength == 0)
        return 0;
    // data_ stays untouched until the end, so oldText and newText may point into this string.
    // Inserted text is not searched again: replacing "aa" with "b" in "aaa" gives "ba" and a count
    // of 1.
    std::string out;
    int count = 0;
    const char* p = data_.c_str();
    const char* end = p + data_.size();
    while (p < end) {
        if (std::strncmp(p, oldText, oldLength) == 0) {
            out += newText ? newText : "";
            p += oldLength;
            ++count;
        } else {
            // Moves on by a whole character, so the next comparison does not begin on a trail
            // byte.
            const char* next = _tcsinc(p);
            out.append(p, next);
            p = next;
        }
    }
    data_ = std::move(out);
    return count;
}

int CString::Remove(char ch)
{
    std::string out;
    int count = 0;
    for (size_t i = 0; i < data_.size(); ++i) {
        if (_ismbblead(BYTE(data_[i])) && i + 1 < data_.size()) {
            // Both bytes of a pair are copied without comparing either of them to ch.
            out += data_[i];
            out += data_[++i];
        } else if (data_[i] == ch) {
            ++count;
        } else {
            out += data_[i];
        }
    }
    data_ = std::move(out);
    return count;
}

int CString::Insert(int index, char ch)
{
    // The index is a byte offset, so one that falls between a lead byte and its follower splits
    // that character.
    index = std::clamp(index, 0, GetLength());
    data_.insert(size_t(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text)
{
    index = std::clamp(index, 0, GetLength());
    data_.insert(size_t(index), text ? text : "");
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // A negative index moves to 0 and count stays as it is, so Delete(-3, 2) removes the first two
    // bytes. erase itself stops at the end of the string when count reaches further.
    if (index < 0)
        index = 0;
    if (count > 0 && index < GetLength())
        data_.erase(size_t(index), size_t(count));
    return GetLength();
}

void CString::TrimLeft()
{
    // No lead-byte test is needed: ASCII spaces lie below the lead bytes, and the scan stops at
    // the first other byte.
    size_t i = 0;
    while (i < data_.size() && IsAsciiSpace(data_[i]))
        ++i;
    data_.erase(0, i);
}

void CString::TrimLeft(char target)
{
    size_t i = 0;
    while (i < data_.size() && data_[i] == target)
        ++i;
    data_.erase(0, i);
}

void CString::TrimLeft(const char* targets)
{
    data_.erase(0, MbcsSpan(data_.c_str(), targets));
}

namespace {
// Walks whole characters and cuts after the last one that is not trimmed.
template <class Pred> void TrimRightWhere(std::string& data, Pred trimmed)
{
    // Seen from the end, a byte cannot be told to be a trail byte or a character of its own, hence
    // the walk from the front. For 83 5C 5C and a backslash target, the pair sets keep to 2, the
    // last byte is trimmed, and 83 5C remains. If everything is trimmed, keep stays 0.
    size_t keep = 0;
    for (size_t i = 0; i < data.size();) {
        size_t n = (_ismbblead(BYTE(data[i])) && i + 1 < data.size()) ? 2 : 1;
        if (!trimmed(data.c_str() + i, n))
            keep = i + n;
        i += n;
    }
    data.resize(keep);
}
} // namespace

void CString::TrimRight()
{
    TrimRightWhere(data_, [](const char* p, size_t n) { return n == 1 && IsAsciiSpace(*p); });
}

void CString::TrimRight(char target)
{
    TrimRightWhere(data_, [target](const char* p, size_t n) { return n == 1 && *p == target; });
}

void CString::TrimRight(const char* targets)
{
    TrimRightWhere(data_, [targets](const char* p, size_t n) {
        // MbcsSpan needs a terminated text, so the character is copied out; it is in the set when
        // the span covers all of its n bytes.
        std::string one(p, n);
        return MbcsSpan(one.c_str(), targets) == n;
    });
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    // BYTE prevents sign extension: where char is signed, 0xB1 would otherwise arrive as
    // 0xFFFFFFB1. The search sees nothing before start, so start should be the first byte of a
    // character.
    const char* hit = MbcsFindChar(data_.c_str() + start, data_.size() - size_t(start), BYTE(ch));
    return hit ? int(hit - data_.c_str()) : -1;
}

int CString::Find(const char* sub, int start) const
{
    // Unlike the search for a single character, this one accepts a start equal to the length,
    // which searches an empty rest.
    if (start < 0 || start > GetLength())
        return -1;
    const char* hit = MbcsFindString(data_.c_str() + start, data_.size() - size_t(start), sub ? sub : "");
    return hit ? int(hit - data_.c_str()) : -1;
}

int CString::FindMbcsChar(unsigned int ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    // ch is passed at full width, so it can name a double-byte character, which Find(char) cannot.
    const char* hit = MbcsFindChar(data_.c_str() + start, data_.size() - size_t(start), ch);
    return hit ? int(hit - data_.c_str()) : -1;
}

int CString::ReverseFind(char ch) const
{
    const char* hit = MbcsFindLastChar(data_.c_str(), BYTE(ch));
    return hit ? int(hit - data_.c_str()) : -1;
}

int CString::FindOneOf(const char* set) const
{
    const char* hit = MbcsFindOneOf(data_.c_str(), set ? set : "");
    return hit ? int(hit - data_.c_str()) : -1;
}

BOOL CString::LoadString(UINT id)
{
    const char* text = LoadStringResource(id);
    if (!text)
        return FALSE;
    data_ = text;
    return TRUE;
}

char* CString::GetBuffer(int minLength)
{
    // Only ever grows the string, filling with zero bytes. Until ReleaseBuffer is called,
    // GetLength includes that filling: after GetBuffer(260) on "abc" it returns 260.
    if (minLength > GetLength())
        data_.resize(size_t(minLength));
    return data_.data();
}

char* CString::GetBufferSetLength(int length)
{
    // Unlike GetBuffer, this also cuts a longer text down to length.
    data_.resize(size_t(length < 0 ? 0 : length));
    return data_.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative length means up to the first zero byte, so a buffer holding zero bytes as data
    // needs its length passed explicitly.
    if (newLength < 0)
        newLength = int(std::strlen(data_.c_str()));
    data_.resize(size_t(newLength));
}
