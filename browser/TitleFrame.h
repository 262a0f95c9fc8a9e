#pragma once
// The MDI frame of every area document: the article list over the article text in a static
// splitter, an attachment bar, the splitter height per area in a workspace record, the routing of
// commands between the panes, the navigation and service-area commands, the internal notifications
// of area windows and the one-key browse actions.
#include "app/base/QuilvexChildWnd.h"
#include "app/base/WSData.h"
#include "platform/win/CSplitterWnd.h"

class CTextView;
class CTitleView;

class CTitleSplitterWnd : public CSplitterWnd {
    DECLARE_DYNAMIC(CTitleSplitterWnd)
public:
    CTitleSplitterWnd() = default;

protected:
    DECLARE_MESSAGE_MAP()
};

// A title window's record: after the CWSData fields WORD 0, the area, the room and the WORD height
// of the upper pane.
class CTitleWSData : public CWSData {
    DECLARE_SERIAL(CTitleWSData)
public:
    CTitleWSData() = default;
    void Serialize(CArchive& ar) override;
    // Opens the area's title window again.
    void Reopen() override;

    CString m_strArea;
    CString m_strRoom;
    int m_nRowHeight = 100;
};

class CTitleFrame : public CQuilvexChildWnd {
    DECLARE_DYNCREATE(CTitleFrame)
public:
    CTitleFrame();
    ~CTitleFrame() override;

    CTitleView* GetTitlePane();
    CTextView* GetTextPane();
    // Called by the title view at every size change.
    void RecordSplitterHeight();
    // The attachment notice shown in the bar; NULL hides the bar.
    void ShowAttachmentBar(const char* text);
    // One-key browse action 0-27; FALSE stops the key's further actions.
    BOOL ExecuteAction(int action);

    // The record of (area, room), moved to the head of the workspace list, or a new one there.
    static CTitleWSData* FindOrAddTitleWS(const CString& area, const CString& room);

protected:
    DECLARE_MESSAGE_MAP()
};
