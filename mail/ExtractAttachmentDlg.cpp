/*
 * Lists a message's attachments and decodes the selected ones to disk, either into numbered work
 * folders for opening or to a path the user picks. Row i of the list stands for attachment i in
 * every handler, so the list must keep the order in which OnInitDialog filled it. Decoded work
 * files stay in place while the dialog lives, because the opened application may still be reading
 * them; the destructor clears them away.
 */
#include "mail/ExtractAttachmentDlg.h"

#include "core/FileFinder.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "mail/MimeMessage.h"
#include "mail/SafeFileName.h"
#include "platform/base/CFile.h"
#include "platform/base/MessageBox.h"
#include "platform/os/ShellExecute.h"
#include "platform/win/CFileDialog.h"
#include "res/resource.h"
#include <vector>

namespace {

constexpr char kWorkFolder[] = "$$TEMP$$";
constexpr char kCannotOpen[] = "を開けません。このﾌｧｲﾙにｱﾌﾟﾘｹｰｼｮﾝが関連付けられているか確認してください。"
                               "関連付けについてはWindowsのﾍﾙﾌﾟをご覧ください。";
constexpr char kSaved[] = " ファイルへ保存しました。";

BOOL Exists(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status);
}

BOOL IsDirectory(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status) && (status.m_attribute & CFile::directory);
}

// Deletes every entry of the folder, its own folders first emptied; FALSE when the user cancelled
// a deletion (what is left stays).
BOOL EmptyFolder(const CString& folder)
{
    // The names are collected before anything is deleted, so the search never runs over a folder
    // that is changing under it.
    std::vector<CString> names;
    CFileFinder finder(MakePath(folder, "*"));
    CString name;
    for (BOOL found = finder.FindFirst(name); found; found = finder.FindNext(name))
        if (name != "." && name != "..")
            names.push_back(name);
    for (const CString& entry : names) {
        const CString path = MakePath(folder, entry);
        if (IsDirectory(path)) {
            // A nested failure is passed up at once, which also leaves the parent folders
            // standing.
            if (!EmptyFolder(path))
                return FALSE;
            RemoveDirectory(path);
        } else if (!DeleteFileWithRetry(path)) {
            return FALSE;
        }
    }
    return TRUE;
}

} // namespace

BEGIN_MESSAGE_MAP(CExtractAttachmentDlg, CQvxDialog)
    ON_BN_CLICKED(kOpenButton, OnOpen)
    ON_BN_CLICKED(kSaveAsButton, OnSaveAs)
    ON_LBN_DBLCLK(kAttachmentList, OnOpen)
    ON_LBN_SELCHANGE(kAttachmentList, OnSelChange)
END_MESSAGE_MAP()

CExtractAttachmentDlg::CExtractAttachmentDlg(CMimeMessage* message, CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_pMessage(message)
{
}

CExtractAttachmentDlg::~CExtractAttachmentDlg()
{
    ClearWorkFolder();
}

void CExtractAttachmentDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kAttachmentList, m_List);
    DDX_Control(pDX, kOpenButton, m_Open);
    DDX_Control(pDX, kSaveAsButton, m_SaveAs);
}

BOOL CExtractAttachmentDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    // A null message gives an empty list, and OnSelChange then disables both buttons, so the
    // handlers that use the message have no row to work on.
    for (int i = 0; m_pMessage && i < m_pMessage->GetAttachmentCount(); ++i)
        m_List.AddString(GetListName(i));
    OnSelChange();
    return result;
}

CString CExtractAttachmentDlg::GetListName(int index) const
{
    CString name = m_pMessage->GetAttachmentName(index);
    if (name.IsEmpty())
        name.Format("添付%d%s", index + 1, m_pMessage->GetAttachmentExtension(index).GetString());
    // The made-up name passes through the same cleaning as a real one. A nameless first attachment
    // with the extension .jpg is listed as 添付1.jpg.
    return MakeSafeAttachmentName(name);
}

CString CExtractAttachmentDlg::GetWorkFolder()
{
    return GetDataFolderPath(kWorkFolder);
}

// Attachment 0 named a.txt goes to $$TEMP$$\1\a.txt, and a second a.txt at index 1 to
// $$TEMP$$\2\a.txt.
CString CExtractAttachmentDlg::GetWorkPath(int index) const
{
    CString folder;
    folder.Format("%d", index + 1);
    return MakePath(MakePath(GetWorkFolder(), folder), GetListName(index));
}

void CExtractAttachmentDlg::OnSelChange()
{
    // The list box answers -1 on an error, so the test is for more than zero rather than for
    // non-zero.
    const BOOL any = m_List.GetSelCount() > 0;
    m_Open.EnableWindow(any);
    m_SaveAs.EnableWindow(any);
}

void CExtractAttachmentDlg::OnOpen()
{
    const CString work = GetWorkFolder();
    // The result is not checked here or for the numbered folder: after an earlier open both
    // already exist and are used again.
    CreateDirectory(work);
    for (int i = 0; i < m_List.GetCount(); ++i) {
        if (m_List.GetSel(i) <= 0)
            continue;
        const CString path = GetWorkPath(i);
        // Cuts the listed name and the one separator before it. From a path ending in \1\a.txt six
        // characters go, leaving the folder \1, which is also the opened program's working
        // directory.
        const CString folder = path.Left(path.GetLength() - GetListName(i).GetLength() - 1);
        CreateDirectory(folder);
        BOOL decoded;
        {
            // The inner block ends the wait cursor before the shell call or a message box appears.
            CWaitCursor wait;
            decoded = m_pMessage->DecodePart(i, path);
        }
        if (decoded && OpenFile(path, folder) <= 32)
            AfxMessageBox(GetListName(i) + kCannotOpen, MB_OK | MB_ICONEXCLAMATION);
    }
}

INT_PTR CExtractAttachmentDlg::OpenFile(const CString& path, const CString& folder)
{
    return INT_PTR(ShellExecute(nullptr, "open", path, nullptr, folder, SW_SHOWNORMAL));
}

BOOL CExtractAttachmentDlg::AskSavePath(const CString& name, CString& path)
{
    // The overwrite question is the dialog's own below, so that no backend replaces a file unasked.
    CFileDialog dialog(FALSE, nullptr, name, OFN_HIDEREADONLY, nullptr, this);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return TRUE;
}

void CExtractAttachmentDlg::OnSaveAs()
{
    for (int i = 0; i < m_List.GetCount(); ++i) {
        if (m_List.GetSel(i) <= 0)
            continue;
        CString path;
        // Cancel skips just this attachment; the loop goes on to ask about the next selected one.
        if (!AskSavePath(GetListName(i), path))
            continue;
        if (Exists(path) && AfxMessageBox(IDS_10038, MB_YESNO | MB_ICONQUESTION) != IDYES)
            continue;
        // Repaints what the closed file dialog and question covered, since decoding keeps the
        // message loop from doing it.
        UpdateWindow();
        BOOL decoded;
        {
            CWaitCursor wait;
            decoded = m_pMessage->DecodePart(i, path);
        }
        if (decoded)
            AfxMessageBox(path + kSaved, MB_OK | MB_ICONINFORMATION);
    }
    // The file dialog can change the process's current directory, so it is set back to the data
    // folder.
    SetCurrentDirectory(GetDataFolderPath(""));
}

void CExtractAttachmentDlg::ClearWorkFolder()
{
    const CString work = GetWorkFolder();
    if (!IsDirectory(work))
        return;
    // The folder itself goes only once it is empty; after a cancelled deletion it stays with the
    // remaining files.
    if (EmptyFolder(work))
        RemoveDirectory(work);
}
