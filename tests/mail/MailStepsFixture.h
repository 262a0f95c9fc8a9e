#pragma once
// A mail autopilot on a terminal document over an in-memory line, on the manual clock: the test
// plays the host byte by byte and reads what the autopilot typed.
#include "mail/MailDB.h"
#include "store/DoneList.h"
#include "tests/autopilot/RunChildAP.h"
#include "tests/support/ErrorLogEntries.h"
#include "tests/support/RecordText.h"
#include "tests/support/TerminalDocFixture.h"

#include <memory>
#include <string>

// The capture with each record's 14-digit stamp shown as "<stamp>", lines ended by LF.
inline std::string MaskStamps(const std::string& text)
{
    std::string out;
    size_t lineStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r')
            continue;
        out += text[i];
        if (text[i] == '\n')
            lineStart = i + 1;
        const bool marker = text.compare(lineStart, 3, "/)$") == 0;
        if (marker && text[i] == '(' && i + 14 <= text.size() &&
            text.substr(i + 1, 14).find_first_not_of("0123456789") == std::string::npos) {
            out += "<stamp>";
            i += 14;
        }
    }
    return out;
}

inline size_t Occurrences(const std::string& text, const std::string& what)
{
    return CountOf(text, what);
}

class MailStepsTest : public TerminalDocFixture {
protected:
    // Polls after the host's bytes: enough for a chain of children to start one by one.
    static constexpr int kPolls = 5;

    void SetUp() override
    {
        TerminalDocFixture::SetUp();
        m_line = AttachLine();
        m_app.m_strCurrentID = "QVX00001";
        m_app.m_pMailList = std::make_unique<CMailList>();
        m_app.m_pSessionDoneList = std::make_unique<CDoneList>();
        m_folder.MakeFolder("MAIL");
        m_folder.MakeFolder("DOWNLOAD");
    }
    CMailData& Record() { return *m_app.m_pMailList->Find("QVX00001"); }
    void Start(CAutoPilot* ap)
    {
        m_result = kStillRunning;
        m_doc->StartAutoPilot(new CRunChildAP(ap, m_result), FALSE);
    }
    // The host's bytes (CR LF ends a line), a poll after advanceMs; what the program typed since.
    std::string Host(const std::string& bytes, DWORD advanceMs = 10)
    {
        m_line->Feed(bytes);
        Pump(advanceMs);
        for (int i = 0; i < kPolls; ++i)
            Pump(10);
        return TakeWritten();
    }
    // What the program typed; nothing once the document has ended the connection and deleted the
    // line.
    std::string TakeWritten()
    {
        if (!m_line || *m_doc->GetLineSlot() != m_line) {
            m_line = nullptr;
            return std::string();
        }
        return m_line->TakeWritten();
    }
    // Polls with nothing new for ms milliseconds in steps of 100; what the program typed meanwhile.
    std::string Idle(DWORD ms)
    {
        for (DWORD passed = 0; passed < ms; passed += 100)
            Pump(100);
        return TakeWritten();
    }
    bool Aborted() const { return m_doc->GetAutoPilot() == nullptr; }
    std::string Capture() const
    {
        return m_folder.Exists("MAIL/QVX00001.NE$") ? MaskStamps(m_folder.Read("MAIL/QVX00001.NE$"))
                                                    : "<none>";
    }
    std::vector<std::string> Errors() const { return ErrorLogMessages(ErrorLogText()); }

    CMemoryLine* m_line = nullptr;
    int m_result = kStillRunning;
};
