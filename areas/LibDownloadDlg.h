#pragma once
// Dialog 148: a library's work reserved for the next access: the titles registered since a date,
// the descriptions of given entries, or one entry's download to a local file.
#include "areas/ForumReserveDlg.h"
#include "res/resource.h"

class CToDoItem;

class CLibDownloadDlg : public CForumReserveDlg {
public:
    enum { IDD = IDD_LIBDOWNLOAD };
    // The actions in radio order (242, 243, 280).
    enum Action : int { kTitles, kDescriptions, kDownload };

    explicit CLibDownloadDlg(CWnd* pParentWnd = nullptr);

    // numbers: a range list of the chosen entries, empty for none; title: the first chosen entry's
    // list line, whose data name may propose the file name.
    void SetTarget(const CString& forum, const CString& library, const CString& numbers, const CString& title);

    BOOL OnInitDialog() override;

    // The 8.3 name a list line's data name (from byte 39) proposes; empty when it proposes none.
    static CString ProposeFileName(const CString& title);

    int m_nAction = -1; // radio group from 242; -1 until SetTarget
    CString m_strLibrary;
    CString m_strDate;     // edit 285
    CString m_strNumbers;  // edit 244
    CString m_strFileName; // the proposed 8.3 name
    CString m_strPath;     // edit 102

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnChanged();
    void OnBrowse();
    void UpdateControls();
    CToDoItem* BuildItem(const CString& userId) override;

    DECLARE_MESSAGE_MAP()
};
