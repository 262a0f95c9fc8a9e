/*
 * Edits the attachments of one mail item: a list of file paths, an encoding (MIME or uuencode)
 * and, for MIME, an optional fragment size. While the dialog is open the list box is the only
 * store of the paths. OnInitDialog fills the controls from the application settings and then from
 * the item's own spec. The handlers that change the list or a choice end in UpdateSizeNote, which
 * works everything out again from the controls. Only OnOK writes back, to the settings and to the
 * item.
 */
#include "editor/AttachmentDlg.h"

#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "core/Conversions.h"
#include "editor/CheckAttachedMail.h"
#include "editor/MesEditDoc.h"
#include "platform/base/FindFile.h"
#include "platform/base/Mbcs.h"
#include "platform/base/MessageBox.h"
#include "platform/os/ShellExecute.h"
#include "platform/win/CFileDialog.h"
#include "res/resource.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kFileList = 1263;
constexpr int kSizeText = 1357;
constexpr int kLimitText = 1358;
constexpr int kOpenButton = 1322;
constexpr int kAddButton = 872;
constexpr int kRemoveButton = 873;
constexpr int kUpButton = 1313;
constexpr int kDownButton = 1309;
constexpr int kMimeRadio = 1356;
constexpr int kUuencodeRadio = 569;
constexpr int kSplitCheck = 1362;
constexpr int kFragmentEdit = 1244;
constexpr int kFragmentText = 1363;
constexpr int kMinFragment = 32;
constexpr int kMaxFragment = 1024;

// OnOpen puts this straight after the path, so it starts in the middle of a sentence.
const char kCannotOpen[] = "を開けません。このﾌｧｲﾙにｱﾌﾟﾘｹｰｼｮﾝが関連付けられているか確認してください。"
                           "関連付けについてはWindowsのﾍﾙﾌﾟをご覧ください。";
const char kBadFragment[] = "断片サイズは32～1024の範囲の数値を指定してください。";

// The file's size, all 64 bits of it; FALSE when its status cannot be read.
BOOL GetFileSize64(const char* path, ULONGLONG& size)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesEx(path, GetFileExInfoStandard, &data))
        return FALSE;
    // The cast comes before the shift because a 32-bit value cannot be shifted by 32. High 1 and
    // low 0 give 4294967296.
    size = (ULONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return TRUE;
}

// The cast to BYTE matters: as a signed char, a byte from 0x80 up would be negative and never
// compare greater. 0x80 itself does not count.
BOOL HasByteAbove0x80(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (BYTE(text[i]) > 0x80)
            return TRUE;
    return FALSE;
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CAttachmentDlg, CQvxDialog)
    ON_BN_CLICKED(kAddButton, OnAddFile)
    ON_BN_CLICKED(kRemoveButton, OnRemove)
    ON_BN_CLICKED(kUpButton, OnUp)
    ON_BN_CLICKED(kDownButton, OnDown)
    ON_BN_CLICKED(kOpenButton, OnOpen)
    ON_LBN_DBLCLK(kFileList, OnOpen)
    ON_LBN_SELCHANGE(kFileList, OnChanged)
    ON_BN_CLICKED(kMimeRadio, OnChanged)
    ON_BN_CLICKED(kUuencodeRadio, OnChanged)
    ON_BN_CLICKED(kSplitCheck, OnChanged)
END_MESSAGE_MAP()
// clang-format on

CAttachmentDlg::CAttachmentDlg(CToDoItem* item, BOOL check, CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_pItem(item), m_bCheck(check)
{
}

// The file dialog may have left another folder current; every relative data path needs this one.
CAttachmentDlg::~CAttachmentDlg()
{
    if (const CQuilvexApp* app = GetQuilvexApp())
        SetCurrentDirectory(app->m_strDataFolder);
}

void CAttachmentDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kFileList, m_wndFiles);
}

CString CAttachmentDlg::FileNameOf(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        // A trail byte can have the value of "\" (0x5C) in CP932, so both bytes of a double-byte
        // character are skipped. The test of p[1] keeps a lone lead byte at the end from carrying
        // p past the terminator.
        if (IsDBCSLeadByte(BYTE(*p)) && p[1]) {
            ++p;
            continue;
        }
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    }
    return CString(name);
}

