/*
 * Edits the mail settings of one configured ID at a time. Choosing an ID makes ApplySelection look
 * up its mail record, and RefreshControls then fills the controls from it. The handlers write a
 * change straight into that record, so there is nothing to confirm at the end; closing only stores
 * the application-wide threshold. Work that needs the host, such as the absence notice or the
 * sent-mail book, is turned into to-do items. m_pRecord is null when no record fits the selection,
 * and the handlers that use it check for that.
 */
#include "mail/MailOptionsDlg.h"

#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "autopilot/ToDoItem.h"
#include "autopilot/ToDoList.h"
#include "browser/DocumentIconData.h"
#include "browser/IconArray.h"
#include "core/InternalNotification.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "mail/AddressBookDlg.h"
#include "mail/MailDB.h"
#include "mail/MimeOptionDlg.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Mbcs.h"
#include "res/resource.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kIdList = 894;
constexpr int kSmchkList = 895;
constexpr int kAbsenceText = 947;
constexpr int kRegisterNotice = 948;
constexpr int kCancelNotice = 949;
constexpr int kNoMail = 937;
constexpr int kNewMailSystem = 1376;
// The place in this array is the bit number in m_wReceiveKinds. RefreshControls and OnFlagChanged
// both rely on it, so reordering the IDs would change the meaning of stored settings.
constexpr int kReceiveKinds[] = {941, 942, 943, 945}; // bits 0, 1, 2, 3
constexpr int kListWithoutUnread = 970;
constexpr int kDeleteAfterReading = 946;
constexpr int kWalkModes[] = {374, 375, 376};
constexpr int kInterval = 377;
constexpr int kRestriction = 537;
constexpr int kRestrictionSettings = 538;
constexpr int kCompressBook = 967;
constexpr int kUnconfirmed = 968;
constexpr int kNoneUnconfirmed = 969;
constexpr int kReserveBook = 1014;
constexpr int kBPlusLines = 1244;
constexpr int kAddressBook = 950;
constexpr int kSelectorIcon = 706;
constexpr int kMimeOption = 872;
constexpr UINT kMailIcon = 10029;
const char kSentBookArea[] = "MAIL SDL";
// Indexed by the record's m_nAbsenceNotice: 0 not registered, 1 registered, 2 unknown.
const char* const kAbsenceTexts[] = {"現在は登録されていません。", "現在は登録されています。", "現在の状態は不明です。"};

// The configured IDs that are set, first, second, third.
std::vector<CString> ConfiguredIds()
{
    // Empty IDs are skipped, so an index in the result is not the number of the ID: with only the
    // first and third set, the third is at index 1.
    std::vector<CString> ids;
    if (CQuilvexApp* app = GetQuilvexApp())
        for (const CString* id : {&app->TavixID, &app->TavixID2, &app->TavixID3})
            if (!id->IsEmpty())
                ids.push_back(*id);
    return ids;
}

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CMailOptionsDlg, CQvxDialog)
    ON_LBN_SELCHANGE(kIdList, OnIdChanged)
    ON_LBN_SELCHANGE(kSmchkList, OnSmchkChanged)
    ON_BN_CLICKED(kNoMail, OnNoMail)
    ON_BN_CLICKED(kNewMailSystem, OnFlagChanged)
    ON_BN_CLICKED(941, OnFlagChanged)
    ON_BN_CLICKED(942, OnFlagChanged)
    ON_BN_CLICKED(943, OnFlagChanged)
    ON_BN_CLICKED(945, OnFlagChanged)
    ON_BN_CLICKED(kListWithoutUnread, OnFlagChanged)
    ON_BN_CLICKED(kDeleteAfterReading, OnFlagChanged)
    ON_BN_CLICKED(kCompressBook, OnFlagChanged)
    ON_BN_CLICKED(kUnconfirmed, OnUnconfirmedChanged)
    ON_BN_CLICKED(kNoneUnconfirmed, OnUnconfirmedChanged)
    ON_BN_CLICKED(kRegisterNotice, OnRegisterNotice)
    ON_BN_CLICKED(kCancelNotice, OnCancelNotice)
    ON_BN_CLICKED(kReserveBook, OnReserveSentBook)
    ON_BN_CLICKED(kAddressBook, OnAddressBook)
    ON_BN_CLICKED(kSelectorIcon, OnSelectorIcon)
    ON_BN_CLICKED(kMimeOption, OnMimeOption)
    ON_BN_CLICKED(374, OnWalkModeChanged)
    ON_BN_CLICKED(375, OnWalkModeChanged)
    ON_BN_CLICKED(376, OnWalkModeChanged)
    ON_EN_CHANGE(kInterval, OnIntervalChanged)
    ON_CBN_SELCHANGE(kRestriction, OnRestrictionChanged)
    ON_BN_CLICKED(kRestrictionSettings, OnRestrictionSettings)
