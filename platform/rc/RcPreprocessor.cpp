/*
 * Feeds the parser one stream of tokens out of a script and the files it includes. Open puts the
 * script on the stack sources_, Include pushes further files, and Read takes tokens from the top,
 * carrying out directives as it meets them and dropping a file at its end. Symbols are kept as
 * unevaluated text; SymbolValue lexes the body when the symbol is used and evaluates it with
 * ExpressionParser, which calls SymbolValue again for names inside it. Open must come before the
 * first token is asked for.
 */
#include "platform/rc/RcPreprocessor.h"
#include "platform/rc/RcConstants.h"
#include "platform/rc/RcError.h"
#include <fstream>
#include <sstream>

namespace {

constexpr int kMaxIncludeDepth = 32;
constexpr int kMaxSymbolDepth = 64;

// Files taken for headers yield just their directives. The dot must lie in the last path
// component: "res.h/main" is no header.
bool IsHeader(const std::string& path)
{
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return false;
    std::string ext = path.substr(dot + 1);
    return ext == "h" || ext == "H" || ext == "hpp";
}

// Keeps the slash so that a file name can be appended directly: "a/b.rc" gives "a/", and "b.rc"
// gives an empty string.
std::string DirectoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool IsBlockKeyword(const std::string& name)
{
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return upper == "BEGIN" || upper == "END";
}

// One line of text as a token source (a #define body).
class LineSource : public RcTokenSource {
public:
    LineSource(const std::string& file, const std::string& text, int line) : lexer_(file, text, line)
    {
        // Reads one token ahead, so constructing a LineSource can already throw on a bad first
        // token.
        next_ = lexer_.Next();
    }
    const RcToken& Peek() override { return next_; }
    RcToken Next() override
    {
        RcToken token = next_;
        next_ = lexer_.Next();
        return token;
    }

private:
    RcLexer lexer_;
    RcToken next_;
};

// Recursive descent, one method a level: Or binds loosest, then Sum, Unary and Primary. 1 | 1 + 1
// is therefore 1 | 2 = 3. Arithmetic is on unsigned 32-bit values and wraps. Parsing stops before
// the first token that cannot continue the expression and leaves it to the caller.
class ExpressionParser {
public:
    ExpressionParser(RcTokenSource& tokens, RcPreprocessor& symbols) : tokens_(tokens), symbols_(symbols) {}

    std::uint32_t Or()
    {
        std::uint32_t value = Sum();
        while (IsPunct("|")) {
            tokens_.Next();
            value |= Sum();
        }
        return value;
    }

    std::uint32_t Sum()
    {
        std::uint32_t value = Unary();
        while (IsPunct("+") || IsPunct("-")) {
            bool minus = tokens_.Next().text == "-";
            std::uint32_t operand = Unary();
            // Works from left to right: 10 - 3 - 2 is 5. A result below zero wraps, so 1 - 2 is
            // 0xFFFFFFFF.
            value = minus ? value - operand : value + operand;
        }
        return value;
    }

private:
    std::uint32_t Unary()
    {
        if (IsPunct("-")) {
            tokens_.Next();
            // Recursion allows stacked signs: -~0 negates 0xFFFFFFFF and gives 1.
            return 0u - Unary();
        }
        if (IsPunct("~")) {
            tokens_.Next();
            return ~Unary();
        }
        return Primary();
    }

    std::uint32_t Primary()
    {
        // The token is consumed before it is judged, and the error below names it and its place.
        RcToken token = tokens_.Next();
        switch (token.kind) {
        case RcTokenKind::Number:
            return token.number;
        case RcTokenKind::Name:
            // A block keyword where a number belongs is a missing number, not a strange symbol.
            if (!IsBlockKeyword(token.text) || symbols_.IsSymbol(token.text))
                return symbols_.SymbolValue(token);
            break;
        case RcTokenKind::Punct:
            if (token.text == "(") {
                // Parentheses start again at the loosest level, so a '|' is allowed inside them
                // even where the caller asked for a term.
                std::uint32_t value = Or();
                if (!IsPunct(")"))
                    throw RcError(tokens_.Peek().file, tokens_.Peek().line, "')' expected");
                tokens_.Next();
                return value;
            }
            break;
        default:
            break;
        }
        throw RcError(token.file, token.line,
                      token.kind == RcTokenKind::End ? "number expected at end of input"
                                                     : "number expected, found '" + token.text + "'");
    }

    bool IsPunct(const char* text)
    {
        const RcToken& token = tokens_.Peek();
        return token.kind == RcTokenKind::Punct && token.text == text;
    }

    RcTokenSource& tokens_;
    RcPreprocessor& symbols_;
};

} // namespace

RcFileReader RcDiskFileReader()
{
    return [](const std::string& path) -> std::optional<std::string> {
        // Binary mode keeps the bytes as they are, which images need; the lexer treats a '\r' as a
        // blank.
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        // An empty file gives an empty string, distinct from the nullopt of one that cannot be
        // opened.
        return text.str();
    };
}

std::uint32_t RcEvaluateExpression(RcTokenSource& tokens, RcPreprocessor& symbols)
{
    return ExpressionParser(tokens, symbols).Or();
}

// Stops in front of a '|', for callers in whose syntax that sign separates operands instead of
// joining them.
std::uint32_t RcEvaluateTerm(RcTokenSource& tokens, RcPreprocessor& symbols)
{
    return ExpressionParser(tokens, symbols).Sum();
}

