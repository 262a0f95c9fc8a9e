// Feeds the bytes, line by line, as the host's answer to "LIST" to the new-mail list: the first
// byte chooses whether the ID lists read mail. Every mail taken for receiving has a title whose key
// is a waiting mail of the ID, a two-line title is exactly 73 bytes, and the capture stays a file of
// whole records.
#include "app/QuilvexApp.h"
#include "mail/MailDB.h"
#include "mail/MailListAP.h"
#include "tests/fuzz/FuzzSupport.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CQuilvexApp& app = fuzz::App();
    fuzz::ClearDataFolder();
    fuzz::WriteDataFile("MAIL/QVX00001.NE$", nullptr, 0);
    app.m_strCurrentID = "QVX00001";
    app.m_pMailList = std::make_unique<CMailList>();
    CMailData* record = app.m_pMailList->Find("QVX00001");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    record->m_nListWithoutUnread = !bytes.empty() && (bytes[0] & 1);

    CMailEntryList entries;
    {
        CMailListAP ap(&entries);
        ap.Begin(nullptr, nullptr);
        for (int i = 0; i < 4; ++i)
            ap.OnEvent(EV_PARTIAL, "MAIL>");
        ap.OnEvent(EV_LINE, "LIST");
        int result = AP_RUNNING;
        for (size_t at = bytes.empty() ? 0 : 1; at < bytes.size() && result > AP_DONE;) {
            size_t end = bytes.find('\n', at);
            if (end == std::string::npos)
                end = bytes.size();
            result = ap.OnEvent(EV_LINE, CString(bytes.substr(at, end - at).c_str()));
            at = end + 1;
        }
        if (result > AP_DONE)
            result = ap.OnEvent(EV_PARTIAL, "MAIL>");
        if (result < AP_DONE)
            fuzz::Fail("the list failed");
    }
    for (const CMailListEntry& entry : entries) {
        if (entry.IsRead())
            fuzz::Fail("a read mail is taken for receiving");
        if (!entry.m_strLine1.IsEmpty() && entry.m_strTitle.GetLength() != 73)
            fuzz::Fail("a two-line title is not 73 bytes");
        if (entry.m_strTitle.GetLength() >= 73 && !record->Contains(entry.m_strTitle.Mid(65, 8)))
            fuzz::Fail("a mail to receive is no waiting mail");
    }
    std::ifstream capture(std::string(fuzz::DataFolder()) + "/MAIL/QVX00001.NE$", std::ios::binary);
    std::string stored((std::istreambuf_iterator<char>(capture)), std::istreambuf_iterator<char>());
    if (!stored.empty() && stored.compare(0, 3, "/)$") != 0)
        fuzz::Fail("the capture does not begin with a record", stored.substr(0, 80));
    app.m_pMailList.reset();
    return 0;
}
