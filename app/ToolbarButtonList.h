#pragma once
// The main frame's configurable toolbar: which of the 41 command buttons show, in which order,
// with separators, at the standard or the large size. Stored in TOOLBAR.DAT.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

struct ToolbarButton {
    DWORD nCommandId;
    const char* pszText; // menu and command, shown by the customisation dialog
};

class CToolbarButtonList : public CObject {
public:
    static constexpr int kButtonCount = 41; // the table; an entry's position is its image
    static constexpr int kMaxLayout = 64;
    static constexpr int kSeparator = -1;
    static constexpr int kDefaultLayoutCount = 26;
    static const ToolbarButton s_buttons[kButtonCount];
    static const int s_defaultLayout[kDefaultLayoutCount];

    CToolbarButtonList();

    // -1 for 0 (a separator); the first entry with the id; 0 for an id the table does not hold.
    static int GetIndexOfCommand(DWORD nCommandId);
    // 0 outside the table (separators included).
    static DWORD GetCommandId(int index);
    // Empty outside the table.
    static CString GetButtonText(int index);

    // TOOLBAR.DAT, or the default layout when it cannot be loaded (the size stays as it was).
    void LoadOrDefault();
    BOOL Save();
    void SetDefaultLayout();
    void Serialize(CArchive& ar) override;

    // Button and image sizes of the size in force (0 standard, 1 large).
    SIZE GetButtonDimensions() const;
    SIZE GetImageDimensions() const;
    UINT GetBitmapId() const;

    int m_layout[kMaxLayout];
    LONG m_nLayoutCount = 0;
    LONG m_nButtonSize = 0;
};
