#include "app/AppAreaNames.h"

#include "app/QuilvexApp.h"
#include "browser/ForumSelectView.h"
#include "browser/HPSelectView.h"
#include "browser/KiosaSelectView.h"

CString CAppAreaNames::GetRoomTitle(const CString& forum, const CString& subArea)
{
    return GetAreaTitle(forum, subArea);
}

CString CAppAreaNames::GetHomePartyName(const CString& key)
{
    return ::GetHomePartyName(key);
}

CString CAppAreaNames::GetKiosaName(const CString& key)
{
    return ::GetKiosaName(key);
}

CString CAppAreaNames::GetBBSThemeTitle(const CString&)
{
    return CString();
}

CString CAppAreaNames::GetClipHolderName(const CString&)
{
    return CString();
}
