// The menu commands of the selector windows. Each selector exists at most once: its command
// brings the open window forward (restored when minimised) or opens a new one through the
// selector's document template.
#include "app/QuilvexApp.h"
#include "browser/BBSSelectFrame.h"
#include "browser/ClipSelectFrame.h"
#include "browser/ForumSelectFrame.h"
#include "browser/HPSelectFrame.h"
#include "browser/IconCommandFrame.h"
#include "browser/KiosaSelectFrame.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CDocument.h"
#include "platform/win/CView.h"
#include "res/resource.h"

namespace {

CDocTemplate* FindTemplate(const CQuilvexApp& app, UINT resourceId)
{
    for (POSITION pos = app.GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* docTemplate = app.GetNextDocTemplate(pos);
        if (docTemplate->GetResourceID() == resourceId)
            return docTemplate;
    }
    return nullptr;
}

} // namespace

void CQuilvexApp::OnSelectorCommand(UINT id)
{
    switch (id) {
    case IDM_SELECTOR:
        ShowOrOpenSelector(m_pIconCommandFrame, IDS_10138);
        break;
    case IDM_FORUM:
        ShowOrOpenSelector(m_pForumSelectFrame, IDS_10010);
        break;
    case IDM_HOME_PARTY:
        ShowOrOpenSelector(m_pHPSelectFrame, IDS_10076);
        break;
    case IDM_KIOSA:
        ShowOrOpenSelector(m_pKiosaSelectFrame, IDS_10090);
        break;
    case IDM_CLIPPING:
        ShowOrOpenSelector(m_pClipSelectFrame, IDS_10141);
        break;
    case IDM_BBS:
        ShowOrOpenSelector(m_pBBSSelectFrame, IDS_10332);
        break;
    default:
        break;
    }
}

void CQuilvexApp::ShowOrOpenSelector(CFrameWnd* frame, UINT templateId)
{
    if (frame) {
        ShowFrame(frame);
        return;
    }
    if (CDocTemplate* docTemplate = FindTemplate(*this, templateId))
        docTemplate->OpenDocumentFile(nullptr, TRUE);
}
