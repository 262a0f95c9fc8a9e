#include "browser/TitleFrame.h"

#include "browser/TextView.h"
#include "browser/TitleView.h"
#include "platform/base/CArchive.h"

IMPLEMENT_DYNAMIC(CTitleSplitterWnd, CSplitterWnd)

BEGIN_MESSAGE_MAP(CTitleSplitterWnd, CSplitterWnd)
END_MESSAGE_MAP()

IMPLEMENT_SERIAL(CTitleWSData, CWSData, 1)

void CTitleWSData::Serialize(CArchive& ar) { CWSData::Serialize(ar); }
void CTitleWSData::Reopen() {}

IMPLEMENT_DYNCREATE(CTitleFrame, CQuilvexChildWnd)

BEGIN_MESSAGE_MAP(CTitleFrame, CQuilvexChildWnd)
END_MESSAGE_MAP()

CTitleFrame::CTitleFrame() = default;
CTitleFrame::~CTitleFrame() = default;

CTitleView* CTitleFrame::GetTitlePane() { return nullptr; }
CTextView* CTitleFrame::GetTextPane() { return nullptr; }
void CTitleFrame::RecordSplitterHeight() {}
void CTitleFrame::ShowAttachmentBar(const char*) {}
BOOL CTitleFrame::ExecuteAction(int) { return TRUE; }
CTitleWSData* CTitleFrame::FindOrAddTitleWS(const CString&, const CString&) { return nullptr; }
