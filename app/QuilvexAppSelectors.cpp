// The menu commands of the selector windows. Each selector exists at most once: its command
// brings the open window forward (restored when minimised) or opens a new one through the
// selector's document template.
#include "app/QuilvexApp.h"
#include "browser/ForumSelectFrame.h"
#include "browser/IconCommandFrame.h"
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

// The frame of the template's open document. The selectors whose frames do not register with the
// application yet are found this way; a template not registered yet has none, and its command
// opens nothing (the home-party, KIOSA, clipping and BBS selectors).
CFrameWnd* OpenFrameOf(const CQuilvexApp& app, UINT templateId)
{
    CDocTemplate* docTemplate = FindTemplate(app, templateId);
    POSITION pos = docTemplate ? docTemplate->GetFirstDocPosition() : nullptr;
    CDocument* document = pos ? docTemplate->GetNextDoc(pos) : nullptr;
    POSITION viewPos = document ? document->GetFirstViewPosition() : nullptr;
    CView* view = viewPos ? document->GetNextView(viewPos) : nullptr;
    return view ? view->GetParentFrame() : nullptr;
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
        ShowOrOpenSelector(OpenFrameOf(*this, IDS_10076), IDS_10076);
        break;
    case IDM_KIOSA:
        ShowOrOpenSelector(OpenFrameOf(*this, IDS_10090), IDS_10090);
        break;
    case IDM_CLIPPING:
        ShowOrOpenSelector(OpenFrameOf(*this, IDS_10141), IDS_10141);
        break;
    case IDM_BBS:
        ShowOrOpenSelector(OpenFrameOf(*this, IDS_10332), IDS_10332);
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
