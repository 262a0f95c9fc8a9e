#include "core/FontSetting.h"
#include "platform/base/Mbcs.h"
#include <cstring>
#include <limits>

namespace {

// The C library's base-10 strtol as Win32 has it (32-bit long): leading white space and a sign, then
// digits, clamped to the LONG range. Without digits nothing is converted and end is the start.
// Written out because the C library's own would see CP932 bytes under the user's locale.
LONG ReadLong(const char* start, const char** end)
{
    const char* p = start;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (*p < '0' || *p > '9') {
        *end = start;
        return 0;
    }
    constexpr long long kLimit = std::numeric_limits<LONG>::max();
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        if (value <= kLimit + 1)
            value = value * 10 + (*p - '0');
    }
    *end = p;
    if (negative)
        return value > kLimit ? std::numeric_limits<LONG>::min() : LONG(-value);
    return value > kLimit ? std::numeric_limits<LONG>::max() : LONG(value);
}

// Reads one number that must be followed directly by ","; moves p past the comma.
bool ReadField(const char*& p, LONG& value)
{
    const char* end = nullptr;
    value = ReadLong(p, &end);
    if (*end != ',')
        return false;
    p = end + 1;
    return true;
}

} // namespace

CFontSetting::CFontSetting()
{
    if (GetSystemMetrics(SM_CXSCREEN) > 800) {
        m_strFace = "FixedSys";
        m_nSize = 0;
    } else {
        m_strFace = "ＭＳ ゴシック";
        m_nSize = 90;
    }
}

CFontSetting::CFontSetting(const char* text)
{
    const char* p = text ? text : "";
    LONG lead = 0, size = 0, bold = 0, italic = 0;
    if (!ReadField(p, lead) || lead != 0 || !ReadField(p, size) || !ReadField(p, bold) ||
        !ReadField(p, italic))
        return;
    m_strFace = p;
    m_nSize = size;
    m_bBold = BYTE(bold);
    m_bItalic = BYTE(italic);
}

CFontSetting::~CFontSetting() = default;

CString CFontSetting::Format() const
{
    CString text;
    text.Format("0,%d,%d,%d,%s", m_nSize, int(m_bBold), int(m_bItalic), m_strFace);
    return text;
}

void CFontSetting::GetLogFont(LOGFONT* logFont) const
{
    std::memset(logFont, 0, sizeof(LOGFONT));
    HDC dc = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    DeleteDC(dc);
    // Negative: a character height, not a cell height. C++ division truncates toward zero, as the
    // height rule wants; 64 bits keep a huge stored size from overflowing.
    const long long height = static_cast<long long>(m_nSize) * dpi / -720;
    logFont->lfHeight = LONG(height < std::numeric_limits<LONG>::min()   ? std::numeric_limits<LONG>::min()
                             : height > std::numeric_limits<LONG>::max() ? std::numeric_limits<LONG>::max()
                                                                         : height);
    logFont->lfWeight = m_bBold ? FW_BOLD : FW_NORMAL;
    logFont->lfItalic = m_bItalic;
    logFont->lfCharSet = SHIFTJIS_CHARSET;
    // A face too long for the field is cut at a character boundary, never inside a double-byte one.
    const char* face = m_strFace;
    int length = 0;
    while (face[length] != '\0') {
        const int step = _ismbblead(BYTE(face[length])) && face[length + 1] != '\0' ? 2 : 1;
        if (length + step > LF_FACESIZE - 1)
            break;
        length += step;
    }
    std::memcpy(logFont->lfFaceName, face, size_t(length));
    logFont->lfFaceName[length] = '\0';
}
