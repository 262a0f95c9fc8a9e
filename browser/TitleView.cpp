#include "browser/TitleView.h"

#include "store/ArticleDoc.h"

IMPLEMENT_DYNCREATE(CTitleView, CView)

BEGIN_MESSAGE_MAP(CTitleView, CView)
END_MESSAGE_MAP()

CTitleView::CTitleView() = default;
CTitleView::~CTitleView() = default;

CArticleDoc* CTitleView::GetDocument() const { return dynamic_cast<CArticleDoc*>(m_pDocument); }
void CTitleView::ShowArticle(int) {}
void CTitleView::ClearSelection() {}
BOOL CTitleView::IsSelected(int) { return FALSE; }
void CTitleView::SelectRange(int, int) {}
void CTitleView::Select(int) {}
void CTitleView::DeselectRange(int, int) {}
void CTitleView::Deselect(int) {}
void CTitleView::EnsureVisible(int, BOOL, BOOL) {}
void CTitleView::MoveTo(int, BOOL) {}
void CTitleView::ToggleTreeOrder() {}
void CTitleView::OnUpdateTreeOrder(CCmdUI*) {}
void CTitleView::PrevArticleImmediate() {}
void CTitleView::NextArticleImmediate() {}
void CTitleView::PrevArticle() {}
void CTitleView::NextArticle() {}
void CTitleView::NextArticleExpress() {}
BOOL CTitleView::GoToFirstOrLastMatch(BOOL) { return FALSE; }
void CTitleView::ResetHScroll() {}
void CTitleView::ToggleMark(int, int) {}
void CTitleView::OnVScroll(UINT, UINT, CScrollBar*) {}
void CTitleView::OnDraw(CDC*) {}
