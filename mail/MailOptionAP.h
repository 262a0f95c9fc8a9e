#pragma once
// The host's mail option menu ("OPT" at "MAIL>"): registering the absence notice from a text file
// (typed, and copied to MAIL\<ID>.OUT as sent) or cancelling it, and switching the MIME option on.
#include "core/ShareFile.h"
#include "mail/MailAutoPilot.h"
#include "store/OutputFile.h"

// The menu's title line opens with this.
inline constexpr char kMailOptionTitle[] = "ﾒｰﾙｵﾌﾟｼｮﾝ";
inline constexpr char kMenuPrompt[] = "＞";

class CRegisterNPMessageAP : public CMailAutoPilot<CRegisterNPMessageAP> {
    DECLARE_DYNAMIC(CRegisterNPMessageAP)
public:
    // An empty path cancels the notice.
    explicit CRegisterNPMessageAP(const CString& path);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult EnteredStep();
    AutoPilotResult EchoStep();
    AutoPilotResult TitleStep();
    AutoPilotResult FailedStep();
    AutoPilotResult MenuStep();
    AutoPilotResult MenuEchoStep();
    AutoPilotResult NoticeMenuStep();
    AutoPilotResult ChosenStep();
    AutoPilotResult TypeStep();
    AutoPilotResult TypedStep();
    AutoPilotResult PostEchoStep();
    AutoPilotResult PostAnswerStep();
    AutoPilotResult RegisterStep();
    AutoPilotResult SecondQuestionStep();
    AutoPilotResult SecondAnswerStep();
    AutoPilotResult AnsweredStep();
    AutoPilotResult CancelStep();
    AutoPilotResult LeaveStep();
    AutoPilotResult LeftEchoStep();
    AutoPilotResult DoneStep();

    CString m_strPath;
    int m_bRegister;
    CTextFile m_file;
    COutputFile m_copy;
};

class CSetMimeOptionAP : public CMailAutoPilot<CSetMimeOptionAP> {
    DECLARE_DYNAMIC(CSetMimeOptionAP)
public:
    CSetMimeOptionAP() = default;
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult EnteredStep();
    AutoPilotResult EchoStep();
    AutoPilotResult TitleStep();
    AutoPilotResult FailedStep();
    AutoPilotResult MenuStep();
    AutoPilotResult MenuEchoStep();
    AutoPilotResult QuestionStep();
    AutoPilotResult AnswerEchoStep();
    AutoPilotResult LeaveStep();
    AutoPilotResult LeftEchoStep();
    AutoPilotResult DoneStep();
};
