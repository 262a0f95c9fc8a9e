#pragma once
// The upload wizard (dialog 140) a room's reservation command opens, in the least form that stands
// until the editor's wizard is built: it keeps what it is given and answers as cancelled, so nothing
// is reserved. The room download dialog (144) is areas/KiosaDownloadDlg.
#include "platform/base/CString.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Types.h"

class CUpWizardDlg {
public:
    // The room, the answered message's fields (empty without a single selected message), its text,
    // the text selected in the room's text pane and the area's three (ID, handle) pairs.
    void SetTarget(const CString& area, const CString& room, const CString& number, const CString& id,
                   const CString& handle, const CString& title, const CString& text,
                   const CString& selectedText, const CString& id1, const CString& handle1,
                   const CString& id2, const CString& handle2, const CString& id3, const CString& handle3)
    {
        const CString values[kTargetCount] = {area,         room, number,  id,  handle,  title, text,
                                              selectedText, id1,  handle1, id2, handle2, id3,   handle3};
        for (int i = 0; i < kTargetCount; ++i)
            m_strTarget[i] = values[i];
    }
    INT_PTR DoModal() { return IDCANCEL; }

    // In SetTarget's order.
    static constexpr int kTargetCount = 14;
    CString m_strTarget[kTargetCount];
};
