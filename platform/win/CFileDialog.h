#pragma once
// The class library's common dialog classes over CommDlg.h.
#include "platform/base/CFile.h"
#include "platform/win/CDialog.h"
#include "platform/win/CommDlg.h"

#include <vector>

class CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd);

protected:
    // The owner a modal gets: the parent given, or else the main window; its top-level window.
    HWND OwnerForModal() const;
};

class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // lpszFilter: "description|patterns|" pairs, ended by "|".
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);

    OPENFILENAME m_ofn;

    INT_PTR DoModal() override;
    CString GetPathName() const;  // the full path
    CString GetFileName() const;  // the name with its extension
    CString GetFileExt() const;   // without the dot
    CString GetFileTitle() const; // the name without its extension
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) ? TRUE : FALSE; }

protected:
    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    std::vector<char> m_filter; // the filter with its separators made terminators
    char m_szFileTitle[64] = {};
    char m_szFileName[_MAX_PATH] = {};
};
