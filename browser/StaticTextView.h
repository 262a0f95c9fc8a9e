#pragma once
// The read-only text pane of the title windows: one article or one mail as display lines of at most
// 80 columns, with a caret, a keyboard and mouse selection, copy, and the attachment notice of a
// mail. The title window's lower pane is its derived CTextView.
#include "platform/win/CView.h"

class CFile;
class CMimeMessage;

class CStaticTextView : public CView {
    DECLARE_DYNCREATE(CStaticTextView)
public:
    CStaticTextView();
    ~CStaticTextView() override;

    // Replaces the lines by the text; scroll position, caret and anchor back to the top.
    BOOL SetText(const char* text);
    // Parses the stored mail at (offset, length) of the open file, shows it and, when it has
    // attached files, hands the notice to the frame's attachment bar.
    BOOL SetMailMessage(CFile* file, DWORD offset, DWORD length);
    // Shows the held mail again (HideEncodedText may have changed).
    BOOL RefreshMessage();
    // FALSE without a selection, or after message 10140 when it is too large.
    BOOL GetSelectedText(CString& text);
    CString GetLine(int line);
    CString GetLineWithBreak(int line);
    // Acts as the Page Down (Page Up) key and says TRUE, or says FALSE when the page already shows
    // the end (the start) with the caret on it.
    BOOL PageDown();
    BOOL PageUp();
    BOOL SetLineSpacing(double spacing);
    // Lets the held mail go and hides the frame's attachment bar.
    void Clear();

protected:
    void OnDraw(CDC* pDC) override;

    DECLARE_MESSAGE_MAP()
};
