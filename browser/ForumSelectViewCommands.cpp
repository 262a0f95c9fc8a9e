// The forum selector's commands that change something: forums, closed rooms, reservations and the
// icon window.
#include "app/QuilvexApp.h"
#include "areas/IdHandlesDlg.h"
#include "autopilot/AddForumDlg.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "autopilot/WalkList.h"
#include "browser/AreaSelectorSupport.h"
#include "browser/DeleteForumDlg.h"
#include "browser/DocumentIconData.h"
#include "browser/IconArray.h"
#include "browser/ForumSelectDoc.h"
#include "browser/ForumSelectView.h"
#include "browser/ListReadDlg.h"
#include "browser/NameDlg.h"
#include "browser/SearchStringDlg.h"
#include "core/AreaCodes.h"
#include "core/InternalNotification.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "editor/MailUpWizardDlg.h"
#include "platform/base/CFile.h"
#include "platform/base/FindFile.h"
#include "platform/base/MessageBox.h"
#include "platform/base/SafeSave.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/ForumList.h"
#include "store/LastRoomData.h"

#include <cstring>
#include <memory>
#include <set>

namespace {

constexpr int kHandleChange = 0x300;
// Each closed room has one line here and files of its own under its ORnnnnnn name. The commands
// below keep the two in step, and a number counts as taken if either trace of it is found.
const char kClosedRoomList[] = "OLDRLIST.DAT";
const char kClosedRoomListTemp[] = "OLDRLIST.TM$";
// List lines whose first two bytes equal this mark are refused by OnCloseRoom.
const char kUnreadable[] = "＞";
// One existing file with any of these extensions is enough to keep a closed-room number from being
// given out again.
const char* const kClosedRoomFiles[] = {".OIX", ".TXT", ".TT$", ".ME$"};

// Zero padding to six digits gives the file base and area name, so 12 becomes "OR000012".
CString ClosedRoomName(int n)
{
    CString name;
    name.Format("OR%06d", n);
    return name;
}

// The number fills bytes 0 to 4, a blank byte 5, and the name starts at byte 6: 12 and "Old talk"
// give "   12 Old talk". The line end is part of the result, because WriteClosedRoomList adds
// none.
CString ClosedRoomLine(int n, const char* name)
{
    CString line;
    line.Format("%5d %s\n", n, name);
    return line;
}

// The forum's file; FALSE for a name that cannot name a folder of the data folder.
BOOL ForumFile(const char* forum, const CString& file, CString& path)
{
    CString message;
    return MakeAreaFilePath(forum, file, path, message);
}

// Every line of OLDRLIST.DAT; FALSE when it cannot be opened.
BOOL ReadClosedRoomList(const char* forum, CStringList& lines)
{
    CString path;
    CTextFile file;
    if (!ForumFile(forum, kClosedRoomList, path) || !file.Open(path, CFile::modeRead | CFile::typeText))
        return FALSE;
    CString line;
    while (file.ReadLine(line, CForumSelectView::kListLineBytes))
        lines.AddTail(line);
    return TRUE;
}

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

// Tries the numbers upward from 1 and returns the first that has neither a list line nor a file.
// With 1 and 2 listed and OR000003.TXT left in the folder, the result is 4. Nothing is reserved:
// the number is taken only once the caller creates a file or appends a line.
int CForumSelectView::FindFreeClosedRoomNumber(const char* forum)
{
    std::set<int> listed;
    CStringList lines;
    if (ReadClosedRoomList(forum, lines)) {
        // A line without a number parses as 0, which is below the first number tried and so blocks
        // nothing.
        for (POSITION pos = lines.GetHeadPosition(); pos;)
            listed.insert(ParseNumber(lines.GetNext(pos)));
    }
    for (int n = kFirstClosedRoom; n <= kLastClosedRoom; ++n) {
        if (listed.count(n))
            continue;
        bool used = false;
        for (const char* ext : kClosedRoomFiles) {
            CString path;
            // A path that cannot be built counts as used, so a refused forum name ends in 0 rather
            // than in a number that no file can be made for.
            if (!ForumFile(forum, ClosedRoomName(n) + ext, path) || FileExists(path)) {
                used = true;
                break;
            }
        }
        if (!used)
            return n;
    }
    return 0;
}

BOOL CForumSelectView::AppendClosedRoomLine(const char* forum, int number, const char* name)
{
    CString path;
    if (!ForumFile(forum, kClosedRoomList, path))
        return FALSE;
    // Done before the file is opened, so that the new line follows the text directly and does not
    // land behind an end-of-file mark.
    StripTrailingEof(path);
    CStdioFile file;
    // modeNoTruncate keeps the existing lines, while modeCreate still makes the file when there is
    // none. The file opens at its start, hence the seek to the end.
    if (!file.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::typeText))
        return FALSE;
    try {
        file.SeekToEnd();
        file.WriteString(ClosedRoomLine(number, name));
        // Closed inside the try block because buffered text may be written only now, and a full
        // disk must come back as FALSE too.
        file.Close();
    } catch (CFileException&) {
        return FALSE;
    }
    return TRUE;
}

