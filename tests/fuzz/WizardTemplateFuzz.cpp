// Feeds a stored template (UPHEADER.DAT holds whatever was typed) to page 2's filling and a stored
// destination to the mail's TO: lines: the text stays within the template's bytes and the values,
// and is empty or made of whole lines ended by CR LF.
#include "editor/WizardTemplate.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>

namespace {

void CheckLines(const std::string& text, const char* what)
{
    if (text.empty())
        return;
    if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0)
        fuzz::Fail(what, "does not end with CR LF");
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            fuzz::Fail(what, "a line without its end");
        start = end + 2;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    CWizardTemplate values;
    values.m_Moment = CTime(2004, 3, 7, 15, 4, 0);
    values.m_strOwnId = "ABC12345";
    values.m_strOwnHandle = "own";
    values.m_strPartnerHandle = "partner";
    values.m_strArea = "FORUMX";
    values.m_strSubArea = "ROOM12345678901234567890";
    const CString text(input.data(), int(input.size()));
    const std::string filled = values.FillTemplate(text).str();
    // Every byte of input gives at most the longest value (a name of 9 bytes) or a field of 100.
    if (filled.size() > input.size() * 104 + 2)
        fuzz::Fail("the filled template grew beyond its fields");
    CheckLines(filled, "FillTemplate");
    CheckLines(BuildToLines(text).str(), "BuildToLines");
    return 0;
}
