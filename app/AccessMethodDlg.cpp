/*
 * Edits a copy of the access method list on tabs, one for each method and a last one that creates
 * a new method. ShowMethod loads a method into the page's shared controls and makes it m_pCurrent;
 * TakeMethod reads them back and has to run before another method is shown, or the edits are lost.
 * The suffix fields differ: their handlers write into the current method at once. UpdateStates
 * decides from the method's name and the checked type which controls appear. Only OnOK touches the
 * caller's list and set.
 */
#include "app/AccessMethodDlg.h"

#include "app/PasswordChangeDlg.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "autopilot/MethodNameDlg.h"
#include "comm/RasApi.h"
#include "comm/TapiDevice.h"
#include "core/Conversions.h"
#include "core/TextUtils.h"
#include "platform/base/MessageBox.h"

#include <cstdlib>
#include <iterator>

namespace {

const char kNewMethodTab[] = "新しいｱｸｾｽ方法";
const char kNewConnection[] = "新しい接続";
const char kPasswordSet[] = "ﾊﾟｽﾜｰﾄﾞは設定されています.";
const char kPasswordUnset[] = "ﾊﾟｽﾜｰﾄﾞは未設定です.設定して下さい.";

const int kTypeButtons[] = {IDC_AM_TAPI, IDC_AM_COMPORT};
const int kTelnetButton[] = {IDC_AM_TELNET};
const int kModemControls[] = {IDC_AM_MODEM_LABEL, IDC_AM_MODEM, IDC_AM_MODEM_PROPERTIES};
const int kComControls[] = {IDC_AM_PORT_LABEL,    IDC_AM_PORT,         IDC_AM_RATE_LABEL,     IDC_AM_RATE,
                            IDC_AM_LINETYPE_LABEL, IDC_AM_LINETYPE,     IDC_AM_STARTUP_LABEL,  IDC_AM_STARTUP_WAIT,
                            IDC_AM_RESPONSE_LABEL, IDC_AM_RESPONSE_WAIT, IDC_AM_INIT_LABEL,    IDC_AM_INIT_COMMAND};
const int kDialUpCheck[] = {IDC_AM_DIALUP};
const int kConnectionControls[] = {IDC_AM_CONNECTION_LABEL, IDC_AM_CONNECTION, IDC_AM_CONNECTION_PROPERTIES};
const int kLoginControls[] = {IDC_AM_LOGIN_LABEL, IDC_AM_LOGIN, IDC_AM_PASSWORD_TEXT, IDC_AM_PASSWORD};
const int kHostControls[] = {IDC_AM_HOST_LABEL, IDC_AM_HOST};
const int kProtocolControls[] = {IDC_AM_PROTOCOL_LABEL, IDC_AM_PROTOCOL_PORT};
const int kEditButtons[] = {IDC_AM_DELETE, IDC_AM_RENAME};

// Each group of controls, its state in the kinds A to I: 's' shown, 'd' shown but disabled, 'h'
// hidden (and disabled).
struct StateRow {
    const int* ids;
    int count;
    const char* states;
};
#define QVX_ROW(ids, states) {ids, int(std::size(ids)), states}
// Each string has one character for each kind, indexed by the value KindOf returns. Kind F, the
// sixth character, disables the type and edit buttons, hides the modem and COM rows, and shows the
// rest enabled. A new kind needs a character in every row.
const StateRow kStateTable[] = {
    QVX_ROW(kTypeButtons, "ssssddsss"),      QVX_ROW(kTelnetButton, "ddddsssss"),
    QVX_ROW(kModemControls, "shshhhshh"),    QVX_ROW(kComControls, "hshshhhsh"),
    QVX_ROW(kDialUpCheck, "hhhhdshhs"),      QVX_ROW(kConnectionControls, "hhhhsshhs"),
    QVX_ROW(kLoginControls, "hhhhhshhs"),    QVX_ROW(kHostControls, "hhhhsshhs"),
    QVX_ROW(kProtocolControls, "hhhhdshhs"), QVX_ROW(kEditButtons, "ddddddsss"),
};
#undef QVX_ROW

// Holds all the controls of kStateTable, plus the kind label and the suffix controls, which the
// table does not cover.
const int kPageControls[] = {
    IDC_AM_KIND_LABEL,     IDC_AM_TAPI,           IDC_AM_COMPORT,       IDC_AM_TELNET,
    IDC_AM_RENAME,         IDC_AM_DELETE,         IDC_AM_MODEM_LABEL,   IDC_AM_MODEM,
    IDC_AM_MODEM_PROPERTIES, IDC_AM_PORT_LABEL,   IDC_AM_PORT,          IDC_AM_RATE_LABEL,
    IDC_AM_RATE,           IDC_AM_LINETYPE_LABEL, IDC_AM_LINETYPE,      IDC_AM_STARTUP_LABEL,
    IDC_AM_STARTUP_WAIT,   IDC_AM_RESPONSE_LABEL, IDC_AM_RESPONSE_WAIT, IDC_AM_INIT_LABEL,
    IDC_AM_INIT_COMMAND,   IDC_AM_DIALUP,         IDC_AM_CONNECTION_LABEL, IDC_AM_CONNECTION,
    IDC_AM_CONNECTION_PROPERTIES, IDC_AM_LOGIN_LABEL, IDC_AM_LOGIN,     IDC_AM_PASSWORD_TEXT,
    IDC_AM_PASSWORD,       IDC_AM_HOST_LABEL,     IDC_AM_HOST,          IDC_AM_PROTOCOL_LABEL,
    IDC_AM_PROTOCOL_PORT,  IDC_AM_SUFFIX_LABEL,   IDC_AM_SUFFIX,        IDC_AM_SUFFIX_EDIT,
    IDC_AM_REDIAL_LABEL,
};

// The leading "*" marks a user's method. AddNewMethod and OnRename put it in front of the typed
// name, and only methods that carry it can be deleted or renamed.
BOOL IsUserMethodName(const CString& name)
{
    return name.Left(1) == "*";
}

BOOL IsAllDigits(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return FALSE;
    return TRUE;
}

// An empty text is 0; more than the field holds is not a number of it.
BOOL ReadDecimal(const CString& text, DWORD most, DWORD& value)
{
    if (!IsAllDigits(text))
        return FALSE;
    // The check after each digit keeps the number at or below most, so the next multiplication by
    // ten cannot overflow 64 bits. With most at 0x7FFFFFFF, "2147483648" is refused at its last
    // digit, and value is left untouched.
    unsigned long long number = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        number = number * 10 + unsigned(text[i] - '0');
        if (number > most)
            return FALSE;
    }
    value = DWORD(number);
    return TRUE;
}