// Writes the lines exactly as given, so each must carry its own line end. Both paths are checked
// before anything is opened.
BOOL CForumSelectView::WriteClosedRoomList(const char* forum, const CStringList& lines)
{
    CString path, temp;
    if (!ForumFile(forum, kClosedRoomList, path) || !ForumFile(forum, kClosedRoomListTemp, temp))
        return FALSE;
    CStdioFile file;
    return SafeSaveFile(file, path, temp, CFile::modeCreate | CFile::modeWrite | CFile::typeText, [&] {
        for (POSITION pos = lines.GetHeadPosition(); pos;)
            file.WriteString(lines.GetNext(pos));
    });
}

void CForumSelectView::OnAddForum()
{
    CAddForumDlg dialog;
    if (dialog.DoModal() != IDOK)
        return;
    // The trimmed name is the one checked as a folder name, stored in the record and used for the
    // reservation.
    const CString name = TrimRightBlanks(dialog.m_strName);
    CString message;
    // The name becomes a folder of the data folder: one that would leave it is no forum name.
    if (!IsForumArea(dialog.m_strName) || !CheckAreaName(name, message)) {
        AfxMessageBox(IDS_10393);
        return;
    }
    auto data = std::make_unique<CForumData>();
    data->m_strName = name;
    data->m_strHandle1 = dialog.m_strHandle;
    data->m_strID1 = dialog.m_strID;
    // Copied now because release() below hands the record to the document, after which data is
    // null.
    const CString handle = data->m_strHandle1;
    const CString id = data->m_strID1;
    if (!GetDocument()->AddForum(data.release()))
        return;
    CListReadDlg listRead;
    listRead.SetForum(name);
    listRead.DoModal();
    if (handle.IsEmpty())
        return;
    // Reached only when a handle was entered. The reservation takes its hold state from the
    // list-read dialog, whichever way that was closed.
    auto item = std::make_unique<CToDoItem>();
    item->m_strUserID = id;
    item->m_strArea = name;
    item->m_nOpCode = kHandleChange;
    item->m_strParam[0] = handle;
    item->m_strParam[1] = "新規";
    item->m_nHoldState = listRead.m_nHoldState;
    // Without a reservation list the item is never released, and the unique_ptr frees it.
    if (CToDoList* list = GetReservationList()) {
        list->AddSorted(item.release());
        list->Save();
    }
}

