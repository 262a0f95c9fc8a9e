/*
 * Builds the small parsing steps of resource statements on the token stream of the preprocessor.
 * Peek looks at a token and Next takes it, so an optional part is tested with Peek before it is
 * taken. The Expect methods take a token first and fail if it is the wrong one. Numbers come from
 * the shared expression evaluator and are then checked against the width the field has. Faults end
 * in Fail, which throws with the file and line of the token it is given.
 */
#include "platform/rc/RcReader.h"
#include "platform/rc/RcError.h"
#include "platform/rc/RcText.h"
#include <algorithm>
#include <iterator>
#include <optional>

bool RcReader::IsKeyword(const RcToken& token, const char* keyword)
{
    if (token.kind != RcTokenKind::Name)
        return false;
    size_t i = 0;
    for (; keyword[i]; ++i) {
        // A token shorter than the keyword yields a zero here, which matches no keyword character,
        // so "EN" fails against "END" on the third round. Only the token is folded to upper case;
        // keywords must be passed in capitals.
        char c = i < token.text.size() ? token.text[i] : '\0';
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c != keyword[i])
            return false;
    }
    // The loop proves only a common beginning; the length check rejects "ENDING" for "END".
    return i == token.text.size();
}

bool RcReader::IsPunct(const RcToken& token, const char* text)
{
    return token.kind == RcTokenKind::Punct && token.text == text;
}

std::string RcReader::Describe(const RcToken& token)
{
    switch (token.kind) {
    case RcTokenKind::End:
        return "end of file";
    case RcTokenKind::String:
        return "a string";
    default:
        return "'" + token.text + "'";
    }
}

bool RcReader::SkipComma()
{
    if (!PeekComma())
        return false;
    Next();
    return true;
}

void RcReader::ExpectComma(const std::string& after)
{
    RcToken token = Next();
    if (!IsPunct(token, ","))
        Fail(token, "',' expected after " + after + ", found " + Describe(token));
}

std::uint32_t RcReader::Expression()
{
    return RcEvaluateExpression(tokens_, tokens_);
}

std::uint16_t RcReader::Word(const std::string& what)
{
    // Copied before the expression is read, so that a fault points at its first token.
    RcToken at = Peek();
    std::uint32_t value = Expression();
    // Negative values arrive wrapped to 32 bits. -1 is 0xFFFFFFFF and becomes 0xFFFF, -32768 is
    // 0xFFFF8000 and just passes, while 65536 and -32769 (0xFFFF7FFF) fall in the refused gap.
    if (value > 0xFFFF && value < 0xFFFF8000u)
        Fail(at, what + " " + std::to_string(value) + " does not fit 16 bits");
    return std::uint16_t(value);
}

std::int16_t RcReader::Coordinate(const std::string& what)
{
    RcToken at = Peek();
    // Read as signed, so 0xFFFFFFFF is -1 and in range, but 0xFFFF is 65535 and refused, unlike in
    // Word.
    std::int32_t value = std::int32_t(Expression());
    if (value < -32768 || value > 32767)
        Fail(at, what + " " + std::to_string(value) + " out of range");
    return std::int16_t(value);
}

std::uint32_t RcReader::Style(std::uint32_t initial)
{
    std::uint32_t style = initial;
    for (;;) {
        if (PeekKeyword("NOT")) {
            Next();
            // Terms apply from left to right, so order matters: from 0x5, "NOT 4 | 8" gives 0x1
            // and then 0x9, while "4 | NOT 4" ends with the bit clear.
            style &= ~RcEvaluateTerm(tokens_, tokens_);
        } else {
            style |= RcEvaluateTerm(tokens_, tokens_);
        }
        if (!IsPunct(Peek(), "|"))
            return style;
        Next();
    }
}

RcToken RcReader::ExpectString(const std::string& what)
{
    RcToken token = Next();
    if (token.kind != RcTokenKind::String)
        Fail(token, what + " expected, found " + Describe(token));
    return token;
}

std::u16string RcReader::Utf16(const RcToken& string)
{
    std::optional<std::u16string> text = RcUtf8ToUtf16(string.text);
    if (!text)
        Fail(string, "text is not valid UTF-8");
    return *text;
}

RcNameOrOrdinal RcReader::Name(const std::string& what)
{
    RcToken token = Peek();
    RcNameOrOrdinal name;
    // The symbol test comes first because a defined name and a plain one look the same to the
    // lexer.
    if (token.kind == RcTokenKind::String ||
        (token.kind == RcTokenKind::Name && !tokens_.IsSymbol(token.text))) {
        Next();
        if (token.text.empty())
            Fail(token, what + " is empty");
        if (!RcUtf8ToUtf16(token.text))
            Fail(token, what + " is not valid UTF-8");
        // Only ASCII letters are folded, so the text stays the valid UTF-8 that was just checked.
        name.text = RcAsciiUpper(token.text);
        return name;
    }
    if (token.kind != RcTokenKind::Name && token.kind != RcTokenKind::Number)
        Fail(token, what + " expected, found " + Describe(token));
    Next();
    std::uint32_t value = token.kind == RcTokenKind::Number ? token.number : tokens_.SymbolValue(token);
    if (value > 0xFFFF)
        Fail(token, what + " " + std::to_string(value) + " out of range");
    name.isOrdinal = true;
    name.ordinal = std::uint16_t(value);
    return name;
}

void RcReader::SkipLoadOptions()
{
    static const char* const kOptions[] = {"DISCARDABLE", "PRELOAD", "LOADONCALL", "MOVEABLE", "FIXED",
                                           "PURE",        "IMPURE",  "SHARED",     "NONSHARED"};
    for (;;) {
        const RcToken& token = Peek();
        if (std::none_of(std::begin(kOptions), std::end(kOptions),
                         [&](const char* option) { return IsKeyword(token, option); }))
            return;
        Next();
    }
}

void RcReader::ExpectBegin(const std::string& statement)
{
    RcToken token = Next();
    if (!IsKeyword(token, "BEGIN") && !IsPunct(token, "{"))
        Fail(token, "BEGIN expected after " + statement + ", found " + Describe(token));
}

bool RcReader::AtBlockEnd()
{
    const RcToken& token = Peek();
    // Without this check a caller looping until the block ends would meet the end of the script
    // instead of a closing token.
    if (token.kind == RcTokenKind::End)
        Fail(token, "END missing");
    if (!IsKeyword(token, "END") && !IsPunct(token, "}"))
        return false;
    Next();
    return true;
}

void RcReader::Fail(const RcToken& at, const std::string& message)
{
    throw RcError(at.file, at.line, message);
}
