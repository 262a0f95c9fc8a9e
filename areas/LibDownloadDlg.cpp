/*
 * Lets the user choose one of three library jobs and turns the choice into a to-do item. SetTarget
 * must run before the dialog is shown: it picks the action from the chosen entries and fills in
 * the date, numbers and path. While the dialog is open, OnChanged copies the controls into the
 * members and UpdateControls enables what the action needs. BuildItem works from the members
 * alone, so they must be up to date when it is called; it returns null when the input is refused.
 */
#include "areas/LibDownloadDlg.h"

#include "app/QuilvexApp.h"
#include "areas/LibraryTitleLine.h"
#include "autopilot/ToDoItem.h"
#include "core/AreaCodes.h"
#include "core/Conversions.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "platform/base/CFile.h"
#include "platform/base/Mbcs.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/win/CFileDialog.h"
#include "store/DateList.h"

#include <memory>

namespace {

constexpr int kTargetStatic = 233;
constexpr int kDateEdit = 285;
constexpr int kFirstRadio = 242;
constexpr int kNumberEdit = 244;
constexpr int kPathLabel = 335;
constexpr int kPathEdit = 102;
constexpr int kBrowseButton = 215;
constexpr int kNameColumn = 39;
const char kDownloadFolder[] = "DOWNLOAD";

// A data name holding a path separator or a control byte names no file of its own.
BOOL IsPlainDataName(const CString& name)
{
    for (int i = 0; i < name.GetLength(); ++i) {
        // Without the cast a byte such as 0xB1 could be negative and fail the test below as a
        // control byte.
        const BYTE b = BYTE(name[i]);
        // For example, 0x83 0x5C is one Shift-JIS character, so its 0x5C must not be taken for a
        // backslash.
        if (_ismbblead(b) && i + 1 < name.GetLength()) {
            ++i; // a trail byte 0x5C is part of its character
            continue;
        }
        if (b < 0x20 || b == 0x7F || b == '\\')
            return FALSE;
    }
    return TRUE;
}

} // namespace

BEGIN_MESSAGE_MAP(CLibDownloadDlg, CForumReserveDlg)
    ON_BN_CLICKED(242, OnChanged)
    ON_BN_CLICKED(243, OnChanged)
    ON_BN_CLICKED(280, OnChanged)
    ON_EN_CHANGE(244, OnChanged)
    ON_EN_CHANGE(102, OnChanged)
    ON_BN_CLICKED(215, OnBrowse)
END_MESSAGE_MAP()

CLibDownloadDlg::CLibDownloadDlg(CWnd* pParentWnd) : CForumReserveDlg(IDD, pParentWnd) {}

CString CLibDownloadDlg::ProposeFileName(const CString& title)
{
    if (title.GetLength() <= kNameColumn)
        return CString();
    CString name = title.Mid(kNameColumn);
    // Line ends go first, as IsPlainDataName would reject them as control bytes.
    while (!name.IsEmpty() && (name.Right(1) == "\n" || name.Right(1) == "\r"))
        name = name.Left(name.GetLength() - 1);
    return IsPlainDataName(name) ? MakeDosFileName(name) : CString();
}

void CLibDownloadDlg::SetTarget(const CString& forum, const CString& library, const CString& numbers,
                                const CString& title)
{
    m_strForum = forum;
    m_strLibrary = library;
    const CQuilvexApp* app = GetQuilvexApp();
    CTime newest = LibraryDateFloor();
    if (app && app->m_pDateList)
        newest = app->m_pDateList->GetRoomDate(forum, library)->m_Date;
    m_strDate = FormatDate6(LibraryStartDate(newest, app ? app->DaysLibGap : 0));
    m_strNumbers = numbers;
    // No numbers gives titles, "3,7" or "3-7" gives descriptions, and "12" gives a download.
    if (numbers.IsEmpty())
        m_nAction = kTitles;
    else if (numbers.Find(',') >= 0 || numbers.Find('-') >= 0)
        m_nAction = kDescriptions;
    else
        m_nAction = kDownload;
    // Cleared for each target, so the proposal of an earlier call cannot stay behind.
    m_strFileName.Empty();
    m_strPath.Empty();
    if (m_nAction == kDownload) {
        m_strFileName = ProposeFileName(title);
        if (!m_strFileName.IsEmpty())
            m_strPath = MakePath(GetDataFolderPath(kDownloadFolder), m_strFileName);
    }
    // The process's current folder stays the data folder: the browse dialog is told where to start.
}

