/*
 * Holds every edit in m_work until OK, so Cancel needs no undoing. OnInitDialog fills the controls
 * from m_work; afterwards the change handlers copy a control's value back into it and refresh what
 * depends on it, the dialed number and the visible blocks. Choosing a network also resets the
 * method and refills the method combo, which offers compatible methods only. OnOK refuses an empty
 * network or method, then hands over the point, the method list and the renamed method names, in
 * that order.
 */
#include "app/AccessPointDlg.h"

#include "app/AccessMethodDlg.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/LoginScript.h"
#include "comm/TapiDevice.h"
#include "core/Conversions.h"
#include "platform/base/FindFile.h"
#include "platform/base/MessageBox.h"
#include "platform/win/AfxControls.h"
#include "core/PathUtils.h"

#include <cstdlib>
#include <iterator>

namespace {

const char* const kBuiltInNetworks[] = {"ZOND2", "ZOND3", "ZOND4", "ZOND5", "ZOND7", "Torvanzia", "telnet"};
// Stands in when FillCountryCodeList leaves the combo empty. It keeps the form CountryCodeOf
// parses, so choosing it yields 81.
const char kJapan[] = "日本(81)";

// Shown or hidden together by UpdateStates: a telnet method without m_bFullAutoDialUp needs no
// telephone number.
const int kPhoneBlock[] = {IDC_AP_PHONE_GROUP, IDC_AP_USE_LOCATION, IDC_AP_NUMBER_LABEL,
                           IDC_AP_NUMBER,      IDC_AP_DIALED_LABEL, IDC_AP_DIALED};
// Shown only while the phone block is shown and the number is dialed by location.
const int kLocationBlock[] = {IDC_AP_LOCATION_SETUP, IDC_AP_COUNTRY_LABEL, IDC_AP_COUNTRY, IDC_AP_AREA_LABEL,
                              IDC_AP_AREA};

} // namespace

BEGIN_MESSAGE_MAP(CAccessPointDlg, CQvxDialog)
    ON_EN_CHANGE(IDC_AP_NAME, OnNameChanged)
    ON_CBN_SELCHANGE(IDC_AP_NETWORK, OnNetworkChosen)
    ON_CBN_SELCHANGE(IDC_AP_METHOD, OnMethodChosen)
    ON_BN_CLICKED(IDC_AP_METHOD_SETUP, OnMethodSetup)
    ON_BN_CLICKED(IDC_AP_USE_LOCATION, OnUseLocation)
    ON_BN_CLICKED(IDC_AP_LOCATION_SETUP, OnLocationSetup)
    ON_CBN_SELCHANGE(IDC_AP_COUNTRY, OnCountryChosen)
    ON_EN_CHANGE(IDC_AP_AREA, OnAreaChanged)
    ON_EN_CHANGE(IDC_AP_NUMBER, OnNumberChanged)
END_MESSAGE_MAP()

CAccessPointDlg::CAccessPointDlg(CAPSet* set, std::unique_ptr<CAccessMethodList>* methods, CAPData* point,
                                 BOOL readOnly, CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_pSet(set), m_ppMethods(methods), m_pPoint(point), m_bReadOnly(readOnly)
{
    // A deep working copy; a missing list becomes an empty one, so m_pMethods can be used without
    // a null check until OnOK moves it away.
    m_pMethods = methods && *methods ? std::make_unique<CAccessMethodList>(**methods)
                                     : std::make_unique<CAccessMethodList>();
    if (point)
        m_work = *point;
}

CAccessPointDlg::~CAccessPointDlg() = default;

CComboBox* CAccessPointDlg::Combo(int id)
{
    return static_cast<CComboBox*>(GetDlgItem(id));
}

void CAccessPointDlg::ListNetworks(CStringArray& networks)
{
    for (const char* network : kBuiltInNetworks)
        networks.Add(network);
    WIN32_FIND_DATA found;
    HANDLE find = FindFirstFile(GetDataFolderPath("*.LSC"), &found);
    // Without a script the built-in networks alone are offered, and there is no handle to close.
    if (find == INVALID_HANDLE_VALUE)
        return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        CString name = found.cFileName;
        const int dot = name.ReverseFind('.');
        // The extension is cut at the last dot: "ABC.LSC" becomes "*ABC", and "A.B.LSC" becomes
        // "*A.B".
        const CString network = "*" + (dot >= 0 ? name.Left(dot) : name);
        // Only a name the script's path can be made of; a name the code page cannot hold has '?'.
        CString path;
        if (network.Find('?') < 0 && MakeLoginScriptPath(network, path))
            networks.Add(network);
    } while (FindNextFile(find, &found));
    FindClose(find);
}

DWORD CAccessPointDlg::CountryCodeOf(const CString& item)
{
    // The last parenthesis counts, as a country's name may hold one of its own: "X (Y)(44)" gives
    // 44. strtoul stops at the closing parenthesis.
    const int open = item.ReverseFind('(');
    return open >= 0 ? DWORD(std::strtoul(item.Mid(open + 1), nullptr, 10)) : 0;
}

