#pragma once
// Posts one message file to the board at "BBS>": "COM", the text, "/E", then the host's registration
// questions, the search key chosen from the board's key menu by its number (or typed under "0:その他");
// the key menu is kept as <forum>\<board>.KWD. Without a usable key the registration is cancelled.
#include "areas/AreaAutoPilot.h"
#include "platform/base/Collections.h"

class CBulComAP : public CAreaAutoPilot<CBulComAP> {
    DECLARE_DYNAMIC(CBulComAP)
public:
    // title is only the error log's; searchKey loses its trailing blanks, tabs and full-width spaces.
    CBulComAP(const CString& forum, const CString& board, const CString& messageFile, const CString& title,
              const CString& searchKey);
    AutoPilotResult FirstStep() override;

    // Rewrites <forum>\<board>.KWD from the collected key menu.
    void ReadSearchKeys() const;
    // The keys the collected menu text offers, in menu order: entries are separated by two blanks,
    // one digit and ":", and the entry "0:" ends them.
    static void CutSearchKeys(const CString& menuText, CStringList& keys);
    // The number of the key in the menu text; "0" when it is not listed but "0:その他" is; empty
    // when neither.
    static CString FindSearchKeyNumber(const CString& menuText, const CString& key);
    CString FindSearchKeyNumber() const { return FindSearchKeyNumber(m_strKeyMenu, m_strSearchKey); }

protected:
    AutoPilotResult AnswerStep();
    AutoPilotResult UploadedStep();
    AutoPilotResult EndEchoStep();
    AutoPilotResult FirstQuestionStep();
    AutoPilotResult KeyQuestionStep();
    AutoPilotResult NoKeyQuestionStep();
    AutoPilotResult NoKeyPromptStep();
    AutoPilotResult MenuStep();
    AutoPilotResult OtherKeyEchoStep();
    AutoPilotResult OtherKeyQuestionStep();
    AutoPilotResult RegisterStep();
    AutoPilotResult RegisterQuestionStep();
    AutoPilotResult RegisterEchoStep();
    AutoPilotResult RegisterLastStep();
    AutoPilotResult CancelStep();
    AutoPilotResult CancelQuestionStep();
    AutoPilotResult CancelEchoStep();
    AutoPilotResult CancelLastStep();
    AutoPilotResult CancelEndEchoStep();
    AutoPilotResult CancelledStep();
    AutoPilotResult RefusedStep();
    AutoPilotResult PostedStep();

    CString m_strForum;
    CString m_strBoard;
    CString m_strPath;
    CString m_strTitle;
    CString m_strSearchKey;
    CString m_strKeyMenu;
};