// A text that is not in the list clears the selection too, because FindStringExact then returns
// -1.
void SelectExact(CComboBox& combo, const CString& text)
{
    combo.SetCurSel(text.IsEmpty() ? -1 : combo.FindStringExact(-1, text));
}

CString ComboText(CWnd* dialog, int id)
{
    CString text;
    dialog->GetDlgItemText(id, text);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CAccessMethodDlg, CQvxDialog)
    ON_NOTIFY(TCN_SELCHANGING, IDC_AM_TABS, OnTabChanging)
    ON_NOTIFY(TCN_SELCHANGE, IDC_AM_TABS, OnTabChange)
    ON_BN_CLICKED(IDC_AM_TAPI, OnTypeClicked)
    ON_BN_CLICKED(IDC_AM_COMPORT, OnTypeClicked)
    ON_BN_CLICKED(IDC_AM_TELNET, OnTypeClicked)
    ON_BN_CLICKED(IDC_AM_DIALUP, OnDialUpClicked)
    ON_CBN_SELCHANGE(IDC_AM_MODEM, OnModemChosen)
    ON_BN_CLICKED(IDC_AM_MODEM_PROPERTIES, OnModemProperties)
    ON_CBN_SELCHANGE(IDC_AM_CONNECTION, OnConnectionChosen)
    ON_BN_CLICKED(IDC_AM_CONNECTION_PROPERTIES, OnConnectionProperties)
    ON_BN_CLICKED(IDC_AM_PASSWORD, OnPassword)
    ON_CBN_SELCHANGE(IDC_AM_SUFFIX, OnSuffixChosen)
    ON_EN_CHANGE(IDC_AM_SUFFIX_EDIT, OnSuffixEdited)
    ON_BN_CLICKED(IDC_AM_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_AM_RENAME, OnRename)
END_MESSAGE_MAP()

