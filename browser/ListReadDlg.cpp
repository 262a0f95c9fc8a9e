/*
 * Turns two check boxes into reservations for reading a forum's room list and library list.
 * SetForum names the forum and ticks both boxes before the dialog runs. OnOK looks the forum up
 * again, builds one item for each ticked list and files them itself.
 */
#include "browser/ListReadDlg.h"

#include "app/QuilvexApp.h"
#include "autopilot/ReservationDlg.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "store/ForumList.h"

#include <memory>

namespace {

constexpr int kReadRoomList = 0x1100;
constexpr int kReadLibraryList = 0x1200;

// Fills an item from the forum's first ID and its name; the key and the code together say which
// list is read. The caller owns the result.
std::unique_ptr<CToDoItem> ListReservation(const CForumData& forum, const char* key, int code)
{
    auto item = std::make_unique<CToDoItem>();
    item->m_strUserID = forum.m_strID1;
    item->m_strArea = forum.m_strName;
    item->m_strSecondKey = key;
    item->m_nOpCode = code;
    return item;
}

} // namespace

void CListReadDlg::SetForum(const char* forum)
{
    m_strForum = forum;
    m_bReadRoomList = TRUE;
    m_bReadLibraryList = TRUE;
}

BOOL CListReadDlg::OnInitDialog()
{
    CQvxDialog::OnInitDialog();
    SetDlgItemText(IDC_LISTREAD_FORUM, m_strForum);
    return TRUE;
}

void CListReadDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_LISTREAD_LIBRARIES, m_bReadLibraryList);
    DDX_Check(pDX, IDC_LISTREAD_ROOMS, m_bReadRoomList);
}

void CListReadDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CQuilvexApp* app = GetQuilvexApp();
    const CForumData* forum = app && app->m_pForumList ? app->m_pForumList->Find(m_strForum) : nullptr;
    if (!forum)
        return; // no longer registered: the dialog stays open
    std::unique_ptr<CToDoItem> rooms, libraries;
    if (m_bReadRoomList)
        rooms = ListReservation(*forum, "ROOM", kReadRoomList);
    if (m_bReadLibraryList)
        libraries = ListReservation(*forum, "L", kReadLibraryList);
    // EndDialog only marks the dialog as finished, so the rest still runs before DoModal returns.
    EndDialog(IDOK);
    if (!rooms && !libraries)
        return;
    // One question covers both items, which get the same hold state.
    if (app->ReservationMessage) {
        m_nHoldState = AskReservationHold(kHoldNone);
        for (CToDoItem* item : {rooms.get(), libraries.get()}) {
            if (item)
                item->m_nHoldState = m_nHoldState;
        }
    }
    CToDoList* list = GetReservationList();
    // Without a list the items are freed by their pointers.
    if (!list)
        return;
    if (rooms)
        list->AddSorted(rooms.release());
    if (libraries)
        list->AddSorted(libraries.release());
    list->Save();
}
