#pragma once
// The two host dialogues of the first start. CInitialWalkAP collects the names of the user's forums
// from "MYFORUM"; CInitialWalk2AP enters each forum the user chose, registers it by reading the
// handle there, and reads its room and library lists when asked. Host names become folder names:
// a name that cannot name a folder is neither collected nor walked.
#include "autopilot/AutoPilot.h"
#include "platform/base/Collections.h"

class CInitialWalkAP : public CStepAutoPilot<CInitialWalkAP> {
    DECLARE_DYNAMIC(CInitialWalkAP)
public:
    // The forum name of a list line starts at this byte and runs to the first blank.
    static constexpr int kNameColumn = 52;

    // forums is the caller's; it is emptied when the dialogue starts.
    explicit CInitialWalkAP(CStringList* forums);
    AutoPilotResult FirstStep() override;

    // The forum name of one line of the list; empty for a line without a leading number above 0.
    static CString ParseListLine(const CString& line);

protected:
    AutoPilotResult EchoStep();
    AutoPilotResult ListStep();

    CStringList* m_pForums;
    CString m_strName;
};

class CInitialWalk2AP : public CStepAutoPilot<CInitialWalk2AP> {
    DECLARE_DYNAMIC(CInitialWalk2AP)
public:
    // forums is the caller's, read only.
    CInitialWalk2AP(CStringList* forums, BOOL roomLists, BOOL libraryLists, BOOL bbsThemes);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult NextForumStep();
    AutoPilotResult EnteredStep();
    AutoPilotResult HandleReadStep();
    AutoPilotResult RoomListReadStep();
    AutoPilotResult ForumDoneStep();
    AutoPilotResult BBSEnteredStep();
    AutoPilotResult BBSReadStep();

    CStringList* m_pForums;
    CString m_strForum;
    POSITION m_posNext = nullptr;
    BOOL m_bRoomLists;
    BOOL m_bLibraryLists;
    // The BBS's theme list is read after the last forum.
    BOOL m_bBBSThemes;
};
