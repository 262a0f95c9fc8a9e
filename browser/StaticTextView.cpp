#include "browser/StaticTextView.h"

IMPLEMENT_DYNCREATE(CStaticTextView, CView)

BEGIN_MESSAGE_MAP(CStaticTextView, CView)
END_MESSAGE_MAP()

CStaticTextView::CStaticTextView() = default;
CStaticTextView::~CStaticTextView() = default;

BOOL CStaticTextView::SetText(const char*) { return TRUE; }
BOOL CStaticTextView::SetMailMessage(CFile*, DWORD, DWORD) { return TRUE; }
BOOL CStaticTextView::RefreshMessage() { return TRUE; }
BOOL CStaticTextView::GetSelectedText(CString&) { return FALSE; }
CString CStaticTextView::GetLine(int) { return CString(); }
CString CStaticTextView::GetLineWithBreak(int) { return CString(); }
BOOL CStaticTextView::PageDown() { return FALSE; }
BOOL CStaticTextView::PageUp() { return FALSE; }
BOOL CStaticTextView::SetLineSpacing(double) { return TRUE; }
void CStaticTextView::Clear() {}
void CStaticTextView::OnDraw(CDC*) {}
