// Dialog data exchange: members to controls and back, through the controls' own messages, with the
// class library's prompts when the user's input does not parse or is out of range.
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "platform/base/NumberParse.h"
#include "platform/base/Resources.h"
#include "platform/win/CDialog.h"
#include "platform/win/Controls.h"

#include <string>

namespace {

// GetBuffer(length) leaves room for length characters and the terminator, hence length + 1 below;
// ReleaseBuffer then takes the length from the terminator.
CString TextOf(HWND hwnd)
{
    CString text;
    int length = ::GetWindowTextLength(hwnd);
    ::GetWindowText(hwnd, text.GetBuffer(length), length + 1);
    text.ReleaseBuffer();
    return text;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Blanks, an optional sign (when allowed), decimal digits, blanks: nothing else.
bool ParseWhole(const char* text, bool allowMinus, long long minValue, long long maxValue, long long& value)
{
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || (*p == '-' && allowMinus)) {
        negative = *p == '-';
        ++p;
    }
    // At least one digit must follow the sign, so empty text, blanks or a lone "-" do not parse.
    if (*p < '0' || *p > '9')
        return false;
    unsigned long long magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + unsigned(*p - '0');
        // Checked after each digit, before the next multiplication, so the 64-bit magnitude cannot
        // wrap however long the text is. The cap of 4294967296 lies above every maximum the
        // callers pass; the range test at the end does the exact work.
        if (magnitude > 0xFFFFFFFFull + 1)
            return false;
    }
    while (IsBlank(*p))
        ++p;
    if (*p)
        return false;
    value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    // With the int bounds "-2147483648" passes and "2147483648" fails here. value is already
    // written in both cases, so a caller may use it only after true.
    return value >= minValue && value <= maxValue;
}

// A decimal or exponent number between blanks, read without the C locale.
bool ParseReal(const char* text, double& value)
{
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    // Digits on either side of the point are enough: "5." and ".5" parse, "." and "-" do not.
    bool digits = false;
    for (; *p >= '0' && *p <= '9'; ++p)
        digits = true;
    if (*p == '.')
        for (++p; *p >= '0' && *p <= '9'; ++p)
            digits = true;
    if (!digits)
        return false;
    // An exponent letter commits to an exponent: "2e+3" parses, while "2e" and "2e+" fail instead
    // of being read as 2.
    if (*p == 'e' || *p == 'E') {
        const char* exponent = p + 1;
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        if (*exponent < '0' || *exponent > '9')
            return false;
        for (p = exponent; *p >= '0' && *p <= '9';)
            ++p;
    }
    const char* end = p;
    while (IsBlank(*p))
        ++p;
    if (*p)
        return false;
    // Only the span checked above is converted, without the blanks around it.
    value = AtofC(std::string(start, end).c_str());
    return true;
}

// Shared body of the whole-number DDX_Text overloads. When saving, text that does not parse brings
// up the prompt and Fail throws, so value keeps its old content; when loading, value is printed
// with format, which must suit T because it goes through a variable argument list.
template <class T>
void TextNumber(CDataExchange* pDX, int nIDC, T& value, bool allowMinus, long long minValue,
                long long maxValue, UINT prompt, const char* format)
{
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long parsed = 0;
        if (!ParseWhole(TextOf(control), allowMinus, minValue, maxValue, parsed)) {
            AfxMessageBox(prompt);
            pDX->Fail();
        }
        // Reached only with parsed inside the caller's bounds, so the cast loses nothing.
        value = T(parsed);
    } else {
        CString text;
        text.Format(format, value);
        AfxSetWindowText(control, text);
    }
}

// Ends in Fail, which returns the focus to the control prepared last; a range check therefore has
// to follow the exchange of its own control directly.
void RangePrompt(CDataExchange* pDX, UINT prompt, const CString& minText, const CString& maxText)
{
    CString message;
    AfxFormatString2(message, prompt, minText, maxText);
    AfxMessageBox(message, MB_ICONEXCLAMATION, prompt);
    pDX->Fail();
}

