// CDialog: modeless and modal dialogs of the class library over the dialog manager.
#include "platform/win/CDialog.h"
#include "platform/win/Controls.h"

#include "platform/base/Resources.h"
#include "platform/win/CDC.h"
#include "platform/win/CWinApp.h"
#include "platform/win/CWinThread.h"
#include "platform/win/WindowBackend.h"

#include <cstring>
#include <string>
#include <utility>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOKButton)
    ON_COMMAND(IDCANCEL, OnCancelButton)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

// The dialog procedure of every CDialog: the message map has had its turn before DefDlgProc
// calls this, so only WM_INITDIALOG is left to route.
INT_PTR AfxDlgProc(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    // OnInitDialog's result goes back to the dialog manager: TRUE lets it place the initial focus,
    // FALSE leaves the focus where the handler put it. The lookup needs the object tied to the
    // window by now, hence the hook in CreateFromTemplate.
    if (message == WM_INITDIALOG)
        if (CDialog* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd)))
            return dialog->OnInitDialog();
    return FALSE;
}

// A null name counts as a missing resource, so Create returns FALSE, DoModal returns -1 and
// ExecuteDlgInit has nothing to do.
const ResourceEntry* FindTemplate(WORD type, LPCTSTR name)
{
    return name ? FindResourceEntry(type, name) : nullptr;
}

} // namespace

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_lpszTemplateName(MAKEINTRESOURCE(WORD(nIDTemplate))), m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : m_pParentWnd(pParentWnd)
{
    // An integer resource is an id packed into the pointer value and must not be read as text. A
    // real name is copied first, and the pointer then refers to the copy, so the caller's buffer
    // may go away before Create or DoModal looks the template up.
    if (IS_INTRESOURCE(lpszTemplateName)) {
        m_lpszTemplateName = lpszTemplateName;
        m_nIDHelp = UINT(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    } else {
        m_strTemplateName = lpszTemplateName;
        m_lpszTemplateName = m_strTemplateName;
    }
}

// By now the derived part of the object is gone, so a derived class that needs its own overrides
// during destruction must destroy the window earlier.
CDialog::~CDialog()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDialog::CreateFromTemplate(LPCDLGTEMPLATE lpDialogTemplate, HWND hWndParent)
{
    // The hook ties the new window to this object while it is being created, so WM_INITDIALOG,
    // sent before the call below returns, already finds it. It is removed straight afterwards so
    // that no later window is taken for this one.
    AfxHookWindowCreate(this);
    HWND hwnd =
        ::CreateDialogIndirectParam(AfxGetInstanceHandle(), lpDialogTemplate, hWndParent, &AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    if (!hwnd && m_hWnd) // the template's controls failed after the dialog itself was made
        Detach();
    return hwnd != nullptr;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCE(WORD(nIDTemplate)), pParentWnd);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    if (IS_INTRESOURCE(lpszTemplateName)) {
        m_lpszTemplateName = lpszTemplateName;
        // A help id set earlier, by the constructor or by the caller, wins over the template's id.
        if (m_nIDHelp == 0)
            m_nIDHelp = UINT(reinterpret_cast<ULONG_PTR>(lpszTemplateName));
    } else {
        m_strTemplateName = lpszTemplateName;
        m_lpszTemplateName = m_strTemplateName;
    }
    const ResourceEntry* entry = FindTemplate(RT_DIALOG, m_lpszTemplateName);
    if (!entry)
        return FALSE;
    return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(entry->data), pParentWnd);
}

// A null parent keeps the one given to the constructor. If that has no window either, the
// application's main window becomes the owner.
BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!parent)
        if (CWnd* main = AfxGetMainWnd())
            parent = main->m_hWnd;
    return CreateFromTemplate(lpDialogTemplate, parent);
}

// Only the pointer is stored, so the template's memory must stay valid until DoModal has created
// the window. DoModal prefers it to a named resource.
BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    m_lpDialogTemplate = lpDialogTemplate;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    return TRUE;
}

// Fills in either the id or the name; a dialog built purely from a template in memory has neither.
ModalDialogInfo CDialog::DescribeForHook() const
{
    ModalDialogInfo info;
    if (m_lpszTemplateName && IS_INTRESOURCE(m_lpszTemplateName))
        info.templateId = UINT(reinterpret_cast<ULONG_PTR>(m_lpszTemplateName));
    else if (m_lpszTemplateName)
        info.templateName = m_lpszTemplateName;
    info.helpId = m_nIDHelp;
    return info;
}

