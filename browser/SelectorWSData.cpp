/*
 * Lets the workspace list save the selector windows and open them again. A record writes its base
 * part and a version word, the icon command window's also its top row. Reopen creates no window
 * itself but replays the menu command through the main window. The static getters share one
 * template that looks a record up by class.
 */
#include "browser/SelectorWSData.h"

#include "app/QuilvexApp.h"
#include "platform/base/CArchive.h"
#include "platform/win/CWnd.h"
#include "res/resource.h"

IMPLEMENT_SERIAL(CForumSelectWSData, CWSData, 0)
IMPLEMENT_SERIAL(CKiosaSelectWSData, CWSData, 0)
IMPLEMENT_SERIAL(CBBSSelectWSData, CWSData, 0)
IMPLEMENT_SERIAL(CClipSelectWSData, CWSData, 0)
IMPLEMENT_SERIAL(CIconCommandWSData, CWSData, 0)

namespace {

// The record's own version word: written as 0, read and not looked at.
void ExchangeVersionWord(CArchive& ar)
{
    // The word takes two bytes in both directions; dropping it would shift whatever follows it in
    // the file.
    WORD version = 0;
    if (ar.IsStoring())
        ar << version;
    else
        ar >> version;
}

// The selector's menu command, sent to the main window as the menu would.
void SendMenuCommand(UINT command)
{
    // SendMessage returns only after the command has been handled. Without a main window nothing
    // is sent.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, command);
}

// T alone decides which record is meant, so two selectors must not share a class.
template <class T> T* FindOrAddRecord()
{
    CQuilvexApp* app = GetQuilvexApp();
    CWSList* list = app ? app->m_pWorkspaceList.get() : nullptr;
    return list ? list->FindOrAddAtHead<T>() : nullptr;
}

} // namespace

// ---- CForumSelectWSData ----

void CForumSelectWSData::Serialize(CArchive& ar)
{
    CWSData::Serialize(ar);
    ExchangeVersionWord(ar);
}

void CForumSelectWSData::Reopen()
{
    SendMenuCommand(IDM_FORUM);
}

CForumSelectWSData* CForumSelectWSData::GetForumSelectWSData()
{
    return FindOrAddRecord<CForumSelectWSData>();
}

// ---- CKiosaSelectWSData ----

void CKiosaSelectWSData::Serialize(CArchive& ar)
{
    CWSData::Serialize(ar);
    ExchangeVersionWord(ar);
}

void CKiosaSelectWSData::Reopen()
{
    SendMenuCommand(IDM_KIOSA);
}

CKiosaSelectWSData* CKiosaSelectWSData::GetOrCreate()
{
    return FindOrAddRecord<CKiosaSelectWSData>();
}

// ---- CBBSSelectWSData ----

void CBBSSelectWSData::Serialize(CArchive& ar)
{
    CWSData::Serialize(ar);
    ExchangeVersionWord(ar);
}

void CBBSSelectWSData::Reopen()
{
    SendMenuCommand(IDM_BBS);
}

CBBSSelectWSData* CBBSSelectWSData::FindOrCreate()
{
    return FindOrAddRecord<CBBSSelectWSData>();
}

// ---- CClipSelectWSData ----

void CClipSelectWSData::Serialize(CArchive& ar)
{
    CWSData::Serialize(ar);
    ExchangeVersionWord(ar);
}

void CClipSelectWSData::Reopen()
{
    SendMenuCommand(IDM_CLIPPING);
}

CClipSelectWSData* CClipSelectWSData::FindOrCreate()
{
    return FindOrAddRecord<CClipSelectWSData>();
}

// ---- CIconCommandWSData ----

void CIconCommandWSData::Serialize(CArchive& ar)
{
    CWSData::Serialize(ar);
    ExchangeVersionWord(ar);
    if (ar.IsStoring()) {
        // A word holds 0 to 65535: row 12 comes back as 12, but row 70000 as 4464.
        ar << WORD(m_nTopRow);
    } else {
        WORD topRow = 0;
        ar >> topRow;
        m_nTopRow = int(topRow);
    }
}

void CIconCommandWSData::Reopen()
{
    SendMenuCommand(IDM_SELECTOR);
}

CIconCommandWSData* CIconCommandWSData::FindOrCreate()
{
    return FindOrAddRecord<CIconCommandWSData>();
}
