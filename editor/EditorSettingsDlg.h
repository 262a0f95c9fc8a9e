#pragma once
// Dialog 133: the editor's key bindings, edited in the application's list itself, and eight editor
// settings. It closes only by accepting its settings ("閉じる", Esc and the close box alike).
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"
#include "res/resource.h"
#include <vector>

class CVobiKeyCustomizeData;
class CVobiKeyCustomizeList;

class CEditorSettingsDlg : public CQvxDialog {
public:
    enum { IDD = IDD_EDITORSETTINGS };
    static constexpr int kKeyCount = 78;
    static constexpr int kCommandCount = 41;

    CEditorSettingsDlg(CVobiKeyCustomizeList* pKeys, CWnd* pParentWnd = nullptr);

    BOOL OnInitDialog() override;

    // The keys and commands of the lists' rows, in their order.
    static BYTE KeyOfRow(int row);
    static WORD CommandOfRow(int row);
    // Empty for a key that has no name.
    static CString GetKeyName(BYTE key);
    // "Shift+", "Ctrl+", "Alt+" as set, then the key's name.
    static CString GetBindingName(BYTE modifiers, BYTE key);
    // "???" for a code that is no command.
    static CString GetCommandName(WORD code);

    // The settings, copied in before DoModal and out after it.
    int m_nColumns = 72;
    int m_nExtraColumns = 2;
    int m_nTab = 2; // 0 none, 1 four columns, 2 eight columns
    CString m_strBadForBegin;
    CString m_strBadForEnd;
    int m_bShowNewline = TRUE;
    int m_bCheckHankakuKana = FALSE;
    int m_bShowStatusBar = TRUE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnKeyChange();
    afx_msg void OnBindingSelChange();
    afx_msg void OnCommandSelChange();
    afx_msg void OnAssign();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnDelete();
    afx_msg void OnDeleteAll();
    DECLARE_MESSAGE_MAP()

private:
    // Closing: the settings read and checked; the dialog stays open when they fail.
    void CloseAccepting();
    // The bindings sorted by key, then modifiers (equal pairs in list order), into list 1005, with
    // keep selected again (none when it is not in the list).
    void RebuildBindings(const CVobiKeyCustomizeData* keep);
    void SelectBindingRow(const CVobiKeyCustomizeData* binding);
    void ShowBinding();
    void MoveCommand(int offset);
    // A binding left without commands goes from the list.
    void DropEmptyBinding();
    void UpdateButtons();
    BYTE CheckedModifiers();

    CVobiKeyCustomizeList* m_pKeys;
    BYTE m_byKey = 0; // 0: no key chosen
    BYTE m_byModifiers = 0;
    CVobiKeyCustomizeData* m_pBinding = nullptr;
    std::vector<CVobiKeyCustomizeData*> m_Sorted; // the rows of list 1005
    CListBox m_Keys;                              // 842
    CListBox m_Bindings;                          // 1005
    CListBox m_Assigned;                          // 1006
    CListBox m_Commands;                          // 1011
};