// Checks only when saving, and the bounds themselves are allowed: with 1 and 10, both 1 and 10
// pass and 11 prompts. As in TextNumber, format must suit T.
template <class T>
void MinMax(CDataExchange* pDX, T value, T minVal, T maxVal, UINT prompt, const char* format)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString minText, maxText;
    minText.Format(format, minVal);
    maxText.Format(format, maxVal);
    RangePrompt(pDX, prompt, minText, maxText);
}

void ReplaceArgument(CString& text, const char* marker, LPCTSTR value)
{
    int at = text.Find(marker);
    // The markers are two characters long, so the rest starts at at + 2. A null value is put in as
    // empty text.
    if (at >= 0)
        text = text.Left(at) + CString(value ? value : "") + text.Mid(at + 2);
}

} // namespace

CMissingDialogControl::CMissingDialogControl(int controlId, const std::string& where)
    : std::logic_error("dialog data exchange: no control with id " + std::to_string(controlId) + " in " +
                       where),
      m_controlId(controlId)
{
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

// Every exchange routine that touches a control gets it here, which also records it for Fail and
// DDV_MaxChars. A missing control is reported by exception, with the dialog's caption when there
// is a window to ask.
HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND control = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : nullptr;
    if (!control) {
        std::string where = "a window that is no dialog";
        if (m_pDlgWnd && m_pDlgWnd->m_hWnd) {
            CString caption;
            m_pDlgWnd->GetWindowText(caption);
            where = std::string("the dialog \"") + static_cast<LPCTSTR>(caption) + "\"";
        }
        throw CMissingDialogControl(nIDC, where);
    }
    m_hWndLastControl = control;
    // Cleared for every control; PrepareEditCtrl sets it again after this call, so the order of
    // the two matters.
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND control = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return control;
}

// Ends the exchange by exception in both directions. When saving, the focus first goes back to the
// control prepared last.
void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        // Selecting from 0 to -1 marks the whole text, so the user's next typing replaces the
        // rejected input.
        if (m_bEditLastControl)
            ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1)
{
    const char* text = LoadStringResource(nIDS);
    // An unknown string id gives an empty text, and the markers then find nothing to replace.
    rString = text ? text : "";
    ReplaceArgument(rString, "%1", lpsz1);
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2)
{
    const char* text = LoadStringResource(nIDS);
    rString = text ? text : "";
    ReplaceArgument(rString, "%1", lpsz1);
    ReplaceArgument(rString, "%2", lpsz2);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = TextOf(control);
    else
        AfxSetWindowText(control, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    TextNumber(pDX, nIDC, value, true, -0x80000000LL, 0x7FFFFFFFLL, AFX_IDP_PARSE_INT, "%d");
}

// The bounds are those of int, so a long is held to 32 bits even where the type is wider.
void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    TextNumber(pDX, nIDC, value, true, -0x80000000LL, 0x7FFFFFFFLL, AFX_IDP_PARSE_INT, "%ld");
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    // Minus is refused in the parser itself, so "-1" fails before any range test; "4294967295" is
    // the largest text accepted.
    TextNumber(pDX, nIDC, value, false, 0, 0xFFFFFFFFLL, AFX_IDP_PARSE_UINT, "%u");
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double parsed = 0;
        if (!ParseReal(TextOf(control), parsed)) {
            AfxMessageBox(AFX_IDP_PARSE_REAL);
            pDX->Fail();
        }
        value = parsed;
    } else {
        CString text;
        // Fifteen significant digits show 0.1 as 0.1 rather than with the tail of its binary form.
        // A value that needs more digits comes back rounded when the dialog is saved.
        text.Format("%.15g", value);
        AfxSetWindowText(control, text);
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = int(::SendMessage(control, BM_GETCHECK, 0, 0));
    } else {
        // value is a reference, so the caller's variable is corrected too, not just the control.
        if (value < 0 || value > 2)
            value = 0; // not a check state
        ::SendMessage(control, BM_SETCHECK, WPARAM(value), 0);
    }
}

