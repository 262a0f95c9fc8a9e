/*
 * Cuts the text of a script or header into tokens on demand, moving one cursor, pos_, forward with
 * line_ beside it for error positions. Next skips blanks and comments, then chooses a reader by
 * the first character; ReadDirective, ReadNumber and ReadString start on that character and leave
 * pos_ behind their token. A '#' opens a directive while atLineStart_ is set, which a newline sets
 * and an ordinary token clears. NextDirective runs over the same state but passes over other text.
 * Errors leave as an RcError thrown by Fail.
 */
#include "platform/rc/RcLexer.h"
#include "platform/rc/RcError.h"

namespace {

// The newline is left out because SkipBlanksAndComments must count it and set atLineStart_.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c)
{
    return IsNameStart(c) || IsDigit(c);
}

// Gives -1 for a character that is no hexadecimal digit, so that callers can use it as a test as
// well.
int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// firstLine lets a piece of a file, such as the body of a #define, report errors at its line in
// that file.
RcLexer::RcLexer(std::string file, std::string text, int firstLine)
    : file_(std::move(file)), text_(std::move(text)), line_(firstLine)
{
}

void RcLexer::Fail(const std::string& message) const
{
    throw RcError(file_, line_, message);
}

void RcLexer::SkipBlanksAndComments()
{
    while (pos_ < text_.size()) {
        char c = text_[pos_];
        if (c == '\n') {
            ++line_;
            ++pos_;
            atLineStart_ = true;
        } else if (IsBlank(c)) {
            // compare shortens its range at the end of the text, so a lone '/' as the last
            // character matches neither comment opener and is not read past.
            ++pos_;
        } else if (text_.compare(pos_, 2, "//") == 0) {
            // Stops on the newline, not behind it, so that the first branch counts the line.
            while (pos_ < text_.size() && text_[pos_] != '\n')
                ++pos_;
        } else if (text_.compare(pos_, 2, "/*") == 0) {
            size_t end = text_.find("*/", pos_ + 2);
            if (end == std::string::npos)
                Fail("comment not closed");
            // The jump past the comment bypasses the newline branch, so its lines are counted
            // here. atLineStart_ stays as it was: a directive may follow a comment that began its
            // line.
            for (size_t i = pos_; i < end; ++i)
                if (text_[i] == '\n')
                    ++line_;
            pos_ = end + 2;
        } else {
            return;
        }
    }
}

RcToken RcLexer::Next()
{
    SkipBlanksAndComments();
    // A fresh token has the kind End, which is what goes back when the text has run out, on
    // repeated calls too.
    RcToken token;
    token.file = file_;
    token.line = line_;
    if (pos_ >= text_.size())
        return token;
    char c = text_[pos_];
    if (c == '#' && atLineStart_)
        return ReadDirective();
    atLineStart_ = false;
    if (IsDigit(c))
        return ReadNumber();
    if (c == '"')
        return ReadString();
    if (IsNameStart(c)) {
        size_t start = pos_;
        while (pos_ < text_.size() && IsNameChar(text_[pos_]))
            ++pos_;
        token.kind = RcTokenKind::Name;
        token.text = text_.substr(start, pos_ - start);
        return token;
    }
    // A '#' behind another token on its line ends up here, as does a non-ASCII byte outside a
    // string.
    if (std::string(",|()+-~{}").find(c) == std::string::npos)
        Fail(std::string("unexpected character '") + c + "'");
    ++pos_;
    token.kind = RcTokenKind::Punct;
    token.text = std::string(1, c);
    return token;
}

RcToken RcLexer::NextDirective()
{
    for (;;) {
        SkipBlanksAndComments();
        if (pos_ >= text_.size())
            return RcToken{RcTokenKind::End, {}, {}, 0, file_, line_};
        if (text_[pos_] == '#' && atLineStart_)
            return ReadDirective();
        // What is skipped here is not tokenized, so C++ declarations in a header cannot fail as
        // unexpected characters.
        while (pos_ < text_.size() && text_[pos_] != '\n')
            ++pos_;
    }
}

RcToken RcLexer::ReadDirective()
{
    RcToken token;
    token.kind = RcTokenKind::Directive;
    token.file = file_;
    token.line = line_;
    ++pos_;
    while (pos_ < text_.size() && IsBlank(text_[pos_]))
        ++pos_;
    size_t start = pos_;
    while (pos_ < text_.size() && IsNameChar(text_[pos_]))
        ++pos_;
    token.text = text_.substr(start, pos_ - start);
    // The rest of the line is kept raw, with comments and a '\r', for the preprocessor to lex
    // again. pos_ stops on the newline so that the next skip counts it and the following line can
    // hold a directive.
    size_t end = text_.find('\n', pos_);
    if (end == std::string::npos)
        end = text_.size();
    token.rest = text_.substr(pos_, end - pos_);
    pos_ = end;
    return token;
}

RcToken RcLexer::ReadNumber()
{
    RcToken token;
    token.kind = RcTokenKind::Number;
    token.file = file_;
    token.line = line_;
    size_t start = pos_;
    std::uint64_t value = 0;
    if (text_.compare(pos_, 2, "0x") == 0 || text_.compare(pos_, 2, "0X") == 0) {
        pos_ += 2;
        if (pos_ >= text_.size() || HexValue(text_[pos_]) < 0)
            Fail("bad hexadecimal number");
        while (pos_ < text_.size() && HexValue(text_[pos_]) >= 0) {
            value = value * 16 + std::uint64_t(HexValue(text_[pos_++]));
            // Checked after each digit, so the 64-bit value cannot wrap before it is refused. A
            // leading zero does not mean octal: 010 is ten.
            if (value > 0xFFFFFFFFu)
                Fail("number too large");
        }
    } else {
        while (pos_ < text_.size() && IsDigit(text_[pos_])) {
            value = value * 10 + std::uint64_t(text_[pos_++] - '0');
            if (value > 0xFFFFFFFFu)
                Fail("number too large");
        }
    }
    while (pos_ < text_.size() &&
           (text_[pos_] == 'L' || text_[pos_] == 'l' || text_[pos_] == 'U' || text_[pos_] == 'u'))
        ++pos_;
    // Letters running on from a number are an error, not a new token: 12ab fails as "bad number
    // '12a'".
    if (pos_ < text_.size() && IsNameChar(text_[pos_]))
        Fail("bad number '" + text_.substr(start, pos_ + 1 - start) + "'");
    token.number = std::uint32_t(value);
    token.text = text_.substr(start, pos_ - start);
    return token;
}

// Escapes as the resource compiler has them; they give bytes, and the whole string is read as
// UTF-8 afterwards, so "\xE3\x81\x82" is one character like the text it stands for.
char RcLexer::ReadEscape()
{
    if (pos_ >= text_.size())
        Fail("string not closed");
    char c = text_[pos_++];
    switch (c) {
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case '\\':
        return '\\';
    case '"':
        return '"';
    case 'x': {
        int value = 0;
        int digits = 0;
        // Two digits at most, so \x41B is 'A' followed by a plain 'B'.
        while (digits < 2 && pos_ < text_.size() && HexValue(text_[pos_]) >= 0) {
            value = value * 16 + HexValue(text_[pos_++]);
            ++digits;
        }
        if (digits == 0)
            Fail("\\x without hexadecimal digits");
        return char(value);
    }
    default:
        if (c >= '0' && c <= '7') {
            // The first digit is already consumed and up to two more follow: \101 goes 1, 8, 65
            // and gives 'A', while \400 reaches 256 and is refused.
            int value = c - '0';
            for (int digits = 1;
                 digits < 3 && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '7'; ++digits)
                value = value * 8 + (text_[pos_++] - '0');
            if (value > 0xFF)
                Fail("octal escape out of range");
            return char(value);
        }
        Fail(std::string("unknown escape \\") + c);
    }
}

RcToken RcLexer::ReadString()
{
    RcToken token;
    token.kind = RcTokenKind::String;
    token.file = file_;
    token.line = line_;
    ++pos_;
    for (;;) {
        if (pos_ >= text_.size() || text_[pos_] == '\n')
            Fail("string not closed");
        char c = text_[pos_++];
        if (c == '"') {
            // A doubled quote stands for one quote and the string goes on: "a""b" has the text
            // a"b.
            if (pos_ < text_.size() && text_[pos_] == '"') {
                token.text += '"';
                ++pos_;
                continue;
            }
            return token;
        }
        token.text += (c == '\\') ? ReadEscape() : c;
    }
}
