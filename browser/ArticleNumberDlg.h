#pragma once
// Dialog 257: the number of the article to go to, 1..65535; and the preset the documents give it,
// the number the reader has selected in the article text of their window.
#include "app/base/QvxDialog.h"
#include "res/resource.h"

class CArticleDoc;

class CArticleNumberDlg : public CQvxDialog {
public:
    enum { IDD = IDD_ARTICLENUMBER };
    static constexpr int kMinNumber = 1;
    static constexpr int kMaxNumber = 65535;

    explicit CArticleNumberDlg(CWnd* pParentWnd = nullptr);

    int m_nNumber = 0; // edit 159; the caller presets it

    // The dialog run for the document, preset with GetPresetNumber: on OK TRUE with the number.
    static BOOL Ask(CArticleDoc* doc, int& number, CWnd* pParentWnd = nullptr);

    // The number of the text selected in the document's active title window, 0 when there is none.
    static int GetPresetNumber(CArticleDoc* doc);
    // The leading decimal number of the text after blanks and line breaks, with its sign; 0 when
    // there is none, and held at the ends of int when too long, so that the range check refuses it.
    static int NumberOfText(const char* text);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
