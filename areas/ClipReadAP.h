#pragma once
// The clipping service ("GO CLIP"): CClipReadHolderListAP reads the ID's holder names from the
// settings menu into the holder list; CClipReadNewAP reads one holder's new articles into
// CLIP\<file name>.NE$ from the news menu, which the items of one visit share.
#include "areas/AreaAutoPilot.h"
#include "platform/base/Collections.h"
#include "store/OutputFile.h"

// A line of the news menu: "NN. name (count)". FALSE for no holder line; count -1 when not shown.
BOOL ParseClipHolderLine(const CString& line, int& number, CString& name, int& count);

class CClipReadHolderListAP : public CAreaAutoPilot<CClipReadHolderListAP> {
    DECLARE_DYNAMIC(CClipReadHolderListAP)
public:
    explicit CClipReadHolderListAP(const CString& userId);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult EchoStep();
    AutoPilotResult TopStep();
    AutoPilotResult SettingsStep();
    AutoPilotResult HeadingStep();
    AutoPilotResult NamesStep();

    CStringList m_Names;
    CString m_strUserID;
};

class CClipReadNewAP : public CAreaAutoPilot<CClipReadNewAP> {
    DECLARE_DYNAMIC(CClipReadNewAP)
public:
    // newsMenu and menuLines: the visit's, shared by its items; fileName: the holder's.
    CClipReadNewAP(LONG* newsMenu, CStringList* menuLines, const CString& fileName);
    AutoPilotResult FirstStep() override;

protected:
    AutoPilotResult EnterEchoStep();
    AutoPilotResult EnterTopStep();
    AutoPilotResult NewsHeadingStep();
    AutoPilotResult MenuLinesStep();
    AutoPilotResult ChooseStep();
    AutoPilotResult CountEchoStep();
    AutoPilotResult CountStep();
    AutoPilotResult OpenStep();
    AutoPilotResult RangeStep();
    AutoPilotResult RangeEchoStep();
    AutoPilotResult PageStep();
    AutoPilotResult PageEchoStep();
    AutoPilotResult EndStep();
    AutoPilotResult EndEchoStep();
    AutoPilotResult EndQuestionStep();
    AutoPilotResult ReadEchoStep();
    AutoPilotResult ReadQuestionStep();
    AutoPilotResult BackStep();
    AutoPilotResult BackLinesStep();
    AutoPilotResult FinishStep();
    void BeginPage();
    void SyncMenu();

    LONG* m_pNewsMenu;
    CString m_strFileName;
    CString m_strHolderName;
    CStringList* m_pMenuLines;
    CString m_strUserID;
    COutputFile m_File;
    int m_nCount = 0;
};