END_MESSAGE_MAP()
// clang-format on

CMailOptionsDlg::CMailOptionsDlg(CWnd* pParentWnd) : CQvxDialog(IDD, pParentWnd)
{
    // Taken over before the first data exchange, which puts it into the edit field. Without an
    // application object the member keeps its default.
    if (CQuilvexApp* app = GetQuilvexApp())
        m_nBPlusLines = app->SendTextMailInBPlus;
}

void CMailOptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kIdList, m_wndIds);
    DDX_Control(pDX, kSmchkList, m_wndSmchk);
    DDX_Text(pDX, kBPlusLines, m_nBPlusLines);
}

BOOL CMailOptionsDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    // The walk controls must be set up before ApplySelection, because RefreshControls fills them.
    m_WalkControls.Init(this, kWalkModes[0], kWalkModes[1], kWalkModes[2], kInterval, kRestriction);
    m_WalkControls.FillRestrictionCombo();
    for (const CString& id : ConfiguredIds())
        m_wndIds.AddString(id);
    if (m_wndIds.GetCount() > 0)
        m_wndIds.SetCurSel(0);
    // Setting the selection from code sends no selection-change message, so the first record has
    // to be looked up explicitly.
    ApplySelection();
    return result;
}

// The record is cleared first, so a missing selection (-1), application or mail list leaves it
// null instead of pointing to the ID shown before. The controls are refreshed in either case.
void CMailOptionsDlg::ApplySelection()
{
    m_pRecord = nullptr;
    CQuilvexApp* app = GetQuilvexApp();
    const int at = m_wndIds.GetCurSel();
    if (at >= 0 && app && app->m_pMailList) {
        CString id;
        m_wndIds.GetText(at, id);
        m_pRecord = app->m_pMailList->Find(id);
    }
    RefreshControls();
}

void CMailOptionsDlg::SetCheck(int id, BOOL on)
{
    CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
}

void CMailOptionsDlg::RefreshControls()
{
    // While this is set, OnFlagChanged and OnUnconfirmedChanged store nothing; otherwise
    // half-filled controls could overwrite the record. Each way out of this method has to clear it
    // again.
    m_bRefreshing = TRUE;
    // The walk controls are emptied and given just the sent-book area of the chosen ID, so walk
    // mode, interval and restriction apply to that area and not to the previous ID's.
    m_WalkControls.RemoveAll(FALSE);
    if (m_pRecord)
        m_WalkControls.AddItem(kSentBookArea, m_pRecord->m_strUserID, FALSE);
    m_WalkControls.UpdateControls(FALSE);
    for (int id : {kRegisterNotice, kCancelNotice, kSmchkList, kNoMail, kDeleteAfterReading, kSelectorIcon,
                   kAddressBook, kCompressBook})
        GetDlgItem(id)->EnableWindow(m_pRecord != nullptr);
    // The kinds to receive and the list option are greyed as well while the record says that no
    // mail is wanted.
    for (int id : {941, 942, 943, 945, kListWithoutUnread})
        GetDlgItem(id)->EnableWindow(m_pRecord && m_pRecord->m_nNoMail == 0);
    if (!m_pRecord) {
        SetDlgItemText(kAbsenceText, "");
        m_bRefreshing = FALSE;
        return;
    }
    // The range check protects the array: a value outside 0 to 2 shows an empty text.
    const int absence = m_pRecord->m_nAbsenceNotice;
    SetDlgItemText(kAbsenceText, absence >= 0 && absence <= 2 ? kAbsenceTexts[absence] : "");
    m_wndSmchk.ResetContent();
    const std::vector<CString> ids = ConfiguredIds();
    // Only the IDs configured after this one are offered. With A, B and C set, A is offered B and
    // C, B only C, and C none. A record whose ID is no longer configured gets an empty list.
    const auto self = std::find(ids.begin(), ids.end(), m_pRecord->m_strUserID);
    for (auto it = self == ids.end() ? ids.end() : self + 1; it != ids.end(); ++it) {
        // The line is selected by the index AddString returns, which stays right even if the list
        // box sorts its entries.
        const int line = m_wndSmchk.AddString(*it);
        if (m_pRecord->m_SmchkIDs.Find(*it))
            m_wndSmchk.SetSel(line, TRUE);
    }
    StoreSmchkIds(); // an ID no longer offered drops out
    SetCheck(kNoMail, m_pRecord->m_nNoMail);
    SetCheck(kNewMailSystem, m_pRecord->m_nNewMailSystem);
    // A value of 5 (binary 0101) checks the boxes of bits 0 and 2, which are 941 and 943.
    for (int bit = 0; bit < 4; ++bit)
        SetCheck(kReceiveKinds[bit], (m_pRecord->m_wReceiveKinds >> bit) & 1);
    SetCheck(kListWithoutUnread, m_pRecord->m_nListWithoutUnread);
    SetCheck(kDeleteAfterReading, m_pRecord->m_nDeleteAfterReading);
    SetCheck(kCompressBook, m_pRecord->m_nCompressSentBook);
    SetCheck(kUnconfirmed, m_pRecord->m_nUnconfirmedSent != 0);
    SetCheck(kNoneUnconfirmed, m_pRecord->m_nUnconfirmedSent == 0);
    m_bRefreshing = FALSE;
}

