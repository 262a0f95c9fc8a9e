/*
 * Keeps the choices made for each mail target and adjusts them as the template histories change.
 * SetRoom looks a target up by its keys and appends a new entry when none fits. The entries hold
 * plain indexes into the header and footer histories, so each insertion or removal there has to be
 * passed on here, or the entries would name the wrong template. After a load, DropIndexesBeyond
 * discards indexes that the loaded histories can't satisfy.
 */
#include "editor/MailWizardRoomList.h"

#include "app/QuilvexApp.h"
#include "platform/base/CArchive.h"
#include "store/OwnedListArchive.h"

IMPLEMENT_SERIAL(CMailWizardRoomData, CObject, 0)
IMPLEMENT_SERIAL(CMailWizardRoomList, CObList, 0)

namespace {

int AfterRemoval(int index, int removed)
{
    // With entry 2 removed, index 1 stays, 2 becomes -1 and 3 becomes 2.
    if (index == removed)
        return -1;
    return index > removed ? index - 1 : index;
}

int AfterInsertion(int index, int inserted)
{
    // An insertion at 2 pushes index 2 to 3 and leaves 1 alone; an insertion at the front moves
    // them all.
    return index >= inserted ? index + 1 : index;
}

} // namespace

CMailWizardRoomData::CMailWizardRoomData() = default;
CMailWizardRoomData::~CMailWizardRoomData() = default;

void CMailWizardRoomData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The order and widths here must match the reading below. A header of -1 survives because
        // it is read back as a signed SHORT; a WORD would make it 65535.
        ar << m_strOwnId << m_strArea << m_strSubArea << WORD(m_nReply) << SHORT(m_nHeader)
           << SHORT(m_nFooter) << m_strQuoteMark;
        return;
    }
    WORD reply = 0;
    SHORT header = -1;
    SHORT footer = -1;
    ar >> m_strOwnId >> m_strArea >> m_strSubArea >> reply >> header >> footer >> m_strQuoteMark;
    m_nReply = reply;
    m_nHeader = header;
    m_nFooter = footer;
    const CQuilvexApp* app = GetQuilvexApp();
    if (app && !app->OldTavixID.IsEmpty() && m_strArea == "MAIL" && m_strSubArea == "MAIL")
        m_strSubArea = app->OldTavixID;
}

CMailWizardRoomList::CMailWizardRoomList() = default;

CMailWizardRoomList::~CMailWizardRoomList()
{
    // The base list frees only its nodes, so the entries have to be deleted here.
    DeleteAll();
}

void CMailWizardRoomList::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        DeleteAll();
    SerializeOwnedObjects(ar, *this, RUNTIME_CLASS(CMailWizardRoomData));
}

CMailWizardRoomData* CMailWizardRoomList::SetRoom(const CString& ownId, const CString& area,
                                                  const CString& subArea, int reply, int header, int footer,
                                                  const CString& quoteMark)
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* entry = static_cast<CMailWizardRoomData*>(GetNext(pos));
        // Replies 1 and 5 count as the same target, as only zero or non-zero matters. A match
        // ignores the choices passed in; the caller sets them on the returned entry if they should
        // apply.
        if (entry->m_strOwnId == ownId && entry->m_strArea == area && entry->m_strSubArea == subArea &&
            (entry->m_nReply != 0) == (reply != 0))
            return entry;
    }
    auto* entry = new CMailWizardRoomData;
    entry->m_strOwnId = ownId;
    entry->m_strArea = area;
    entry->m_strSubArea = subArea;
    entry->m_nReply = reply;
    entry->m_nHeader = header;
    entry->m_nFooter = footer;
    entry->m_strQuoteMark = quoteMark;
    AddTail(entry);
    return entry;
}

template <class Adjust>
void CMailWizardRoomList::ForEachIndex(int CMailWizardRoomData::*member, Adjust adjust)
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* entry = static_cast<CMailWizardRoomData*>(GetNext(pos));
        // Entries without a template are passed over, so -1 keeps meaning none.
        if (entry->*member >= 0)
            entry->*member = adjust(entry->*member);
    }
}

void CMailWizardRoomList::OnHeaderRemoved(int index)
{
    ForEachIndex(&CMailWizardRoomData::m_nHeader, [&](int i) { return AfterRemoval(i, index); });
}

void CMailWizardRoomList::OnFooterRemoved(int index)
{
    ForEachIndex(&CMailWizardRoomData::m_nFooter, [&](int i) { return AfterRemoval(i, index); });
}

void CMailWizardRoomList::OnHeaderInserted(int index)
{
    ForEachIndex(&CMailWizardRoomData::m_nHeader, [&](int i) { return AfterInsertion(i, index); });
}

void CMailWizardRoomList::OnFooterInserted(int index)
{
    ForEachIndex(&CMailWizardRoomData::m_nFooter, [&](int i) { return AfterInsertion(i, index); });
}

void CMailWizardRoomList::DropIndexesBeyond(int headerCount, int footerCount)
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* entry = static_cast<CMailWizardRoomData*>(GetNext(pos));
        // With two headers, index 1 stays and 2 becomes -1; with none, every header index is
        // dropped.
        if (entry->m_nHeader < 0 || entry->m_nHeader >= headerCount)
            entry->m_nHeader = -1;
        if (entry->m_nFooter < 0 || entry->m_nFooter >= footerCount)
            entry->m_nFooter = -1;
    }
}

void CMailWizardRoomList::DeleteAll()
{
    DeleteOwnedObjects(*this);
}
