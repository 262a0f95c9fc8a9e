#pragma once
// Dialog 321 "Who's Who": the members sorted by group, name or ID beside the selected one's profile or
// memo; members added, edited, deleted, imported and exported, their profiles reserved; and either a
// mail started to the selected members or, as a picker, their IDs and names handed back.
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"

#include <vector>

class CProfDoc;
class CSortedStringArray;
class CWhosWhoData;
class CWhosWhoList;

class CWhosWhoDlg : public CQvxDialog {
public:
    enum { IDD = 321 };
    // Stand-alone, at most this many members receive one mail.
    static constexpr int kMaxMailMembers = 10;

    // pickerLimit 0: stand-alone; the label ids 0 keep the template's texts.
    CWhosWhoDlg(BOOL flag, int pickerLimit, UINT sendLabelId, UINT closeLabelId, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    // Adds the new members (taking them) unless one with the same ID, group and name is there, which is
    // selected instead, and refills the list with them selected.
    void MergeMembers(const std::vector<CWhosWhoData*>& members);
    void ImportKiosaGuests(const char* kiosa);
    int GetPickerLimit() const { return m_nPickerLimit; }

    // After IDOK: the chosen members' IDs and names, each joined by ",".
    CString m_strIds;
    CString m_strNames;
    // Set by the opener: "ID\bname" texts to add or select on opening (not owned).
    CSortedStringArray* m_pOfferedSenders = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    // The members the user chose to edit or import, through dialog 322.
    virtual INT_PTR RunMemberDialog(const std::vector<CWhosWhoData*>& members);
    // Dialog 328's operation (-1: cancelled), dialog 330's layout, the files asked for; FALSE: cancelled.
    virtual int ChooseFileOperation();
    virtual BOOL ChooseLayout(int& layout);
    virtual BOOL ChooseFile(BOOL open, CString& path);

private:
    CWhosWhoList* GetList() const;
    CProfDoc* EnsureProfileWindow();
    void ApplyDisplayMode();
    void FillList(const std::vector<CWhosWhoData*>* select = nullptr, CWhosWhoData* caret = nullptr);
    CString MemberLine(const CWhosWhoData& member) const;
    std::vector<CWhosWhoData*> GetSelectedMembers() const;
    void UpdateInformation();
    void UpdateButtons();
    // FALSE when the user answered Cancel.
    BOOL AddGivenSenders(std::vector<CWhosWhoData*>& selected);
    BOOL AddOneSender(const CString& id, const CString& name, std::vector<CWhosWhoData*>& selected);
    BOOL AddSeveralSenders(std::vector<CWhosWhoData*>& selected);
    void CloseCleanUp();
    // The group of the imported members chosen in dialog 322, then merged; Cancel discards them.
    void ChooseGroupAndMerge(std::vector<CWhosWhoData*>& members);
    void ImportTextFile();
    void ImportAddressGroups();
    void Export(BOOL selectedOnly);

    afx_msg void OnOrderChanged();
    afx_msg void OnDisplayChanged();
    afx_msg void OnSelChange();
    afx_msg void OnDblClk();
    afx_msg void OnMemoChanged();
    afx_msg void OnAdd();
    afx_msg void OnEdit();
    afx_msg void OnDelete();
    afx_msg void OnSend();
    afx_msg void OnFileIO();
    afx_msg void OnReserveProfiles();
    DECLARE_MESSAGE_MAP()

    int m_nPickerLimit;
    UINT m_nSendLabelId;
    UINT m_nCloseLabelId;
    int m_nOrder = 0;
    int m_nDisplay = 0;
    std::vector<CWhosWhoData*> m_Shown;
    CWhosWhoData* m_pEditedMemo = nullptr;
    BOOL m_bOpenedProfileWindow = FALSE;
    BOOL m_bUpdatingInfo = FALSE;
    CWnd* m_pFocusWnd = nullptr;
    CRect m_rectNormal;
    CRect m_rectLarge;
    CListBox m_wndList; // 1099
    CEdit m_wndInfo;    // 1108
};
