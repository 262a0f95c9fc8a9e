#pragma once
// Dialog 252, the string search: the string with its history, how to match it, whether it starts a
// new search or works on the last one's results, and over which areas. OK runs the whole search
// with the progress box and marks every hit as found.
#include "app/base/QvxDialog.h"
#include "browser/SearchHistory.h"
#include "platform/base/Collections.h"
#include "platform/win/AfxControls.h"

#include <vector>

class CArticleDoc;
class CSearchPattern;
class CSearchProgressDlg;

class CSearchStringDlg : public CQvxDialog {
public:
    enum { IDD = 252 };
    // The items of the scope combo box: the dialog's own area, chosen entries of its kind, or chosen
    // forums with chosen kinds of their areas.
    enum ScopeKind : WORD { kScopeArea = 0, kScopeEntries = 1, kScopeForums = 2 };
    static constexpr UINT kCmdBrowseSearchResults = 32846;

    explicit CSearchStringDlg(CWnd* pParent = nullptr);
    // Loads the history and takes the area (a forum's name or a special area code, empty for none)
    // and sub-area or entry key the dialog opens for, the text to offer first, and whether the
    // search starts on the selected articles.
    void Init(const char* area, const char* subArea, const char* initialString, BOOL selectedFirst);
    // Init, then the dialog over the active window: what the article documents' string-search
    // command asks for. The dialog's result.
    static int Run(CWnd* pParent, const CString& area, const CString& subArea, const CString& initialString,
                   BOOL selectedFirst);

    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_bIgnoreBlanks = TRUE;
    int m_bIgnoreWidth = TRUE;
    int m_bIgnoreCase = TRUE;
    int m_nMode = 0; // 0 new search, 1 OR, 2 AND, 3 exclude
    CSearchHistory m_History;
    CStringList m_AreaList;  // the entries behind list 353, in its order
    CStringList m_ForumList; // the forums behind list 768, in its order
    CWordArray m_ScopeKinds; // the kind of each item of the scope combo box
    CString m_strArea;
    CString m_strSubArea;
    CString m_strInitialString;
    BOOL m_bSelectedFirst = FALSE;
    // What the last search counted: found articles, or those that remained after an exclusion.
    long m_lFound = 0;
    CComboBox m_String; // the search string with its history
    CComboBox m_Scope;
    CListBox m_Areas;  // 353
    CListBox m_Forums; // 768
    CListBox m_Kinds;  // 769

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnScopeChanged();
    afx_msg void OnModeClicked();
    afx_msg void OnSelectAll();
    afx_msg void OnDeselectAll();
    DECLARE_MESSAGE_MAP()

private:
    struct Target {
        CString area;
        CString subArea;
        BOOL selectedOnly;
    };

    CListBox* ListBox(int id);
    void FillScopes();
    void AddScope(const CString& text, ScopeKind kind);
    void FillEntries(const CString& area);
    void UpdateControls();
    int SelectedScopeKind();
    void SelectAllOf(BOOL select);
    BOOL CheckScope(int kind);
    std::vector<Target> CollectTargets(int kind);
    void RunSearch(CSearchPattern& pattern, const std::vector<Target>& targets);
    void SearchTarget(CSearchPattern& pattern, CSearchProgressDlg& progress, const Target& target);
    void ReportResult();
};
