/*
 * Reads a group forum's room line and prompt, and carries a fresh line into the forum's record.
 */
#include "areas/KiosaRoomLine.h"

#include "app/QuilvexApp.h"
#include "areas/AreaSession.h"
#include "core/TextUtils.h"
#include "store/KiosaList.h"

namespace {

constexpr int kUnreadColumn = 12;

} // namespace

CKiosaData* FindKiosaRecord(const CString& name)
{
    const CQuilvexApp* app = GetQuilvexApp();
    return app && app->m_pKiosaList ? app->m_pKiosaList->FindByName(name) : nullptr;
}

BOOL IsKiosaReadingIdLoggedIn(const CKiosaData* kiosa)
{
    const CQuilvexApp* app = GetQuilvexApp();
    return kiosa && app && kiosa->m_strID1 == app->m_strCurrentID;
}

LONG GetKiosaUnreadCount(const CString& line)
{
    // A 12-byte line ends before the count; a 13-byte one leaves a single byte to parse.
    if (line.GetLength() <= kUnreadColumn)
        return 0;
    return LONG(LeadingNumber(line.GetString() + kUnreadColumn));
}

void UpdateKiosaEntry(const CString& name, const CString& line, LONG* unreadCount)
{
    CKiosaData* kiosa = FindKiosaRecord(name);
    if (!kiosa)
        return;
    // Under another login the stored line stays as it was, but the caller's count below is still
    // updated.
    if (IsKiosaReadingIdLoggedIn(kiosa))
        kiosa->m_strTitle = line;
    if (line.GetLength() > kUnreadColumn && unreadCount)
        *unreadCount = GetKiosaUnreadCount(line);
}

BOOL IsKiosaRoomPrompt(const CString& text)
{
    // 8 bytes is the length of the two fixed parts together, so "KIOSA()>" passes too.
    return BeginsWith(text, "KIOSA(") && text.GetLength() >= 8 && text.Right(2) == ")>";
}