BOOL CAttachmentDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    const CQuilvexApp* app = GetQuilvexApp();
    // Without an application object the dialog starts as MIME, not split, with 60 in the edit.
    BOOL mime = !app || app->MailEncoding != 1;
    BOOL split = app && app->MimeMailFragment;
    int size = app ? app->MimeMailFragmentSize : 60;
    if (m_pItem && m_pItem->m_nOpCode == kToDoTextMailSend) {
        CString word;
        int splitSize = 0;
        CStringArray paths;
        ParseAttachmentSpec(m_pItem->m_strParam[3], word, splitSize, paths);
        // The item's spec wins over the settings, but only when it names a known encoding;
        // otherwise the settings stand and the list stays empty.
        if (word == "uuencode" || word == "MIME") {
            for (int i = 0; i < paths.GetSize(); ++i)
                AddPath(paths[i]);
            mime = word == "MIME";
            // A split size of 0 means not split. The edit then keeps the size from the settings,
            // ready for when the box is ticked.
            split = mime && splitSize != 0;
            if (split)
                size = splitSize;
        }
    }
    CheckDlgButton(kMimeRadio, mime ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kUuencodeRadio, mime ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(kSplitCheck, split ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemInt(kFragmentEdit, UINT(size), FALSE);
    // Comes last because it reads the list, the radios and the check box set above.
    UpdateSizeNote();
    return result;
}

BOOL CAttachmentDlg::IsMime() const
{
    // Asks for the uuencode radio, so MIME is also the answer when neither is checked.
    return IsDlgButtonChecked(kUuencodeRadio) != BST_CHECKED;
}

void CAttachmentDlg::UpdateSizeNote()
{
    // Taken before any control is disabled: the focus would otherwise stay on a dead button, so
    // the end of this method moves it on.
    CWnd* focus = GetFocus();
    const int selected = m_wndFiles.GetSelCount();
    // Stays -1 unless exactly one file is selected, which disables both Up and Down. With three
    // files and index 2 selected, Up is enabled and Down is not, since 2 < 2 fails.
    int single = -1;
    if (selected == 1)
        m_wndFiles.GetSelItems(1, &single);
    GetDlgItem(kOpenButton)->EnableWindow(selected > 0);
    GetDlgItem(kRemoveButton)->EnableWindow(selected > 0);
    GetDlgItem(kUpButton)->EnableWindow(single > 0);
    GetDlgItem(kDownButton)->EnableWindow(single >= 0 && single < m_wndFiles.GetCount() - 1);

    const BOOL mime = IsMime();
    // Counts bytes for MIME and lines for uuencode. A file of 5700 bytes adds 5700 * 78 / 57 + 200
    // = 8000 bytes, or 5744 / 45 + 4 = 131 lines. A file whose size cannot be read adds nothing.
    ULONGLONG total = 0;
    for (int i = 0; i < m_wndFiles.GetCount(); ++i) {
        CString path;
        m_wndFiles.GetText(i, path);
        ULONGLONG size = 0;
        if (GetFileSize64(path, size))
            total += mime ? MimeEstimate(size) : UuencodeEstimate(size);
    }
    CString text;
    const BOOL split = IsDlgButtonChecked(kSplitCheck) == BST_CHECKED;
    if (mime) {
        // Rounds up to whole KB: 8000 bytes show as 8KB. The limit beside it is only displayed;
        // the total is not compared with it here.
        text.Format("%lluKB", (unsigned long long)((total + 1023) / 1024));
        SetDlgItemText(kLimitText, split ? "ﾃｷｽﾄと合わせて3072KBまで" : "ﾃｷｽﾄと合わせて1024KBまで");
    } else {
        text.Format("%llu行", (unsigned long long)total);
        SetDlgItemText(kLimitText, "ﾃｷｽﾄと合わせて3000行まで");
    }
    SetDlgItemText(kSizeText, text);
    ShowSplitControls(mime, split);
    if (focus && !focus->IsWindowEnabled())
        NextDlgCtrl();
}

void CAttachmentDlg::ShowSplitControls(BOOL mime, BOOL split)
{
    CWnd* check = GetDlgItem(kSplitCheck);
    // The box is hidden for uuencode but not cleared, so its tick returns with MIME. That is why
    // the fragment controls below test mime as well as split.
    check->EnableWindow(mime);
    check->ShowWindow(mime ? SW_SHOW : SW_HIDE);
    for (int id : {kFragmentEdit, kFragmentText}) {
        CWnd* control = GetDlgItem(id);
        control->EnableWindow(mime && split);
        control->ShowWindow(mime && split ? SW_SHOW : SW_HIDE);
    }
}

void CAttachmentDlg::AddPath(const CString& path)
{
    m_wndFiles.AddString(path);
    if (path.GetLength() > m_nLongestPath) {
        m_nLongestPath = path.GetLength();
        // The list box does not widen its scroll range by itself. The width is the average
        // character width times the longest path plus 3: at 8 pixels, a path of 40 bytes gives
        // 344. Removing files does not shrink it.
        m_wndFiles.SetHorizontalExtent(int(LOWORD(GetDialogBaseUnits())) * (m_nLongestPath + 3));
    }
}

void CAttachmentDlg::OnChanged()
{
    UpdateSizeNote();
}

void CAttachmentDlg::OnAddFile()
{
    CFileDialog dialog(TRUE, nullptr, "*.*", OFN_HIDEREADONLY, "すべてのﾌｧｲﾙ (*.*)|*.*||", this);
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    const CString name = FileNameOf(path);
    // Only the file name is tested, so a folder with such bytes raises no question. "No" is the
    // default button, and any answer but "Yes" leaves the list as it was.
    if (HasByteAbove0x80(name)) {
        CString question;
        question.LoadString(IDS_10455);
        question += "  " + name;
        if (ShowMessageBox(IDS_10455, question, MB_YESNO | MB_DEFBUTTON2, IDS_10455) != IDYES) {
            AfxMessageBox(IDS_10456);
            return;
        }
    }
    AddPath(path);
    UpdateSizeNote();
}

void CAttachmentDlg::OnRemove()
{
    // Runs from the end because each deletion shifts the later indexes; going upwards would skip
    // the entry after a deleted one.
    for (int i = m_wndFiles.GetCount() - 1; i >= 0; --i)
        if (m_wndFiles.GetSel(i) > 0)
            m_wndFiles.DeleteString(UINT(i));
    UpdateSizeNote();
}

void CAttachmentDlg::MoveSelected(int delta)
{
    int index = -1;
    if (m_wndFiles.GetSelCount() != 1 || m_wndFiles.GetSelItems(1, &index) != 1)
        return;
    const int target = index + delta;
    if (target < 0 || target >= m_wndFiles.GetCount())
        return;
    CString path;
    m_wndFiles.GetText(index, path);
    // Deleting first makes target the final index in both directions. Moving A down in A, B, C
    // leaves B, C, and inserting at 1 gives B, A, C.
    m_wndFiles.DeleteString(UINT(index));
    m_wndFiles.InsertString(target, path);
    // The new entry starts unselected; selecting it lets repeated clicks carry the same file
    // further.
    m_wndFiles.SetSel(target, TRUE);
    m_wndFiles.SetCaretIndex(target);
    UpdateSizeNote();
}

void CAttachmentDlg::OnUp()
{
    MoveSelected(-1);
}

void CAttachmentDlg::OnDown()
{
    MoveSelected(1);
}

void CAttachmentDlg::OnOpen()
{
    for (int i = 0; i < m_wndFiles.GetCount(); ++i) {
        if (m_wndFiles.GetSel(i) <= 0)
            continue;
        CString path;
        m_wndFiles.GetText(i, path);
        const auto result = reinterpret_cast<std::uintptr_t>(
            ShellExecute(m_hWnd, "open", path, nullptr, nullptr, SW_SHOWNORMAL));
        // ShellExecute reports success with a value above 32. A failure is shown and the loop goes
        // on to the next selected file.
        if (result <= 32)
            AfxMessageBox(path + kCannotOpen, MB_OK);
    }
}

int CAttachmentDlg::ReadFragmentSize() const
{
    CString text;
    GetDlgItemText(kFragmentEdit, text);
    if (text.IsEmpty())
        return 0;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return 0;
    // Four digits are enough for 1024, and the cap keeps atoi from overflowing. "0032" is read as
    // 32, while "00032" is refused.
    if (text.GetLength() > 4)
        return 0;
    const int value = std::atoi(text);
    return value >= kMinFragment && value <= kMaxFragment ? value : 0;
}

void CAttachmentDlg::OnOK()
{
    CQuilvexApp* app = GetQuilvexApp();
    CString word = "uuencode";
    // Stays 0 for uuencode and for unsplit MIME. ReadFragmentSize can use 0 for a bad entry
    // because no valid size is below 32.
    int splitSize = 0;
    const BOOL mime = IsMime();
    if (mime) {
        word = "MIME";
        if (IsDlgButtonChecked(kSplitCheck) == BST_CHECKED) {
            splitSize = ReadFragmentSize();
            if (splitSize == 0) {
                AfxMessageBox(kBadFragment, MB_OK);
                GotoDlgCtrl(GetDlgItem(kFragmentEdit));
                return;
            }
        }
    }
    if (app) {
        app->MailEncoding = mime ? 0 : 1;
        app->MimeMailFragment = splitSize != 0 ? 1 : 0;
        // An unsplit mail leaves the stored size alone, so the next dialog offers it again.
        if (splitSize != 0)
            app->MimeMailFragmentSize = splitSize;
    }
    CStringArray paths;
    for (int i = 0; i < m_wndFiles.GetCount(); ++i) {
        CString path;
        m_wndFiles.GetText(i, path);
        paths.Add(path);
    }
    // With no files the spec is empty, without even the encoding word.
    const CString spec = paths.GetSize() > 0 ? FormatAttachmentSpec(word, splitSize, paths) : CString();
    // Parameter 5 is the text, parameter 4 the attachments. A stored relative name means the data
    // folder, whatever folder the file dialog left current.
    CString textPath;
    CMesEditDoc::ResolveMessagePath(m_pItem->m_strParam[4], textPath);
    // A refused mail returns before the item is changed and leaves the dialog open.
    if (m_bCheck && !CheckAttachedMail(m_pItem->m_strUserID, textPath, spec))
        return;
    m_pItem->m_strParam[3] = spec;
    CQvxDialog::OnOK();
}
