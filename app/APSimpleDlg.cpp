/*
 * Sets up a single access point, with an optional wait, in a group of its own that the simple
 * set-up keeps in the access-point set. The constructor copies the caller's set and method list,
 * and OnInitDialog takes or creates the group and its point before it fills the controls. The
 * handlers write to the copied point and method as the user chooses, while the wait and dial count
 * are read in OnOK. OnOK rebuilds the group and hands both copies back; deleting the set-up hands
 * back the set alone. m_pGroup, m_pPoint and m_pMethod point into those copies and are valid no
 * longer than they are.
 */
#include "app/APSimpleDlg.h"

#include "autopilot/APGroupNameDlg.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "comm/RasApi.h"
#include "comm/TapiDevice.h"
#include "platform/base/MessageBox.h"
#include "platform/win/AfxControls.h"

#include <iterator>

namespace {

// One row of the type list. network and method are the names written into the point, and method is
// also the key looked up in the method list; telephone decides between modem and dial-up
// connection.
struct SimpleType {
    const char* text;
    const char* network;
    const char* method;
    BOOL telephone;
};
// The row number in the combo box is used as the index here, and TypeOf returns these indices as
// plain numbers, so a change of order must be made there too. Rows 2 to 4 share one method and
// therefore one modem choice.
const SimpleType kTypes[] = {
    {"ZOND2", "ZOND2", "電話/低速(ZOND2)", TRUE},
    {"ZOND3 INS-C", "ZOND3", "ZOND3 INS-C", TRUE},
    {"ZOND4", "ZOND4", "電話/高速(ZOND4～7)", TRUE},
    {"ZOND5", "ZOND5", "電話/高速(ZOND4～7)", TRUE},
    {"ZOND7", "ZOND7", "電話/高速(ZOND4～7)", TRUE},
    {"ZOND7 PIAFS", "ZOND7", "ZOND7 PIAFS", TRUE},
    {"Torvanzia", "Torvanzia", "Torvanzia", FALSE},
    {"Torvanzia64", "Torvanzia", "Torvanzia64", FALSE},
    {"Torvanzia PIAFS", "Torvanzia", "Torvanzia PIAFS", FALSE},
};
const int kDefaultType = 4;
const char kNewConnection[] = "新しい接続";
const char kTelephoneNote[] = "OKを押す前に、ﾍﾙﾌﾟをご覧の上、ﾓﾃﾞﾑのﾌﾟﾛﾊﾟﾃｨを設定してください。";
const char kTorvanziaNote[] = "接続名の指定についてはﾍﾙﾌﾟをご覧ください。";

// Digits only (an empty text is 0), at most what an int holds.
BOOL ReadDigits(const CString& text, DWORD& value)
{
    unsigned long long number = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return FALSE;
        number = number * 10 + unsigned(text[i] - '0');
        // Tested after each digit, so the sum cannot overflow: 2147483647 passes and 2147483648 is
        // refused. value is left untouched on failure.
        if (number > 0x7FFFFFFF)
            return FALSE;
    }
    value = DWORD(number);
    return TRUE;
}

CString Decimal(long value)
{
    CString text;
    text.Format("%ld", value);
    return text;
}

} // namespace

BEGIN_MESSAGE_MAP(CAPSimpleDlg, CQvxDialog)
    ON_CBN_SELCHANGE(IDC_APS_TYPE, OnTypeChosen)
    ON_EN_CHANGE(IDC_APS_AREA, OnNumberChanged)
    ON_EN_CHANGE(IDC_APS_NUMBER, OnNumberChanged)
    ON_BN_CLICKED(IDC_APS_LOCATION, OnLocation)
    ON_CBN_SELCHANGE(IDC_APS_MODEM, OnModemChosen)
    ON_BN_CLICKED(IDC_APS_MODEM_PROPERTIES, OnModemProperties)
    ON_CBN_SELCHANGE(IDC_APS_CONNECTION, OnConnectionChosen)
    ON_BN_CLICKED(IDC_APS_CONNECTION_PROPERTIES, OnConnectionProperties)
    ON_BN_CLICKED(IDC_APS_DELETE, OnDeleteSimple)
