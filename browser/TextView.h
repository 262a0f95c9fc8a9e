#pragma once
// The article text pane of the title window: the static text view with the browser text's font,
// spacing and colours, the one-key browse keys and a context menu.
#include "browser/StaticTextView.h"

class CTextView : public CStaticTextView {
    DECLARE_DYNCREATE(CTextView)
public:
    CTextView();
    ~CTextView() override;

    // TextFont, TextSpacing and TextColor applied to the view.
    void ApplySettings();

protected:
    void OnDraw(CDC* pDC) override;

    DECLARE_MESSAGE_MAP()
};