CAccessMethodDlg::CAccessMethodDlg(std::unique_ptr<CAccessMethodList>* list, const char* initialName, CAPSet* set,
                                   CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_ppList(list), m_pSet(set), m_strInitialName(initialName ? initialName : "")
{
    // A null pointer or an empty holder gives an empty list to start from. m_pPoints exists only
    // when a set was passed, so its users test it first.
    m_pList = list && *list ? std::make_unique<CAccessMethodList>(**list) : std::make_unique<CAccessMethodList>();
    if (m_pSet)
        m_pPoints = std::make_unique<CAPArray>(m_pSet->m_userPoints);
}

CAccessMethodDlg::~CAccessMethodDlg() = default;

// A built-in name fixes the kind, or leaves just the choice between TAPI and other types. "ZOND3
// INS-C" gives C with TAPI checked and D otherwise. Other names, such as the user's with their
// "*", go by the type alone: TAPI gives G, telnet I, and anything else, -1 included, H.
CAccessMethodDlg::Kind CAccessMethodDlg::KindOf(const CString& name, int checkedType)
{
    const BOOL tapi = checkedType == kMethodTapi;
    if (name == "電話/低速(ZOND2)" || name == "電話/高速(ZOND4～7)" || name == "ZOND7 PIAFS")
        return tapi ? kKindA : kKindB;
    if (name == "ZOND3 INS-C")
        return tapi ? kKindC : kKindD;
    if (name == "Torvanzia" || name == "Torvanzia64" || name == "Torvanzia PIAFS")
        return kKindE;
    if (name == "telnet")
        return kKindF;
    return tapi ? kKindG : checkedType == kMethodTelnet ? kKindI : kKindH;
}

BOOL CAccessMethodDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    m_tabs.SubclassDlgItem(IDC_AM_TABS, this);
    m_tabs.SetOverlayControls(reinterpret_cast<const UINT*>(kPageControls), int(std::size(kPageControls)));
    auto* modem = static_cast<CComboBox*>(GetDlgItem(IDC_AM_MODEM));
    FillTapiLineCombo(modem);
    auto* port = static_cast<CComboBox*>(GetDlgItem(IDC_AM_PORT));
    for (int i = 1; i <= 8; ++i)
        port->AddString("COM" + ULongToString(unsigned(i)));
    auto* rate = static_cast<CComboBox*>(GetDlgItem(IDC_AM_RATE));
    for (const char* text : {"2400", "4800", "9600", "19200", "38400", "57600", "115200"})
        rate->AddString(text);
    auto* lineType = static_cast<CComboBox*>(GetDlgItem(IDC_AM_LINETYPE));
    for (const char* text : {"ﾊﾟﾙｽ", "ﾄｰﾝ", "その他"})
        lineType->AddString(text);
    static_cast<CComboBox*>(GetDlgItem(IDC_AM_PROTOCOL_PORT))->AddString("telnet");
    auto* suffix = static_cast<CComboBox*>(GetDlgItem(IDC_AM_SUFFIX));
    for (const char* text : {"何も付けない", "適当な数字を付けてﾘﾀﾞｲﾔﾙ", "右の文字を付ける"})
        suffix->AddString(text);
    FillConnections(CString());
    // The combos are filled by now, as ShowMethod selects in them by text or index. An unknown
    // initial name falls back to the first method; with an empty list there is none to show.
    CAccessMethod* initial = m_pList->Find(m_strInitialName);
    BuildTabs(initial ? initial : MethodAt(0));
    return result;
}

// The result doubles as a tab index, because BuildTabs inserts the tabs in list order.
int CAccessMethodDlg::MethodIndex(const CAccessMethod* method) const
{
    int index = 0;
    for (POSITION pos = m_pList->GetHeadPosition(); pos; ++index)
        if (m_pList->GetNext(pos) == method)
            return index;
    return -1;
}

CAccessMethod* CAccessMethodDlg::MethodAt(int index) const
{
    POSITION pos = index >= 0 ? m_pList->FindIndex(index) : nullptr;
    return pos ? static_cast<CAccessMethod*>(m_pList->GetAt(pos)) : nullptr;
}

// Relies on the three radio buttons having consecutive IDs in the order of the type numbers, as
// ShowMethod does when it checks one.
int CAccessMethodDlg::CheckedType() const
{
    for (int type = kMethodTapi; type <= kMethodTelnet; ++type)
        if (IsDlgButtonChecked(IDC_AM_TAPI + type) == BST_CHECKED)
            return type;
    return -1;
}

