#pragma once
// Where the main window was and which of its bars showed: FRAME.DAT, a text file of key=value lines.
#include "platform/base/CObject.h"

class CFramePlacement : public CObject {
public:
    CFramePlacement() = default;

    // Fields without a line keep their values; FALSE when the file cannot be opened.
    BOOL Load(const char* path);
    // Writes the nine keys (never BUTTONSIZE); FALSE when the file cannot be opened.
    BOOL Save(const char* path) const;

    LONG m_nLeft = 0;
    LONG m_nTop = 0;
    LONG m_nRight = 0;
    LONG m_nBottom = 0;
    LONG m_nIconic = 0;
    LONG m_nMaximized = 0;
    LONG m_nToolBar = 1;
    LONG m_nStatusBar = 1;
    LONG m_nWalkBar = 1; // the walk-bar switch
    LONG m_nButtonSize = 0;
};
