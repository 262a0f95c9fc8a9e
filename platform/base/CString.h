/*
 * Wraps one std::string and lets it stand in for a C string: null pointers given as text count as
 * empty in most places, and the object converts to const char* by itself. Short operations are
 * inline here, while those that must tell lead bytes from trail bytes are defined in the source
 * file. The Format templates build their text through FormatToStdString, and the specialisations
 * at the end let a CString be a format argument and a hash key. GetBuffer opens the bytes for
 * direct writing, and ReleaseBuffer must follow to set the length again.
 */
#pragma once
// The class library's string over code page 932 bytes. Searches, trimming and case mapping walk
// whole characters (a lead byte and its follower); Mid, Left and Right count bytes, as designed.
#include "platform/base/FormatArgs.h"
#include "platform/base/Types.h"
#include <compare>
#include <string>
#include <string_view>

// Copies are independent, since the only member is the std::string. Pointers obtained from an
// object hold only until it is next changed or destroyed.
class CString {
public:
    CString() = default;
    // Not explicit, so a literal or a null pointer can be passed wherever a CString is expected.
    CString(const char* text) : data_(text ? text : "") {}
    // Takes exactly length bytes, zero bytes included, so text must point to at least that many; a
    // negative length counts as 0.
    CString(const char* text, int length) : data_(text, size_t(length < 0 ? 0 : length)) {}
    // CString('-', 3) gives "---"; a repeat of 0 or less gives an empty string.
    CString(char ch, int repeat = 1) : data_(size_t(repeat < 0 ? 0 : repeat), ch) {}
    CString(const unsigned char* text) : CString(reinterpret_cast<const char*>(text)) {}
    // Explicit, unlike the pointer constructors, so a std::string does not turn into a CString
    // unasked.
    explicit CString(std::string text) : data_(std::move(text)) {}
    explicit CString(std::string_view text) : data_(text) {}

    int GetLength() const { return int(data_.size()); }
    BOOL IsEmpty() const { return data_.empty(); }
    void Empty() { data_.clear(); }
    // The index is a byte offset and is not checked; the caller keeps it from 0 to below
    // GetLength(). What comes back may be half of a double-byte character.
    char GetAt(int index) const { return data_[size_t(index)]; }
    void SetAt(int index, char ch) { data_[size_t(index)] = ch; }
    char operator[](int index) const { return data_[size_t(index)]; }
    // Gives the string's own buffer without copying, so the pointer must not be kept past the next
    // change.
    operator const char*() const { return data_.c_str(); }
    const char* GetString() const { return data_.c_str(); }
    const std::string& str() const { return data_; }

    CString& operator=(const char* text)
    {
        data_ = text ? text : "";
        return *this;
    }
    CString& operator=(char ch)
    {
        data_.assign(1, ch);
        return *this;
    }
    CString& operator+=(const CString& other)
    {
        data_ += other.data_;
        return *this;
    }
    CString& operator+=(const char* text)
    {
        if (text)
            data_ += text;
        return *this;
    }
    CString& operator+=(char ch)
    {
        data_ += ch;
        return *this;
    }
    // length must be 0 or more and covered by the bytes at text; zero bytes among them are
    // appended too.
    void Append(const char* text, int length) { data_.append(text, size_t(length)); }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.data_ + b.data_); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.data_ + (b ? b : "")); }
    // A friend and not a member, because the left operand is a plain pointer.
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.data_); }
    friend CString operator+(const CString& a, char b) { return CString(a.data_ + b); }
    friend CString operator+(char a, const CString& b) { return CString(a + b.data_); }

    // Compares all bytes, including any after a zero byte.
    friend bool operator==(const CString& a, const CString& b) { return a.data_ == b.data_; }
    friend bool operator==(const CString& a, const char* b) { return a.data_ == (b ? b : ""); }
    // The compiler derives <, <=, > and >= from this, and Compare's result against 0 supplies the
    // order. It is plain byte order, so "Z" comes before "a".
    friend std::strong_ordering operator<=>(const CString& a, const CString& b) { return a.Compare(b) <=> 0; }
    friend std::strong_ordering operator<=>(const CString& a, const char* b) { return a.Compare(b) <=> 0; }

    // Byte-wise comparison as unsigned bytes; CompareNoCase folds single-byte ASCII letters only.
    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;
    // The same byte order as Compare; no language rules are applied.
    int Collate(const char* text) const { return Compare(text); }

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    int Replace(char oldChar, char newChar);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);

    void TrimLeft();
    void TrimLeft(char target);
    void TrimLeft(const char* targets);
    void TrimRight();
    void TrimRight(char target);
    void TrimRight(const char* targets);
    void Trim()
    {
        // Cutting the end first leaves fewer bytes for TrimLeft to move to the front.
        TrimRight();
        TrimLeft();
    }

    // Positions are byte offsets; -1 when absent. A match never starts on a trail byte.
    int Find(char ch) const { return Find(ch, 0); }
    int Find(char ch, int start) const;
    int Find(const char* sub) const { return Find(sub, 0); }
    int Find(const char* sub, int start) const;
    int FindMbcsChar(unsigned int ch, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;

    template <class... A> void Format(const char* fmt, const A&... args)
    {
        // The new text is complete before data_ is replaced, so the string may be among its own
        // arguments, as in s.Format("%s!", s).
        data_ = FormatToStdString(fmt, args...);
    }
    template <class... A> void Format(UINT formatId, const A&... args)
    {
        CString fmt;
        // When the id has no entry, fmt stays empty and an empty format is used; the caller gets
        // no sign of it.
        fmt.LoadString(formatId);
        data_ = FormatToStdString(fmt, args...);
    }
    template <class... A> void AppendFormat(const char* fmt, const A&... args)
    {
        data_ += FormatToStdString(fmt, args...);
    }

    // Reads the string-table entry; FALSE (and the string unchanged) when there is none.
    BOOL LoadString(UINT id);

    // The caller may write minLength bytes, or the current length if that is greater, and then
    // calls ReleaseBuffer before using the string again.
    char* GetBuffer(int minLength);
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);
    // Gives back spare capacity, not text, and may move the buffer, so earlier pointers become
    // invalid.
    void FreeExtra() { data_.shrink_to_fit(); }

private:
    // May hold zero bytes; operations that pass only c_str() to a helper have no length to tell it
    // about bytes after the first one.
    std::string data_;
};

// Lets a CString be passed to Format as it is, without a cast to const char*. Only the pointer is
// handed over, so the argument ends at the first zero byte.
template <> inline FormatArg MakeFormatArg<CString>(const CString& value)
{
    FormatArg a;
    a.kind = FormatArg::kString;
    a.s = value.GetString();
    return a;
}

// Hashes the same bytes that operator== compares, so equal strings get equal hashes, as the
// unordered containers require.
template <> struct std::hash<CString> {
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
