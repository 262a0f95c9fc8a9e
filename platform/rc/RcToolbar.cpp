/*
 * Parses a toolbar statement and only then writes its bytes, because the item count stands before
 * the items and is not known until the block ends.
 */
#include "platform/rc/RcToolbar.h"
#include "platform/rc/RcText.h"

std::vector<std::uint8_t> RcReadToolbar(RcReader& reader)
{
    reader.SkipLoadOptions();
    std::uint16_t width = reader.Word("button width");
    reader.ExpectComma("the button width");
    std::uint16_t height = reader.Word("button height");
    reader.ExpectBegin("TOOLBAR");
    std::vector<std::uint16_t> ids;
    while (!reader.AtBlockEnd()) {
        RcToken keyword = reader.Next();
        if (RcReader::IsKeyword(keyword, "BUTTON"))
            ids.push_back(reader.Word("command id"));
        else if (RcReader::IsKeyword(keyword, "SEPARATOR"))
            ids.push_back(0);
        else
            RcReader::Fail(keyword, "BUTTON or SEPARATOR expected, found " + RcReader::Describe(keyword));
        // The count is written as a WORD; checking inside the loop reports the item that goes over
        // the limit.
        if (ids.size() > 0xFFFF)
            RcReader::Fail(keyword, "too many buttons");
    }
    std::vector<std::uint8_t> data;
    RcAppendWord(data, 1); // version
    RcAppendWord(data, width);
    RcAppendWord(data, height);
    RcAppendWord(data, std::uint16_t(ids.size()));
    for (std::uint16_t id : ids)
        RcAppendWord(data, id);
    return data;
}
