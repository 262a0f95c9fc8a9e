/*
 * OfferMimeMailOption collects the IDs and runs the dialog, whose OK turns each checked box into a
 * reservation item. The dialog only points to the ID array on its caller's stack, so the array
 * must outlive DoModal. Box i and ID i belong together by index, both when the boxes are filled
 * and when they are read.
 */
#include "mail/MimeOptionDlg.h"

#include "app/QuilvexApp.h"
#include "autopilot/ReservationDlg.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "res/resource.h"

CMimeOptionDlg::CMimeOptionDlg(const CStringArray* ids, CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd), m_pIds(ids) {}

BOOL CMimeOptionDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    for (int i = 0; i < kIdBoxes; ++i) {
        CWnd* box = GetDlgItem(kFirstIdBox + i);
        if (!box)
            continue;
        // Boxes beyond the last ID are disabled and get no check mark.
        const BOOL offered = m_pIds && i < m_pIds->GetSize();
        box->EnableWindow(offered);
        if (offered) {
            box->SetWindowText(m_pIds->GetAt(i));
            CheckDlgButton(kFirstIdBox + i, BST_CHECKED);
        }
    }
    if (auto* picture = static_cast<CStatic*>(GetDlgItem(kPicture)); picture && m_picture.LoadBitmap(IDB_MIME_OPTION))
        picture->SetBitmap(m_picture);
    return result;
}

void CMimeOptionDlg::OnOK()
{
    // Asked once, before the loop, so all items made by this OK share the same hold state.
    const int hold = AskReservationHold(kHoldNone);
    CToDoList* reservations = GetReservationList();
    for (int i = 0; reservations && m_pIds && i < kIdBoxes && i < m_pIds->GetSize(); ++i) {
        if (IsDlgButtonChecked(kFirstIdBox + i) != BST_CHECKED)
            continue;
        auto* item = new CToDoItem;
        item->m_strUserID = m_pIds->GetAt(i);
        item->m_strArea = "MAIL";
        item->m_strSubArea = m_pIds->GetAt(i);
        item->m_nOpCode = kToDoMimeOption;
        item->m_nHoldState = hold;
        reservations->AddSorted(item);
    }
    if (reservations)
        reservations->Save();
    CQvxDialog::OnOK();
}

void OfferMimeMailOption(CQuilvexApp& app, BOOL offerAll)
{
    CStringArray ids;
    for (const CString* id : {&app.TavixID, &app.TavixID2, &app.TavixID3}) {
        if (id->IsEmpty())
            continue;
        // A substring test: an ID inside a longer one already recorded counts as offered.
        const BOOL offered = app.MimeIDs.Find(*id) >= 0;
        if (offerAll || !offered)
            ids.Add(*id);
        // Recorded before the dialog is shown, so an ID counts as offered even after Cancel. With
        // offerAll, an ID already found is not appended again.
        if (!offered)
            app.MimeIDs += " " + *id;
    }
    if (ids.GetSize() == 0)
        return;
    CMimeOptionDlg dialog(&ids, app.m_pMainWnd);
    dialog.DoModal();
}
