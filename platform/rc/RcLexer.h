#pragma once
// Tokens of a resource script or of a header it includes: names, numbers, strings with the
// resource compiler's escapes, punctuation and preprocessor lines. Comments are skipped.
#include <cstdint>
#include <string>

enum class RcTokenKind { End, Name, Number, String, Punct, Directive };

struct RcToken {
    RcTokenKind kind = RcTokenKind::End;
    std::string text; // Name, Punct, Directive (its keyword), String (bytes after escapes)
    std::string rest; // Directive: the rest of its line
    std::uint32_t number = 0;
    std::string file;
    int line = 0;
};

class RcLexer {
public:
    RcLexer(std::string file, std::string text, int firstLine = 1);

    RcToken Next();
    // The next preprocessor line, skipping everything else (the rest of an included header).
    RcToken NextDirective();

private:
    void SkipBlanksAndComments();
    RcToken ReadDirective();
    RcToken ReadNumber();
    RcToken ReadString();
    char ReadEscape();
    [[noreturn]] void Fail(const std::string& message) const;

    std::string file_;
    std::string text_;
    size_t pos_ = 0;
    int line_;
    bool atLineStart_ = true;
};