void CAccessMethodDlg::BuildTabs(const CAccessMethod* show)
{
    m_tabs.DeleteAllItems();
    int index = 0;
    for (POSITION pos = m_pList->GetHeadPosition(); pos; ++index)
        m_tabs.InsertItem(index, EscapeAmpersands(static_cast<CAccessMethod*>(m_pList->GetNext(pos))->m_strName));
    // This tab's index equals the number of methods, which is how ChooseTab recognises it.
    m_tabs.InsertItem(index, kNewMethodTab);
    if (!show)
        show = MethodAt(0);
    // SetCurSel sends no change notification, so the method has to be shown explicitly. With an
    // empty list the "new" tab is selected and m_pCurrent becomes null.
    m_tabs.SetCurSel(std::max(0, MethodIndex(show)));
    ShowMethod(const_cast<CAccessMethod*>(show));
}

void CAccessMethodDlg::ShowMethod(CAccessMethod* method)
{
    m_pCurrent = method;
    if (!method)
        return;
    // Setting the suffix edit's text sends EN_CHANGE. While this flag is set OnSuffixEdited
    // ignores it, so loading a method does not write back into it.
    m_bShowing = TRUE;
    CheckRadioButton(IDC_AM_TAPI, IDC_AM_TELNET, IDC_AM_TAPI + std::clamp(method->m_nType, 0, 2));
    SelectExact(*static_cast<CComboBox*>(GetDlgItem(IDC_AM_MODEM)), method->m_strTapiLine);
    // The configuration block belongs to one modem. m_strConfigModem remembers which, so that
    // OnModemChosen can tell when the block no longer fits.
    m_config = method->m_deviceConfig;
    m_strConfigModem = method->m_strTapiLine;
    SetDlgItemText(IDC_AM_PORT, method->m_strComPort);
    SetDlgItemText(IDC_AM_RATE, ULongToString(method->m_dwRate));
    static_cast<CComboBox*>(GetDlgItem(IDC_AM_LINETYPE))->SetCurSel(method->m_nLineType);
    // A negative wait is shown as 0; cast to unsigned, -1 would appear as 4294967295.
    SetDlgItemText(IDC_AM_STARTUP_WAIT, ULongToString(unsigned(std::max(0, method->m_nStartupWait))));
    SetDlgItemText(IDC_AM_RESPONSE_WAIT, ULongToString(unsigned(std::max(0, method->m_nResponseWait))));
    SetDlgItemText(IDC_AM_INIT_COMMAND, method->m_strInitCommand);
    CheckDlgButton(IDC_AM_DIALUP, method->m_bFullAutoDialUp ? BST_CHECKED : BST_UNCHECKED);
    SelectExact(*static_cast<CComboBox*>(GetDlgItem(IDC_AM_CONNECTION)), method->m_strDialUpConnection);
    SetDlgItemText(IDC_AM_LOGIN, method->m_strDialUpLogin);
    m_strPassword = method->m_strDialUpPassword;
    ShowPasswordText();
    // Resetting the combo also clears its edit text, so the method's own host is set after the
    // list is filled.
    FillHosts(*method);
    SetDlgItemText(IDC_AM_HOST, method->m_strTelnetHost);
    SetDlgItemText(IDC_AM_PROTOCOL_PORT, method->m_strTelnetPort);
    static_cast<CComboBox*>(GetDlgItem(IDC_AM_SUFFIX))->SetCurSel(std::clamp(method->m_nDialSuffixMode, 0, 2));
    UpdateSuffixControls();
    m_bShowing = FALSE;
    // Comes last because it reads the type button and the dial-up check set above.
    UpdateStates();
}

void CAccessMethodDlg::ShowPasswordText()
{
    SetDlgItemText(IDC_AM_PASSWORD_TEXT, m_strPassword.IsEmpty() ? kPasswordUnset : kPasswordSet);
}

void CAccessMethodDlg::FillHosts(const CAccessMethod& method)
{
    auto* hosts = static_cast<CComboBox*>(GetDlgItem(IDC_AM_HOST));
    hosts->ResetContent();
    // The nine-character prefix covers all three Torvanzia names, which are offered just the last
    // two hosts. A user's method starts with "*", so it never matches and gets all four.
    if (method.m_strName.Left(9) != "Torvanzia") {
        hosts->AddString(kTelnetGatewayHost);
        hosts->AddString(kTelnetGatewayAddress);
    }
    hosts->AddString(kTorvanziaGatewayHost);
    hosts->AddString(kTorvanziaSecondGatewayHost);
}

