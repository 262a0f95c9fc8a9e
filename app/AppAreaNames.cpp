/*
 * Answers name look-ups through the selectors' functions and the application's lists; for BBS
 * themes and clipping holders an absent list, an empty file name or an unknown entry gives an
 * empty string.
 */
#include "app/AppAreaNames.h"

#include "app/QuilvexApp.h"
#include "browser/ForumSelectView.h"
#include "browser/HPSelectView.h"
#include "browser/KiosaSelectView.h"
#include "store/BBSList.h"
#include "store/ClipList.h"

CString CAppAreaNames::GetRoomTitle(const CString& forum, const CString& subArea)
{
    return GetAreaTitle(forum, subArea);
}

CString CAppAreaNames::GetHomePartyName(const CString& key)
{
    // The leading :: is needed: without it the method would call itself without end.
    return ::GetHomePartyName(key);
}

CString CAppAreaNames::GetKiosaName(const CString& key)
{
    return ::GetKiosaName(key);
}

CString CAppAreaNames::GetBBSThemeTitle(const CString& logFileName)
{
    const CBBSData* theme =
        m_app.m_pBBSList && !logFileName.IsEmpty() ? m_app.m_pBBSList->FindByFileName(logFileName) : nullptr;
    return theme ? theme->GetDisplayTitle() : CString();
}

CString CAppAreaNames::GetClipHolderName(const CString& fileName)
{
    const CClipData* holder =
        m_app.m_pClipList && !fileName.IsEmpty() ? m_app.m_pClipList->FindByFileName(fileName) : nullptr;
    return holder ? holder->m_strHolderName : CString();
}