END_MESSAGE_MAP()

CAPSimpleDlg::CAPSimpleDlg(std::unique_ptr<CAPSet>* set, std::unique_ptr<CAccessMethodList>* methods,
                           CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_ppSet(set), m_ppMethods(methods)
{
    // The caller's pointers are kept for handing the copies back. A missing set or list is
    // replaced by an empty one.
    m_pSet = set && *set ? std::make_unique<CAPSet>(**set) : std::make_unique<CAPSet>();
    m_pMethods = methods && *methods ? std::make_unique<CAccessMethodList>(**methods)
                                     : std::make_unique<CAccessMethodList>();
}

CAPSimpleDlg::~CAPSimpleDlg() = default;

CComboBox* CAPSimpleDlg::Combo(int id)
{
    return static_cast<CComboBox*>(GetDlgItem(id));
}

int CAPSimpleDlg::TypeOf(const CString& network, const CString& method)
{
    // These four networks occur once in the table, so the network alone settles the type.
    for (int type : {0, 1, 2, 3})
        if (network == kTypes[type].network)
            return type;
    // ZOND7 and Torvanzia have several rows, told apart by method. An unfamiliar method falls to
    // row 4 for the first and to row 7 for the second.
    if (network == "ZOND7")
        return method == "ZOND7 PIAFS" ? 5 : 4;
    if (network == "Torvanzia")
        return method == "Torvanzia" ? 6 : method == "Torvanzia PIAFS" ? 8 : 7;
    return -1;
}

void CAPSimpleDlg::TakeSimpleGroup()
{
    CObList& groups = m_pSet->m_groups;
    for (POSITION pos = groups.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* group = static_cast<CAPGroup*>(groups.GetNext(pos));
        if (group->m_strName == CAPGroupNameDlg::kSimpleSetupGroup) {
            groups.RemoveAt(at);
            m_pGroup = group;
            break;
        }
    }
    if (!m_pGroup) {
        // A new group is silent: being empty, it gives no message in FindSimplePoint.
        m_pGroup = new CAPGroup;
        m_pGroup->m_strName = CAPGroupNameDlg::kSimpleSetupGroup;
    }
    // First among the groups: the one the access dialog offers first.
    groups.AddHead(m_pGroup);
}

// Accepts the group if it holds a user's point, alone or followed by a wait, and leaves m_pPoint
// at that point. Otherwise a new point with default values is added to the set.
void CAPSimpleDlg::FindSimplePoint()
{
    const CAPGroup& group = *m_pGroup;
    const int size = int(group.GetSize());
    if ((size == 1 || (size == 2 && CAPSet::GetWaitSeconds(group.GetAt(1)) != 0)) && CAPSet::IsUserId(group.GetAt(0)))
        m_pPoint = m_pSet->FindAccessPoint(group.GetAt(0));
    if (m_pPoint && size == 2)
        m_nWaitSeconds = std::max(0, CAPSet::GetWaitSeconds(group.GetAt(1)));
    if (m_pPoint)
        return;
    // Reached when the group's content has another form, or its point is not in the set. An empty
    // group is the normal first use and gets no message.
    if (size > 0)
        AfxMessageBox(IDS_10433, MB_OK);
    m_nWaitSeconds = 0;
    auto point = std::make_unique<CAPData>();
    point->m_strName = CAPGroupNameDlg::kSimpleSetupGroup;
    point->m_strNetwork = "ZOND7";
    point->m_strMethod = "電話/高速(ZOND4～7)";
    point->m_bUseLocation = TRUE;
    point->m_dwCountryCode = 81;
    point->m_strId = m_pSet->m_userPoints.NewUserId();
    // The raw pointer is taken before release gives the point to the set, which owns it from then
    // on.
    m_pPoint = point.get();
    m_pSet->m_userPoints.Add(point.release());
}

BOOL CAPSimpleDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    for (const SimpleType& type : kTypes)
        Combo(IDC_APS_TYPE)->AddString(type.text);
    // The group must be in place before its point is looked for, and the controls below read from
    // both.
    TakeSimpleGroup();
    FindSimplePoint();
    // Setting the area code raises EN_CHANGE while the number box is still empty. Without this
    // flag OnNumberChanged would read both boxes and wipe the stored number before it is shown.
    m_bFilling = TRUE;
    SetDlgItemText(IDC_APS_AREA, m_pPoint->m_strAreaCode);
    SetDlgItemText(IDC_APS_NUMBER, m_pPoint->m_strNumber);
    m_bFilling = FALSE;
    int type = TypeOf(m_pPoint->m_strNetwork, m_pPoint->m_strMethod);
    if (type < 0) {
        AfxMessageBox(IDS_10433, MB_OK);
        type = kDefaultType;
    }
    // The type is selected and the modem and connection lists are filled before ApplyType, which
    // reads the first and searches the others.
    Combo(IDC_APS_TYPE)->SetCurSel(type);
    FillTapiLineCombo(Combo(IDC_APS_MODEM));
    FillConnections(CString());
    SetDlgItemText(IDC_APS_WAIT, Decimal(m_nWaitSeconds));
    SetDlgItemText(IDC_APS_DIAL_COUNT, Decimal(m_pGroup->m_nDialCount));
    UpdateDialed();
    ApplyType();
    return result;
}