void CAccessMethodDlg::FillConnections(const CString& select)
{
    CStringArray names;
    GetRasEntryNames(names);
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_AM_CONNECTION));
    combo->ResetContent();
    for (int i = 0; i < names.GetSize(); ++i)
        combo->AddString(names[i]);
    combo->AddString(kNewConnection);
    SelectExact(*combo, select);
}

void CAccessMethodDlg::Show(const int* ids, int count, char state)
{
    for (int i = 0; i < count; ++i)
        if (CWnd* control = GetDlgItem(ids[i])) {
            control->ShowWindow(state == 'h' ? SW_HIDE : SW_SHOW);
            control->EnableWindow(state == 's');
        }
}

void CAccessMethodDlg::UpdateStates()
{
    if (!m_pCurrent)
        return;
    const int type = CheckedType();
    const Kind kind = KindOf(m_pCurrent->m_strName, type);
    for (const StateRow& row : kStateTable)
        Show(row.ids, row.count, row.states[kind]);
    // The table knows only the kind, so this narrows it further: a telnet method needs a
    // connection and a login only when it dials up. A user's telnet method, kind I, therefore
    // keeps its host and port visible while the other two groups appear once the box is ticked.
    if (type == kMethodTelnet && IsDlgButtonChecked(IDC_AM_DIALUP) != BST_CHECKED) {
        Show(kConnectionControls, int(std::size(kConnectionControls)), 'h');
        Show(kLoginControls, int(std::size(kLoginControls)), 'h');
    }
}

void CAccessMethodDlg::UpdateSuffixControls()
{
    if (!m_pCurrent)
        return;
    const int mode = m_pCurrent->m_nDialSuffixMode;
    // The old value is restored at the end rather than FALSE, because ShowMethod calls this in the
    // middle of its own filling and still needs the flag.
    const BOOL showing = m_bShowing;
    m_bShowing = TRUE;
    if (mode == kSuffixDigit)
        SetDlgItemText(IDC_AM_SUFFIX_EDIT, ULongToString(unsigned(WORD(m_pCurrent->m_nRedialCount))));
    else if (mode == kSuffixText)
        SetDlgItemText(IDC_AM_SUFFIX_EDIT, m_pCurrent->m_strSuffixText);
    m_bShowing = showing;
    const int edit[] = {IDC_AM_SUFFIX_EDIT};
    const int label[] = {IDC_AM_REDIAL_LABEL};
    Show(edit, 1, mode == kSuffixNone ? 'h' : 's');
    Show(label, 1, mode == kSuffixDigit ? 's' : 'h');
}

// Only a visible field can be refused, with a message and the focus, since the user could not
// correct a hidden one and would be stuck on the tab. A hidden "12ab" is taken as 12 and "abc" as
// 0.
BOOL CAccessMethodDlg::TakeNumber(int id, DWORD most, DWORD& value)
{
    CWnd* field = GetDlgItem(id);
    const CString text = ComboText(this, id);
    if (ReadDecimal(text, most, value))
        return TRUE;
    if (field && field->IsWindowVisible()) {
        AfxMessageBox(IDS_10387, MB_OK);
        field->SetFocus();
        return FALSE;
    }
    // A hidden field is taken as far as it reads.
    value = DWORD(std::min<unsigned long>(std::strtoul(text, nullptr, 10), most));
    return TRUE;
}

