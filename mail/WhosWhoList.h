#pragma once
// Who's Who (WHOSWHO.DAT): the user's own directory of members, each a group, a name, a user ID and a
// memo, with a lazily built index by user ID for the names of the mail window.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"

#include <vector>

class CWhosWhoData : public CObject {
    DECLARE_SERIAL(CWhosWhoData)
public:
    CWhosWhoData() = default;
    CWhosWhoData(const char* group, const char* name, const char* id) : m_strGroup(group), m_strName(name), m_strID(id)
    {
    }
    void Serialize(CArchive& ar) override;

    CString m_strGroup;
    CString m_strName;
    CString m_strID;
    CString m_strMemo;
};

// Owns its members, in insertion order.
class CWhosWhoList : public CObList {
    DECLARE_SERIAL(CWhosWhoList)
public:
    static constexpr const char* kFileName = "WHOSWHO.DAT";
    // The index and the sorted views hold no more; beyond it lookups find nothing.
    static constexpr int kMaxSorted = 16250;
    enum SortOrder { kByGroup = 0, kByName = 1, kById = 2 };

    CWhosWhoList() = default;
    ~CWhosWhoList() override;

    // Appends (the list takes the member); no duplicate check.
    void Add(CWhosWhoData* member);
    // Takes the member out when it is there and deletes it in any case.
    void Remove(CWhosWhoData* member);
    // Each distinct group once, in list order (the empty group too).
    void CollectGroups(CStringList& groups) const;
    // The first kMaxSorted members sorted by the order (a SortOrder).
    void GetSorted(int order, std::vector<CWhosWhoData*>& sorted) const;
    // The name of a member with this ID, letters compared without case; FALSE leaves name alone.
    BOOL LookupNameById(const char* id, CString& name);
    // A member changed under the list's eyes (its ID, group or name).
    void MarkIndexStale() { m_bIndexStale = TRUE; }

    // WHOSWHO.DAT; when nothing could be read, the members of MAILDEST.DAT.
    void Load();
    BOOL Save();
    void Serialize(CArchive& ar) override;

    BOOL m_bLoaded = FALSE;
    BOOL m_bIndexStale = TRUE;

private:
    BOOL RebuildIndex();
    void SeedFromMailDestinations();

    std::vector<CWhosWhoData*> m_Index;
};
