#pragma once
// The login-script autopilot: runs a network's own dialogue (a .LSC file of the data folder, plain
// or enciphered) between bringing the line up and reaching the service, and again before hanging up.
#include "core/ShareFile.h"
#include "autopilot/AutoPilot.h"
#include "platform/base/CString.h"
#include <vector>

// The script of a script network ("*" + name): the name plus ".LSC" in the data folder. The name
// comes from a setting that may have been copied from elsewhere, so one that is empty or holds a
// separator or ".." is refused (FALSE): the script must be a file of the data folder itself.
BOOL MakeLoginScriptPath(const CString& network, CString& path);

class CCustomScriptAP : public CStepAutoPilot<CCustomScriptAP> {
    DECLARE_DYNAMIC(CCustomScriptAP)
public:
    CCustomScriptAP(LPCTSTR scriptPath, LPCTSTR startLabel);
    ~CCustomScriptAP() override;

    // Reads and tokenises the file with the key the application holds now; the errors are logged.
    BOOL Load();
    AutoPilotResult FirstStep() override;
    const CString& GetKanjiCode() const { return m_strKanjiCode; }

protected:
    using Statement = std::vector<CString>;
    enum : int { kFalse = 0, kTrue = 1, kSyntaxError = -1 };
    // A script that jumps around without waiting would otherwise hold the program in one event;
    // after this many statements it goes on at the next event, so the run time limit and the
    // user's stop still reach it.
    static constexpr int kMaxStatementsPerEvent = 1000;

    // -1 when missing (logged).
    int FindLabel(const CString& name);
    AutoPilotResult ExecuteStep();
    AutoPilotResult WaitStep();
    AutoPilotResult ExecuteStatement(const Statement& tokens);
    // kTrue, kFalse or kSyntaxError; label receives the jump target of a true "goto".
    int Evaluate(int index, CString& label);
    AutoPilotResult JumpTo(const CString& label);
    AutoPilotResult SyntaxError(int index, BOOL fatal = TRUE);
    AutoPilotResult Fail(UINT id, const char* detail);
    BOOL RunTimeExceeded() const;
    void Trace(const CString& text);
    void SetTrace(const CString& argument);

    CString m_strScriptPath;
    CString m_strStartLabel;
    int m_bTrace = FALSE;
    CShareStdioFile m_traceFile;
    std::vector<Statement> m_statements;
    std::vector<WORD> m_lineNumbers;
    int m_nProgramCounter = 0;
    DWORD m_dwWaitStart = 0;
    int m_nWaitStatement = 0;
    CString m_strBuffer;
    DWORD m_dwElapsed = 0;
    DWORD m_dwRunLimit = 0; // seconds; 0 none
    DWORD m_dwRunStart = 0;
    CString m_strKanjiCode;
    int m_nStatementsThisEvent = 0;
};