BOOL CAccessMethodDlg::TakeMethod()
{
    if (!m_pCurrent)
        return TRUE;
    DWORD rate = 0, startup = 0, response = 0;
    // All three numbers are read before anything is stored, so a refusal leaves the method
    // unchanged.
    if (!TakeNumber(IDC_AM_RATE, 0xFFFFFFFFu, rate) || !TakeNumber(IDC_AM_STARTUP_WAIT, 0x7FFFFFFF, startup) ||
        !TakeNumber(IDC_AM_RESPONSE_WAIT, 0x7FFFFFFF, response))
        return FALSE;
    CAccessMethod& method = *m_pCurrent;
    if (const int type = CheckedType(); type >= 0)
        method.m_nType = type;
    method.m_strTapiLine = ComboText(this, IDC_AM_MODEM);
    method.m_deviceConfig = m_config;
    method.m_strComPort = ComboText(this, IDC_AM_PORT);
    method.m_dwRate = rate;
    // GetCurSel returns -1 when nothing is chosen; that is stored as the first line type.
    method.m_nLineType = std::max(0, static_cast<CComboBox*>(GetDlgItem(IDC_AM_LINETYPE))->GetCurSel());
    method.m_nStartupWait = int(startup);
    method.m_nResponseWait = int(response);
    method.m_strInitCommand = ComboText(this, IDC_AM_INIT_COMMAND);
    method.m_bFullAutoDialUp = IsDlgButtonChecked(IDC_AM_DIALUP) == BST_CHECKED;
    method.m_strDialUpConnection = ComboText(this, IDC_AM_CONNECTION);
    // The "new connection" line is a command, not an entry name, and must not be saved as one.
    if (method.m_strDialUpConnection == kNewConnection)
        method.m_strDialUpConnection.Empty();
    method.m_strDialUpLogin = ComboText(this, IDC_AM_LOGIN);
    method.m_strDialUpPassword = m_strPassword;
    method.m_strTelnetHost = ComboText(this, IDC_AM_HOST);
    method.m_strTelnetPort = ComboText(this, IDC_AM_PROTOCOL_PORT);
    return TRUE;
}

void CAccessMethodDlg::OnTabChanging(NMHDR*, LRESULT* pResult)
{
    // A refused field keeps the current method's tab.
    *pResult = TakeMethod() ? FALSE : TRUE;
}

void CAccessMethodDlg::OnTabChange(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    ChooseTab(m_tabs.GetCurSel());
}

// The caller must already have run TakeMethod successfully, because the controls are overwritten
// here.
void CAccessMethodDlg::ChooseTab(int index)
{
    if (index >= int(m_pList->GetCount()))
        AddNewMethod();
    else
        ShowMethod(MethodAt(index));
    // Showing another kind may have hidden or disabled the control that held the focus, which
    // would leave the keyboard without a target. The checked type button takes over.
    CWnd* focus = GetFocus();
    if (!focus || !focus->IsWindowEnabled() || !focus->IsWindowVisible())
        if (const int type = CheckedType(); type >= 0)
            GetDlgItem(IDC_AM_TAPI + type)->SetFocus();
}

void CAccessMethodDlg::AddNewMethod()
{
    CMethodNameDlg ask(this);
    ask.m_strCaption = "新しいアクセス方法";
    if (ask.DoModal() != IDOK) {
        // The tab has already moved to the "new" one, so it is put back. The fields still show the
        // current method and need no reloading.
        m_tabs.SetCurSel(std::max(0, MethodIndex(m_pCurrent)));
        return;
    }
    const CString name = "*" + ask.m_strName;
    // A name already in the list creates nothing: after the message the existing method's tab is
    // shown.
    CAccessMethod* method = m_pList->Find(name);
    if (method) {
        AfxMessageBox(IDS_10407, MB_OK);
    } else {
        auto fresh = std::make_unique<CAccessMethod>();
        fresh->m_strName = name;
        method = fresh.get();
        // The list owns the method only if AddSorted accepts it, and only then is it released.
        // Otherwise fresh deletes it on leaving the block, so method must point to the list's
        // entry instead.
        if (!m_pList->AddSorted(fresh.get()))
            method = m_pList->Find(name);
        else
            fresh.release();
    }
    BuildTabs(method);
}

BOOL CAccessMethodDlg::PreTranslateMessage(MSG* pMsg)
{
    // Ctrl+Tab and Ctrl+Shift+Tab go round the tabs wherever the focus is in the dialog.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && GetKeyState(VK_CONTROL) < 0) {
        const int count = m_tabs.GetItemCount();
        // Going back is a step of count - 1, which keeps the remainder from turning negative. With
        // 5 tabs, back from tab 0 gives (0 + 4) % 5 = 4.
        const int step = GetKeyState(VK_SHIFT) < 0 ? count - 1 : 1;
        // SetCurSel does not raise the tab notifications, so their two steps, taking the fields
        // and choosing the tab, are done by hand. The key is consumed even when a field is
        // refused.
        if (count > 0 && TakeMethod()) {
            const int next = (m_tabs.GetCurSel() + step) % count;
            m_tabs.SetCurSel(next);
            ChooseTab(next);
        }
        return TRUE;
    }
    return CQvxDialog::PreTranslateMessage(pMsg);
}

