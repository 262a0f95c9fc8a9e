#include "browser/TextView.h"

IMPLEMENT_DYNCREATE(CTextView, CStaticTextView)

BEGIN_MESSAGE_MAP(CTextView, CStaticTextView)
END_MESSAGE_MAP()

CTextView::CTextView() = default;
CTextView::~CTextView() = default;

void CTextView::ApplySettings() {}
void CTextView::OnDraw(CDC* pDC) { CStaticTextView::OnDraw(pDC); }