void CForumSelectView::OnDeleteForum()
{
    if (RefuseWhileBusy())
        return;
    const CForumData* forum = GetSelectedItem();
    if (!forum)
        return;
    // A copy, because the name is still needed while the record itself is being removed from the
    // forum list.
    const CString name = forum->m_strName;
    CDeleteForumDlg dialog;
    dialog.m_strForum = name;
    if (dialog.DoModal() != IDOK)
        return;
    if (dialog.m_bDeleteLogs) {
        CString question = name + " ";
        CString warning;
        warning.LoadString(IDS_10402);
        question += warning;
        // The second button is the default, so pressing Enter by habit cancels instead of deleting
        // the logs.
        if (AfxMessageBox(question, MB_OKCANCEL | MB_DEFBUTTON2) != IDOK)
            return;
    }
    // Goes out before any file is deleted. The pointer refers to the local string, so a receiver
    // that needs the name later must copy it.
    SendNotificationToAllChildren(kNotifyForumDeleted, reinterpret_cast<LPARAM>(name.GetString()));
    RemoveForumEntries(name);
    // A stored name that cannot name a folder touches no file: only its record and entries go.
    CString folder, message;
    if (MakeAreaFolderPath(name, folder, message)) {
        if (dialog.m_bDeleteLogs) {
            WIN32_FIND_DATA found;
            HANDLE find = FindFirstFile(MakePath(folder, "*.*"), &found);
            if (find != INVALID_HANDLE_VALUE) {
                BOOL cancelled = FALSE;
                do {
                    // The pattern also returns the folder itself and its parent. In a do loop,
                    // continue still runs the FindNextFile condition, so the walk goes on.
                    if (std::strcmp(found.cFileName, ".") == 0 || std::strcmp(found.cFileName, "..") == 0)
                        continue;
                    // The first file that cannot be deleted ends the command, after the search
                    // handle is closed. The forum then keeps its record in the forum list.
                    if (!DeleteFileWithRetry(MakePath(folder, found.cFileName))) {
                        cancelled = TRUE;
                        break;
                    }
                } while (FindNextFile(find, &found));
                // Must come before RemoveDirectory, since an open search handle keeps the folder
                // in use.
                FindClose(find);
                if (cancelled)
                    return;
            }
            RemoveDirectory(folder);
        }
        CString roomDb = MakePath(folder, "ROOMDB.DAT");
        CFile file;
        // modeCreate cuts the file to zero length, so the last-read records go even when the logs
        // are kept. If the folder was removed above, the open fails and nothing is made.
        if (file.Open(roomDb, CFile::modeCreate | CFile::modeWrite))
            file.Close();
    }
    GetDocument()->m_pForumList->Remove(name);
    const int index = m_ForumList.GetCurSel();
    m_ForumList.DeleteString(index);
    // The selection stays at the same position, or moves to the new last line. Deleting index 4 of
    // five forums leaves four and selects 3; deleting index 1 selects 1 again.
    if (m_ForumList.GetCount() > 0)
        m_ForumList.SetCurSel(index < m_ForumList.GetCount() ? index : m_ForumList.GetCount() - 1);
    LoadForum();
}

void CForumSelectView::OnIdHandles()
{
    CForumData* forum = GetSelectedItem();
    if (!forum)
        return;
    CIdHandlesDlg dialog;
    if (!dialog.Fill(forum->m_strName, "", forum->m_strID1, forum->m_strHandle1, forum->m_strID2,
                     forum->m_strHandle2, forum->m_strID3, forum->m_strHandle3))
        return;
    dialog.DoModal();
    // The dialog's result is not looked at, so the form is rebuilt after a cancel too.
    LoadForum();
}

void CForumSelectView::OnListReadReservation()
{
    const CForumData* forum = GetSelectedItem();
    if (!forum)
        return;
    CListReadDlg dialog;
    dialog.SetForum(forum->m_strName);
    dialog.DoModal();
}

