#pragma once
// The class library's form view: a view whose window is made from a dialog template, a child of
// the frame with the template's controls on it.
#include "platform/win/CView.h"

struct DLGTEMPLATE;
class CDataExchange;

class CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT nIDTemplate);
    explicit CFormView(LPCTSTR lpszTemplateName);
    // A template in memory, which must outlive the view's window creation.
    explicit CFormView(const DLGTEMPLATE* lpTemplate);

    // The template's window as the frame's pane; the template must be a child's (WS_CHILD). A
    // missing or refused template fails, and the view is deleted as any failed view is.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;
    void OnDraw(CDC*) override {}
    // The members into the controls, then the scrollable size is the form's size as created.
    void OnInitialUpdate() override;
    // As a dialog's: FALSE when a control's value failed validation (the user has been told).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // Remembers the control of the form that has the focus, which gets it back when the view is
    // activated again; FALSE when the focus is not on one of its controls.
    BOOL SaveFocusControl();
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    // The controls move with the form as it scrolls.
    void OnScrolledBy(int dx, int dy) override;
    // The dialogs' background of SetDialogBkColor, as a dialog has it.
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    LPCTSTR m_lpszTemplateName = nullptr;
    const DLGTEMPLATE* m_lpTemplate = nullptr;
    HWND m_hWndFocus = nullptr; // the control SaveFocusControl remembered
};
