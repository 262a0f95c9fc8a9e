#include "app/AppAreaNames.h"

#include "app/QuilvexApp.h"
#include "browser/ForumSelectView.h"
#include "core/TextUtils.h"
#include "store/HPList.h"
#include "store/KiosaList.h"

namespace {

// A group forum's title is the host's line for it: the name follows the room-list columns.
constexpr int kKiosaNameOffset = 28;

} // namespace

CString CAppAreaNames::GetRoomTitle(const CString& forum, const CString& subArea)
{
    return GetAreaTitle(forum, subArea);
}

CString CAppAreaNames::GetHomePartyName(const CString& key)
{
    const CHPData* party = m_app.m_pHPList ? m_app.m_pHPList->Find(key) : nullptr;
    return party ? party->m_strDescription : CString();
}

CString CAppAreaNames::GetKiosaName(const CString& key)
{
    const CKiosaData* kiosa = m_app.m_pKiosaList ? m_app.m_pKiosaList->FindByName(key) : nullptr;
    if (!kiosa)
        return CString();
    // An archived group forum's line is the name the user gave it, whole.
    if (BeginsWith(key, "旧"))
        return kiosa->m_strTitle;
    if (kiosa->m_strTitle.GetLength() <= kKiosaNameOffset)
        return CString();
    return kiosa->m_strTitle.Mid(kKiosaNameOffset);
}

CString CAppAreaNames::GetBBSThemeTitle(const CString&)
{
    return CString();
}

CString CAppAreaNames::GetClipHolderName(const CString&)
{
    return CString();
}