BOOL CAccessPointDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    // Setting an edit's text sends EN_CHANGE at once. The flag keeps those handlers from reading
    // half-filled controls back into m_work.
    m_bFilling = TRUE;
    SetDlgItemText(IDC_AP_NAME, m_work.m_strName);
    CStringArray networks;
    ListNetworks(networks);
    for (int i = 0; i < networks.GetSize(); ++i)
        Combo(IDC_AP_NETWORK)->AddString(networks[i]);
    // A selection made from code sends no CBN_SELCHANGE, so a network that is not in the list
    // stays in m_work until the user picks another.
    Combo(IDC_AP_NETWORK)->SelectString(-1, m_work.m_strNetwork);
    FillMethods();
    CheckDlgButton(IDC_AP_USE_LOCATION, m_work.m_bUseLocation ? BST_CHECKED : BST_UNCHECKED);
    FillCountries();
    SetDlgItemText(IDC_AP_AREA, m_work.m_strAreaCode);
    SetDlgItemText(IDC_AP_NUMBER, m_work.m_strNumber);
    m_bFilling = FALSE;
    UpdateDialed();
    UpdateStates();
    return result;
}

// Rebuilds the combo from the methods that suit the current network and keeps m_work in step with
// it. When the current method is not among them, the first one offered replaces it in m_work as
// well; when none is offered, the name in m_work stays and nothing is selected.
void CAccessPointDlg::FillMethods()
{
    CComboBox* combo = Combo(IDC_AP_METHOD);
    combo->ResetContent();
    for (POSITION pos = m_pMethods->GetHeadPosition(); pos;) {
        const auto* method = static_cast<const CAccessMethod*>(m_pMethods->GetNext(pos));
        if (m_work.IsMethodCompatible(method))
            combo->AddString(method->m_strName);
    }
    // A name not found gives -1, which clears the selection and leads into the fallback below.
    combo->SetCurSel(combo->FindStringExact(-1, m_work.m_strMethod));
    if (combo->GetCurSel() < 0 && combo->GetCount() > 0) {
        combo->SetCurSel(0);
        combo->GetLBText(0, m_work.m_strMethod);
    }
}

void CAccessPointDlg::FillCountries()
{
    CComboBox* combo = Combo(IDC_AP_COUNTRY);
    FillCountryCodeList(combo);
    if (combo->GetCount() == 0)
        combo->AddString(kJapan);
    int chosen = -1;
    for (int i = 0; i < combo->GetCount() && chosen < 0; ++i) {
        CString text;
        combo->GetLBText(i, text);
        // The country id decides when there is one, because countries can share a dialing code, as
        // the United States and Canada share 1. With an id of 0 the first item with the right code
        // is taken.
        if (m_work.m_nCountryId != 0 ? LONG(combo->GetItemData(i)) == m_work.m_nCountryId
                                     : CountryCodeOf(text) == m_work.m_dwCountryCode)
            chosen = i;
    }
    combo->SetCurSel(chosen);
}

// Shows the number as it will be dialed: the plain number, or TAPI's translation of country, area
// and number when the location is used. A failed translation leaves the field empty. The dialable
// form is asked for but not shown.
void CAccessPointDlg::UpdateDialed()
{
    CString shown = m_work.m_strNumber;
    if (m_work.m_bUseLocation) {
        CString dialable;
        if (!TapiTranslateNumber(0, ULongToString(m_work.m_dwCountryCode), m_work.m_strAreaCode,
                                 m_work.m_strNumber, &shown, &dialable))
            shown.Empty();
    }
    SetDlgItemText(IDC_AP_DIALED, shown);
}

void CAccessPointDlg::UpdateStates()
{
    const BOOL editable = !m_bReadOnly;
    for (int id : {IDC_AP_NAME, IDC_AP_AREA, IDC_AP_NUMBER})
        static_cast<CEdit*>(GetDlgItem(id))->SetReadOnly(!editable);
    for (int id : {IDC_AP_NETWORK, IDC_AP_METHOD, IDC_AP_USE_LOCATION, IDC_AP_COUNTRY})
        GetDlgItem(id)->EnableWindow(editable);
    const CAccessMethod* method = m_pMethods->Find(m_work.m_strMethod);
    const BOOL telnet = method && method->m_nType == kMethodTelnet;
    // False only for a telnet method without full automatic dial-up. A method name not found in
    // the list counts as a phone method.
    const BOOL phone = !(telnet && !method->m_bFullAutoDialUp);
    for (int id : kPhoneBlock)
        GetDlgItem(id)->ShowWindow(phone ? SW_SHOW : SW_HIDE);
    for (int id : kLocationBlock)
        GetDlgItem(id)->ShowWindow(phone && m_work.m_bUseLocation ? SW_SHOW : SW_HIDE);
    // The telnet test comes first and implies that method is not null.
    const BOOL note = telnet && method->m_bFullAutoDialUp && method->m_strName.Left(9) != "Torvanzia";
    GetDlgItem(IDC_AP_DIALUP_NOTE)->ShowWindow(note ? SW_SHOW : SW_HIDE);
}