// Creates the dialog as a modeless window, disables its owner and runs a message loop until
// EndDialog. Returns -1 when the template is not found or the window cannot be created.
INT_PTR CDialog::DoModal()
{
    LPCDLGTEMPLATE dialogTemplate = m_lpDialogTemplate;
    if (!dialogTemplate) {
        const ResourceEntry* entry = FindTemplate(RT_DIALOG, m_lpszTemplateName);
        if (!entry)
            return -1;
        dialogTemplate = reinterpret_cast<LPCDLGTEMPLATE>(entry->data);
    }
    HWND parent = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!parent)
        if (CWnd* main = AfxGetMainWnd())
            parent = main->m_hWnd;
    // The root window is taken because a child may have been named as parent, and disabling only
    // that child would leave the rest of its top-level window usable.
    if (parent)
        parent = ::GetAncestor(parent, GA_ROOT);
    // An owner that is already disabled, for instance by an outer modal dialog, is left alone here
    // and is not enabled at the end, so the outer dialog stays modal.
    const bool enableParent = parent && ::IsWindowEnabled(parent);
    if (enableParent)
        ::EnableWindow(parent, FALSE);
    m_hWndDisabledOwner = enableParent ? parent : nullptr;

    m_nModalResult = -1;
    // Set before creation so that EndDialog called from OnInitDialog is recognised as ending a
    // modal dialog; the test after creation then skips showing it and running the loop.
    m_nFlags |= WF_CONTINUEMODAL;
    // Runs on both the normal and the exception path. The owner is enabled before the dialog is
    // hidden and destroyed, because a disabled window cannot take the activation and another
    // program's window might get it. Enabling it again after EndDialog did so is harmless.
    auto restore = [&] {
        m_hWndDisabledOwner = nullptr;
        if (enableParent)
            ::EnableWindow(parent, TRUE);
        if (m_hWnd) {
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
            if (parent && ::GetActiveWindow() == m_hWnd)
                ::SetActiveWindow(parent);
            DestroyWindow();
        }
        m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
    };
    try {
        if (CreateFromTemplate(dialogTemplate, parent)) {
            if (m_nFlags & WF_CONTINUEMODAL) {
                ShowWindow(SW_SHOWNORMAL);
                ModalDialogInfo info = DescribeForHook();
                NotifyModalDialog(m_hWnd, info);
                // Tested again because the notified hook may itself have ended the dialog.
                if (m_nFlags & WF_CONTINUEMODAL) {
                    DWORD flags = (GetStyle() & DS_NOIDLEMSG) ? MLF_NOIDLEMSG : 0;
                    try {
                        RunModalLoop(flags);
                    } catch (const CLoopStalled& stalled) {
                        // The text is built here, while the window still exists; the outer handler
                        // destroys it in restore before passing the exception on.
                        throw CLoopStalled("modal dialog " + DescribeDialog(m_hWnd, info) + ": " +
                                           stalled.what());
                    }
                }
            }
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return m_nModalResult;
}

// For a modal dialog this only stops the loop and hides the window; DoModal destroys it
// afterwards. Taking the owner out of m_hWndDisabledOwner means a second call does not enable it
// again.
void CDialog::EndDialog(int nResult)
{
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    // The owner is enabled before the dialog hides, so the activation (and with it the keyboard
    // focus) goes back to it rather than to no window at all.
    if (HWND owner = std::exchange(m_hWndDisabledOwner, nullptr); owner && ::IsWindow(owner))
        ::EnableWindow(owner, TRUE);
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog()
{
    // List and combo box strings go in before UpdateData, so that the exchange can select entries
    // by index or text.
    if (m_lpszTemplateName)
        ExecuteDlgInit(m_lpszTemplateName);
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return; // the failing control has the focus and the user has been told
    EndDialog(IDOK);
}

// Nothing is read from the controls, so the members keep the values they had.
void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    // The controls' notifications while their contents change are not the user's doing.
    AFX_THREAD_STATE* state = AfxGetThreadState();
    // The previous value is put back on every way out, so an UpdateData nested inside another does
    // not lift the outer one's lockout.
    HWND oldLockout = state->m_hLockoutNotifyWindow;
    state->m_hLockoutNotifyWindow = m_hWnd;
    BOOL ok = FALSE;
    try {
        DoDataExchange(&dx);
        ok = TRUE;
    } catch (CUserException&) {
        // A failed validation ends the exchange at that control; members exchanged before it keep
        // their new values.
        ok = FALSE;
    } catch (...) {
        state->m_hLockoutNotifyWindow = oldLockout;
        throw;
    }
    state->m_hLockoutNotifyWindow = oldLockout;
    return ok;
}

BOOL CDialog::ExecuteDlgInit(LPCTSTR lpszResourceName)
{
    const ResourceEntry* entry = FindTemplate(RT_DLGINIT, lpszResourceName);
    return entry ? ExecuteDlgInit(entry->data, entry->size) : TRUE;
}

// Each entry is a WORD control id, a WORD message, a DWORD length and that many bytes of text, all
// little-endian; id 0 ends the list. An entry with the 4 bytes of "Red" and its terminator takes 8
// + 4 = 12 bytes. Entries before a damaged one have already been sent.
BOOL CDialog::ExecuteDlgInit(const void* lpResource, size_t size)
{
    const BYTE* data = static_cast<const BYTE*>(lpResource);
    if (!data)
        return TRUE;
    auto word = [&](size_t at) { return WORD(data[at] | (data[at + 1] << 8)); };
    BOOL ok = TRUE;
    size_t pos = 0;
    // Two bytes are enough to go on, since the terminator is a lone WORD without the rest of a
    // header.
    while (pos + 2 <= size) {
        WORD id = word(pos);
        if (id == 0)
            break;
        if (pos + 8 > size)
            return FALSE; // damaged: an entry cut short
        UINT message = word(pos + 2);
        DWORD length = DWORD(word(pos + 4)) | (DWORD(word(pos + 6)) << 16);
        pos += 8;
        // Comparing with the remainder avoids the overflow that pos + length could cause; pos is
        // at most size here, so the subtraction cannot wrap.
        if (length > size - pos)
            return FALSE;
        // The copy guarantees a terminator even if the data has none, and the text is then cut at
        // its first zero byte.
        std::string text(reinterpret_cast<const char*>(data + pos), length);
        text.resize(std::strlen(text.c_str()));
        pos += length;
        if (message == WIN16_LB_ADDSTRING)
            message = LB_ADDSTRING;
        else if (message == WIN16_CB_ADDSTRING)
            message = CB_ADDSTRING;
        HWND control = ::GetDlgItem(m_hWnd, id);
        if (!control) {
            // A missing control makes the result FALSE, but the remaining entries are still
            // carried out.
            ok = FALSE;
            continue;
        }
        LRESULT result = ::SendMessage(control, message, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if ((message == LB_ADDSTRING || message == CB_ADDSTRING) && result < 0)
            ok = FALSE; // LB_ERR, CB_ERR or out of space
    }
    return ok;
}

void CDialog::NextDlgCtrl() const
{
    HWND next = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE);
    if (next)
        ::SetFocus(next);
}

void CDialog::PrevDlgCtrl() const
{
    HWND previous = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE);
    if (previous)
        ::SetFocus(previous);
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (pWndCtrl && pWndCtrl->m_hWnd)
        ::SetFocus(pWndCtrl->m_hWnd);
}

