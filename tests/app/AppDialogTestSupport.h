#pragma once
// What the tests of the application's own dialogs share: a run on the manual clock with an
// application object, and a person's clicks and typing handled at once, so a test can look at the
// dialog between two of them.
#include "app/QuilvexApp.h"
#include "platform/os/Clock.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Controls.h"
#include "platform/win/WinUser.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// The click, and whatever it leads to (message boxes, dialogs over this one), handled now.
inline void ClickNow(HWND dialog, int id)
{
    Click(dialog, id);
    PumpPending();
}

// The control's text replaced as a person would: select all, type over it.
inline void TypeInto(HWND dialog, int id, const char* text)
{
    HWND control = GetDlgItem(dialog, id);
    SetFocus(control);
    SendMessage(control, EM_SETSEL, 0, -1);
    if (*text)
        TypeKeys(text);
    else
        PressKey(VK_BACK);
    PumpPending();
}

inline bool IsShown(HWND dialog, int id)
{
    return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE;
}

inline std::string ControlText(HWND dialog, int id)
{
    return std::string(WindowText(GetDlgItem(dialog, id)));
}

// The lines of a list box, in order.
inline std::vector<std::string> ListBoxLines(HWND dialog, int id)
{
    std::vector<std::string> lines;
    const int count = int(SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0));
    for (int line = 0; line < count; ++line) {
        char buffer[256] = {};
        SendDlgItemMessage(dialog, id, LB_GETTEXT, WPARAM(line), LPARAM(buffer));
        lines.emplace_back(buffer);
    }
    return lines;
}
// The selected line of a single-selection list box, LB_ERR for none.
inline int ListBoxSelection(HWND dialog, int id)
{
    return int(SendDlgItemMessage(dialog, id, LB_GETCURSEL, 0, 0));
}
// The lines of a combo box's list, in order.
inline std::vector<std::string> ComboLines(HWND dialog, int id)
{
    std::vector<std::string> lines;
    const int count = int(SendDlgItemMessage(dialog, id, CB_GETCOUNT, 0, 0));
    for (int line = 0; line < count; ++line) {
        char buffer[512] = {};
        SendDlgItemMessage(dialog, id, CB_GETLBTEXT, WPARAM(line), LPARAM(buffer));
        lines.emplace_back(buffer);
    }
    return lines;
}
// The combo box's chosen line, empty for none.
inline std::string ChosenComboLine(HWND dialog, int id)
{
    const int chosen = int(SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0));
    char buffer[512] = {};
    if (chosen >= 0)
        SendDlgItemMessage(dialog, id, CB_GETLBTEXT, WPARAM(chosen), LPARAM(buffer));
    return buffer;
}
// The line starting with text chosen as a person chooses it, the dialog told of the change.
inline void ChooseComboLine(HWND dialog, int id, const char* text)
{
    SendDlgItemMessage(dialog, id, CB_SELECTSTRING, WPARAM(-1), LPARAM(text));
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(GetDlgItem(dialog, id)));
    PumpPending();
}
// The texts of a tab control's tabs, in order.
inline std::vector<std::string> TabTexts(HWND dialog, int id)
{
    std::vector<std::string> texts;
    const int count = int(SendDlgItemMessage(dialog, id, TCM_GETITEMCOUNT, 0, 0));
    for (int tab = 0; tab < count; ++tab) {
        char buffer[256] = {};
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = sizeof buffer;
        SendDlgItemMessage(dialog, id, TCM_GETITEM, WPARAM(tab), LPARAM(&item));
        texts.emplace_back(buffer);
    }
    return texts;
}
// The message ids of the boxes shown, in order.
inline std::vector<UINT> MessageIds(const CMessageBoxResponder& boxes)
{
    std::vector<UINT> ids;
    for (const MessageBoxRequest& request : boxes.Shown())
        ids.push_back(request.messageId);
    return ids;
}

class AppDialogTest : public ::testing::Test {
protected:
    void TearDown() override { DiscardPendingMessages(); }

    CManualClock m_clock{1000};
    CScopedClock m_scopedClock{m_clock};
    CQuilvexApp m_app;
    CLoopClockDriver m_driver{60000};
};