RcPreprocessor::RcPreprocessor(RcFileReader reader) : reader_(std::move(reader)) {}

void RcPreprocessor::Open(const std::string& path)
{
    std::optional<std::string> text = reader_(path);
    if (!text)
        throw RcError(path, 0, "cannot open the file");
    sources_.push_back(std::make_unique<Source>(Source{RcLexer(path, std::move(*text)), IsHeader(path)}));
}

const RcToken& RcPreprocessor::Peek()
{
    // Looking ahead also carries out the directives in between, so a #define in front of the
    // peeked token is already in force. The reference lasts until Next takes the token.
    if (!peeked_)
        peeked_ = Read();
    return *peeked_;
}

RcToken RcPreprocessor::Next()
{
    if (peeked_) {
        RcToken token = std::move(*peeked_);
        peeked_.reset();
        return token;
    }
    return Read();
}

RcToken RcPreprocessor::Read()
{
    while (!sources_.empty()) {
        Source& source = *sources_.back();
        RcToken token = source.directivesOnly ? source.lexer.NextDirective() : source.lexer.Next();
        if (token.kind == RcTokenKind::End) {
            // The script itself stays on the stack at its end, so that End carries its file and
            // line and further reads give End again.
            if (sources_.size() == 1)
                return token;
            sources_.pop_back();
            continue;
        }
        if (token.kind == RcTokenKind::Directive) {
            // May push an included file, so the loop goes round and picks the top of the stack
            // afresh.
            Directive(token);
            continue;
        }
        return token;
    }
    return RcToken();
}

void RcPreprocessor::Directive(const RcToken& directive)
{
    const std::string& file = directive.file;
    if (directive.text == "include") {
        Include(directive);
    } else if (directive.text == "define") {
        RcLexer line(file, directive.rest, directive.line);
        RcToken name = line.Next();
        if (name.kind != RcTokenKind::Name)
            throw RcError(file, directive.line, "#define without a name");
        size_t bodyStart = directive.rest.find(name.text) + name.text.size();
        // As in C, the parenthesis must touch the name to make a macro with parameters: "A(x)" is
        // refused, while "A (1)" defines A as (1).
        if (directive.rest.compare(bodyStart, 1, "(") == 0)
            throw RcError(file, directive.line, "macros with parameters are not supported");
        // The body is not looked at here, so a header may define things that are no numbers as
        // long as no expression uses them. A second #define replaces the first.
        symbols_[name.text] = Symbol{directive.rest.substr(bodyStart), file, directive.line};
    } else if (directive.text == "undef") {
        RcLexer line(file, directive.rest, directive.line);
        symbols_.erase(line.Next().text);
    } else if (directive.text == "pragma") {
        // code_page and the like: the script is UTF-8 whatever it says.
    } else {
        // Conditionals such as #ifndef end here too; passing over them would take in both
        // branches.
        throw RcError(file, directive.line, "unsupported directive #" + directive.text);
    }
}

void RcPreprocessor::Include(const RcToken& directive)
{
    const std::string& file = directive.file;
    RcLexer line(file, directive.rest, directive.line);
    RcToken name = line.Next();
    if (name.kind != RcTokenKind::String || name.text.empty())
        throw RcError(file, directive.line, "#include expects a quoted file name");
    if (sources_.size() >= kMaxIncludeDepth)
        throw RcError(file, directive.line, "#include nested too deeply");
    // A relative path starts from the directory of the including file, not of the script.
    std::string path = name.text[0] == '/' ? name.text : DirectoryOf(file) + name.text;
    std::optional<std::string> text = reader_(path);
    if (!text)
        throw RcError(file, directive.line, "cannot open include file \"" + name.text + "\"");
    sources_.push_back(std::make_unique<Source>(Source{RcLexer(path, std::move(*text)), IsHeader(path)}));
}

bool RcPreprocessor::IsSymbol(const std::string& name) const
{
    return symbols_.count(name) != 0 || RcBuiltInConstant(name).has_value();
}

std::uint32_t RcPreprocessor::SymbolValue(const RcToken& name)
{
    // The script's own symbols come first and hide a built-in constant of the same name.
    auto found = symbols_.find(name.text);
    if (found == symbols_.end()) {
        if (std::optional<std::uint32_t> value = RcBuiltInConstant(name.text))
            return *value;
        throw RcError(name.file, name.line, "unknown symbol " + name.text);
    }
    // Catches circles such as A defined as B and B as A, which would otherwise recurse until the
    // stack ran out.
    if (evaluationDepth_ >= kMaxSymbolDepth)
        throw RcError(name.file, name.line, "symbol " + name.text + " refers to itself");
    const Symbol& symbol = found->second;
    // Evaluated at the time of use: with A defined as B + 1 and a later B of 2, A is 3.
    LineSource body(symbol.file, symbol.body, symbol.line);
    if (body.Peek().kind == RcTokenKind::End)
        throw RcError(name.file, name.line, "symbol " + name.text + " has no value");
    // The destructor lowers the depth on a throw as well, so a failed evaluation does not use up
    // levels for later ones.
    struct DepthGuard {
        int& depth;
        ~DepthGuard() { --depth; }
    } guard{++evaluationDepth_};
    std::uint32_t value = RcEvaluateExpression(body, *this);
    // The whole body must be one expression: "1 2" stops after the 1 and is refused.
    if (body.Peek().kind != RcTokenKind::End)
        throw RcError(symbol.file, symbol.line, "symbol " + name.text + " is not a number");
    return value;
}
