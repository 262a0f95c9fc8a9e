#pragma once
// What every resource statement reads with: tokens, keywords, commas, numbers of a given width,
// style expressions, texts, names, BEGIN ... END, and faults that name the file and line.
#include "platform/rc/RcPreprocessor.h"
#include <cstdint>
#include <string>

// A name or an ordinal as resources hold them: a menu, class or title field of a dialog
// template, or the name of a resource.
struct RcNameOrOrdinal {
    bool isOrdinal = false;
    std::uint16_t ordinal = 0;
    std::string text; // UTF-8
};

class RcReader {
public:
    explicit RcReader(RcPreprocessor& tokens) : tokens_(tokens) {}

    const RcToken& Peek() { return tokens_.Peek(); }
    RcToken Next() { return tokens_.Next(); }

    // Keywords of resource scripts ignore ASCII case.
    static bool IsKeyword(const RcToken& token, const char* keyword);
    static bool IsPunct(const RcToken& token, const char* text);
    static std::string Describe(const RcToken& token);

    bool PeekKeyword(const char* keyword) { return IsKeyword(Peek(), keyword); }
    bool PeekComma() { return IsPunct(Peek(), ","); }
    // Consumes a comma when one follows.
    bool SkipComma();
    void ExpectComma(const std::string& after);

    std::uint32_t Expression();
    // An expression that fits 16 bits, unsigned or negative (-1 is 0xFFFF).
    std::uint16_t Word(const std::string& what);
    // A dialog coordinate: a signed 16-bit value.
    std::int16_t Coordinate(const std::string& what);
    // Terms joined by "|"; a term after NOT clears its bits from what is built so far, which
    // starts at the statement's default.
    std::uint32_t Style(std::uint32_t initial);

    RcToken ExpectString(const std::string& what);
    std::u16string Utf16(const RcToken& string);
    // A resource name: a number or a #define symbol gives an ordinal; a string, or a name that is
    // no symbol, gives a string name in upper case, as the Win32 resource compiler stores it.
    RcNameOrOrdinal Name(const std::string& what);

    // Memory flags are meaningless for resources linked in as data.
    void SkipLoadOptions();
    void ExpectBegin(const std::string& statement);
    // Consumes END or "}"; end of file inside a block is an error.
    bool AtBlockEnd();

    [[noreturn]] static void Fail(const RcToken& at, const std::string& message);

private:
    RcPreprocessor& tokens_;
};
