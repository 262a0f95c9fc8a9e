#pragma once
// The statements of a resource script. STRINGTABLE is the one resource statement so far; every
// other kind is named by "id TYPE ..." and dispatched in Statement().
#include "platform/rc/RcPreprocessor.h"
#include "platform/rc/RcResource.h"
#include "platform/rc/RcStringTable.h"
#include <string>
#include <vector>

class RcParser {
public:
    explicit RcParser(RcPreprocessor& tokens) : tokens_(tokens) {}

    // Every resource of the script in type and id order; throws RcError.
    std::vector<RcResource> Parse();

private:
    void Statement(const RcToken& first);
    void StringTable();
    void SkipLoadOptions();
    void ExpectBegin(const char* statement);
    bool AtBlockEnd();
    std::uint32_t Expression();
    [[noreturn]] static void Fail(const RcToken& at, const std::string& message);

    RcPreprocessor& tokens_;
    RcStringTable strings_;
    std::vector<RcResource> resources_;
};

// Reads the script at path (and what it includes) through reader.
std::vector<RcResource> CompileResourceScript(const std::string& path, const RcFileReader& reader);
