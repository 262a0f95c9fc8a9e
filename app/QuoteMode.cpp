// Which quote mode a reply starts with, and the memory of the mode last chosen.
#include "app/QuilvexApp.h"

namespace {
bool IsQuoteMode(int mode)
{
    return mode >= 0 && mode <= 2;
}
} // namespace

int CQuilvexApp::GetQuoteMode(const char* selectedText) const
{
    if (selectedText && *selectedText) {
        int mode = IncludeDefaultSel;
        if (!IsQuoteMode(mode))
            mode = IncludeOrigMes;
        return mode;
    }
    int mode = IncludeDefaultNosel;
    if (!IsQuoteMode(mode))
        mode = IncludeOrigMes2;
    // Quoting the selection is no choice when nothing is selected.
    if (mode == 1)
        mode = 0;
    return mode;
}

void CQuilvexApp::SetQuoteMode(int mode)
{
    if (mode == 1) {
        IncludeOrigMes = 1;
    } else if (mode == 0 || mode == 2) {
        IncludeOrigMes = mode;
        IncludeOrigMes2 = mode;
    }
}