int CAPSimpleDlg::ChosenType()
{
    const int chosen = Combo(IDC_APS_TYPE)->GetCurSel();
    return chosen >= 0 && chosen < int(std::size(kTypes)) ? chosen : kDefaultType;
}

// Writes the chosen type's network and method into the point, enables the controls that belong to
// it and shows the device or connection its method holds. m_pMethod is null when the list has no
// such method, and the handlers test for that.
void CAPSimpleDlg::ApplyType()
{
    const SimpleType& type = kTypes[ChosenType()];
    m_pPoint->m_strNetwork = type.network;
    m_pPoint->m_strMethod = type.method;
    for (int id : {IDC_APS_MODEM_LABEL, IDC_APS_MODEM, IDC_APS_MODEM_PROPERTIES})
        GetDlgItem(id)->EnableWindow(type.telephone);
    for (int id : {IDC_APS_CONNECTION_LABEL, IDC_APS_CONNECTION, IDC_APS_CONNECTION_PROPERTIES})
        GetDlgItem(id)->EnableWindow(!type.telephone);
    m_pMethod = m_pMethods->Find(type.method);
    if (type.telephone) {
        if (m_pMethod) {
            m_pMethod->m_nType = kMethodTapi;
            // A line that is not in the list gives -1 from FindStringExact, which clears the
            // selection; OnOK then asks for a modem.
            Combo(IDC_APS_MODEM)->SetCurSel(m_pMethod->m_strTapiLine.IsEmpty()
                                                ? -1
                                                : Combo(IDC_APS_MODEM)->FindStringExact(-1, m_pMethod->m_strTapiLine));
        }
        SetDlgItemText(IDC_APS_NOTE, kTelephoneNote);
    } else {
        if (m_pMethod)
            Combo(IDC_APS_CONNECTION)
                ->SetCurSel(m_pMethod->m_strDialUpConnection.IsEmpty()
                                ? -1
                                : Combo(IDC_APS_CONNECTION)->FindStringExact(-1, m_pMethod->m_strDialUpConnection));
        SetDlgItemText(IDC_APS_NOTE, kTorvanziaNote);
    }
}

void CAPSimpleDlg::OnTypeChosen()
{
    ApplyType();
}

// Shows the number as it will be dialled. With the location in use, TAPI builds it from country,
// area and number, and a failed translation leaves the field blank; otherwise the number is shown
// as stored.
void CAPSimpleDlg::UpdateDialed()
{
    CString shown = m_pPoint->m_strNumber;
    if (m_pPoint->m_bUseLocation) {
        CString dialable;
        if (!TapiTranslateNumber(0, Decimal(long(m_pPoint->m_dwCountryCode)), m_pPoint->m_strAreaCode,
                                 m_pPoint->m_strNumber, &shown, &dialable))
            shown.Empty();
    }
    SetDlgItemText(IDC_APS_DIALED, shown);
}

