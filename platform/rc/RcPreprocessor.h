#pragma once
// The token stream the parser reads: the script with its #include files spliced in, #define
// symbols collected. Included headers (.h) contribute only their preprocessor lines, as with
// the Win32 resource compiler.
#include "platform/rc/RcLexer.h"
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using RcFileReader = std::function<std::optional<std::string>(const std::string& path)>;
RcFileReader RcDiskFileReader();

// What an expression reads from: the preprocessor, or a single line such as a #define body.
class RcTokenSource {
public:
    virtual ~RcTokenSource() = default;
    virtual const RcToken& Peek() = 0;
    virtual RcToken Next() = 0;
};

class RcPreprocessor : public RcTokenSource {
public:
    explicit RcPreprocessor(RcFileReader reader);

    void Open(const std::string& path);
    const RcToken& Peek() override;
    RcToken Next() override;

    // The value of a #define symbol, evaluated where it is used, or of a built-in Win32 constant
    // (RcConstants.h); throws for an unknown symbol.
    std::uint32_t SymbolValue(const RcToken& name);
    bool IsSymbol(const std::string& name) const;

private:
    struct Source {
        RcLexer lexer;
        bool directivesOnly;
    };
    struct Symbol {
        std::string body;
        std::string file;
        int line = 0;
    };

    RcToken Read();
    void Directive(const RcToken& directive);
    void Include(const RcToken& directive);

    RcFileReader reader_;
    std::vector<std::unique_ptr<Source>> sources_;
    std::map<std::string, Symbol> symbols_;
    std::optional<RcToken> peeked_;
    int evaluationDepth_ = 0;
};

// expression: or-term { "|" or-term }; or-term: unary { ("+" | "-") unary };
// unary: ["-" | "~"] primary; primary: number | symbol | "(" expression ")".
std::uint32_t RcEvaluateExpression(RcTokenSource& tokens, RcPreprocessor& symbols);
// One or-term: what a style expression joins with "|" (each may carry NOT).
std::uint32_t RcEvaluateTerm(RcTokenSource& tokens, RcPreprocessor& symbols);
