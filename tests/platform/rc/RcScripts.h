#pragma once
// Scripts, headers, bitmaps and icons in memory for the resource compiler's tests. Scripts are
// written as UTF-8 (u8"") where they hold more than ASCII, because that is what res/*.rc hold;
// this file's own literals are code page 932 like every program literal.
#include "platform/rc/RcError.h"
#include "platform/rc/RcParser.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace rctest {

inline std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

// Files by path.
struct Files {
    std::map<std::string, std::string> texts;

    RcFileReader Reader() const
    {
        return [this](const std::string& path) -> std::optional<std::string> {
            auto found = texts.find(path);
            if (found == texts.end())
                return std::nullopt;
            return found->second;
        };
    }
    std::vector<RcResource> Compile(const std::string& script)
    {
        texts["res/test.rc"] = script;
        return CompileResourceScript("res/test.rc", Reader());
    }
};

inline std::vector<RcResource> Compile(const std::string& script)
{
    Files files;
    return files.Compile(script);
}

// The one resource of the given type that the script defines.
inline RcResource CompileOne(const std::string& script, std::uint16_t type)
{
    std::vector<RcResource> found;
    for (RcResource& resource : Compile(script))
        if (resource.type == type)
            found.push_back(std::move(resource));
    EXPECT_EQ(found.size(), 1u) << script;
    return found.empty() ? RcResource() : found[0];
}

// "file:line: message" of the fault, or "accepted" when the script compiles.
inline std::string FaultOf(Files& files, const std::string& script)
{
    try {
        files.Compile(script);
    } catch (const RcError& error) {
        return error.what();
    }
    return "accepted";
}

inline std::string FaultOf(const std::string& script)
{
    Files files;
    return FaultOf(files, script);
}

// Little-endian bytes built field by field, for expected layouts.
class Bytes {
public:
    Bytes& W(std::uint16_t value)
    {
        data.push_back(std::uint8_t(value));
        data.push_back(std::uint8_t(value >> 8));
        return *this;
    }
    Bytes& D(std::uint32_t value) { return W(std::uint16_t(value)).W(std::uint16_t(value >> 16)); }
    // UTF-16 units and a zero unit.
    Bytes& Z(const std::u16string& text)
    {
        for (char16_t unit : text)
            W(std::uint16_t(unit));
        return W(0);
    }
    Bytes& B(std::initializer_list<std::uint8_t> bytes)
    {
        data.insert(data.end(), bytes);
        return *this;
    }
    Bytes& Raw(const std::string& bytes)
    {
        data.insert(data.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Bytes& Align()
    {
        while (data.size() % 4)
            data.push_back(0);
        return *this;
    }
    std::string Str() const { return std::string(data.begin(), data.end()); }

    std::vector<std::uint8_t> data;
};

} // namespace rctest
