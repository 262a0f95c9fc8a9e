#pragma once
// An icon that opens one area's title window: a BBS theme, a clipping holder, a mail area ...
#include "browser/IconArray.h"

class CDocumentIconData : public CIconData {
    DECLARE_SERIAL(CDocumentIconData)
public:
    CDocumentIconData() = default;
    CDocumentIconData(UINT iconId, const char* area, const char* room)
        : CIconData(iconId), m_strArea(area), m_strRoom(room)
    {
    }
    void Serialize(CArchive& ar) override;
    // Opens (or activates) the area's title window.
    void Execute() override;
    // The area's display name and the room's, as the window title shows them.
    CString GetCaption() const override;
    BOOL CanDelete() const override { return TRUE; }

    CString m_strArea; // "BBS", "CLIP", "MAIL" ...
    CString m_strRoom; // a BBS log or clipping holder name, a mail area's user ID ...
};
