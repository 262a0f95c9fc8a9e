#pragma once
// Dialog 369: the files a text mail carries (the reservation's parameter 4), the encoding, and the
// size they add to the mail.
#include "app/base/QvxDialog.h"
#include "platform/win/AfxControls.h"

class CToDoItem;

class CAttachmentDlg : public CQvxDialog {
public:
    enum { IDD = 369 };
    // check: build the whole mail before accepting, for a reservation already in the list.
    CAttachmentDlg(CToDoItem* item, BOOL check, CWnd* pParentWnd = nullptr);
    ~CAttachmentDlg() override;

    BOOL OnInitDialog() override;

    // What one file of size bytes adds: MIME bytes, uuencode lines.
    static ULONGLONG MimeEstimate(ULONGLONG size) { return size * 78 / 57 + 200; }
    static ULONGLONG UuencodeEstimate(ULONGLONG size) { return (size + 44) / 45 + 4; }
    // The name after the path's last "\", "/" or ":" (a trail byte is never a separator).
    static CString FileNameOf(const char* path);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    BOOL IsMime() const;
    void UpdateSizeNote();
    void ShowSplitControls(BOOL mime, BOOL split);
    void AddPath(const CString& path);
    // Moves the one selected file by delta places.
    void MoveSelected(int delta);
    // The fragment size when the edit holds a number of 32..1024, else 0.
    int ReadFragmentSize() const;

    afx_msg void OnAddFile();
    afx_msg void OnRemove();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnOpen();
    afx_msg void OnChanged();
    DECLARE_MESSAGE_MAP()

    CToDoItem* m_pItem; // not owned
    BOOL m_bCheck;
    CListBox m_wndFiles;
    int m_nLongestPath = 0;
};
