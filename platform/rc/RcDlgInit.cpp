/*
 * Encodes one DLGINIT block as a run of length-prefixed entries with a closing zero WORD.
 * RcReadDlgInit reads the control id and message of each entry, then takes the data either from a
 * single string or, through RawData, from a counted mixture of WORDs and strings. Both ways fill
 * the same byte buffer, whose real size is what gets written as the length.
 */
#include "platform/rc/RcDlgInit.h"
#include "platform/rc/RcText.h"
#include <optional>
#include <string>

namespace {

std::string Cp932(const RcToken& string)
{
    std::optional<std::string> bytes = RcUtf8ToCp932(string.text);
    if (!bytes)
        RcReader::Fail(string, "text has no code page 932 form");
    return *bytes;
}

// The data of an entry in the resource editor's form: WORDs and raw strings.
std::vector<std::uint8_t> RawData(RcReader& reader, std::uint32_t length, std::uint16_t control)
{
    std::vector<std::uint8_t> data;
    // A WORD adds 2 bytes and a string its code page 932 length, so the sum can pass the target:
    // with length 4, a WORD and "abc" make 5 and fail below. Length 0 reads nothing.
    while (data.size() < length) {
        // The editor ends a line without a comma.
        reader.SkipComma();
        const RcToken& token = reader.Peek();
        if (token.kind == RcTokenKind::String) {
            std::string bytes = Cp932(reader.Next());
            data.insert(data.end(), bytes.begin(), bytes.end());
        } else {
            RcAppendWord(data, reader.Word("DLGINIT data"));
        }
    }
    // The class library steps over an entry by its length, so the data must end exactly there.
    if (data.size() != length)
        RcReader::Fail(reader.Peek(), "DLGINIT data of control " + std::to_string(control) + " is " +
                                          std::to_string(data.size()) + " bytes, its length says " +
                                          std::to_string(length));
    return data;
}

} // namespace

std::vector<std::uint8_t> RcReadDlgInit(RcReader& reader)
{
    reader.SkipLoadOptions();
    reader.ExpectBegin("DLGINIT");
    std::vector<std::uint8_t> data;
    while (!reader.AtBlockEnd()) {
        RcToken at = reader.Peek();
        std::uint16_t control = reader.Word("control id");
        // A zero id would read as the end of the data, so it is never written as an entry; the
        // closing WORD is appended once after the loop.
        if (control == 0) {
            reader.SkipComma();
            if (!reader.AtBlockEnd())
                RcReader::Fail(at, "control id 0 ends DLGINIT data: END expected after it");
            break;
        }
        reader.ExpectComma("the control id");
        std::uint16_t message = reader.Word("message");
        reader.ExpectComma("the message");
        std::vector<std::uint8_t> bytes;
        if (reader.Peek().kind == RcTokenKind::String) {
            std::string text = Cp932(reader.Next());
            bytes.assign(text.begin(), text.end());
            bytes.push_back(0);
        } else {
            std::uint32_t length = reader.Word("data length");
            reader.ExpectComma("the data length");
            // The low WORD comes first: 5, 1 means 0x00010005, or 65541 bytes.
            length |= std::uint32_t(reader.Word("data length")) << 16;
            bytes = RawData(reader, length, control);
        }
        RcAppendWord(data, control);
        RcAppendWord(data, message);
        RcAppendDword(data, std::uint32_t(bytes.size()));
        data.insert(data.end(), bytes.begin(), bytes.end());
        reader.SkipComma();
    }
    RcAppendWord(data, 0);
    return data;
}
