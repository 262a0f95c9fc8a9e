#include "platform/rc/RcParser.h"
#include "platform/rc/RcError.h"
#include <algorithm>

namespace {

// Keywords of resource scripts ignore ASCII case.
bool IsKeyword(const RcToken& token, const char* keyword)
{
    if (token.kind != RcTokenKind::Name)
        return false;
    size_t i = 0;
    for (; keyword[i]; ++i) {
        char c = i < token.text.size() ? token.text[i] : '\0';
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c != keyword[i])
            return false;
    }
    return i == token.text.size();
}

bool IsPunct(const RcToken& token, const char* text)
{
    return token.kind == RcTokenKind::Punct && token.text == text;
}

std::string Describe(const RcToken& token)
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

} // namespace

std::vector<RcResource> RcParser::Parse()
{
    for (RcToken token = tokens_.Next(); token.kind != RcTokenKind::End; token = tokens_.Next())
        Statement(token);
    strings_.AppendBlocks(resources_);
    std::stable_sort(resources_.begin(), resources_.end(), [](const RcResource& a, const RcResource& b) {
        return a.type != b.type ? a.type < b.type : a.id < b.id;
    });
    return std::move(resources_);
}

void RcParser::Statement(const RcToken& first)
{
    if (IsKeyword(first, "STRINGTABLE")) {
        StringTable();
        return;
    }
    if (first.kind != RcTokenKind::Name && first.kind != RcTokenKind::Number)
        Fail(first, "resource statement expected, found " + Describe(first));
    RcToken type = tokens_.Next();
    if (type.kind != RcTokenKind::Name)
        Fail(type, "resource type expected after " + Describe(first) + ", found " + Describe(type));
    Fail(type, "unsupported resource type " + type.text);
}

void RcParser::StringTable()
{
    SkipLoadOptions();
    ExpectBegin("STRINGTABLE");
    while (!AtBlockEnd()) {
        RcToken at = tokens_.Peek();
        std::uint32_t id = Expression();
        if (IsPunct(tokens_.Peek(), ","))
            tokens_.Next();
        RcToken text = tokens_.Next();
        if (text.kind != RcTokenKind::String)
            Fail(text, "string expected after the id, found " + Describe(text));
        strings_.Add(id, text.text, at.file, at.line);
    }
}

// Memory flags are meaningless for resources linked in as data.
void RcParser::SkipLoadOptions()
{
    static const char* const kOptions[] = {"DISCARDABLE", "PRELOAD", "LOADONCALL", "MOVEABLE", "FIXED",
                                           "PURE",        "IMPURE",  "SHARED",     "NONSHARED"};
    for (;;) {
        const RcToken& token = tokens_.Peek();
        if (std::none_of(std::begin(kOptions), std::end(kOptions),
                         [&](const char* option) { return IsKeyword(token, option); }))
            return;
        tokens_.Next();
    }
}

void RcParser::ExpectBegin(const char* statement)
{
    RcToken token = tokens_.Next();
    if (!IsKeyword(token, "BEGIN") && !IsPunct(token, "{"))
        Fail(token, std::string("BEGIN expected after ") + statement + ", found " + Describe(token));
}

// Consumes END or "}"; end of file inside a block is an error.
bool RcParser::AtBlockEnd()
{
    const RcToken& token = tokens_.Peek();
    if (token.kind == RcTokenKind::End)
        Fail(token, "END missing");
    if (!IsKeyword(token, "END") && !IsPunct(token, "}"))
        return false;
    tokens_.Next();
    return true;
}

std::uint32_t RcParser::Expression()
{
    return RcEvaluateExpression(tokens_, tokens_);
}

void RcParser::Fail(const RcToken& at, const std::string& message)
{
    throw RcError(at.file, at.line, message);
}

std::vector<RcResource> CompileResourceScript(const std::string& path, const RcFileReader& reader)
{
    RcPreprocessor tokens(reader);
    tokens.Open(path);
    return RcParser(tokens).Parse();
}
