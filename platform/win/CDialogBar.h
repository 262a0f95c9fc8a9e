#pragma once
// The class library's dialog bar: a control bar that is a child dialog made from a dialog
// template, keeping the size of its template at its edge. Its controls' commands go to the frame
// (the bar's owner) and their update handlers run through the frame's routing when the loop goes
// idle, so a frame that has no handler for a control's id gets it disabled.
#include "platform/base/Resources.h"
#include "platform/win/CControlBar.h"
#include "platform/win/WinUser.h"

class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar();
    ~CDialogBar() override;

    // The bar from the dialog resource lpszTemplateName (a name or MAKEINTRESOURCE of an id): the
    // child style added, nStyle's CBRS_ bits kept as the bar style, the template's size as the
    // default size, the template's dialog-initialisation data run, then shown. A derived bar that
    // builds its window from a copy of the template (another font, say) overrides this and calls
    // CreateIndirect with its copy and the name; it may release the copy once CreateIndirect
    // returns. (Declare `using CDialogBar::Create;` there to keep the id form at hand.)
    virtual BOOL Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID);
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
    {
        return Create(pParentWnd, MAKEINTRESOURCE(WORD(nIDTemplate)), nStyle, nID);
    }
    // The same from a template in memory. lpszInitName names the resource whose
    // dialog-initialisation data is run (nullptr: none). FALSE when the window or that data fails;
    // no window is left then.
    BOOL CreateIndirect(CWnd* pParentWnd, LPCDLGTEMPLATE lpTemplate, UINT nStyle, UINT nID,
                        LPCTSTR lpszInitName = nullptr);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // Each child control through a CCmdUI that enables, checks and labels the control.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    CSize m_sizeDefault{0, 0};
};