void CAccessPointDlg::OnNameChanged()
{
    if (m_bFilling)
        return;
    GetDlgItemText(IDC_AP_NAME, m_work.m_strName);
    UpdateStates();
}

void CAccessPointDlg::OnNetworkChosen()
{
    CComboBox* combo = Combo(IDC_AP_NETWORK);
    if (combo->GetCurSel() < 0)
        return;
    combo->GetLBText(combo->GetCurSel(), m_work.m_strNetwork);
    // The old method may not suit the new network, so its default is taken before FillMethods,
    // which may still replace it with the first compatible one.
    m_work.m_strMethod = m_work.GetDefaultMethodName();
    FillMethods();
    UpdateStates();
}

void CAccessPointDlg::OnMethodChosen()
{
    CComboBox* combo = Combo(IDC_AP_METHOD);
    if (combo->GetCurSel() >= 0)
        combo->GetLBText(combo->GetCurSel(), m_work.m_strMethod);
    UpdateStates();
}

void CAccessPointDlg::OnMethodSetup()
{
    // The method dialog's renames wait in a copy of the set until this dialog's OK.
    if (!m_pPending && m_pSet)
        m_pPending = std::make_unique<CAPSet>(*m_pSet);
    CAccessMethodDlg methods(&m_pMethods, m_work.m_strMethod, m_pPending.get(), this);
    // For a read-only point the name of the chosen method is not taken over.
    if (methods.DoModal() == IDOK && !m_bReadOnly) {
        m_work.m_strMethod = methods.m_strResultName;
        FillMethods();
    }
    // The method's type or dial-up setting may have changed under the same name, which decides the
    // visible blocks.
    UpdateStates();
}

void CAccessPointDlg::OnUseLocation()
{
    m_work.m_bUseLocation = IsDlgButtonChecked(IDC_AP_USE_LOCATION) == BST_CHECKED;
    UpdateDialed();
    UpdateStates();
}

void CAccessPointDlg::OnLocationSetup()
{
    TapiDialingPropertiesDialog(m_hWnd);
    // The user may have changed the location, on which the translation depends, though nothing in
    // m_work changed.
    UpdateDialed();
}

void CAccessPointDlg::OnCountryChosen()
{
    CComboBox* combo = Combo(IDC_AP_COUNTRY);
    const int chosen = combo->GetCurSel();
    if (chosen < 0)
        return;
    CString text;
    combo->GetLBText(chosen, text);
    // Code and id are stored together: the code goes into the translated number, the id finds the
    // same item again in FillCountries.
    m_work.m_dwCountryCode = CountryCodeOf(text);
    m_work.m_nCountryId = LONG(combo->GetItemData(chosen));
    UpdateDialed();
    UpdateStates();
}

void CAccessPointDlg::OnAreaChanged()
{
    if (m_bFilling)
        return;
    GetDlgItemText(IDC_AP_AREA, m_work.m_strAreaCode);
    UpdateDialed();
    UpdateStates();
}

void CAccessPointDlg::OnNumberChanged()
{
    if (m_bFilling)
        return;
    GetDlgItemText(IDC_AP_NUMBER, m_work.m_strNumber);
    UpdateDialed();
}

void CAccessPointDlg::OnOK()
{
    // Both checks come before the base class's OnOK; returning early keeps the dialog open with
    // the focus on the empty field.
    if (m_work.m_strNetwork.IsEmpty()) {
        AfxMessageBox(IDS_10427, MB_OK);
        GetDlgItem(IDC_AP_NETWORK)->SetFocus();
        return;
    }
    if (m_work.m_strMethod.IsEmpty()) {
        AfxMessageBox(IDS_10428, MB_OK);
        GetDlgItem(IDC_AP_METHOD)->SetFocus();
        return;
    }
    CQvxDialog::OnOK();
    if (m_pPoint)
        *m_pPoint = m_work;
    // m_pMethods is null from here on; nothing later may look up a method.
    if (m_ppMethods)
        *m_ppMethods = std::move(m_pMethods);
    if (m_pPending && m_pSet)
        for (int i = 0; i < m_pSet->m_userPoints.GetSize(); ++i) {
            CAPData* point = m_pSet->m_userPoints.GetPoint(i);
            // This point already has its method from m_work; the pending copy could bring back an
            // older one.
            if (point == m_pPoint)
                continue;
            // The pending set holds copies, so points are matched by id and not by address. A
            // point without a match keeps its method.
            if (const CAPData* renamed = m_pPending->m_userPoints.Find(point->m_strId))
                point->m_strMethod = renamed->m_strMethod;
        }
}
