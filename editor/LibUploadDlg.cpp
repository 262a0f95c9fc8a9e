/*
 * Collects the data of a file upload to a forum library and stores it in a reservation. SetTarget
 * or SetToDoItem runs before the dialog opens and decides whether m_pToDoItem is null.
 * OnInitDialog and OnOK branch on that: null means a new item that goes to the message editor,
 * otherwise the given item is changed in place. Choosing a history row rereads its file into the
 * fields and keeps the description in m_strDescription until OK. m_history and the list box must
 * hold the same entries in the same order, since a row number indexes both.
 */
#include "editor/LibUploadDlg.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "core/AreaCodes.h"
#include "core/Conversions.h"
#include "core/FileFinder.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "editor/LibUploadFile.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "platform/win/CFileDialog.h"
#include "res/resource.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr int kForumText = 352;
constexpr int kLibraryText = 233;
constexpr int kUserIdCombo = 892;
constexpr int kDataNameEdit = 219;
// Indexed by keyword position, not by control ID: keyword 3 is control 469 and keyword 5 is
// control 467.
constexpr int kKeywordEdits[5] = {465, 466, 469, 468, 467};
// The position in the array is the LibUploadType value, so the order must follow that enum.
constexpr int kTypeRadios[4] = {213, 227, 1077, 1078}; // binary, text, NAPLPS, JPEG
constexpr int kFileEdit = 102;
constexpr int kBrowseButton = 429;
constexpr int kHistoryList = 474;
constexpr int kDeleteButton = 137;

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CLibUploadDlg, CQvxDialog)
    ON_LBN_SELCHANGE(kHistoryList, OnHistoryChosen)
    ON_BN_CLICKED(kBrowseButton, OnBrowse)
    ON_BN_CLICKED(kDeleteButton, OnDeleteHistory)
END_MESSAGE_MAP()
// clang-format on

CLibUploadDlg::CLibUploadDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd) {}

void CLibUploadDlg::SetTarget(const char* forum, const char* library, const char* userId)
{
    m_pToDoItem = nullptr;
    m_strForum = forum;
    m_strLibrary = library;
    m_strUserID = userId;
}

void CLibUploadDlg::SetToDoItem(CToDoItem* item)
{
    // The pointer is kept and written through in OnOK, so the item must not be null and must
    // outlive the dialog.
    m_pToDoItem = item;
    m_strForum = item->m_strArea;
    m_strLibrary = item->m_strSubArea;
    m_strUserID = item->m_strUserID;
}

void CLibUploadDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kUserIdCombo, m_wndUserId);
    DDX_Control(pDX, kHistoryList, m_wndHistory);
}

BOOL CLibUploadDlg::OnInitDialog()
{
    // The base call attaches m_wndUserId and m_wndHistory through DoDataExchange; both are used
    // below.
    const BOOL result = CQvxDialog::OnInitDialog();
    SetDlgItemText(kForumText, m_strForum);
    SetDlgItemText(kLibraryText, GetSubAreaDisplayName(m_strLibrary, m_strForum));
    if (m_pToDoItem)
        FillFromItem();
    else
        CheckType(kLibUploadBinary);
    FillUserIdCombo(&m_wndUserId, m_strUserID);
    BuildHistory();
    return result;
}

void CLibUploadDlg::FillFromItem()
{
    SetDlgItemText(kDataNameEdit, m_pToDoItem->m_strParam[0]);
    SetDlgItemText(kFileEdit, m_pToDoItem->m_strParam[1]);
    const CString& code = m_pToDoItem->m_strParam[2];
    // An unknown code gives -1, so no type is checked; if the user leaves it so, CheckedType
    // returns -1 and OnOK stores TXT.
    const int type = code == "TXT"    ? kLibUploadText
                     : code == "BIN"  ? kLibUploadBinary
                     : code == "NAP"  ? kLibUploadNaplps
                     : code == "JPEG" ? kLibUploadJpeg
                                      : -1;
    CheckType(type);
    CString keywords[5];
    ParseCsvFields5(m_pToDoItem->m_strParam[3], keywords[0], keywords[1], keywords[2], keywords[3],
                    keywords[4]);
    for (int i = 0; i < 5; ++i)
        SetDlgItemText(kKeywordEdits[i], keywords[i]);
}

// -1 checks none.
void CLibUploadDlg::CheckType(int type)
{
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(kTypeRadios[i], i == type ? BST_CHECKED : BST_UNCHECKED);
}

int CLibUploadDlg::CheckedType() const
{
    for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(kTypeRadios[i]) == BST_CHECKED)
            return i;
    return -1;
}

void CLibUploadDlg::BuildHistory()
{
    const CString folder = GetDataFolderPath("UPLOAD");
    CFileFinder finder(MakePath(folder, "*.LUP"));
    CString name;
    for (BOOL found = finder.FindFirst(name); found; found = finder.FindNext(name)) {
        HistoryEntry entry{MakePath(folder, name), CString()};
        CString keywords[5], description, filePath;
        int type = 0;
        if (!ReadLibUploadFile(entry.path, entry.dataName, keywords, type, description, filePath))
            continue;
        // A file without its data name is listed by its own name, so that it can be seen and deleted.
        if (entry.dataName.IsEmpty())
            entry.dataName = name;
        // Inserting at the upper bound keeps the vector sorted by a byte comparison of the paths,
        // whatever order the finder returns.
        auto at = std::upper_bound(
            m_history.begin(), m_history.end(), entry,
            [](const HistoryEntry& a, const HistoryEntry& b) { return std::strcmp(a.path, b.path) < 0; });
        m_history.insert(at, entry);
    }
    // Rows are added in vector order. The handlers use the row number as an index into m_history,
    // which holds only while the list box does not sort its strings itself.
    m_wndHistory.ResetContent();
    for (const HistoryEntry& entry : m_history)
        m_wndHistory.AddString(entry.dataName);
}