// Rebuilds the record's list from the selected lines. GetSel gives 0 for an unselected line and a
// negative value on an error, and both are passed over. m_bRefreshing is not tested here, because
// RefreshControls itself calls this while it is set.
void CMailOptionsDlg::StoreSmchkIds()
{
    if (!m_pRecord)
        return;
    m_pRecord->m_SmchkIDs.RemoveAll();
    for (int i = 0; i < m_wndSmchk.GetCount(); ++i) {
        if (m_wndSmchk.GetSel(i) <= 0)
            continue;
        CString id;
        m_wndSmchk.GetText(i, id);
        m_pRecord->m_SmchkIDs.AddTail(id);
    }
}

void CMailOptionsDlg::OnIdChanged()
{
    ApplySelection();
}

void CMailOptionsDlg::OnSmchkChanged()
{
    StoreSmchkIds();
}

void CMailOptionsDlg::OnNoMail()
{
    if (!m_pRecord)
        return;
    m_pRecord->m_nNoMail = IsDlgButtonChecked(kNoMail) == BST_CHECKED;
    // Greys or frees the dependent boxes. Refilling the rest loses nothing, since the other flags
    // were stored when they were clicked.
    RefreshControls();
}

// One handler serves all the plain check boxes and reads every one of them again, whichever was
// clicked. Greyed boxes keep their check marks, so their settings survive too.
void CMailOptionsDlg::OnFlagChanged()
{
    if (!m_pRecord || m_bRefreshing)
        return;
    auto checked = [this](int id) { return IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0; };
    m_pRecord->m_nNewMailSystem = checked(kNewMailSystem);
    // Only the low four bits belong to the boxes; the others are kept. With just 942 checked, 0x35
    // becomes 0x30 and then 0x32.
    WORD kinds = m_pRecord->m_wReceiveKinds & ~WORD(0x0F);
    for (int bit = 0; bit < 4; ++bit)
        kinds |= WORD(checked(kReceiveKinds[bit]) << bit);
    m_pRecord->m_wReceiveKinds = kinds;
    m_pRecord->m_nListWithoutUnread = checked(kListWithoutUnread);
    m_pRecord->m_nDeleteAfterReading = checked(kDeleteAfterReading);
    m_pRecord->m_nCompressSentBook = checked(kCompressBook);
}

void CMailOptionsDlg::OnUnconfirmedChanged()
{
    if (m_pRecord && !m_bRefreshing)
        m_pRecord->m_nUnconfirmedSent = IsDlgButtonChecked(kUnconfirmed) == BST_CHECKED ? 1 : 0;
}

// Returns the notice last sent for this ID, cut to kMaxNoticeText bytes, or an empty text when
// there is no file to open.
CString CMailOptionsDlg::ReadAbsenceNotice(const CString& userId)
{
    CString text;
    CShareFile file;
    if (!file.Open(GetDataFolderPath("MAIL\\" + userId + ".OUT"), CFile::modeRead))
        return text;
    std::vector<char> bytes(static_cast<size_t>(kMaxNoticeText));
    const UINT read = file.Read(bytes.data(), UINT(bytes.size()));
    file.Close();
    // A cut at the limit must not leave half a double-byte character at the end.
    UINT length = 0;
    // Steps from the start, because a trail byte can have the value of a lead byte and cannot be
    // told apart from the end. With a limit of 4 and the bytes a, lead, trail, lead, length goes
    // to 1, then 3, and the half character is dropped.
    while (length < read) {
        const bool lead = _ismbblead(BYTE(bytes[length])) != FALSE;
        if (lead && length + 1 >= read) {
            if (read < UINT(kMaxNoticeText))
                ++length; // the file itself ends there
            break;
        }
        length += lead ? 2 : 1;
    }
    text = CString(bytes.data(), int(length));
    return text;
}

