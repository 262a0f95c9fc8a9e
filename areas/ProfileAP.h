#pragma once
// The profile area ("GO PROFILE"): entering it, switching between its menu ("＞") and its reading
// mode ("："), reading one ID's profile into PROFILE\PROFILE.NE$, and registering or deleting the
// own profile.
#include "areas/AreaAutoPilot.h"
#include "core/ShareFile.h"
#include "platform/base/Collections.h"
#include "store/OutputFile.h"

// 0 at the area's menu; -1 under maintenance (logged); -2 on congestion.
class CEnterProfileAP : public CAreaAutoPilot<CEnterProfileAP> {
    DECLARE_DYNAMIC(CEnterProfileAP)
public:
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult EnteringStep();
};

class CEnterProfileReadModeAP : public CAreaAutoPilot<CEnterProfileReadModeAP> {
    DECLARE_DYNAMIC(CEnterProfileReadModeAP)
public:
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult DoneStep() { return AP_DONE; }
};

class CExitProfileReadModeAP : public CAreaAutoPilot<CExitProfileReadModeAP> {
    DECLARE_DYNAMIC(CExitProfileReadModeAP)
public:
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult DoneStep() { return AP_DONE; }
};

class CProfileDeregisterAP : public CAreaAutoPilot<CProfileDeregisterAP> {
    DECLARE_DYNAMIC(CProfileDeregisterAP)
public:
    explicit CProfileDeregisterAP(const CString& userId) : m_strUserID(userId) {}
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult MenuStep();
    AutoPilotResult AnswerStep();

    CString m_strUserID;
};

// Ends with 0 (also for an ID without a profile, logged), -2 on congestion. The host stays in
// reading mode.
class CProfileReadAP : public CAreaAutoPilot<CProfileReadAP> {
    DECLARE_DYNAMIC(CProfileReadAP)
public:
    // The prompt for the next ID counts as the profile's end once it has stood this long.
    static constexpr DWORD kPromptStandMs = 1500;

    CProfileReadAP(const CString& userId, const CString& handle);
    AutoPilotResult FirstStep() override;
    // The collected lines without the next ID's prompt at the end of the last one.
    static void DropNextIdPrompt(CStringArray& lines);

protected:
    AutoPilotResult ReadModeStep();
    AutoPilotResult FirstLineStep();
    AutoPilotResult CollectStep();
    AutoPilotResult DoneStep() { return AP_DONE; }

    CString m_strUserID;
    CString m_strHandle;
    CString m_strStartTime;
    COutputFile m_File;
    BOOL m_bPromptSeen = FALSE;
    DWORD m_dwPromptTick = 0;
    CStringArray m_Lines;
};

// Ends with 0, or -1 when the text file cannot be used (logged, nothing sent).
class CProfileRegisterAP : public CAreaAutoPilot<CProfileRegisterAP> {
    DECLARE_DYNAMIC(CProfileRegisterAP)
public:
    CProfileRegisterAP(const CString& userId, const CString& path);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult MenuStep();
    AutoPilotResult UploadedStep();
    AutoPilotResult PostedStep();
    AutoPilotResult FirstQuestionStep();
    AutoPilotResult SecondQuestionStep();
    AutoPilotResult ThirdQuestionStep();
    AutoPilotResult DoneStep() { return AP_DONE; }

    CString m_strPath;
    CString m_strUserID;
    COutputFile m_File;
    CTextFile m_TextFile;
    CString m_strStartTime;
    CString m_strSent;
};
