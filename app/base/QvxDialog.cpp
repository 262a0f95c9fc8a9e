/*
 * Creates dialogs from a template copy that carries the run's font. A modal dialog is created only
 * after its constructor has returned, so the object keeps the copy locked until its destructor;
 * the modeless path frees its copy as soon as the window has been made. A numeric id is kept in
 * m_nIDD, by which OnInitDialog finds the initialisation data.
 */
#include "app/base/QvxDialog.h"

#include "app/base/DialogTemplate.h"
#include "platform/base/Resources.h"
#include "platform/win/CMenu.h"

#include <cstring>

CQvxDialog::CQvxDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDD(WORD(nIDTemplate))
{
    m_nIDHelp = nIDTemplate;
    m_hTemplate = LoadDialogTemplateWithFont(AfxGetResourceHandle(), MAKEINTRESOURCE(m_nIDD));
    // Without a copy the template stays empty and the class library's creation fails.
    InitModalIndirect(static_cast<LPCDLGTEMPLATE>(::GlobalLock(m_hTemplate)), pParentWnd);
}

CQvxDialog::~CQvxDialog()
{
    if (m_hTemplate) {
        ::GlobalUnlock(m_hTemplate);
        ::GlobalFree(m_hTemplate);
    }
}

BOOL CQvxDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    if (IS_INTRESOURCE(lpszTemplateName)) {
        m_nIDD = WORD(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
        if (m_nIDHelp == 0)
            m_nIDHelp = m_nIDD;
    }
    HGLOBAL copy = LoadDialogTemplateWithFont(AfxGetResourceHandle(), lpszTemplateName);
    if (!copy)
        return FALSE;
    // The window keeps nothing of its template once it exists.
    const BOOL created = CreateIndirect(static_cast<LPCDLGTEMPLATE>(::GlobalLock(copy)), pParentWnd);
    ::GlobalUnlock(copy);
    ::GlobalFree(copy);
    return created;
}

BOOL CQvxDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCE(WORD(nIDTemplate)), pParentWnd);
}

BOOL CQvxDialog::OnInitDialog()
{
    // Runs before the base class exchanges data, so that list entries from the resource exist when
    // a value is selected.
    if (!ExecuteDlgInit(MAKEINTRESOURCE(m_nIDD)))
        return FALSE;
    CDialog::OnInitDialog();
    return TRUE;
}

void CQvxDialog::DoDataExchange(CDataExchange*) {}

DWORD CQvxDialog::GetDialogBaseUnits() const
{
    // Four horizontal and eight vertical dialog units make one base unit each way.
    CRect rect(0, 0, 4, 8);
    MapDialogRect(&rect);
    return MAKELONG(WORD(rect.right), WORD(rect.bottom));
}

CString RemoveBracketedParts(const char* text)
{
    // "(" and ")" are single bytes that are never the second byte of a CP932 character.
    CString result;
    const char* p = text;
    while (*p) {
        if (*p == '(') {
            const char* close = std::strchr(p, ')');
            if (close) {
                p = close + 1;
                continue;
            }
        }
        // A "(" without a later ")" also gets here and is kept: "Open(&O)..." becomes "Open...",
        // while "a(b" stays whole.
        result += *p++;
    }
    return result;
}

void CQvxDialog::BuildPopupMenu(CMenu* menu, const UINT* ids, int count)
{
    menu->CreatePopupMenu();
    for (int i = 0; i < count; ++i) {
        CString text;
        if (CWnd* control = GetDlgItem(int(ids[i])))
            control->GetWindowText(text);
        // The entry carries the control's own id, so choosing it sends the command under that id.
        menu->AppendMenu(MF_STRING, ids[i], RemoveBracketedParts(text));
    }
}