BOOL CMailOptionsDlg::OpenNoticeEditor(const CString& text, CToDoItem* reservation)
{
    return OpenMessageEditor(text, reservation, TRUE);
}

void CMailOptionsDlg::OnRegisterNotice()
{
    if (!m_pRecord)
        return;
    const CString userId = m_pRecord->m_strUserID;
    // Unlike in OnCancelNotice, the item is not reserved here. It is handed to the editor, and
    // stays this method's to delete if the editor does not open.
    CToDoItem* item = NewUserAreaItem(userId, "MAIL", kToDoAbsenceRegister);
    const CString text = ReadAbsenceNotice(userId);
    EndDialog(IDCANCEL);
    if (!OpenNoticeEditor(text, item))
        delete item; // no editor took it: nothing is reserved
}

// Only reserves the cancelling. The record's notice state stays as it is, since nothing has been
// sent to the host yet.
void CMailOptionsDlg::OnCancelNotice()
{
    if (!m_pRecord || AfxMessageBox(IDS_10350, MB_OKCANCEL) != IDOK)
        return;
    AddReservation(NewUserAreaItem(m_pRecord->m_strUserID, "MAIL", kToDoAbsenceCancel));
}

void CMailOptionsDlg::OnReserveSentBook()
{
    if (!m_pRecord)
        return;
    AddReservation(NewUserAreaItem(m_pRecord->m_strUserID, "zMAIL", kToDoSendBookGet));
    // Reserving the book also marks the ID's sent mail as unconfirmed. The two buttons are set by
    // hand to match the record, under the refresh flag so that their handler does not store in
    // between.
    m_pRecord->m_nUnconfirmedSent = 1;
    m_bRefreshing = TRUE;
    SetCheck(kUnconfirmed, TRUE);
    SetCheck(kNoneUnconfirmed, FALSE);
    m_bRefreshing = FALSE;
}

void CMailOptionsDlg::OpenAddressBook(const CString& userId)
{
    CAddressBookDlg dialog(userId, this);
    dialog.DoModal();
}

void CMailOptionsDlg::OnAddressBook()
{
    if (m_pRecord)
        OpenAddressBook(m_pRecord->m_strUserID);
}

// Every configured ID is offered again, also those offered before.
void CMailOptionsDlg::OnMimeOption()
{
    if (CQuilvexApp* app = GetQuilvexApp())
        OfferMimeMailOption(*app, TRUE);
}

void CMailOptionsDlg::OnSelectorIcon()
{
    CQuilvexApp* app = GetQuilvexApp();
    if (!m_pRecord || !app || !app->m_pIconArray)
        return;
    // The icon is in the array before the notification goes out, so a window that answers it by
    // reading the array finds the new entry.
    app->m_pIconArray->Add(new CDocumentIconData(kMailIcon, "MAIL", m_pRecord->m_strUserID));
    app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyIconArray, 0);
}

// This and the next three handlers pass the change on to the walk controls and leave the mail
// record alone.
void CMailOptionsDlg::OnWalkModeChanged()
{
    m_WalkControls.UpdateModeButtons(TRUE);
}

void CMailOptionsDlg::OnIntervalChanged()
{
    m_WalkControls.UpdateInterval(TRUE);
}

void CMailOptionsDlg::OnRestrictionChanged()
{
    m_WalkControls.UpdateRestriction(TRUE);
}

void CMailOptionsDlg::OnRestrictionSettings()
{
    m_WalkControls.OnRestrictionSettings();
}

void CMailOptionsDlg::OnOK()
{
    // Enter does nothing.
}

// The regular way to close, and not a discard: changes to the record are already made. If the
// threshold cannot be read, the dialog stays open and the application keeps its old value.
void CMailOptionsDlg::OnCancel()
{
    if (!UpdateData(TRUE))
        return; // the threshold is not an unsigned number: the exchange said so
    if (CQuilvexApp* app = GetQuilvexApp())
        app->SendTextMailInBPlus = m_nBPlusLines;
    CQvxDialog::OnCancel();
}

// Sets the choice for the whole application as 0 or 1 and copies it into every mail record,
// replacing what was chosen for single IDs in the dialog. Without a mail list only the
// application's value changes.
void ApplyMailSystemChoice(BOOL useNewMail)
{
    CQuilvexApp* app = GetQuilvexApp();
    if (!app)
        return;
    app->UseNewMail = useNewMail ? 1 : 0;
    if (!app->m_pMailList)
        return;
    for (POSITION pos = app->m_pMailList->GetHeadPosition(); pos;)
        static_cast<CMailData*>(app->m_pMailList->GetNext(pos))->m_nNewMailSystem = app->UseNewMail;
}