// nIDC names the first button of the group and value is the position of the checked one among the
// radio buttons: with three buttons and the second checked, saving gives 1. Saving gives -1 when
// none is checked, and loading -1 unchecks them all.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    for (HWND item = control; item; item = ::GetWindow(item, GW_HWNDNEXT)) {
        // The first control usually carries WS_GROUP itself, so only a later one ends the walk.
        if (item != control && (::GetWindowLong(item, GWL_STYLE) & WS_GROUP))
            break;
        // Labels and other controls between the buttons are passed over without being counted.
        if (!(::SendMessage(item, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessage(item, BM_GETCHECK, 0, 0) != BST_UNCHECKED)
                value = index;
        } else {
            ::SendMessage(item, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++index;
    }
}

// No selection is -1 both ways: CB_GETCURSEL answers CB_ERR, which is -1, and setting -1 clears
// the selection.
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = int(::SendMessage(control, CB_GETCURSEL, 0, 0));
    else
        ::SendMessage(control, CB_SETCURSEL, WPARAM(index), 0);
}

// Loading selects the first item that begins with value, searching from the top; DDX_CBStringExact
// asks for the whole text instead.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = TextOf(control);
    } else if (::SendMessage(control, CB_SELECTSTRING, WPARAM(-1),
                             reinterpret_cast<LPARAM>(LPCTSTR(value))) == LB_ERR) {
        AfxSetWindowText(control, value); // no item starts so: the edit field gets it
    }
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = TextOf(control);
        return;
    }
    LRESULT index =
        ::SendMessage(control, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(LPCTSTR(value)));
    // Without an exact item the text goes to the edit field, but an empty value then leaves the
    // control as it was.
    if (index != LB_ERR)
        ::SendMessage(control, CB_SETCURSEL, WPARAM(index), 0);
    else if (!value.IsEmpty())
        AfxSetWindowText(control, value);
}

// As with the combo box, -1 stands for no selection in both directions.
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = int(::SendMessage(control, LB_GETCURSEL, 0, 0));
    else
        ::SendMessage(control, LB_SETCURSEL, WPARAM(index), 0);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        LRESULT index = ::SendMessage(control, LB_GETCURSEL, 0, 0);
        // Emptied before anything can return, so no selection or an empty item gives an empty
        // string rather than the old value.
        value.Empty();
        if (index == LB_ERR)
            return;
        LRESULT length = ::SendMessage(control, LB_GETTEXTLEN, WPARAM(index), 0);
        if (length <= 0)
            return;
        LPTSTR buffer = value.GetBuffer(int(length));
        // Terminated at the start and at the end around LB_GETTEXT, so ReleaseBuffer finds a
        // terminator inside the buffer even if the list box writes nothing.
        buffer[0] = '\0';
        ::SendMessage(control, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(buffer));
        buffer[length] = '\0';
        value.ReleaseBuffer();
    } else {
        ::SendMessage(control, LB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(LPCTSTR(value)));
    }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // The exchange runs again for each load and save, but the object is attached only once.
    if (rControl.m_hWnd)
        return;
    HWND control = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(control))
        throw CMissingDialogControl(nIDC, "DDX_Control: the control belongs to another object already");
}

// Loading sets the limit in the edit control so that typing stops there; saving still checks the
// length. Both use the control prepared last, so this belongs right after the DDX_Text of the same
// control.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() <= nChars)
            return;
        CString limit;
        limit.Format("%d", nChars);
        CString message;
        AfxFormatString1(message, AFX_IDP_PARSE_STRING_SIZE, limit);
        AfxMessageBox(message, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
        pDX->Fail();
    } else if (pDX->m_hWndLastControl && pDX->m_bEditLastControl) {
        ::SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, WPARAM(nChars), 0);
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    MinMax(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE, "%d");
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    MinMax(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE, "%u");
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    MinMax(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE, "%ld");
}

void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    MinMax(pDX, value, minVal, maxVal, AFX_IDP_PARSE_INT_RANGE, "%lu");
}

// The bounds are printed with the same "%.15g" as DDX_Text, so the prompt shows them in the form
// the user sees in the field.
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal)
{
    MinMax(pDX, value, minVal, maxVal, AFX_IDP_PARSE_REAL_RANGE, "%.15g");
}