// Turns a listed room into a closed one: its files are renamed to a free ORnnnnnn name, a line is
// added to OLDRLIST.DAT, and the last-read record is reset. All questions and checks come first,
// so a cancel or a full number range leaves everything as it was.
void CForumSelectView::OnCloseRoom()
{
    if (RefuseWhileBusy())
        return;
    const CForumData* forum = GetSelectedItem();
    const CString line = SelectedLine();
    // The list box puts two bytes before the ROOMLIST.DAT text, so parsing starts at byte 2. A
    // line of the wrong shape gives 0 and is refused below.
    const int r = ParseRoomListLine(From(line, 2));
    CString folder, message;
    if (m_KindList.GetCurSel() != kRooms || m_AreaList.GetCurSel() < 0 || r <= 0 ||
        line.Left(2) == kUnreadable || !forum || !MakeAreaFolderPath(forum->m_strName, folder, message))
        return;
    const CString forumName = forum->m_strName;
    CString room;
    room.Format("ROOM%02d", r);
    CString name;
    // The proposed name is the text from byte 30 of the shown line, which is byte 28 of the file's
    // line. A shorter line proposes an empty name.
    if (!CNameDlg::AskName(name, "", line.GetLength() >= 30 ? From(line, 30) : CString()))
        return;
    // Before the room's window closes: without a free number nothing may change.
    const int n = FindFreeClosedRoomNumber(forumName);
    if (n == 0) {
        AfxMessageBox("閉鎖会議室の番号(1～9999)に空きがないため、会議室を閉鎖できません。");
        return;
    }
    const CString roomBase = MakePath(folder, room);
    const CString closedBase = MakePath(folder, ClosedRoomName(n));
    // Sent before the renames, while the index still has its old name. The path is a temporary
    // that dies with this statement, so receivers must not keep the pointer.
    SendNotificationToAllChildren(kNotifyIndexDeleting, reinterpret_cast<LPARAM>((roomBase + ".IDX").GetString()));
    struct Move {
        const char* from;
        const char* to;
    };
    // Only the index changes its extension: closing room 5 as number 3 turns ROOM05.IDX into
    // OR000003.OIX.
    const Move moves[] = {{".TT$", ".TT$"}, {".ME$", ".ME$"}, {".TXT", ".TXT"}, {".IDX", ".OIX"}};
    bool moved = false;
    for (const Move& m : moves) {
        // Looked up before the rename, because afterwards the source is gone. It keeps a missing
        // file from counting as moved: if the first failure comes before any real move, no line is
        // added to the list.
        const bool present = FileExists(roomBase + m.from);
        if (!RenameFileWithRetry(roomBase + m.from, closedBase + m.to)) {
            // What moved already is kept under the closed room's name, so that a list knows it.
            if (moved && AppendClosedRoomLine(forumName, n, name)) {
                CString notice;
                notice.Format("会議室の閉鎖は完了していません。移動済みのファイルは閉鎖会議室 %d 「%s」に登録しました。", n,
                              name.GetString());
                AfxMessageBox(notice);
            }
            LoadForum();
            return;
        }
        moved = moved || present;
    }
    // A room that had no text file still gets one, which also marks the number as taken in the
    // folder.
    CreateEmptyFileIfMissing(closedBase + ".TXT");
    AppendClosedRoomLine(forumName, n, name);
    RemoveClosedRoom(forumName, room, ClosedRoomName(n));
    CLastRoomData last(forumName, room);
    // Only an existing record is changed. Its last-read number returns to 0 because the messages
    // it counted now belong to the closed room.
    if (last.Load()) {
        last.m_wLastRead = 0;
        last.m_strRoomListLine.Empty();
        last.m_nPointerValid = 1;
        last.m_nClosed = 1;
        last.Save();
    }
    LoadForum();
}

void CForumSelectView::OnNewClosedRoom()
{
    const CForumData* forum = GetSelectedItem();
    CString folder, message;
    if (m_KindList.GetCurSel() != kClosedRooms || !forum || !MakeAreaFolderPath(forum->m_strName, folder, message))
        return;
    const CString forumName = forum->m_strName;
    CString name;
    if (!CNameDlg::AskName(name, "", CString()))
        return;
    // The number is looked for after the name dialog, so it reflects the folder and the list as
    // they are just before the file is made.
    const int n = FindFreeClosedRoomNumber(forumName);
    if (n == 0) {
        AfxMessageBox("閉鎖会議室の番号(1～9999)に空きがないため、閉鎖会議室を作れません。");
        return;
    }
    CreateEmptyFileIfMissing(MakePath(folder, ClosedRoomName(n) + ".TXT"));
    AppendClosedRoomLine(forumName, n, name);
    LoadForum();
}