void CAccessMethodDlg::OnTypeClicked()
{
    UpdateStates();
}

void CAccessMethodDlg::OnDialUpClicked()
{
    UpdateStates();
}

void CAccessMethodDlg::OnModemChosen()
{
    const CString chosen = ComboText(this, IDC_AM_MODEM);
    // A held configuration does not fit another modem, so switching discards it after a question.
    // Answering no selects the previous modem again; with nothing held the switch goes through
    // silently.
    if (chosen != m_strConfigModem && !m_config.empty()) {
        if (AfxMessageBox(IDS_10424, MB_YESNO) != IDYES) {
            SelectExact(*static_cast<CComboBox*>(GetDlgItem(IDC_AM_MODEM)), m_strConfigModem);
            return;
        }
        m_config.clear();
    }
    m_strConfigModem = chosen;
}

void CAccessMethodDlg::OnModemProperties()
{
    const int device = FindTapiLineByName(m_strConfigModem);
    if (device < 0)
        return;
    // Works on a heap copy, as PreConfigureDevice gets the addresses of both block and size and
    // can change them. Whatever block points to afterwards is deleted here, and m_config is
    // replaced only on success.
    auto edit = [&](BOOL fromHeld) {
        DWORD size = fromHeld ? DWORD(m_config.size()) : 0;
        BYTE* block = nullptr;
        if (fromHeld && !m_config.empty()) {
            block = new BYTE[m_config.size() + 1]();
            std::copy(m_config.begin(), m_config.end(), block);
        }
        const BOOL done = PreConfigureDevice(m_hWnd, DWORD(device), &block, &size);
        if (done && block)
            m_config.assign(block, block + size);
        delete[] block;
        return done;
    };
    // If the held configuration is not accepted, it is dropped and the device is tried once more
    // without one. Should that fail too, m_config stays empty.
    if (!edit(TRUE)) {
        AfxMessageBox(IDS_10425, MB_OK);
        m_config.clear();
        edit(FALSE);
    }
}

void CAccessMethodDlg::OnConnectionChosen()
{
    const CString chosen = ComboText(this, IDC_AM_CONNECTION);
    if (chosen != kNewConnection)
        return;
    // The new entry's name is found by comparing the entry names before and after the edit: {A, B}
    // becoming {A, B, C} selects C. The scan runs from the end, so the last of several new names
    // wins. If none was added, the method's stored connection is selected again.
    CStringArray before;
    GetRasEntryNames(before);
    EditRasEntry(this, nullptr);
    CStringArray after;
    GetRasEntryNames(after);
    CString fresh = m_pCurrent ? m_pCurrent->m_strDialUpConnection : CString();
    for (int i = int(after.GetSize()) - 1; i >= 0; --i) {
        BOOL known = FALSE;
        for (int j = 0; j < before.GetSize() && !known; ++j)
            known = before[j] == after[i];
        if (!known) {
            fresh = after[i];
            break;
        }
    }
    FillConnections(fresh);
}

void CAccessMethodDlg::OnConnectionProperties()
{
    const CString chosen = ComboText(this, IDC_AM_CONNECTION);
    if (chosen.IsEmpty() || chosen == kNewConnection)
        return;
    EditRasEntry(this, chosen);
    // Reads the names afresh; if the edited entry is no longer listed under this name, nothing is
    // selected.
    FillConnections(chosen);
}

void CAccessMethodDlg::OnPassword()
{
    CPasswordChangeDlg change(this);
    change.m_strExplanation = "ﾀﾞｲﾔﾙｱｯﾌﾟ接続";
    change.m_strCurrentPassword = m_strPassword;
    if (change.DoModal() != IDOK) {
        AfxMessageBox(IDS_10289, MB_OK);
        return;
    }
    // Held in the dialog until TakeMethod stores it in the method. The page shows only whether a
    // password is set.
    m_strPassword = change.m_strNewPassword;
    ShowPasswordText();
}

void CAccessMethodDlg::OnSuffixChosen()
{
    if (!m_pCurrent || m_bShowing)
        return;
    // Written straight into the method, because TakeMethod does not read the suffix controls and
    // UpdateSuffixControls takes the mode from the method.
    m_pCurrent->m_nDialSuffixMode = std::max(0, static_cast<CComboBox*>(GetDlgItem(IDC_AM_SUFFIX))->GetCurSel());
    UpdateSuffixControls();
}

