/*
 * Gives the store and next-article browsing access to lists that the application object owns. The
 * getters hand out plain pointers, read afresh from the application's smart pointers, while the
 * browse look-up copies the area and room names out of the list that a mode selects. Callers do
 * not own what the getters return and must expect null.
 */
#include "app/AppStoreLists.h"

#include "app/QuilvexApp.h"
#include "store/AutoDeleteList.h"
#include "store/DoneList.h"
#include "store/RoomNameList.h"

CUnReadList* CAppStoreLists::GetUnReadList()
{
    return m_app.m_pUnReadList.get();
}

CCheckedList* CAppStoreLists::GetCheckedList()
{
    return m_app.m_pCheckedList.get();
}

CFoundList* CAppStoreLists::GetFoundList()
{
    return m_app.m_pFoundList.get();
}

CDoneList* CAppStoreLists::GetDoneList()
{
    return m_app.m_pDoneList.get();
}

CAutoDeleteList* CAppStoreLists::GetAutoDeleteList()
{
    return m_app.m_pAutoDeleteList.get();
}

BOOL CAppStoreLists::HasHomePartyFolder()
{
    return m_app.m_bHomePartyEnabled;
}

BrowseList CAppBrowseLists::GetBrowseList(int mode)
{
    BrowseList places;
    if (mode == kBrowseNew) {
        if (const CDoneList* done = m_app.m_pDoneList.get())
            for (POSITION pos = done->GetHeadPosition(); pos;) {
                const auto* item = static_cast<const CDoneItem*>(done->GetNext(pos));
                places.emplace_back(item->m_strArea, item->m_strItem);
            }
        return places;
    }
    // The saved mode and unknown modes leave this null, so they end in an empty result just as a
    // list that is not there does.
    const CRoomNameList* list = nullptr;
    if (mode == kBrowseUnread)
        list = m_app.m_pUnReadList.get();
    else if (mode == kBrowseFound)
        list = m_app.m_pFoundList.get();
    else if (mode == kBrowseChecked)
        list = m_app.m_pCheckedList.get();
    if (list)
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            const auto* room = static_cast<const CRoomNameData*>(list->GetNext(pos));
            places.emplace_back(room->m_strArea, room->m_strName);
        }
    return places;
}
