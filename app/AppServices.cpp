/*
 * Gives other parts of the program services that need the application object: opening an area's
 * index, walking from area to area, switching the browse mode, filling ID and group controls and
 * opening the message editor. The walks take the area list of the mode in ViewMode[0] and pass
 * each candidate to OpenAreaIndex, then ask the active window whether it has an article to show. A
 * walk that finds none ends in ReportNoMoreArticles, except that the unread list first starts
 * again from its beginning.
 */
#include "app/AppServices.h"
#include "core/TextUtils.h"

#include "app/EventSounds.h"
#include "app/MainFrame.h"
#include "app/NoMoreArticleDlg.h"
#include "app/QuilvexApp.h"
#include "app/SubsystemPlugPoints.h"
#include "app/base/WSData.h"
#include "autopilot/AccessPoint.h"
#include "autopilot/ToDoItem.h"
#include "core/AreaCodes.h"
#include "core/InternalNotification.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/win/AfxControls.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CDocument.h"
#include "platform/win/CMDIFrameWnd.h"
#include "res/resource.h"
#include "store/AreaFolder.h"

#include <cstring>

namespace {

BrowseList ListOfMode(int mode)
{
    // Without a registered source the list is empty, so a walk over it ends at once as exhausted.
    IBrowseListSource* source = GetPlugPoint<IBrowseListSource>();
    return source ? source->GetBrowseList(mode) : BrowseList();
}

// kBrowseSaved is a valid mode for SetBrowseMode but has no list here, so moving to another area
// in it only gives the report.
BOOL HasList(int mode)
{
    return mode == kBrowseUnread || mode == kBrowseNew || mode == kBrowseFound || mode == kBrowseChecked;
}

// Where (area, room) stands in the list; -1 when it is not in it.
int IndexOf(const BrowseList& list, const CString& area, const CString& room)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].first == area && list[i].second == room)
            return int(i);
    }
    return -1;
}

// Exhausted also covers a start outside the list: going on from the last of 3 areas starts at 3,
// going back from the first starts at -1.
enum class WalkEnd { Shown, Exhausted };

// Opens each candidate from first (stepping by step) until a window shows an article of the mode;
// an area whose index does not open is passed over. Opening index after index can take a while; the
// report that follows a fruitless walk comes after the hourglass.
WalkEnd WalkAreas(const BrowseList& list, int first, int step, LPARAM lParam)
{
    CWaitCursor wait;
    CQuilvexApp* app = GetQuilvexApp();
    for (int i = first; i >= 0 && i < int(list.size()); i += step) {
        CDocument* document = OpenAreaIndex(list[size_t(i)].first, list[size_t(i)].second);
        // Asked for each candidate, even one that did not open, since a long walk can open many
        // windows.
        if (app->m_pWorkspaceList)
            app->m_pWorkspaceList->RequestWindowLimit(nullptr);
        if (!document)
            continue;
        auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
        CWnd* child = frame ? frame->MDIGetActive() : nullptr;
        // Sent and not posted, because the answer decides whether the walk goes on. It goes to the
        // active child, taken to be the window just opened. lParam is 0 on the forward walks and 1
        // on the backward one.
        if (child && child->SendMessage(g_nInternalNotification, kNotifyShowFirstOrLast, lParam) != 0) {
            PlayWindowSwitchSound();
            return WalkEnd::Shown;
        }
    }
    return WalkEnd::Exhausted;
}

// One body for combo and list boxes. Empty IDs are skipped; a null or unknown id selects the first
// entry, and with no IDs at all nothing is selected.
template <class Control> void FillUserIds(Control* control, const char* id)
{
    const CQuilvexApp* app = GetQuilvexApp();
    control->ResetContent();
    int selected = -1;
    for (const CString* userId : {&app->TavixID, &app->TavixID2, &app->TavixID3}) {
        if (userId->IsEmpty())
            continue;
        const int index = control->AddString(*userId);
        if (selected < 0 && id && *userId == id)
            selected = index;
    }
    if (selected < 0 && control->GetCount() > 0)
        selected = 0;
    if (selected >= 0)
        control->SetCurSel(selected);
}

} // namespace