BOOL CLibDownloadDlg::OnInitDialog()
{
    // Calls CQvxDialog directly, past CForumReserveDlg, so any setup in that class does not run;
    // DoDataExchange does the same.
    const BOOL result = CQvxDialog::OnInitDialog();
    SetDlgItemText(kTargetStatic, m_strForum + " " + GetSubAreaDisplayName(m_strLibrary, m_strForum));
    UpdateControls();
    return result;
}

void CLibDownloadDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kDateEdit, m_strDate);
    DDX_Radio(pDX, kFirstRadio, m_nAction);
    DDX_Text(pDX, kNumberEdit, m_strNumbers);
    DDX_Text(pDX, kPathEdit, m_strPath);
}

void CLibDownloadDlg::OnChanged()
{
    UpdateData(TRUE);
    UpdateControls();
}

void CLibDownloadDlg::UpdateControls()
{
    const BOOL download = m_nAction == kDownload;
    for (int id : {kBrowseButton, kPathEdit, kPathLabel})
        if (CWnd* control = GetDlgItem(id))
            control->EnableWindow(download);
    if (CWnd* numbers = GetDlgItem(kNumberEdit))
        numbers->EnableWindow(m_nAction == kDescriptions || download);
    // While m_nAction is -1 no case applies and OK stays disabled. The date is not checked here;
    // BuildItem does that.
    BOOL ok = m_nAction == kTitles;
    if (m_nAction == kDescriptions)
        ok = !m_strNumbers.IsEmpty();
    else if (download)
        ok = !m_strNumbers.IsEmpty() && !m_strPath.IsEmpty();
    if (CWnd* button = GetDlgItem(IDOK))
        button->EnableWindow(ok);
}

void CLibDownloadDlg::OnBrowse()
{
    CFileDialog dialog(FALSE, nullptr, m_strFileName, OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                       "すべてのﾌｧｲﾙ (*.*)|*.*||", this);
    // The dialog structure takes bare pointers, so both strings must live until DoModal returns.
    const CString title = LoadStringResource(IDS_10071);
    const CString folder = GetDataFolderPath(kDownloadFolder);
    dialog.m_ofn.lpstrTitle = title;
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() == IDOK)
        SetDlgItemText(kPathEdit, dialog.GetPathName());
}

CToDoItem* CLibDownloadDlg::BuildItem(const CString& userId)
{
    // The unique_ptr frees the item on each refusal; release() hands it to the caller on success.
    auto item = std::make_unique<CToDoItem>();
    item->m_strUserID = userId;
    item->m_strArea = m_strForum;
    item->m_strSubArea = m_strLibrary;
    if (m_nAction == kTitles) {
        if (!IsValidDate6(m_strDate)) {
            AfxMessageBox(IDS_10039);
            return nullptr;
        }
        const CQuilvexApp* app = GetQuilvexApp();
        const BOOL scan = app ? app->LibUseSca : TRUE;
        // Scanning keys the item to the library itself, searching to the fixed key "L0".
        item->m_strSecondKey = scan ? m_strLibrary : CString("L0");
        item->m_nOpCode = scan ? kToDoLibraryScanNew : kToDoLibrarySearchNew;
        item->m_strParam[0] = m_strDate;
        return item.release();
    }
    // "3-7" is accepted for descriptions, but a download takes a single number. This is tested
    // again because the user can edit the numbers or switch the action after SetTarget.
    CString numbers;
    if (!NormalizeNumberRanges(m_strNumbers, numbers) || numbers.IsEmpty() ||
        (m_nAction == kDownload && (numbers.Find(',') >= 0 || numbers.Find('-') >= 0))) {
        AfxMessageBox(IDS_10033);
        return nullptr;
    }
    item->m_strSecondKey = m_strLibrary;
    item->m_strParam[0] = numbers;
    if (m_nAction == kDescriptions) {
        item->m_nOpCode = kToDoLibraryDescriptions;
        return item.release();
    }
    item->m_nOpCode = kToDoDownload;
    if (m_strPath.IsEmpty()) {
        AfxMessageBox(IDS_10034);
        return nullptr;
    }
    // A file that opens is already there, so the user is asked before going on; it is closed
    // first, so it is not held open during the question.
    CFile existing;
    if (existing.Open(m_strPath, CFile::modeRead)) {
        existing.Close();
        if (AfxMessageBox(IDS_10038, MB_YESNO) != IDYES)
            return nullptr;
    }
    item->m_strParam[1] = m_strPath;
    return item.release();
}
