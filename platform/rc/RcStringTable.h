#pragma once
// The string table of a script: every STRINGTABLE statement adds to it, and it is stored as
// blocks of 16 strings, block number (id >> 4) + 1, each string a WORD length in UTF-16 units
// and the units; ids missing from a block have length 0.
#include "platform/rc/RcResource.h"
#include <cstdint>
#include <map>
#include <string>

class RcStringTable {
public:
    // Throws RcError for a duplicate id, an id above 65535 or a text that is not UTF-8.
    void Add(std::uint32_t id, const std::string& utf8, const std::string& file, int line);
    void AppendBlocks(std::vector<RcResource>& resources) const;

private:
    std::map<std::uint16_t, std::u16string> strings_;
};
