#pragma once
// The toolbar customisation dialog: the buttons of the main frame's toolbar in order, with
// separators, beside the buttons not shown, and the button size; OK hands the result to the list.
#include "app/base/QvxDialog.h"
#include "app/ToolbarButtonList.h"
#include "platform/base/Collections.h"
#include "platform/win/AfxControls.h"
#include "platform/win/CDC.h"

// A list of toolbar buttons drawn as the toolbar shows them, each beside its name. Items are the
// decimal command ids; 0 is a separator and 1 the end of the list.
class CButtonListBox : public CListBox {
public:
    static constexpr DWORD kSeparatorItem = 0;
    static constexpr DWORD kEndMark = 1;
    static constexpr int kInitialItemHeight = 30;

    // The images of a size; every item then takes the height they need.
    void SetImages(UINT nIDBitmap, SIZE sizeButton, SIZE sizeImage);
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    // The item's command id; kEndMark for an index outside the list.
    DWORD GetItemCommand(int nIndex) const;
    int AddCommand(DWORD nCommandId);
    int GetItemHeight() const { return m_nItemHeight; }

private:
    CBitmap m_bitmap;
    SIZE m_sizeButton{0, 0};
    SIZE m_sizeImage{0, 0};
    int m_nItemHeight = kInitialItemHeight;
};

class CToolbarDialog : public CQvxDialog {
public:
    enum { IDD = 284 };
    static constexpr int IDC_LAYOUT_LIST = 853;
    static constexpr int IDC_AVAILABLE_LIST = 855;
    static constexpr int IDC_PROMPT = 863;
    static constexpr int IDC_MOVE_UP = 151;
    static constexpr int IDC_MOVE_DOWN = 152;
    static constexpr int IDC_INSERT_SEPARATOR = 859;
    static constexpr int IDC_INSERT_BUTTON = 136;
    static constexpr int IDC_REMOVE = 137;
    static constexpr int IDC_SIZE_STANDARD = 861;
    static constexpr int IDC_SIZE_LARGE = 862;
    static constexpr UINT kHomePartyCommand = 32814;

    explicit CToolbarDialog(CToolbarButtonList& list, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMeasureItem(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnInsertSeparator();
    afx_msg void OnInsertButton();
    afx_msg void OnRemove();
    afx_msg void OnSizeChanged();
    afx_msg void OnLayoutChange();
    afx_msg void OnAvailableChange();
    DECLARE_MESSAGE_MAP()

private:
    int LayoutCount() const { return int(m_ids.GetSize()); }
    void FillLayout(int nSelect);
    void FillAvailable(DWORD nSelectCommand);
    // Puts the id before the selected layout item (the end when none), keeping that selection.
    void InsertIntoLayout(DWORD nCommandId);
    void ApplySize();
    void UpdateControls(const CButtonListBox& source);
    void EnableControl(int nID, bool bEnable);
    CButtonListBox* ListOf(UINT nID);

    CToolbarButtonList& m_list;
    CDWordArray m_ids; // the layout being edited as command ids, 0 for a separator
    int m_nSize = 0;
    CButtonListBox m_layoutList;
    CButtonListBox m_availableList;
};
