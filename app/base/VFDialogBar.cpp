/*
 * Creates the bar from a temporary template copy, freed whether or not creation succeeds. The
 * template name is passed along because the copy does not tell which resource it came from.
 */
#include "app/base/VFDialogBar.h"

#include "app/base/DialogTemplate.h"

IMPLEMENT_DYNCREATE(CVFDialogBar, CDialogBar)

BOOL CVFDialogBar::Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID)
{
    HGLOBAL copy = LoadDialogTemplateWithFont(AfxGetResourceHandle(), lpszTemplateName);
    if (!copy)
        return FALSE;
    // The bar keeps nothing of the copy once its window exists.
    const BOOL created = CreateIndirect(pParentWnd, static_cast<LPCDLGTEMPLATE>(::GlobalLock(copy)), nStyle,
                                        nID, lpszTemplateName);
    ::GlobalUnlock(copy);
    ::GlobalFree(copy);
    return created;
}

// Exchanges nothing unless a derived bar overrides it.
void CVFDialogBar::DoDataExchange(CDataExchange*) {}
