/*
 * Keeps, for each of a fixed number of user IDs, a history of sender handles, and stores these
 * pairs in a data file. Load takes the first source that works: the current file, whose pairs are
 * then matched to the configured IDs, else the older single-ID file, else the handles recorded in
 * the forum, HP and kiosa lists. Lookups go through GetSenders, which returns the history
 * belonging to an ID.
 */
#include "mail/MailHandleList.h"

#include "app/QuilvexApp.h"
#include "core/DataFile.h"
#include "platform/base/CArchive.h"
#include "platform/base/Exceptions.h"
#include "res/resource.h"
#include "store/ForumList.h"
#include "store/HPList.h"
#include "store/KiosaList.h"

#include <functional>

IMPLEMENT_SERIAL(CMailHandleList, CObject, 0)

namespace {

void Empty(CHistoryStringArray& senders)
{
    senders.RemoveAll();
    senders.m_nCurrent = 0;
}

// The configured user IDs that are set, first, second, third.
void ConfiguredIds(CStringArray& ids)
{
    CQuilvexApp* app = AfxGetApp() ? GetQuilvexApp() : nullptr;
    if (!app)
        return;
    for (const CString* id : {&app->TavixID, &app->TavixID2, &app->TavixID3}) {
        if (!id->IsEmpty())
            ids.Add(*id);
    }
}

// Both types are named at the call because they cannot be deduced from a lambda. A list that does
// not exist counts as empty.
template <class List, class Data> void ForEachPairs(const List* list, const std::function<void(const Data&)>& act)
{
    if (!list)
        return;
    for (POSITION pos = list->GetHeadPosition(); pos;)
        act(*static_cast<const Data*>(list->GetNext(pos)));
}

} // namespace

// Turns archive and file exceptions into FALSE, so that Load can go on to its next source.
BOOL CMailHandleList::LoadFile(const char* name, CObject* object)
{
    try {
        return SerializeDataFile(name, 0, object, IDS_10199);
    } catch (CArchiveException&) {
        return FALSE; // reported by the data-file routine
    } catch (CFileException&) {
        return FALSE;
    }
}

void CMailHandleList::Load()
{
    if (LoadFile(kFileName, this)) {
        CStringArray configured;
        ConfiguredIds(configured);
        AlignWithConfiguredIds(configured);
        return;
    }
    CQuilvexApp* app = AfxGetApp() ? GetQuilvexApp() : nullptr;
    const CString ids[kPairCount] = {app ? app->TavixID : CString(), app ? app->TavixID2 : CString(),
                                     app ? app->TavixID3 : CString()};
    // A load that failed halfway may have filled some pairs, so every ID and history is set anew.
    for (int i = 0; i < kPairCount; ++i) {
        m_strID[i] = ids[i];
        Empty(m_Senders[i]);
        m_Senders[i].SelectOrAdd("");
    }
    if (app && !app->OldTavixID.IsEmpty()) {
        // The old file holds one history without an ID, so it is used only if the old ID is among
        // the configured ones.
        if (CHistoryStringArray* old = GetSenders(app->OldTavixID)) {
            CHistoryStringArray read;
            if (LoadFile(kOldFileName, &read)) {
                old->Copy(read);
                old->m_nCurrent = read.m_nCurrent;
                return;
            }
        }
    }
    RebuildFromAreaLists();
}

// Uses up the passed array. The first pass keeps pairs whose ID is still configured and clears the
// others; the second puts the remaining IDs into free places. Stored A, B with B, C configured
// becomes C, B: B keeps its place and history, and C starts empty.
void CMailHandleList::AlignWithConfiguredIds(CStringArray& configured)
{
    for (int i = 0; i < kPairCount; ++i) {
        if (m_strID[i].IsEmpty())
            continue;
        int found = -1;
        for (int c = 0; c < configured.GetSize() && found < 0; ++c) {
            if (configured[c] == m_strID[i])
                found = c;
        }
        if (found >= 0) {
            configured.RemoveAt(found);
        } else {
            m_strID[i].Empty();
            Empty(m_Senders[i]);
        }
    }
    for (int i = 0; i < kPairCount && configured.GetSize() > 0; ++i) {
        if (!m_strID[i].IsEmpty())
            continue;
        m_strID[i] = configured[0];
        configured.RemoveAt(0);
        Empty(m_Senders[i]);
    }
}

void CMailHandleList::AddHandle(const CString& id, const CString& handle)
{
    // GetSenders would match an empty ID to the first unused pair, and the handle would land
    // there.
    if (id.IsEmpty())
        return;
    if (CHistoryStringArray* senders = GetSenders(id))
        senders->SelectOrAdd(handle);
}

void CMailHandleList::RebuildFromAreaLists()
{
    CQuilvexApp* app = AfxGetApp() ? GetQuilvexApp() : nullptr;
    if (app) {
        auto addPairs = [this](const CUserHandlePairs& pairs) {
            AddHandle(pairs.m_strID1, pairs.m_strHandle1);
            AddHandle(pairs.m_strID2, pairs.m_strHandle2);
            AddHandle(pairs.m_strID3, pairs.m_strHandle3);
        };
        ForEachPairs<CForumList, CForumData>(app->m_pForumList.get(), addPairs);
        ForEachPairs<CHPList, CHPData>(app->m_pHPList.get(), addPairs);
        ForEachPairs<CKiosaList, CKiosaData>(app->m_pKiosaList.get(), addPairs);
    }
    for (CHistoryStringArray& senders : m_Senders)
        senders.SelectOrAdd("");
}

BOOL CMailHandleList::Save()
{
    return SerializeDataFile(kFileName, 1, this, IDS_10199);
}

CHistoryStringArray* CMailHandleList::GetSenders(const CString& id)
{
    for (int i = 0; i < kPairCount; ++i) {
        if (m_strID[i] == id)
            return &m_Senders[i];
    }
    return nullptr;
}

// Reading must follow the order of writing exactly: a WORD, then ID and history for each pair. The
// WORD is read to move past it.
void CMailHandleList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << WORD(0);
        for (int i = 0; i < kPairCount; ++i) {
            ar << m_strID[i];
            m_Senders[i].Serialize(ar);
        }
        return;
    }
    WORD version;
    ar >> version;
    for (int i = 0; i < kPairCount; ++i) {
        ar >> m_strID[i];
        m_Senders[i].Serialize(ar);
    }
}
