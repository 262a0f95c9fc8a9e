/*
 * Reads and writes the main window's placement as text lines of a key and a decimal number. One
 * table pairs each key with a member of the class; Load searches it for every line and Save walks
 * it from the top, so its order is also the order of the written file.
 */
#include "app/FramePlacement.h"

#include "core/ShareFile.h"
#include "platform/base/FormatArgs.h"

#include <cstring>

namespace {

struct Key {
    // Includes the "=", so that a key matches only when the whole word before the sign does.
    const char* name;
    LONG CFramePlacement::*field;
};

// The order of the file; BUTTONSIZE is read but never written.
constexpr Key kKeys[] = {
    {"LEFT=", &CFramePlacement::m_nLeft},       {"TOP=", &CFramePlacement::m_nTop},
    {"RIGHT=", &CFramePlacement::m_nRight},     {"BOTTOM=", &CFramePlacement::m_nBottom},
    {"ICONIC=", &CFramePlacement::m_nIconic},   {"MAXIMIZED=", &CFramePlacement::m_nMaximized},
    {"TOOLBAR=", &CFramePlacement::m_nToolBar}, {"STATUSBAR=", &CFramePlacement::m_nStatusBar},
    {"WALKBAR=", &CFramePlacement::m_nWalkBar}, {"BUTTONSIZE=", &CFramePlacement::m_nButtonSize},
};
// Save stops after this many table entries, which is why BUTTONSIZE has to stay last.
constexpr size_t kWrittenKeys = 9;

// A decimal number with an optional sign; what follows it is ignored, and a number too large for
// 32 bits keeps its lowest bits rather than overflowing.
LONG ParseDecimal(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    // Unsigned, so that excess digits wrap in a defined way: "4294967297" gives 1. "-12abc" gives
    // -12, and text without digits gives 0.
    DWORD value = 0;
    while (*p >= '0' && *p <= '9')
        value = value * 10 + DWORD(*p++ - '0');
    return LONG(negative ? DWORD(0) - value : value);
}

} // namespace

BOOL CFramePlacement::Load(const char* path)
{
    CTextFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return FALSE;
    CString line;
    while (file.ReadLine(line, 255)) {
        // A line that matches no key is skipped, and for a repeated key the last line wins.
        for (const Key& key : kKeys) {
            size_t length = std::strlen(key.name);
            if (std::strncmp(line, key.name, length) == 0)
                this->*key.field = ParseDecimal(static_cast<const char*>(line) + length);
        }
    }
    file.Close();
    return TRUE;
}

BOOL CFramePlacement::Save(const char* path) const
{
    CTextFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText))
        return FALSE;
    try {
        for (size_t i = 0; i < kWrittenKeys; ++i)
            file.WriteString(FormatToStdString("%s%ld\n", kKeys[i].name, this->*kKeys[i].field).c_str());
        // Closed inside the try, since a failed write may show only when buffered text is flushed;
        // that too returns FALSE.
        file.Close();
    } catch (CFileException&) {
        file.Abort();
        return FALSE;
    }
    return TRUE;
}
