#pragma once
// The statements of a resource script: STRINGTABLE, and "name TYPE ..." for DIALOG, DLGINIT,
// MENU, ACCELERATORS, TOOLBAR, BITMAP and ICON, each turned into its Win32 binary layout.
#include "platform/rc/RcImages.h"
#include "platform/rc/RcPreprocessor.h"
#include "platform/rc/RcReader.h"
#include "platform/rc/RcResource.h"
#include "platform/rc/RcStringTable.h"
#include <map>
#include <string>
#include <tuple>
#include <vector>

class RcParser {
public:
    // files reads the bitmaps and icons that the script names.
    RcParser(RcPreprocessor& tokens, RcFileReader files) : reader_(tokens), files_(std::move(files)) {}

    // Every resource of the script in type and name order; throws RcError.
    std::vector<RcResource> Parse();

private:
    void Statement(const RcToken& first);
    void StringTable();
    void Add(const RcToken& at, std::uint16_t type, const RcNameOrOrdinal& name,
             std::vector<std::uint8_t> data);
    // An icon's or cursor's images, each under the next ordinal, then its directory under name.
    void AddGroup(const RcToken& at, std::uint16_t imageType, std::uint16_t groupType,
                  const RcNameOrOrdinal& name, RcIconGroup group);

    RcReader reader_;
    RcFileReader files_;
    RcStringTable strings_;
    std::vector<RcResource> resources_;
    // Where each (type, ordinal, name) was defined, to refuse a second definition.
    std::map<std::tuple<std::uint16_t, std::uint32_t, std::string>, std::string> defined_;
    std::uint16_t nextIconId_ = 1;
    std::uint16_t nextCursorId_ = 1;
};

// Reads the script at path (and what it includes, and the files it names) through reader.
std::vector<RcResource> CompileResourceScript(const std::string& path, const RcFileReader& reader);
