#pragma once
// A stored font choice: face, size in tenths of a point and two style flags. SETTING.DAT keeps it
// in its text form; windows turn it into a LOGFONT when they create their font.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/win/WinGdi.h"

class CFontSetting : public CObject {
public:
    // The default font: "FixedSys" at the system's size on screens wider than 800 pixels, else
    // 9-point "ＭＳ ゴシック".
    CFontSetting();
    // From the text form "0,size,bold,italic,face"; a text not of that form gives an empty face
    // (and size, bold and italic 0).
    explicit CFontSetting(const char* text);
    CFontSetting(const CFontSetting& other) = default;
    CFontSetting& operator=(const CFontSetting& other) = default;
    ~CFontSetting() override;

    CString Format() const;
    void GetLogFont(LOGFONT* logFont) const;

    CString m_strFace;
    LONG m_nSize = 0; // tenths of a point; 0 lets the system choose the height
    BYTE m_bBold = 0;
    BYTE m_bItalic = 0;
};
