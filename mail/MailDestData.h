#pragma once
// The mail destinations (MAILDEST.DAT): (user ID, name) pairs that an earlier version kept. Only read,
// to seed the Who's Who list when it has no file of its own yet.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"

class CMailDestDataItem : public CObject {
    DECLARE_SERIAL(CMailDestDataItem)
public:
    CMailDestDataItem() = default;
    CMailDestDataItem(const char* id, const char* name) : m_strID(id), m_strName(name) {}

    BOOL operator==(const CMailDestDataItem& other) const
    {
        return m_strID == other.m_strID && m_strName == other.m_strName;
    }
    void Serialize(CArchive& ar) override;

    CString m_strID;
    CString m_strName;
};

class CMailDestData : public CObject {
    DECLARE_SERIAL(CMailDestData)
public:
    static constexpr const char* kFileName = "MAILDEST.DAT";

    CMailDestData() = default;
    ~CMailDestData() override;

    // Through the data-file routine; FALSE when nothing was read (a damaged file was reported).
    BOOL Store(BOOL store);
    void Serialize(CArchive& ar) override;

    CObList m_Items; // owned CMailDestDataItem
    // 0: the ID column first, 1: the name column first.
    int m_nColumnOrder = 0;
};