void CAccessMethodDlg::OnSuffixEdited()
{
    if (!m_pCurrent || m_bShowing)
        return;
    const CString text = ComboText(this, IDC_AM_SUFFIX_EDIT);
    // The count is kept to 16 bits, as it is when shown: 70000 becomes 4464. A text without
    // leading digits gives 0.
    if (m_pCurrent->m_nDialSuffixMode == kSuffixDigit)
        m_pCurrent->m_nRedialCount = int(WORD(std::strtoul(text, nullptr, 10)));
    else if (m_pCurrent->m_nDialSuffixMode == kSuffixText)
        m_pCurrent->m_strSuffixText = text;
}

void CAccessMethodDlg::OnDelete()
{
    if (!m_pCurrent || AfxMessageBox(IDS_10408, MB_YESNO) != IDYES)
        return;
    if (!IsUserMethodName(m_pCurrent->m_strName))
        return;
    // This run's renames live in the copy of the points, not yet in the set.
    if (m_pPoints && m_pPoints->IsMethodUsed(m_pCurrent->m_strName)) {
        AfxMessageBox(IDS_10426, MB_OK);
        return;
    }
    // Names the base class because the list's own Find looks up by name, while this needs the
    // position of the pointer.
    POSITION pos = m_pList->CObList::Find(m_pCurrent);
    if (!pos)
        return;
    // The neighbour is fetched before the removal, which makes pos invalid. RemoveAt drops only
    // the pointer, so the method is deleted separately. After the last method goes, after is null
    // and BuildTabs shows the first.
    POSITION next = pos;
    m_pList->GetNext(next);
    CAccessMethod* after = next ? static_cast<CAccessMethod*>(m_pList->GetAt(next)) : nullptr;
    m_pList->RemoveAt(pos);
    delete m_pCurrent;
    m_pCurrent = nullptr;
    BuildTabs(after);
}

void CAccessMethodDlg::OnRename()
{
    // The fields are taken first because BuildTabs reloads them from the method at the end, which
    // would drop edits not yet stored.
    if (!m_pCurrent || !IsUserMethodName(m_pCurrent->m_strName) || !TakeMethod())
        return;
    CMethodNameDlg ask(this);
    ask.m_strCaption = "アクセス方法のリネーム";
    ask.m_strName = m_pCurrent->m_strName.Mid(1);
    if (ask.DoModal() != IDOK)
        return;
    const CString oldName = m_pCurrent->m_strName;
    const CString newName = "*" + ask.m_strName;
    if (newName == oldName)
        return;
    if (m_pList->Find(newName)) {
        AfxMessageBox(IDS_10407, MB_OK);
        return;
    }
    // Renamed, the method takes its place in the byte order of the user's methods.
    m_pList->RemoveAt(m_pList->CObList::Find(m_pCurrent));
    m_pCurrent->m_strName = newName;
    // Between the removal and this call no list owns the method. If the sorted insertion refuses
    // it, it goes to the end so that it is not lost.
    if (!m_pList->AddSorted(m_pCurrent))
        m_pList->AddTail(m_pCurrent);
    // Keeps the copied points in step, so that OnDelete still sees the method as used and OnOK can
    // pass the new name on.
    if (m_pPoints)
        m_pPoints->RenameMethod(oldName, newName);
    BuildTabs(m_pCurrent);
}

void CAccessMethodDlg::OnOK()
{
    if (!TakeMethod())
        return;
    m_strResultName = m_pCurrent ? m_pCurrent->m_strName : CString();
    CQvxDialog::OnOK();
    // The methods themselves are not copied, only their list changes owner. m_pList is null from
    // here on, so code that needs it has to come earlier.
    if (m_ppList)
        *m_ppList = std::move(m_pList);
    // Renames reach the set only here. Points are matched by ID and just the method name is
    // copied, so their other fields stay as they are in the set.
    if (m_pSet && m_pPoints)
        for (int i = 0; i < m_pSet->m_userPoints.GetSize(); ++i) {
            CAPData* point = m_pSet->m_userPoints.GetPoint(i);
            if (const CAPData* edited = m_pPoints->Find(point->m_strId))
                point->m_strMethod = edited->m_strMethod;
        }
}
