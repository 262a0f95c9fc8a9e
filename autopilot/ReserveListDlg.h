#pragma once
// Dialog 143: the reservations that wait (or, in walk mode, the due walk items of an access about to
// start) with their hold marks; hold states, texts, information dialogs and deletion of the items.
// A call may run while it is open and move reservations: each line keeps the item it shows, a
// button acts only on shown items still in the list, and the lines are made again once the list
// has changed. While it exists no timed access starts.
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"
#include <vector>

class CToDoItem;
class CToDoList;

class CReserveListDlg : public CQvxDialog {
public:
    enum { IDD = 143 };
    explicit CReserveListDlg(CWnd* pParentWnd = nullptr);
    ~CReserveListDlg() override;

    BOOL OnInitDialog() override;

    CToDoList* m_pList = nullptr; // shown and changed in place, not owned
    BOOL m_bWalkMode = FALSE;     // the due walk items: holds go to the walk entries too, no deleting

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The OK button is the text edit.
    void OnOK() override;
    afx_msg void OnSelChange();
    afx_msg void OnHold(UINT id);
    afx_msg void OnInfo();
    afx_msg void OnDelete();
    // The modal loop's idle turn: the lines are made again when the list changed meanwhile.
    afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void FillList(BOOL keepSelection);
    void UpdateButtons();
    void SetHold(int n);
    void OnModifyText();

    // The item's text in the message editor; TRUE when the editor took it. No editor is built into
    // the program yet, so the item stays where it is.
    virtual BOOL OpenItemInMessageEditor(CToDoItem* item);
    // The attachment (with the mail built as a check) or library upload dialog on the item; the
    // board message's waits for the boards.
    virtual void ShowItemInfoDialog(CToDoItem* item);

private:
    std::vector<int> SelectedLines() const;
    // The item the line shows; null when it has left the list since.
    CToDoItem* ItemAtLine(int line) const;
    std::vector<CToDoItem*> SelectedItems() const;
    // The one selected item, null unless exactly one line is selected.
    CToDoItem* SingleSelection() const;

    CListBox m_List;
    std::vector<CToDoItem*> m_lineItems; // the item of each line, in line order
    DWORD m_nShownChange = 0;            // the list's change count when the lines were made
};
