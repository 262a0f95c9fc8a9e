/*
 * Turns the dialog's radio choice into autopilot reservations in the NEW area: one entry for the
 * title list, or one for each title handed over. SetItems has to run before the dialog opens,
 * because OnInitDialog picks the starting radio from those lists. OnOK builds the entries and
 * passes them to the virtual filing methods.
 */
#include "store/NewReadDlg.h"

#include "app/QuilvexApp.h"
#include "autopilot/ReservationDlg.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"

namespace {

constexpr int kTitlesRadio = 635;
constexpr int kSelectedRadio = 243;
const char kNewsArea[] = "NEW";

CToDoItem* NewsItem(int opCode)
{
    auto* item = new CToDoItem;
    item->m_strArea = kNewsArea;
    item->m_strSubArea = kNewsArea;
    item->m_nOpCode = opCode;
    return item;
}

} // namespace

CNewReadDlg::CNewReadDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CNewReadDlg::SetItems(CStringList* titles, CStringList* identifiers)
{
    m_pTitles = titles;
    m_pIdentifiers = identifiers;
}

BOOL CNewReadDlg::OnInitDialog()
{
    // A null or empty title list leaves the selected-items radio disabled and starts on the title
    // list.
    const BOOL any = m_pTitles && !m_pTitles->IsEmpty();
    m_nAction = any ? kReadSelected : kReadTitles;
    const BOOL result = CQvxDialog::OnInitDialog();
    if (CWnd* selected = GetDlgItem(kSelectedRadio))
        selected->EnableWindow(any);
    return result;
}

void CNewReadDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, kTitlesRadio, m_nAction);
}

void CNewReadDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_nAction != kReadSelected) {
        CQvxDialog::OnOK();
        ReserveTitles(NewsItem(kToDoNewsTitles));
        return;
    }
    // Asked once, while this window can still be the parent, and applied to each entry below.
    const int hold = AskHoldState();
    CQvxDialog::OnOK();
    if (!m_pTitles || !m_pIdentifiers)
        return;
    POSITION title = m_pTitles->GetHeadPosition();
    POSITION id = m_pIdentifiers->GetHeadPosition();
    // Both lists advance together and the shorter one ends the loop: three titles with two
    // identifiers give two entries.
    while (title && id) {
        CToDoItem* item = NewsItem(kToDoNewsRead);
        item->m_strParam[0] = m_pTitles->GetNext(title);
        item->m_strParam[3] = m_pIdentifiers->GetNext(id);
        item->m_nHoldState = hold;
        ReserveItem(item);
    }
    SaveReservations();
}

int CNewReadDlg::AskHoldState()
{
    return AskReservationHold(kHoldNone, this);
}

void CNewReadDlg::ReserveTitles(CToDoItem* item)
{
    AddReservation(item);
}

void CNewReadDlg::ReserveItem(CToDoItem* item)
{
    GetReservationList()->AddSorted(item);
}

void CNewReadDlg::SaveReservations()
{
    GetReservationList()->Save();
}
