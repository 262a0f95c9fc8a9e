/*
 * Collects strings in a map ordered by id and turns them into resources of sixteen strings. Add
 * refuses a bad entry with the script position it was given, so AppendBlocks can write what it
 * finds without checking again.
 */
#include "platform/rc/RcStringTable.h"
#include "platform/rc/RcError.h"
#include "platform/rc/RcText.h"

void RcStringTable::Add(std::uint32_t id, const std::string& utf8, const std::string& file, int line)
{
    if (id > 0xFFFF)
        throw RcError(file, line, "string id " + std::to_string(id) + " out of range");
    std::optional<std::u16string> text = RcUtf8ToUtf16(utf8);
    if (!text)
        throw RcError(file, line, "string " + std::to_string(id) + " is not valid UTF-8");
    // The length is stored in a WORD and counts UTF-16 units, so a character above U+FFFF takes
    // two.
    if (text->size() > 0xFFFF)
        throw RcError(file, line, "string " + std::to_string(id) + " too long");
    // emplace leaves an existing entry alone, which is how a duplicate shows.
    if (!strings_.emplace(std::uint16_t(id), std::move(*text)).second)
        throw RcError(file, line, "string id " + std::to_string(id) + " defined twice");
}

void RcStringTable::AppendBlocks(std::vector<RcResource>& resources) const
{
    auto next = strings_.begin();
    while (next != strings_.end()) {
        // Id 35 lies in block 2 at index 3 and goes into resource 3. Blocks without strings are
        // never visited.
        unsigned block = next->first >> 4;
        RcResource resource;
        resource.type = kRcTypeString;
        resource.id = block + 1;
        for (unsigned index = 0; index < 16; ++index) {
            auto found = strings_.find(std::uint16_t(block * 16 + index));
            if (found == strings_.end()) {
                RcAppendWord(resource.data, 0);
                continue;
            }
            RcAppendWord(resource.data, std::uint16_t(found->second.size()));
            for (char16_t unit : found->second)
                RcAppendWord(resource.data, std::uint16_t(unit));
        }
        resources.push_back(std::move(resource));
        // Moves past the ids just written, so the block is emitted once.
        while (next != strings_.end() && (next->first >> 4) == block)
            ++next;
    }
}
