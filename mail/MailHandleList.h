#pragma once
// The sender handles of the "FROM:" line (FROMLST2.DAT): for each of the three configured user IDs
// the names the user has signed mails with, newest first.
#include "core/HistoryStringArray.h"
#include "platform/base/CObject.h"
#include "platform/base/CString.h"

class CMailHandleList : public CObject {
    DECLARE_SERIAL(CMailHandleList)
public:
    static constexpr int kPairCount = 3;
    static constexpr const char* kFileName = "FROMLST2.DAT";
    static constexpr const char* kOldFileName = "FROMLIST.DAT";

    CMailHandleList() = default;

    // FROMLST2.DAT brought into line with the configured IDs; without it, the single-ID versions'
    // FROMLIST.DAT, else the handles registered in the forum, home-party and group-forum lists.
    // Every configured ID then has a history.
    void Load();
    BOOL Save();
    // The history of the pair holding exactly this ID; null when none does.
    CHistoryStringArray* GetSenders(const CString& id);

    void Serialize(CArchive& ar) override;

    CString m_strID[kPairCount];
    CHistoryStringArray m_Senders[kPairCount];

private:
    // The data-file routine's load; a damaged file counts as not loaded (it was reported).
    static BOOL LoadFile(const char* name, CObject* object);
    void AlignWithConfiguredIds(CStringArray& configured);
    void RebuildFromAreaLists();
    void AddHandle(const CString& id, const CString& handle);
};