void CAPSimpleDlg::OnNumberChanged()
{
    // m_pPoint is null before FindSimplePoint has run and after the set-up is deleted.
    if (m_bFilling || !m_pPoint)
        return;
    GetDlgItemText(IDC_APS_AREA, m_pPoint->m_strAreaCode);
    GetDlgItemText(IDC_APS_NUMBER, m_pPoint->m_strNumber);
    UpdateDialed();
}

void CAPSimpleDlg::OnLocation()
{
    TapiDialingPropertiesDialog(m_hWnd);
    // The dialling properties may have changed, and the translated number depends on them.
    UpdateDialed();
}

void CAPSimpleDlg::OnModemChosen()
{
    if (!m_pMethod)
        return;
    CString chosen;
    GetDlgItemText(IDC_APS_MODEM, chosen);
    // The held settings belong to the former line. Changing lines discards them after a question,
    // and a refusal selects the old line again.
    if (chosen != m_pMethod->m_strTapiLine && !m_pMethod->m_deviceConfig.empty()) {
        if (AfxMessageBox(IDS_10424, MB_YESNO) != IDYES) {
            Combo(IDC_APS_MODEM)->SetCurSel(Combo(IDC_APS_MODEM)->FindStringExact(-1, m_pMethod->m_strTapiLine));
            return;
        }
        m_pMethod->m_deviceConfig.clear();
    }
    m_pMethod->m_strTapiLine = chosen;
}

void CAPSimpleDlg::OnModemProperties()
{
    if (!m_pMethod)
        return;
    const int device = FindTapiLineByName(m_pMethod->m_strTapiLine);
    if (device < 0)
        return;
    // Runs the device's settings dialog on a copy of the held block, or on none, and stores the
    // result only on success. What block points to afterwards is freed with delete[], so a block
    // put there by the call must come from new[].
    auto edit = [&](BOOL fromHeld) {
        std::vector<BYTE>& held = m_pMethod->m_deviceConfig;
        DWORD size = fromHeld ? DWORD(held.size()) : 0;
        BYTE* block = nullptr;
        if (fromHeld && !held.empty()) {
            block = new BYTE[held.size() + 1]();
            std::copy(held.begin(), held.end(), block);
        }
        const BOOL done = PreConfigureDevice(m_hWnd, DWORD(device), &block, &size);
        if (done && block)
            held.assign(block, block + size);
        delete[] block;
        return done;
    };
    // If the call fails with the held settings, they are dropped and it is tried once more from
    // none.
    if (!edit(TRUE)) {
        AfxMessageBox(IDS_10425, MB_OK);
        m_pMethod->m_deviceConfig.clear();
        edit(FALSE);
    }
}

void CAPSimpleDlg::FillConnections(const CString& select)
{
    CStringArray names;
    GetRasEntryNames(names);
    CComboBox* combo = Combo(IDC_APS_CONNECTION);
    combo->ResetContent();
    for (int i = 0; i < names.GetSize(); ++i)
        combo->AddString(names[i]);
    // Added last, after the real entries; OnConnectionChosen knows it by its text.
    combo->AddString(kNewConnection);
    combo->SetCurSel(select.IsEmpty() ? -1 : combo->FindStringExact(-1, select));
}

void CAPSimpleDlg::OnConnectionChosen()
{
    CString chosen;
    GetDlgItemText(IDC_APS_CONNECTION, chosen);
    if (chosen == kNewConnection) {
        CStringArray before;
        GetRasEntryNames(before);
        EditRasEntry(this, nullptr);
        CStringArray after;
        GetRasEntryNames(after);
        // If no entry was added, the method's former connection is selected again, so the row for
        // a new one does not stay chosen.
        chosen = m_pMethod ? m_pMethod->m_strDialUpConnection : CString();
        // The new entry is found by comparing the names before and after. With A and B before and
        // A, B and C after, the search from the end stops at C.
        for (int i = int(after.GetSize()) - 1; i >= 0; --i) {
            BOOL known = FALSE;
            for (int j = 0; j < before.GetSize() && !known; ++j)
                known = before[j] == after[i];
            if (!known) {
                chosen = after[i];
                break;
            }
        }
        FillConnections(chosen);
    }
    if (m_pMethod)
        m_pMethod->m_strDialUpConnection = chosen;
}