// Forum rooms are told apart by the start of their code, so "L2" gives ".LIX"; other areas have an
// extension of their own. An empty result means that there is no index, and OpenAreaIndex then
// gives up without a message.
CString GetAreaIndexExtension(const CString& area, const CString& room)
{
    if (IsForumArea(area)) {
        if (BeginsWith(room, "ROOM"))
            return ".IDX";
        if (BeginsWith(room, "L"))
            return ".LIX";
        if (BeginsWith(room, "OR"))
            return ".OIX";
        if (room == "ANN")
            return ".AIX";
        if (room == "BUL")
            return ".UIX";
        return CString();
    }
    struct Fixed {
        const char* area;
        const char* extension;
    };
    static const Fixed fixed[] = {{"HP", ".HIX"},   {"MAIL", ".MIX"}, {"BILL", ".BIX"},   {"NEW", ".NIX"},
                                  {"CLIP", ".CIX"}, {"BBS", ".SIX"},  {"PROFILE", ".FIX"}};
    if (area == "KIOSA")
        return BeginsWith(room, "旧") ? ".OKX" : ".KIX"; // a closed KIOSA room keeps its own index
    for (const Fixed& entry : fixed) {
        if (area == entry.area)
            return entry.extension;
    }
    return CString();
}

CDocument* OpenAreaIndex(const CString& area, const CString& room)
{
    const CString extension = GetAreaIndexExtension(area, room);
    if (extension.IsEmpty())
        return nullptr;
    CString path;
    CString refusal;
    // The file is named after the room, as "ANN.AIX" for a forum's "ANN". A refused name is
    // reported here, so callers only need to handle the null result.
    if (!MakeAreaFilePath(area, room + extension, path, refusal)) {
        AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    CDocument* document = GetQuilvexApp()->OpenDocumentFile(path);
    if (document)
        document->SetTitle(GetAreaDisplayName(area, room, TRUE));
    return document;
}

void ReportNoMoreArticles(BOOL bPrevious)
{
    PlayNoMoreArticleSound();
    // The setting silences the dialog only; the sound has already been played.
    if (!GetQuilvexApp()->NoArticleMessage)
        return;
    CNoMoreArticleDlg dialog;
    dialog.m_strText = LoadStringResource(bPrevious ? IDS_10144 : IDS_10147);
    dialog.DoModal();
}

void SetMainFrameAutoTitle(BOOL automatic)
{
    CQuilvexApp* app = GetQuilvexApp();
    // Does nothing while there is no application or its main window is not a CMainFrame.
    if (auto* frame = app ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr)
        frame->SetAutoTitle(automatic);
}

void PlayAutoPilotEndSound()
{
    PlayApEndSound();
}

void GoToFirstArea()
{
    const int mode = GetQuilvexApp()->ViewMode[0];
    if (!HasList(mode)) {
        ReportNoMoreArticles(FALSE);
        return;
    }
    if (WalkAreas(ListOfMode(mode), 0, 1, 0) == WalkEnd::Exhausted)
        ReportNoMoreArticles(FALSE);
}

void GoToNextArea(const CString& area, const CString& room)
{
    const int mode = GetQuilvexApp()->ViewMode[0];
    if (!HasList(mode)) {
        ReportNoMoreArticles(FALSE);
        return;
    }
    const BrowseList list = ListOfMode(mode);
    const int current = IndexOf(list, area, room);
    if (current < 0) {
        // The new-articles list is walked only from where the user stands.
        if (mode == kBrowseNew)
            ReportNoMoreArticles(FALSE);
        else
            GoToFirstArea();
        return;
    }
    // Starts after the current area, so the area the user is leaving is not offered first.
    if (WalkAreas(list, current + 1, 1, 0) != WalkEnd::Exhausted)
        return;
    if (mode == kBrowseUnread)
        GoToFirstArea(); // the unread list wraps around
    else
        ReportNoMoreArticles(FALSE);
}

void GoToPreviousArea(const CString& area, const CString& room)
{
    const int mode = GetQuilvexApp()->ViewMode[0];
    // A mode without a list gets an empty one, in which the area is not found, and so ends in the
    // report. Unlike the forward walk, this one does not wrap around.
    const BrowseList list = HasList(mode) ? ListOfMode(mode) : BrowseList();
    const int current = IndexOf(list, area, room);
    if (current < 0 || WalkAreas(list, current - 1, -1, 1) == WalkEnd::Exhausted)
        ReportNoMoreArticles(TRUE);
}

void SetBrowseMode(int mode)
{
    CQuilvexApp* app = GetQuilvexApp();
    // A mode outside 0..4 (a damaged ViewModeSwitch among them) names no list: nothing changes.
    if (mode < kBrowseUnread || mode > kBrowseSaved || mode == app->ViewMode[0])
        return;
    app->ViewMode[0] = mode;
    // Entries 1 and 2 keep the last two different modes set here: {0, 0, 1} becomes {2, 2, 0} when
    // 2 is set. If entry 1 already holds the new mode, nothing is shifted, so the older mode is
    // not lost to a duplicate.
    if (mode != app->ViewMode[1]) {
        app->ViewMode[2] = app->ViewMode[1];
        app->ViewMode[1] = mode;
    }
    app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyBrowseMode, 0);
}

