#pragma once
// The base of the selector windows' views: a form made from its template rewritten with the dialog
// font, painted gray while the gray-form flag is set, whose listed controls keep their designed
// distance from the bottom edge as the window is sized.
#include "platform/win/CFormView.h"

// One anchored control: bit 0 of the flags stretches it (its bottom follows the bottom edge, its top
// stays), otherwise it moves (its size stays, its top follows the bottom edge).
struct GrayFormAnchor {
    UINT nID;
    UINT nFlags;
};
constexpr UINT kGrayFormStretch = 1;
constexpr UINT kGrayFormMove = 0;
constexpr COLORREF kGrayFormColor = RGB(192, 192, 192);

class CGrayFormView : public CFormView {
    DECLARE_DYNAMIC(CGrayFormView)
public:
    // The table belongs to the derived class (a static array) and is never copied.
    CGrayFormView(UINT nIDTemplate, int nAnchors, const GrayFormAnchor* pAnchors);
    ~CGrayFormView() override;

    // The form from the rewritten copy of the template; FALSE when no window could be made.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;
    // The frame takes the form's size, then the anchored controls' distances are measured.
    void OnInitialUpdate() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    // The form's background gray while gray forms are on.
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    void MeasureAnchors();
    void PlaceAnchors(int cy);
    CRect GetControlRect(UINT nID) const;

    UINT m_nIDTemplate;
    int m_nAnchors;
    const GrayFormAnchor* m_pAnchors;
    int* m_pDistances = nullptr;
    // Set until the distances are measured: the frame sizes the view while it is being built.
    BOOL m_bLayoutLocked = TRUE;
    HBRUSH m_hGrayBrush = nullptr;
};
