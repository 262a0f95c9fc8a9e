/*
 * Sends "LIB" and reads the host's answer one text at a time: FirstStep hands over to ListStep,
 * which gathers complete lines in m_Lines until a prompt comes. Only the number prompt leads to
 * Finish, the one place that writes the file, so a failed or aborted run leaves the stored list
 * alone.
 */
#include "areas/LibListAP.h"

#include "autopilot/ErrorLog.h"
#include "core/TextUtils.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/OutputFile.h"

IMPLEMENT_DYNAMIC(CLibListAP, CAutoPilot)

namespace {

const char kNumberPrompt[] = "＞";
const char* const kNoLibraries[] = {"◆この機能は本フォーラムではご利用できません◆",
                                    "－現在、公開ライブラリはありません－"};
const char* const kOtherPrompts[] = {"FORUM>", "BBS>"};

} // namespace

CLibListAP::CLibListAP(const CString& forum) : m_strForum(forum) {}

AutoPilotResult CLibListAP::FirstStep()
{
    Send("LIB\r");
    return SkipLine(&CLibListAP::ListStep);
}

AutoPilotResult CLibListAP::ListStep()
{
    if (m_strText == kNumberPrompt)
        return m_bNoLibraries ? AP_FAILED : Finish();
    for (const char* prompt : kOtherPrompts)
        if (m_strText == prompt)
            return AP_FAILED;
    // Prompts are compared above this test because they come without a line end; past it, half a
    // line would be stored.
    if (!m_bLineComplete)
        return AP_RUNNING;
    for (const char* notice : kNoLibraries) {
        if (BeginsWith(m_strText, notice)) {
            ErrorLog(IDS_10315, m_strForum, nullptr, m_strText);
            // The run goes on so that it ends at a prompt; the flag then turns the number prompt
            // into AP_FAILED.
            m_bNoLibraries = TRUE;
            return AP_RUNNING;
        }
    }
    if (IsCongestionAbort())
        return AP_ABORT;
    m_Lines.AddTail(m_strText);
    return AP_RUNNING;
}

AutoPilotResult CLibListAP::Finish()
{
    CString name, message;
    COutputFile file;
    // A file that cannot be made leaves the old list as it was.
    if (MakeAreaFileName(m_strForum, "LIBLIST.DAT", name, message) && file.Open(name, FALSE)) {
        for (POSITION pos = m_Lines.GetHeadPosition(); pos;)
            file.WriteString(m_Lines.GetNext(pos) + "\n");
        file.Close();
    }
    return AP_DONE;
}