void FillUserIdCombo(CComboBox* combo, const char* id)
{
    FillUserIds(combo, id);
}

void FillUserIdList(CListBox* list, const char* id)
{
    FillUserIds(list, id);
}

// Adds to what the combo already holds, without clearing it, and then selects the first entry.
void FillAPGroupCombo(CComboBox* combo)
{
    const CQuilvexApp* app = GetQuilvexApp();
    if (app && app->m_pAccessPoints) {
        for (POSITION pos = app->m_pAccessPoints->m_groups.GetHeadPosition(); pos;)
            combo->AddString(static_cast<const CAPGroup*>(app->m_pAccessPoints->m_groups.GetNext(pos))->m_strName);
    }
    if (combo->GetCount() > 0)
        combo->SetCurSel(0);
}

namespace {

CDocTemplate* FindDocTemplate(const CQuilvexApp& app, UINT resourceId)
{
    for (POSITION pos = app.GetFirstDocTemplatePosition(); pos;) {
        CDocTemplate* docTemplate = app.GetNextDocTemplate(pos);
        if (docTemplate->GetResourceID() == resourceId)
            return docTemplate;
    }
    return nullptr;
}

} // namespace

// Returns TRUE only when an editor has taken the message. With the external editor switched on
// there is no falling back to the built-in one, even if no external editor is registered.
BOOL OpenMessageEditor(const char* text, CToDoItem* reservation, BOOL takeBack)
{
    CQuilvexApp* app = GetQuilvexApp();
    if (!app)
        return FALSE;
    if (app->UseExternalEditor) {
        IExternalEditor* external = GetPlugPoint<IExternalEditor>();
        return external ? external->OpenEditor(*app, text, reservation, takeBack) : FALSE;
    }
    CDocTemplate* editor = FindDocTemplate(*app, IDS_10030);
    if (!editor)
        return FALSE;
    // The reservation's fifth parameter is the path of the document to open. Without one, a null
    // path makes the template create a new document.
    const CString path = reservation ? reservation->m_strParam[4] : CString();
    CDocument* doc = editor->OpenDocumentFile(path.IsEmpty() ? nullptr : path.GetString(), TRUE);
    if (!doc)
        return FALSE;
    // A document that takes no message is no editor: the caller keeps its reservation.
    IMessageEditorDocument* editorDocument = GetPlugPoint<IMessageEditorDocument>();
    if (!editorDocument || !editorDocument->TakeMessage(doc, text, reservation, takeBack)) {
        // Closes the document just opened, so a failed call leaves no stray editor window.
        doc->OnCloseDocument();
        return FALSE;
    }
    return TRUE;
}
