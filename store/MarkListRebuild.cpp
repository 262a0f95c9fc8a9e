#include "store/MarkListRebuild.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "app/base/WSData.h"
#include "core/AreaCodes.h"
#include "core/PathUtils.h"
#include "platform/base/FindFile.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CWnd.h"
#include "res/resource.h"
#include "store/ArticleDoc.h"
#include "store/BBSList.h"
#include "store/ClipList.h"
#include "store/ForumAreas.h"
#include "store/ForumList.h"
#include "store/HPList.h"
#include "store/KiosaList.h"
#include "store/RoomNameList.h"

namespace {

// A kind whose document has not moved in has no template; handing its index to another template
// would open it as a foreign file.
BOOL HasDocumentKind(const CString& extension)
{
    if (extension.IsEmpty())
        return FALSE;
    CWinApp* app = AfxGetApp();
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos;) {
        CString templateExtension;
        if (app->GetNextDocTemplate(pos)->GetDocString(templateExtension, CDocTemplate::filterExt) &&
            templateExtension.CompareNoCase(extension) == 0)
            return TRUE;
    }
    return FALSE;
}

void RebuildMailAreas(CQuilvexApp& app)
{
    for (const CString* id : {&app.TavixID, &app.TavixID2, &app.TavixID3}) {
        if (!id->IsEmpty())
            RebuildArea("MAIL", *id);
    }
}

BOOL AnyFileNamed(const CString& folder, const CString& baseName)
{
    WIN32_FIND_DATA found;
    HANDLE search = FindFirstFile(MakePath(folder, baseName + ".*"), &found);
    if (search == INVALID_HANDLE_VALUE)
        return FALSE;
    FindClose(search);
    return TRUE;
}

// Themes whose log files are gone have nothing to open.
void RebuildBBSThemes(CQuilvexApp& app)
{
    if (!app.m_pBBSList)
        return;
    const CString folder = MakePath(app.m_strDataFolder, CString("BBS"));
    for (POSITION pos = app.m_pBBSList->GetHeadPosition(); pos;) {
        const CString name = static_cast<CBBSData*>(app.m_pBBSList->GetNext(pos))->m_strLogFileName;
        if (!name.IsEmpty() && AnyFileNamed(folder, name))
            RebuildArea("BBS", name);
    }
}

// A holder that got no file name (all were taken) has no files of its own.
void RebuildClipHolders(CQuilvexApp& app)
{
    if (!app.m_pClipList)
        return;
    for (POSITION pos = app.m_pClipList->GetHeadPosition(); pos;) {
        const CString name = static_cast<CClipData*>(app.m_pClipList->GetNext(pos))->m_strFileName;
        if (!name.IsEmpty())
            RebuildArea("CLIP", name);
    }
}

void RebuildForums(CQuilvexApp& app)
{
    if (!app.m_pForumList)
        return;
    for (POSITION pos = app.m_pForumList->GetHeadPosition(); pos;) {
        const CString name = static_cast<CForumData*>(app.m_pForumList->GetNext(pos))->m_strName;
        CStringList subAreas;
        ListForumAreas(subAreas, name, TRUE, TRUE, TRUE, TRUE, TRUE);
        for (POSITION sub = subAreas.GetHeadPosition(); sub;)
            RebuildArea(name, subAreas.GetNext(sub));
    }
}

void RebuildHomeParties(CQuilvexApp& app)
{
    if (!app.m_pHPList)
        return;
    for (POSITION pos = app.m_pHPList->GetHeadPosition(); pos;)
        RebuildArea("HP", static_cast<CHPData*>(app.m_pHPList->GetNext(pos))->m_strKey);
}

void RebuildGroupForums(CQuilvexApp& app)
{
    if (!app.m_pKiosaList)
        return;
    for (POSITION pos = app.m_pKiosaList->GetHeadPosition(); pos;)
        RebuildArea("KIOSA", static_cast<CKiosaData*>(app.m_pKiosaList->GetNext(pos))->m_strName);
}

} // namespace

void RebuildArea(const CString& area, const CString& subArea)
{
    if (!HasDocumentKind(GetAreaIndexExtension(area, subArea)))
        return;
    CQuilvexApp* app = GetQuilvexApp();
    app->SetStatusPaneText(CString(LoadStringResource(IDS_10142)) + " " +
                           GetAreaDisplayName(area, subArea, TRUE));
    CDocument* document = OpenAreaIndex(area, subArea);
    if (CWnd* main = AfxGetMainWnd())
        main->UpdateWindow();
    // The marks are taken before the window limit is applied: closing the surplus windows may close
    // this area's own window and delete its document. The window takes the captures in only when
    // it is activated, which may come later: the records they bring must count now.
    if (auto* article = dynamic_cast<CArticleDoc*>(document)) {
        article->ImportCaptureFile();
        article->RegisterMarkedArea();
    }
    if (app->m_pWorkspaceList)
        app->m_pWorkspaceList->CloseSurplusWindows();
}

void RebuildUnreadDatabases()
{
    if (AfxMessageBox(IDS_10143, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CQuilvexApp& app = *GetQuilvexApp();
    CWaitCursor wait;
    const CString kept = app.GetStatusPaneText();
    app.SetStatusPaneText(LoadStringResource(IDS_10142));

    RebuildArea("NEW", "NEW");
    RebuildMailAreas(app);
    RebuildArea("BILL", "BILL");
    RebuildBBSThemes(app);
    RebuildClipHolders(app);
    RebuildForums(app);
    RebuildHomeParties(app);
    RebuildGroupForums(app);
    RebuildArea("PROFILE", "PROFILE");

    if (app.m_pUnReadList)
        app.m_pUnReadList->m_nBuilt = 1;
    if (app.m_pCheckedList)
        app.m_pCheckedList->m_nBuilt = 1;
    app.SetStatusPaneText(kept);
}