void CAPSimpleDlg::OnConnectionProperties()
{
    CString chosen;
    GetDlgItemText(IDC_APS_CONNECTION, chosen);
    // Neither an empty choice nor the row for a new connection names an entry that could be
    // edited.
    if (chosen.IsEmpty() || chosen == kNewConnection)
        return;
    EditRasEntry(this, chosen);
    // The names are read again, since the edit may have changed the entries.
    FillConnections(chosen);
}

BOOL CAPSimpleDlg::ReadCount(int id, DWORD& value)
{
    CString text;
    GetDlgItemText(id, text);
    if (ReadDigits(text, value))
        return TRUE;
    AfxMessageBox(IDS_10387, MB_OK);
    // The focus goes to the box at fault, so that the user can correct it before trying again.
    GetDlgItem(id)->SetFocus();
    return FALSE;
}

void CAPSimpleDlg::OnOK()
{
    // The checks come before the group is touched, so that a refused OK leaves the dialog open
    // with the copies still whole.
    const BOOL telephone = kTypes[ChosenType()].telephone;
    if (telephone && Combo(IDC_APS_MODEM)->GetCurSel() < 0) {
        AfxMessageBox(IDS_10434, MB_OK);
        return;
    }
    if (!telephone && Combo(IDC_APS_CONNECTION)->GetCurSel() < 0) {
        AfxMessageBox(IDS_10435, MB_OK);
        return;
    }
    if (m_pPoint->m_strNumber.IsEmpty()) {
        AfxMessageBox(IDS_10436, MB_OK);
        return;
    }
    // Digits only: a sign would make a wait the access takes for days.
    DWORD wait = 0, dialCount = 0;
    if (!ReadCount(IDC_APS_WAIT, wait) || !ReadCount(IDC_APS_DIAL_COUNT, dialCount))
        return;
    m_pGroup->m_nDialCount = LONG(dialCount);
    // The group is rebuilt in the form FindSimplePoint accepts: the point first, then at most one
    // wait.
    m_pGroup->RemoveAll();
    m_pGroup->Add(m_pPoint->m_strId);
    // A wait of 0 gets no entry, because GetWaitSeconds uses 0 for an id that is not a wait.
    // Reading the group back then gives 0 again from its size of 1.
    if (wait != 0)
        m_pGroup->Add(CAPSet::MakeWaitId(int(wait)));
    CQvxDialog::OnOK();
    // The copies move to the caller last, and m_pSet and m_pMethods hold nothing afterwards.
    if (m_ppSet)
        *m_ppSet = std::move(m_pSet);
    if (m_ppMethods)
        *m_ppMethods = std::move(m_pMethods);
}

void CAPSimpleDlg::OnDeleteSimple()
{
    if (AfxMessageBox(IDS_10441, MB_YESNO) != IDYES)
        return;
    // The group leaves the list before it is deleted, so the set handed back holds no pointer to
    // it.
    if (POSITION at = m_pSet->m_groups.Find(m_pGroup))
        m_pSet->m_groups.RemoveAt(at);
    delete m_pGroup;
    m_pGroup = nullptr;
    m_pSet->m_userPoints.Remove(m_pPoint->m_strId);
    m_pPoint = nullptr;
    m_pMethod = nullptr;
    // The method list is not handed back, so modem and connection choices made in this dialog are
    // dropped.
    if (m_ppSet)
        *m_ppSet = std::move(m_pSet);
    // Closes directly, without OnOK, whose checks and rebuilding need the group and point that are
    // gone now. The caller still sees IDOK.
    EndDialog(IDOK);
}