void CForumSelectView::OnDeleteClosedRoom()
{
    const CForumData* forum = GetSelectedItem();
    const int selected = m_AreaList.GetCurSel();
    // As in the other lists, the first two bytes of the shown line are not part of the file's
    // line.
    const int n = ParseNumber(From(SelectedLine(), 2));
    CString folder, message;
    if (m_KindList.GetCurSel() != kClosedRooms || selected < 0 || n <= 0 || !forum ||
        !MakeAreaFolderPath(forum->m_strName, folder, message))
        return;
    const CString forumName = forum->m_strName;
    const CString closed = ClosedRoomName(n);
    if (AfxMessageBox(IDS_10132, MB_YESNO) != IDYES)
        return;
    const CString base = MakePath(folder, closed);
    SendNotificationToAllChildren(kNotifyIndexDeleting, reinterpret_cast<LPARAM>((base + ".OIX").GetString()));
    // A failure returns before the list is touched, so the room stays listed and the command can
    // be given again.
    if (!DeleteFileWithRetry(base + ".TXT") || !DeleteFileWithRetry(base + ".OIX"))
        return;
    CStringList lines, kept;
    // An unreadable list is left alone; writing in that case would replace it with an empty one.
    if (ReadClosedRoomList(forumName, lines)) {
        int index = 0;
        for (POSITION pos = lines.GetHeadPosition(); pos; ++index) {
            const CString& line = lines.GetNext(pos);
            // The line is dropped by position, not by number, so the list box must show the lines
            // of OLDRLIST.DAT in file order, one for one.
            if (index != selected)
                kept.AddTail(line);
        }
        WriteClosedRoomList(forumName, kept);
    }
    LoadForum();
    RemoveClosedForum(forumName, closed);
}

void CForumSelectView::OnRenameClosedRoom()
{
    const CForumData* forum = GetSelectedItem();
    const CString line = SelectedLine();
    const int n = ParseNumber(From(line, 2));
    CString folder, message;
    if (m_KindList.GetCurSel() != kClosedRooms || m_AreaList.GetCurSel() < 0 || n <= 0 || !forum ||
        !MakeAreaFolderPath(forum->m_strName, folder, message))
        return;
    const CString forumName = forum->m_strName;
    CString caption;
    caption.LoadString(IDS_10317);
    CString name;
    // The old name begins at byte 8 of the shown line: two bytes in front, five for the number and
    // one blank.
    if (!CNameDlg::AskName(name, caption, line.GetLength() > 8 ? From(line, 8) : CString()))
        return;
    CStringList lines, renamed;
    if (!ReadClosedRoomList(forumName, lines))
        return;
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        const CString& old = lines.GetNext(pos);
        // Matched by number, unlike the deletion, so every line with this number gets the new
        // name. The others are copied unchanged.
        renamed.AddTail(ParseNumber(old) == n ? ClosedRoomLine(n, name) : old);
    }
    if (!WriteClosedRoomList(forumName, renamed))
        return;
    LoadForum();
    // Sent only after the new list is on disk, because titles are read from the list files.
    SendNotificationToAllChildren(kNotifyAreaNames, 0);
}

void CForumSelectView::OnSysopMail()
{
    const CForumData* forum = GetSelectedItem();
    if (!forum)
        return;
    CMailUpWizardDlg wizard;
    wizard.SetSysopMail("", "", "", "", "", forum->m_strID1, forum->m_strName, TRUE);
    wizard.DoModal();
}

void CForumSelectView::OnAddToSelector()
{
    const CForumSelectDoc* doc = GetDocument();
    // The area comes from the document, not from the list box's selected line.
    const CString& area = doc->m_strCurrentArea;
    CQuilvexApp* app = GetQuilvexApp();
    if (doc->m_strCurrentForum.IsEmpty() || area.IsEmpty() || !app->m_pIconArray)
        return;
    UINT icon = 0;
    // The icon follows from the area code: ROOM05 takes the first branch and OR000003 the second,
    // while ANN and BUL must match in full. Any other code adds no icon.
    if (StartsWith(area, "ROOM"))
        icon = IDS_10015;
    else if (StartsWith(area, "OR"))
        icon = IDS_10040;
    else if (StartsWith(area, "L"))
        icon = IDS_10027;
    else if (area == "ANN")
        icon = IDS_10041;
    else if (area == "BUL")
        icon = IDS_10278;
    else
        return;
    app->m_pIconArray->Add(new CDocumentIconData(icon, doc->m_strCurrentForum, area));
    app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyIconArray, 0);
}

void CForumSelectView::OnStringSearch()
{
    const CForumSelectDoc* doc = GetDocument();
    CSearchStringDlg dialog;
    // Forum and area are passed on as the document holds them, without a check for empty ones.
    dialog.Init(doc->m_strCurrentForum, doc->m_strCurrentArea, "", FALSE);
    dialog.DoModal();
}
