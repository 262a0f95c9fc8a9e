#pragma once
// Before a long mail: counts its lines as the host does (a line of L bytes takes L / 79 + 1 of
// the host's lines) and, at 300 or more, sends "MEXP" once a login.
#include "mail/MailAutoPilot.h"
#include "platform/base/Collections.h"

class CTextFile;

class CSendMEXPAP : public CMailAutoPilot<CSendMEXPAP> {
    DECLARE_DYNAMIC(CSendMEXPAP)
public:
    static constexpr int kLongMailLines = 300;

    // The file is read through (every line with its "\n") and rewound to its start.
    CSendMEXPAP(const char* prompt, CTextFile& file, int* count);
    CSendMEXPAP(const char* prompt, const CStringArray& lines, int* count);
    AutoPilotResult FirstStep() override;

    // The host's lines a line of length bytes takes.
    static int CountedLines(int length) { return length / 79 + 1; }

protected:
    AutoPilotResult EchoStep();
    AutoPilotResult SentStep();
    void Store(long long total);

    CString m_strPrompt;
    int m_bNeeded = 0;
    int m_nOwnCount = 0;
    int* m_pCount;
};
