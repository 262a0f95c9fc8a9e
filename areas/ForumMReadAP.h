#pragma once
// Reads the unread messages (or with "MODE:ALL" every message) of the room the session stands in
// with "MRE" into <forum>\<room>.ME$ as one capture record, then moves the room's last-read number
// to the highest message number seen and marks the room walked and done.
#include "areas/AreaAutoPilot.h"
#include "store/OutputFile.h"

class CForumMReadAP : public CAreaAutoPilot<CForumMReadAP> {
    DECLARE_DYNAMIC(CForumMReadAP)
public:
    // option: "" or "MODE:ALL". Ends with 0 at the room prompt, -2 on congestion.
    CForumMReadAP(const CString& forum, const CString& room, const CString& option);
    AutoPilotResult FirstStep() override;

    // A header line's message number: five digits and "/" at the sixth column, or three digits and
    // "/" at the fourth; otherwise 0. Kept in 16 bits.
    static WORD ParseMessageNumber(const char* line);
    // A line that ends the message: it ends with a blank and a backspace.
    static BOOL IsDelimiterLine(const CString& line);
    // What opens every message record: the line the host also ends each message with.
    static constexpr const char* kDelimiterLine = " \b\n";

    // The room prompt ("?" any one byte); the group forum sets "KIOSA(?)>".
    CString m_strPromptPattern = "CCS(?)>";

protected:
    AutoPilotResult PauseDoneStep();
    AutoPilotResult OpenStep();
    AutoPilotResult CaptureStep();
    AutoPilotResult Finish();

    CString m_strForum;
    CString m_strRoom;
    CString m_strOption;
    COutputFile m_File;
    BOOL m_bInMessage = FALSE;
    WORD m_wHighest = 0;
};
