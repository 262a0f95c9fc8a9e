#pragma once
// The organiser's work in a group forum's setup mode, entered with the maintenance password: the
// opening message uploaded from a text file (and kept in KIOSA\<name>.DAT), and the room's title.
// Both leave the session at the forum's top prompt and pass the room-1 line shown on the way back to
// UpdateKiosaEntry.
#include "areas/AreaAutoPilot.h"
#include "store/OutputFile.h"

class CKiosaData;

// "SETUP" and the maintenance password: 0 at the setup mode's "＞", -1 when the host gave up asking.
// The password goes out with the sent-data trace suspended, once per question.
class CEnterKiosaSetupModeAP : public CAreaAutoPilot<CEnterKiosaSetupModeAP> {
    DECLARE_DYNAMIC(CEnterKiosaSetupModeAP)
public:
    CEnterKiosaSetupModeAP(const CString& name, const CString& password);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult QuestionStep();
    AutoPilotResult AnswerStep();
    AutoPilotResult FirstReplyStep();
    AutoPilotResult RetryStep();
    // The password, then past its line end: the "：" it was typed at stands until then.
    AutoPilotResult SendPassword(Next next);

    CString m_strPassword;
    CString m_strName;
};

class CKiosaUploadOpeningMessageAP : public CAreaAutoPilot<CKiosaUploadOpeningMessageAP> {
    DECLARE_DYNAMIC(CKiosaUploadOpeningMessageAP)
public:
    CKiosaUploadOpeningMessageAP(const CString& name, const CString& textFile, LONG* unreadCount);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult SetupStep();
    AutoPilotResult MessageMenuStep();
    AutoPilotResult ChangeStep();
    AutoPilotResult ChangeAnswerStep();
    AutoPilotResult InputStep();
    AutoPilotResult TextStep();
    AutoPilotResult UploadedStep();
    AutoPilotResult PostAnswerStep();
    AutoPilotResult ShowAnsweredStep();
    AutoPilotResult RegisterStep();
    AutoPilotResult RegisteredStep();
    AutoPilotResult StoreStep();
    AutoPilotResult LeaveMenuStep();
    AutoPilotResult LeaveSetupStep();
    AutoPilotResult RoomLineStep();
    AutoPilotResult DoneStep();

    CString m_strName;
    CString m_strTextFile;
    CKiosaData* m_pKiosa = nullptr;
    CString m_strUploaded;
    COutputFile m_File;
    LONG* m_pUnread;
    int m_nLines = 0;
};

class CKiosaChangeRoomTitleAP : public CAreaAutoPilot<CKiosaChangeRoomTitleAP> {
    DECLARE_DYNAMIC(CKiosaChangeRoomTitleAP)
public:
    CKiosaChangeRoomTitleAP(const CString& name, const CString& title, LONG* unreadCount);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult SetupStep();
    AutoPilotResult TitleQuestionStep();
    AutoPilotResult TitleAnswerStep();
    AutoPilotResult ConfirmedStep();
    AutoPilotResult SecondQuestionStep();
    AutoPilotResult SecondAnswerStep();
    AutoPilotResult BackStep();
    AutoPilotResult LeaveSetupStep();
    AutoPilotResult RoomLineStep();
    AutoPilotResult DoneStep();

    CString m_strName;
    CString m_strTitle;
    CKiosaData* m_pKiosa = nullptr;
    LONG* m_pUnread;
    int m_nLines = 0;
};