void CLibUploadDlg::OnHistoryChosen()
{
    const int row = m_wndHistory.GetCurSel();
    if (row < 0 || row >= int(m_history.size()))
        return;
    CString dataName, keywords[5], filePath;
    int type = kLibUploadBinary;
    // m_strDescription is filled directly because no control shows it; OnOK passes it to the
    // editor for a new upload. The data name is read afresh too, so a row listed by its file name
    // leaves the data name field empty.
    if (!ReadLibUploadFile(m_history[size_t(row)].path, dataName, keywords, type, m_strDescription, filePath))
        return;
    SetDlgItemText(kDataNameEdit, dataName);
    for (int i = 0; i < 5; ++i)
        SetDlgItemText(kKeywordEdits[i], keywords[i]);
    CheckType(type);
    SetDlgItemText(kFileEdit, filePath);
}

void CLibUploadDlg::OnBrowse()
{
    CFileDialog dialog(TRUE, nullptr, "*.*", OFN_HIDEREADONLY | OFN_NOCHANGEDIR, "すべてのﾌｧｲﾙ (*.*)|*.*||",
                       this);
    const CString title = LoadStringResource(IDS_10074);
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() == IDOK)
        SetDlgItemText(kFileEdit, dialog.GetPathName());
}

void CLibUploadDlg::OnDeleteHistory()
{
    const int row = m_wndHistory.GetCurSel();
    if (row < 0 || row >= int(m_history.size()))
        return;
    if (AfxMessageBox(IDS_10104, MB_YESNO) != IDYES)
        return;
    // The file goes first: if it cannot be deleted, the row and its entry stay. Otherwise both are
    // removed at the same index to stay in step.
    if (!DeleteFileWithRetry(m_history[size_t(row)].path))
        return;
    m_wndHistory.DeleteString(UINT(row));
    m_history.erase(m_history.begin() + row);
}

BOOL CLibUploadDlg::CheckFields(CString& dataName, CString (&keywords)[5], CString& filePath)
{
    GetDlgItemText(kDataNameEdit, dataName);
    for (int i = 0; i < 5; ++i)
        GetDlgItemText(kKeywordEdits[i], keywords[i]);
    GetDlgItemText(kFileEdit, filePath);
    auto refuse = [this](UINT message, int control) {
        AfxMessageBox(message);
        GotoDlgCtrl(GetDlgItem(control));
        return FALSE;
    };
    // Lengths count bytes, so a double-byte character uses two: 20 full-width characters just
    // reach kMaxDataName of 40.
    if (dataName.IsEmpty() || dataName.GetLength() > kMaxDataName)
        return refuse(IDS_10100, kDataNameEdit);
    // Only the first keyword is required; the others may be empty but share the limit of 20.
    if (keywords[0].IsEmpty())
        return refuse(IDS_10101, kKeywordEdits[0]);
    for (int i = 0; i < 5; ++i)
        if (keywords[i].GetLength() > kMaxKeyword)
            return refuse(IDS_10102, kKeywordEdits[i]);
    if (filePath.IsEmpty())
        return refuse(IDS_10103, kFileEdit);
    return TRUE;
}

const char* CLibUploadDlg::TypeCode(int type)
{
    switch (type) {
    case kLibUploadBinary:
        return "BIN";
    case kLibUploadNaplps:
        return "NAP";
    case kLibUploadJpeg:
        return "JPEG";
    default:
        return "TXT";
    }
}

void CLibUploadDlg::OnOK()
{
    CString dataName, keywords[5], filePath;
    if (!CheckFields(dataName, keywords, filePath))
        return;
    CString userId;
    if (m_wndUserId.GetCurSel() >= 0)
        m_wndUserId.GetLBText(m_wndUserId.GetCurSel(), userId);
    CToDoItem* item = m_pToDoItem;
    // Holds a new item until the editor accepts it; if OpenMessageEditor returns false, the item
    // is deleted when this method ends. For an existing item this stays null, so the editor is not
    // opened.
    std::unique_ptr<CToDoItem> newItem;
    if (!item) {
        newItem = std::make_unique<CToDoItem>();
        item = newItem.get();
        item->m_strArea = m_strForum;
        item->m_strSecondKey = m_strLibrary;
        item->m_strSubArea = m_strLibrary;
        item->m_nOpCode = kToDoUpload;
    }
    item->m_strUserID = userId;
    // FillFromItem reads the same four slots back, so their order must match there.
    item->m_strParam[0] = dataName;
    item->m_strParam[1] = filePath;
    item->m_strParam[2] = TypeCode(CheckedType());
    item->m_strParam[3] = FormatCsvFields5(keywords[0], keywords[1], keywords[2], keywords[3], keywords[4]);
    // The editor owns the new reservation only when it took it.
    if (newItem && OpenMessageEditor(m_strDescription, newItem.get(), TRUE))
        newItem.release();
    CQvxDialog::OnOK();
}
