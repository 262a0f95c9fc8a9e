#pragma once
// Dialog 229: the weekly news reserved for the next access, either its title list or the texts of
// the items chosen in the window.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CStringList;
class CToDoItem;

class CNewReadDlg : public CQvxDialog {
public:
    enum { IDD = IDD_NEWREAD };
    enum Action : int { kReadTitles, kReadSelected }; // radios 635, 243

    explicit CNewReadDlg(CWnd* pParentWnd = nullptr);

    // The titles to read and their title lists' identifiers ("%08lX"), position for position; the
    // caller keeps both.
    void SetItems(CStringList* titles, CStringList* identifiers);
    CStringList* GetTitles() const { return m_pTitles; }
    CStringList* GetIdentifiers() const { return m_pIdentifiers; }

    BOOL OnInitDialog() override;

    int m_nAction = kReadTitles;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // The hold state of the item reservations: the confirmation dialog's when ReservationMessage is
    // on and it is closed with OK, else none.
    virtual int AskHoldState();
    // The title-list reservation, filed with its own confirmation.
    virtual void ReserveTitles(CToDoItem* item);
    // One item reservation filed in sorted place; the list is saved after the last.
    virtual void ReserveItem(CToDoItem* item);
    virtual void SaveReservations();

    CStringList* m_pTitles = nullptr;
    CStringList* m_pIdentifiers = nullptr;
};
