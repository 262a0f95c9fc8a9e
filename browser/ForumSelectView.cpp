/*
 * Shows forums, kinds of area and the areas themselves in three linked lists. A choice in the
 * first two runs LoadForum, which reads the kind's list file and fills the area list;
 * OnAreaSelChange then turns the chosen line into an area name, stores it in the document, and
 * sets the buttons and the walk panel. An area line is a two-byte mark followed by the file's own
 * text, so the line is parsed again whenever its area is needed. GetAreaTitle reads the same files
 * independently of the view.
 */
#include "browser/ForumSelectView.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "autopilot/WalkList.h"
#include "browser/ForumChooseDlg.h"
#include "browser/ForumSelectDoc.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "platform/base/CFile.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/ForumList.h"
#include "store/LastRoomData.h"

#include <climits>
#include <iterator>
#include <cstring>

namespace {

// The marks of the area lines (two bytes each).
const char kNoMark[] = "　";
const char kUnreadable[] = "＞";
// Offset at which the list file's text begins in an area line; the parsing of selected lines
// depends on it.
constexpr int kMarkBytes = 2;
// Highest room number checked for closure on the host; it also sizes the listed array, whose index
// 0 stays unused.
constexpr int kLastHostClosedRoom = 20;

// The kind list's entries and their list files.
struct KindRow {
    UINT nText;
    const char* file;
};
// A row's position is its selection index in the kind list. LoadForum picks the file by it and
// compares it with kRooms, kLibraries and the rest, so rows cannot be reordered alone.
const KindRow kKinds[] = {
    {IDS_10057, "HEADER.DAT"}, {IDS_10020, ""}, {IDS_10055, "ROOMLIST.DAT"},
    {IDS_10056, "LIBLIST.DAT"}, {IDS_10058, "OLDRLIST.DAT"},
};

const GrayFormAnchor kAnchors[] = {
    {IDC_FSEL_OPEN, kGrayFormMove},         {IDC_FSEL_CLOSEROOM, kGrayFormMove},
    {IDC_FSEL_ADDFORUM, kGrayFormMove},     {IDC_FSEL_DELETEFORUM, kGrayFormMove},
    {IDC_FSEL_LISTREAD, kGrayFormMove},     {IDC_FSEL_NEWCLOSED, kGrayFormMove},
    {IDC_FSEL_DELETECLOSED, kGrayFormMove}, {IDC_FSEL_SYSOPMAIL, kGrayFormMove},
    {IDC_FSEL_RENAME, kGrayFormMove},       {IDC_FSEL_ADDTOSELECTOR, kGrayFormMove},
    {IDC_FSEL_AREALIST, kGrayFormStretch},
};

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

CString WithoutLastByte(const CString& line)
{
    // Cuts one byte whatever it is; an empty line is returned as it stands, since its length minus
    // one would be negative.
    return line.IsEmpty() ? line : line.Left(line.GetLength() - 1);
}

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

IMPLEMENT_DYNCREATE(CForumSelectView, CGrayFormView)

// clang-format off
BEGIN_MESSAGE_MAP(CForumSelectView, CGrayFormView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_LBN_SELCHANGE(IDC_FSEL_FORUMLIST, LoadForum)
    ON_LBN_SELCHANGE(IDC_FSEL_KINDLIST, OnKindSelChange)
    ON_LBN_SELCHANGE(IDC_FSEL_AREALIST, OnAreaSelChange)
    ON_LBN_DBLCLK(IDC_FSEL_AREALIST, OnOpen)
    ON_BN_CLICKED(IDC_FSEL_OPEN, OnOpen)
    ON_BN_CLICKED(IDC_FSEL_CHOOSEFORUM, OnChooseForum)
    ON_BN_CLICKED(IDC_FSEL_WALKMODE0, OnWalkMode)
    ON_BN_CLICKED(IDC_FSEL_WALKMODE1, OnWalkMode)
    ON_BN_CLICKED(IDC_FSEL_WALKMODE2, OnWalkMode)
    ON_EN_CHANGE(IDC_FSEL_INTERVAL, OnIntervalChange)
    ON_CBN_SELCHANGE(IDC_FSEL_RESTRICTION, OnRestrictionChange)
    ON_BN_CLICKED(IDC_FSEL_RESTRICTIONSET, OnRestrictionSettings)
    ON_BN_CLICKED(IDC_FSEL_ADDFORUM, OnAddForum)
    ON_BN_CLICKED(IDC_FSEL_DELETEFORUM, OnDeleteForum)
    ON_BN_CLICKED(IDC_FSEL_IDHANDLES, OnIdHandles)
    ON_BN_CLICKED(IDC_FSEL_LISTREAD, OnListReadReservation)
    ON_BN_CLICKED(IDC_FSEL_CLOSEROOM, OnCloseRoom)
    ON_BN_CLICKED(IDC_FSEL_NEWCLOSED, OnNewClosedRoom)
    ON_BN_CLICKED(IDC_FSEL_DELETECLOSED, OnDeleteClosedRoom)
    ON_BN_CLICKED(IDC_FSEL_RENAME, OnRenameClosedRoom)
    ON_BN_CLICKED(IDC_FSEL_SYSOPMAIL, OnSysopMail)
    ON_BN_CLICKED(IDC_FSEL_ADDTOSELECTOR, OnAddToSelector)
    ON_COMMAND(IDM_SEARCH_TEXT, OnStringSearch)
END_MESSAGE_MAP()
// clang-format on

CForumSelectView::CForumSelectView() : CGrayFormView(IDD_FORUMSELECT, int(std::size(kAnchors)), kAnchors)
{
    m_WalkPanel.Init(this, IDC_FSEL_WALKMODE0, IDC_FSEL_WALKMODE1, IDC_FSEL_WALKMODE2, IDC_FSEL_INTERVAL,
                     IDC_FSEL_RESTRICTION);
}

CForumSelectDoc* CForumSelectView::GetDocument() const
{
    return static_cast<CForumSelectDoc*>(m_pDocument);
}

void CForumSelectView::DoDataExchange(CDataExchange* pDX)
{
    CGrayFormView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FSEL_RENAME, m_RenameButton);
    DDX_Control(pDX, IDC_FSEL_SYSOPMAIL, m_SysopMailButton);
    DDX_Control(pDX, IDC_FSEL_ADDTOSELECTOR, m_AddToSelectorButton);
    DDX_Control(pDX, IDC_FSEL_NEWCLOSED, m_NewClosedButton);
    DDX_Control(pDX, IDC_FSEL_DELETECLOSED, m_DeleteClosedButton);
    DDX_Control(pDX, IDC_FSEL_KINDLIST, m_KindList);
    DDX_Control(pDX, IDC_FSEL_FORUMLIST, m_ForumList);
    DDX_Control(pDX, IDC_FSEL_LISTDATE, m_ListDate);
    DDX_Control(pDX, IDC_FSEL_CLOSEROOM, m_CloseRoomButton);
    DDX_Control(pDX, IDC_FSEL_OPEN, m_OpenButton);
    DDX_Control(pDX, IDC_FSEL_ADDFORUM, m_AddForumButton);
    DDX_Control(pDX, IDC_FSEL_AREALIST, m_AreaList);
}

int CForumSelectView::OnCreate(LPCREATESTRUCT lpcs)
{
    return CGrayFormView::OnCreate(lpcs);
}

void CForumSelectView::OnSize(UINT nType, int cx, int cy)
{
    CGrayFormView::OnSize(nType, cx, cy);
}

// ---- Numbers and lines ----

int CForumSelectView::ParseNumber(const char* text)
{
    // Skips blanks, takes an optional sign and stops at the first non-digit, so " 12(" gives 12
    // and text without a leading number gives 0. Callers use 0 as "no number here".
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = false;
    if (*text == '-' || *text == '+')
        negative = *text++ == '-';
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        // Checked after each digit, so value stays far within long long however many digits
        // follow; a number too large is clamped to the int limit of its sign.
        value = value * 10 + (*text - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return int(negative ? -value : value);
}

CString CForumSelectView::From(const CString& text, int n)
{
    // Lines may be shorter than the column asked for; those read as empty.
    return n < text.GetLength() ? text.Mid(n) : CString();
}

int CForumSelectView::ParseRoomListLine(const char* line)
{
    // Byte 16 is the last one examined, so 17 bytes are needed before indexing.
    if (std::strlen(line) < 17)
        return 0;
    // A room line starts with a blank or digit and has its parentheses at bytes 11 and 16.
    // Headings and separators fail this and give 0, which keeps them from being taken for rooms.
    if (!(line[0] == ' ' || (line[0] >= '0' && line[0] <= '9')) || line[11] != '(' || line[16] != ')')
        return 0;
    return ParseNumber(line);
}

BOOL CForumSelectView::HasLocalRoomData(const char* forum, const char* room)
{
    // An index file counts when it is larger than 24 bytes, while any one of the three other files
    // counts by merely existing.
    CString path, message;
    const CString base(room);
    CFileStatus status;
    if (MakeAreaFilePath(forum, base + ".IDX", path, message) && CFile::GetStatus(path, status) &&
        status.m_size > 24)
        return TRUE;
    for (const char* ext : {".TT$", ".ME$", ".M2$"}) {
        if (MakeAreaFilePath(forum, base + ext, path, message) && CFile::GetStatus(path, status))
            return TRUE;
    }
    return FALSE;
}

CString CForumSelectView::WalkMark(const char* forum, const char* area)
{
    // Without an application or walk list a null entry is passed on. The returned text takes the
    // place of a mark, so it has to be kMarkBytes long for the line to be parsed correctly later.
    CQuilvexApp* app = GetQuilvexApp();
    CRoomWalkData* entry = app && app->m_pWalkList ? app->m_pWalkList->FindOrAddRoom(forum, area) : nullptr;
    return CRoomWalkData::GetModeText(entry);
}

// ---- The lists ----

void CForumSelectView::OnUpdate(CView*, LPARAM lHint, CObject*)
{
    m_WalkPanel.FillRestrictionCombo();
    if (m_KindList.GetCount() == 0) {
        const int remembered = m_KindList.GetCurSel();
        for (const KindRow& row : kKinds)
            m_KindList.AddString(LoadText(row.nText));
        if (remembered >= 0 && remembered < m_KindList.GetCount())
            m_KindList.SetCurSel(remembered);
        else if (m_KindList.GetCount() > 0)
            m_KindList.SetCurSel(0);
    }
    // Hint 2 refreshes the handle and ID and leaves the lists alone, so an unchanged list file
    // does not disturb the area selection.
    if (lHint & 2) {
        if (const CForumData* forum = GetSelectedItem()) {
            SetDlgItemText(IDC_FSEL_HANDLE, forum->m_strHandle1);
            SetDlgItemText(IDC_FSEL_READINGID, forum->m_strID1);
        }
        return;
    }
    // Hint 0 refills the forums before the areas; hint 1 keeps the forums and goes on to reload
    // the areas.
    if (!(lHint & 1)) {
        const int remembered = m_ForumList.GetCurSel();
        m_ForumList.ResetContent();
        // The lines must stay in the order of the records, because GetSelectedItem finds a record
        // by counting to the selected index.
        if (const CForumList* forums = GetDocument()->m_pForumList) {
            for (POSITION pos = forums->GetHeadPosition(); pos;)
                m_ForumList.AddString(static_cast<CForumData*>(forums->GetNext(pos))->m_strName);
        }
        if (remembered >= 0 && remembered < m_ForumList.GetCount())
            m_ForumList.SetCurSel(remembered);
        else if (m_ForumList.GetCount() > 0)
            m_ForumList.SetCurSel(0);
    }
    LoadForum();
}

CForumData* CForumSelectView::GetSelectedItem() const
{
    // Line n stands for the nth record. The result belongs to the forum list; it is null with no
    // selection or no such record.
    const int selected = m_ForumList.GetCurSel();
    const CForumList* forums = GetDocument() ? GetDocument()->m_pForumList : nullptr;
    if (selected < 0 || !forums)
        return nullptr;
    int index = 0;
    for (POSITION pos = forums->GetHeadPosition(); pos; ++index) {
        CObject* record = forums->GetNext(pos);
        if (index == selected)
            return static_cast<CForumData*>(record);
    }
    return nullptr;
}

void CForumSelectView::SetAreaButtons(BOOL enableOpen, BOOL closeRoom, BOOL closedRoom)
{
    // Adding to the selector needs a nameable area just as opening does, so both buttons share one
    // flag.
    m_OpenButton.EnableWindow(enableOpen);
    m_AddToSelectorButton.EnableWindow(enableOpen);
    m_CloseRoomButton.EnableWindow(closeRoom);
    m_DeleteClosedButton.EnableWindow(closedRoom);
    m_RenameButton.EnableWindow(closedRoom);
}

void CForumSelectView::LoadForum()
{
    // Taken before ResetContent drops the selection; the position is restored below if the new
    // list is long enough.
    const int remembered = m_AreaList.GetCurSel();
    m_AreaList.ResetContent();
    const CForumData* forum = GetSelectedItem();
    if (!forum)
        return;
    CForumSelectDoc* doc = GetDocument();
    SetDlgItemText(IDC_FSEL_READINGID, forum->m_strID1);
    SetDlgItemText(IDC_FSEL_HANDLE, forum->m_strHandle1);
    doc->m_strCurrentForum = forum->m_strName;
    // Emptied before SyncWalkPanel, which would otherwise offer the previous forum's area under
    // the new forum's name.
    doc->m_strCurrentArea.Empty();
    SyncWalkPanel();
    SetAreaButtons(FALSE, FALSE, FALSE);
    const int kind = m_KindList.GetCurSel();
    m_NewClosedButton.EnableWindow(kind == kClosedRooms);

    // A stored name that cannot name a folder has no areas: nothing of it is read or registered.
    CString folder, message;
    if (!MakeAreaFolderPath(forum->m_strName, folder, message)) {
        m_ListDate.SetWindowText("");
        return;
    }
    if (kind == kAnnouncements) {
        m_AreaList.AddString(WalkMark(forum->m_strName, "ANN") + LoadText(IDS_10072));
        m_AreaList.AddString(WalkMark(forum->m_strName, "BUL") + LoadText(IDS_10277));
        m_ListDate.SetWindowText("");
        if (remembered >= 0 && remembered < m_AreaList.GetCount())
            m_AreaList.SetCurSel(remembered);
        OnAreaSelChange();
        return;
    }
    const char* file = kind >= 0 && kind < int(std::size(kKinds)) ? kKinds[kind].file : "";
    const CString path = MakePath(folder, file);
    // Watched before the attempt to open it, so a list file that does not exist yet is noticed by
    // CheckWatchedFile once it appears.
    doc->WatchFile(path);
    CTextFile list;
    if (!*file || !list.Open(path, CFile::modeRead | CFile::typeText)) {
        m_ListDate.SetWindowText("");
        return;
    }
    CFileStatus status;
    CString date;
    if (CFile::GetStatus(path, status))
        date.Format("%d/%02d/%02d 現在", status.m_mtime.GetYear(), status.m_mtime.GetMonth(),
                    status.m_mtime.GetDay());
    m_ListDate.SetWindowText(date);

    bool listed[kLastHostClosedRoom + 1] = {};
    CStringList roomDb;
    // Read once here and searched in memory for each room, rather than opening the file again for
    // every line.
    if (kind == kRooms)
        ReadRoomDb(forum->m_strName, roomDb);
    CString line;
    while (list.ReadLine(line, kListLineBytes)) {
        // Library lines carry their number from byte 2, the others from byte 0. Lines without one
        // give 0 and keep the blank mark.
        const int n = kind == kLibraries ? (line.GetLength() > 2 ? ParseNumber(From(line, 2)) : 0)
                                         : ParseNumber(line);
        CString mark = kNoMark;
        if (n > 0 && kind == kRooms) {
            // A stricter test than the number alone: a line that starts with digits but lacks the
            // room layout gets no room mark.
            const int r = ParseRoomListLine(line);
            if (r > 0) {
                CString room;
                room.Format("ROOM%02d", r);
                CLastRoomData last(forum->m_strName, room);
                // A stored record whose pointer is not valid marks the room unreadable; a room
                // with no record is treated as readable.
                if (LoadLastRoom(last, roomDb) && last.m_nPointerValid == 0)
                    mark = kUnreadable;
                else
                    mark = WalkMark(forum->m_strName, room);
                // Higher room numbers are shown as well but have no place in the array.
                if (r <= kLastHostClosedRoom)
                    listed[r] = true;
            }
        }
        if (n > 0 && kind == kLibraries) {
            CString library;
            library.Format("L%02d", n);
            mark = WalkMark(forum->m_strName, library);
        }
        m_AreaList.AddString(mark + WithoutLastByte(line));
    }
    list.Close();
    if (remembered >= 0 && remembered < m_AreaList.GetCount())
        m_AreaList.SetCurSel(remembered);
    // Runs after the whole file has been read, since a room not yet marked in listed would be
    // reported as closed.
    if (kind == kRooms)
        AddRoomsClosedOnHost(*forum, listed, roomDb);
    // Setting a list box selection from code sends no notification, so the document, buttons and
    // panel are brought up to date here.
    OnAreaSelChange();
}

void CForumSelectView::ReadRoomDb(const char* forum, CStringList& lines)
{
    constexpr int kRoomDbLineBytes = 32000; // as the last-read records are read
    CString path, message;
    CTextFile file;
    // A file that cannot be opened leaves lines empty, and LoadLastRoom then finds no record for
    // any room.
    if (!MakeAreaFilePath(forum, "ROOMDB.DAT", path, message) || !file.Open(path, CFile::modeRead))
        return;
    CString line;
    while (file.ReadLine(line, kRoomDbLineBytes))
        lines.AddTail(WithoutLastByte(line));
}

BOOL CForumSelectView::LoadLastRoom(CLastRoomData& record, const CStringList& roomDb)
{
    // Offers the lines to the record in file order; the first one Parse accepts ends the search.
    for (POSITION pos = roomDb.GetHeadPosition(); pos;) {
        if (record.Parse(roomDb.GetNext(pos)))
            return TRUE;
    }
    return FALSE;
}

void CForumSelectView::AddRoomsClosedOnHost(const CForumData& forum, const bool listed[21], const CStringList& roomDb)
{
    bool first = true;
    for (int r = 1; r <= kLastHostClosedRoom; ++r) {
        if (listed[r])
            continue;
        CString room;
        room.Format("ROOM%02d", r);
        CLastRoomData last(forum.m_strName, room);
        const BOOL stored = LoadLastRoom(last, roomDb);
        // A room missing from the host's list is shown if its stored pointer is not valid or local
        // data of it exists. With neither there is nothing to deal with, and it is skipped.
        if (!(stored && last.m_nPointerValid == 0) && !HasLocalRoomData(forum.m_strName, room))
            continue;
        CString text = stored ? last.m_strRoomListLine : CString();
        // The substitute has the layout ParseRoomListLine expects: for room 7 it is " 7", nine
        // blanks and the parentheses at bytes 11 and 16, so selecting the line still yields
        // ROOM07.
        if (text.IsEmpty())
            text.Format("%2d         (    )", r);
        // The headings appear with the first such room and not at all without one. Their text does
        // not parse as a room line, so selecting one gives no area.
        if (first) {
            first = false;
            m_AreaList.AddString("  ----------------------------------------------------");
            m_AreaList.AddString("　ホスト側で閉鎖された会議室：");
            m_AreaList.AddString("　　会議室閉鎖など必要な処置をしてください。");
            m_AreaList.AddString("　　詳しくはヘルプをご覧ください。");
            m_AreaList.InsertString(0, "《ホスト側で閉鎖された会議室がリストの下の方にあります》");
        }
        // Uses the walk mark even where the pointer is not valid: with kUnreadable,
        // AreaOfSelection would return nothing and the room could not be selected for closing.
        m_AreaList.AddString(WalkMark(forum.m_strName, room) + text);
    }
}

CString CForumSelectView::SelectedLine() const
{
    CString text;
    const int selected = m_AreaList.GetCurSel();
    if (selected >= 0)
        m_AreaList.GetText(selected, text);
    return text;
}

CString CForumSelectView::AreaOfSelection(BOOL) const
{
    CString area;
    const int selected = m_AreaList.GetCurSel();
    const int kind = m_KindList.GetCurSel();
    if (!GetSelectedItem() || selected < 0 || kind < 0)
        return area;
    // The area name is rebuilt from the displayed text; an empty result means the line names no
    // area.
    const CString text = SelectedLine();
    switch (kind) {
    case kAnnouncements:
        area = selected == 0 ? "ANN" : "BUL";
        break;
    case kRooms: {
        const int r = ParseRoomListLine(From(text, kMarkBytes));
        // Unreadable rooms give no area, which leaves their buttons disabled.
        if (r > 0 && text.Left(kMarkBytes) != kUnreadable)
            area.Format("ROOM%02d", r);
        break;
    }
    case kLibraries:
        if (text.GetLength() > 4) {
            // Two mark bytes plus the two bytes before the number in the file's line; LoadForum
            // reads the same number at byte 2, before the mark is added.
            const int n = ParseNumber(From(text, 4));
            if (n > 0)
                area.Format("L%02d", n);
        }
        break;
    case kClosedRooms: {
        const int n = ParseNumber(From(text, kMarkBytes));
        if (n > 0)
            area.Format("OR%06d", n);
        break;
    }
    default:
        break;
    }
    return area;
}

void CForumSelectView::OnAreaSelChange()
{
    CForumSelectDoc* doc = GetDocument();
    // Emptied first, so no early return leaves the document with the area of an earlier selection.
    doc->m_strCurrentArea.Empty();
    if (!GetSelectedItem() || m_AreaList.GetCurSel() < 0 || m_KindList.GetCurSel() < 0) {
        SetAreaButtons(FALSE, FALSE, FALSE);
        SyncWalkPanel();
        return;
    }
    doc->m_strCurrentArea = AreaOfSelection(FALSE);
    // Comes after the document's area is set, because the panel is filled from it.
    SyncWalkPanel();
    const BOOL area = !doc->m_strCurrentArea.IsEmpty();
    const int kind = m_KindList.GetCurSel();
    SetAreaButtons(area, area && kind == kRooms, area && kind == kClosedRooms);
}

void CForumSelectView::OnKindSelChange()
{
    const int kind = m_KindList.GetCurSel();
    // Set here as well as in LoadForum, which returns before reaching the button when no forum is
    // selected.
    m_NewClosedButton.EnableWindow(kind == kClosedRooms);
    if (kind >= 0)
        LoadForum();
}

void CForumSelectView::OnOpen()
{
    SaveFocusControl();
    const CForumData* forum = GetSelectedItem();
    if (!forum)
        return;
    const CString area = AreaOfSelection(TRUE);
    // Double-clicking a heading or an unreadable room arrives here with an empty area and opens
    // nothing.
    if (!area.IsEmpty())
        OpenAreaIndex(forum->m_strName, area);
}

void CForumSelectView::SyncWalkPanel()
{
    const CForumSelectDoc* doc = GetDocument();
    // The panel holds the current area or nothing, so callers must update the document's names
    // before this call.
    m_WalkPanel.RemoveAll(FALSE);
    if (!doc->m_strCurrentForum.IsEmpty() && !doc->m_strCurrentArea.IsEmpty())
        m_WalkPanel.AddItem(doc->m_strCurrentForum, doc->m_strCurrentArea, FALSE);
    m_WalkPanel.UpdateControls(FALSE);
}

void CForumSelectView::OnWalkMode()
{
    // The panel handles the click before WalkMark reads the mode, so that the line can show the
    // new choice.
    m_WalkPanel.UpdateModeButtons(TRUE);
    const CForumSelectDoc* doc = GetDocument();
    const int selected = m_AreaList.GetCurSel();
    if (doc->m_strCurrentForum.IsEmpty() || doc->m_strCurrentArea.IsEmpty() || selected < 0)
        return;
    const CString line = SelectedLine();
    // A list box cannot change a line's text in place, so the line is deleted and inserted again
    // at the same index with a new mark. The rest of its text is kept, and the lost selection is
    // set again.
    m_AreaList.DeleteString(selected);
    m_AreaList.InsertString(selected, WalkMark(doc->m_strCurrentForum, doc->m_strCurrentArea) +
                                          From(line, kMarkBytes));
    m_AreaList.SetCurSel(selected);
}

void CForumSelectView::OnIntervalChange()
{
    m_WalkPanel.UpdateInterval(TRUE);
}

void CForumSelectView::OnRestrictionChange()
{
    m_WalkPanel.UpdateRestriction(TRUE);
}

void CForumSelectView::OnRestrictionSettings()
{
    m_WalkPanel.OnRestrictionSettings();
}

void CForumSelectView::OnChooseForum()
{
    CForumChooseDlg dialog(&m_ForumList);
    // The dialog has already moved the selection in m_ForumList, but without a notification, so
    // the load is started by hand.
    if (dialog.DoModal() == IDOK)
        LoadForum();
}

void CForumSelectView::SelectArea(const char* forumName, const char* area)
{
    const int forumLine = m_ForumList.FindStringExact(-1, forumName);
    if (forumLine < 0)
        return;
    int kind = -1;
    int line = -1; // kind 1
    int n = 0;
    if (std::strcmp(area, "ANN") == 0) {
        kind = kAnnouncements;
        line = 0;
    } else if (std::strcmp(area, "BUL") == 0) {
        kind = kAnnouncements;
        line = 1;
    } else if (StartsWith(area, "ROOM")) {
        kind = kRooms;
        n = ParseNumber(area + 4);
    } else if (StartsWith(area, "L")) {
        kind = kLibraries;
        n = ParseNumber(area + 1);
    } else if (StartsWith(area, "OR")) {
        kind = kClosedRooms;
        n = ParseNumber(area + 2);
    } else {
        // An unknown area name returns before any selection has been touched.
        return;
    }
    // Both selections must be set before LoadForum, which reads the forum and the kind from the
    // lists.
    m_ForumList.SetCurSel(forumLine);
    m_KindList.SetCurSel(kind);
    LoadForum();
    if (kind == kAnnouncements) {
        if (line < m_AreaList.GetCount())
            m_AreaList.SetCurSel(line);
    } else {
        // Where the number starts after the mark, as in AreaOfSelection: byte 4 for libraries,
        // byte 2 for the rest.
        const int from = kind == kLibraries ? 4 : kMarkBytes;
        const int longer = kind == kLibraries ? 4 : 2;
        for (int i = 0; i < m_AreaList.GetCount(); ++i) {
            CString text;
            m_AreaList.GetText(i, text);
            // Compared as numbers, so ROOM07 finds a line that shows " 7". The first match is
            // taken.
            if (text.GetLength() > longer && ParseNumber(From(text, from)) == n) {
                m_AreaList.SetCurSel(i);
                break;
            }
        }
    }
    // LoadForum's own call saw the earlier selection; this one takes over the line just selected.
    OnAreaSelChange();
}

// ---- Titles for the windows ----

namespace {

// The number in the columns [from, from + count) of the line; empty columns read 0.
int ColumnNumber(const CString& line, int from, int count)
{
    // Cutting to count keeps digits of the next column out: "123" read from 0 with count 2 gives
    // 12.
    return CForumSelectView::ParseNumber(CForumSelectView::From(line, from).Left(count));
}

} // namespace

CString GetAreaTitle(const char* forum, const char* area)
{
    constexpr int kTitleLineBytes = 32000;
    const char* file = nullptr;
    int number = 0;
    if (StartsWith(area, "ROOM")) {
        file = "ROOMLIST.DAT";
        number = CForumSelectView::ParseNumber(area + 4);
    } else if (StartsWith(area, "OR")) {
        file = "OLDRLIST.DAT";
        number = CForumSelectView::ParseNumber(area + 2);
    } else if (StartsWith(area, "L")) {
        file = "LIBLIST.DAT";
        number = CForumSelectView::ParseNumber(area + 1);
    } else {
        return CString();
    }
    CString path, message;
    CTextFile list;
    if (!MakeAreaFilePath(forum, file, path, message) || !list.Open(path, CFile::modeRead | CFile::typeText))
        return CString();
    // From here on the first letter of the file name tells the three lists apart: O, R or L.
    const bool closed = *file == 'O';
    bool pastHeader = closed; // the closed-room list has no header line
    CString line;
    while (list.ReadLine(line, kTitleLineBytes)) {
        if (!pastHeader) {
            // Everything up to and including the heading line is skipped, so numbers in the
            // preamble cannot match.
            pastHeader = StartsWith(line, "番号");
            continue;
        }
        if (closed) {
            // The number fills bytes 0 to 4 and the title starts at byte 6: for OR000012, a line "
            // 12 Title" matches and is returned from "Title" on, less its last byte.
            if (line.GetLength() > 6 && ColumnNumber(line, 0, 5) == number)
                return WithoutLastByte(CForumSelectView::From(line, 6));
        } else if (*file == 'R') {
            // Room numbers fill bytes 0 and 1, library numbers bytes 2 and 3; the title starts at
            // byte 28 in both lists.
            if (ColumnNumber(line, 0, 2) == number)
                return WithoutLastByte(CForumSelectView::From(line, 28));
        } else if (line.GetLength() > 2 && ColumnNumber(line, 2, 2) == number) {
            return WithoutLastByte(CForumSelectView::From(line, 28));
        }
    }
    // An area not in the list gives the same empty title as a list that cannot be opened.
    return CString();
}