void CDialog::SetDefID(UINT nID)
{
    ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0);
}

// The low word is the default button's id and the high word is DC_HASDEFID; the whole value is 0
// when there is no default button.
DWORD CDialog::GetDefID() const
{
    return DWORD(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0));
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
    ::MapDialogRect(m_hWnd, lpRect);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // Keys and mouse input of the dialog and its controls; the rest is dispatched as usual.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    // Handles Tab, arrows, Enter and Esc. TRUE means the message has been processed and must not
    // be dispatched again.
    return ::IsDialogMessage(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Control notifications stay with the dialog, as do ids from 0xF000 up: 0xEFFF may still be
    // passed on, 0xF000 may not.
    if ((nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) || !IS_COMMAND_ID(nID) || nID >= 0xF000)
        return FALSE;
    // Unhandled commands go to the owner, then to the application.
    CWnd* owner = GetParent();
    if (owner && owner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

HBRUSH AfxDialogCtlColor(CWnd* dialog, CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    LRESULT result = 0;
    // The dialog's own background request has pWnd equal to dialog and is not reflected, only
    // those of its controls.
    if (pWnd && pWnd != dialog && pWnd->SendChildNotifyLastMsg(&result))
        return reinterpret_cast<HBRUSH>(result);
    return AfxDialogBackground(pDC->m_hDC, nCtlColor);
}

HBRUSH CDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // A null brush means no colour was chosen, and default processing supplies one.
    if (HBRUSH brush = AfxDialogCtlColor(this, pDC, pWnd, nCtlColor))
        return brush;
    return reinterpret_cast<HBRUSH>(Default());
}
