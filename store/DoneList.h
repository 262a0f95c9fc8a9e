#pragma once
// The places of the service that received new data (DONELIST.DAT): pairs of area key and item,
// sorted, each once. The browser's new-articles mode walks exactly these.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/CTime.h"
#include "platform/base/Collections.h"

class CDoneItem : public CObject {
    DECLARE_SERIAL(CDoneItem)
public:
    CDoneItem() = default;
    CDoneItem(const char* area, const char* item) : m_strArea(area), m_strItem(item) {}
    void Serialize(CArchive& ar) override;
    // The areas by CompareAreaCodes ("NEW", then "MAIL", then byte order), then the items by bytes.
    static int Compare(const CDoneItem& a, const CDoneItem& b);

    CString m_strArea;
    CString m_strItem;
};

class CDoneList : public CObList {
    DECLARE_SERIAL(CDoneList)
public:
    // Empty, with the current time.
    CDoneList();
    ~CDoneList() override;

    POSITION Find(const CDoneItem& item) const;
    // A copy at its sorted place; nothing when an equal item is present.
    void InsertSorted(const CDoneItem& item);
    // Takes every item of other (which ends empty); the count taken, duplicates included.
    int MergeFrom(CDoneList* other);
    void Reset(CTime time);
    // Sets the browsing-started flag when the list is not empty.
    CDoneItem* GetFirst();
    using CObList::GetNext;
    using CObList::GetPrev;
    // The item after (before) the one equal to item; null at the end or when item is absent.
    CDoneItem* GetNext(const CDoneItem& item) const;
    CDoneItem* GetPrev(const CDoneItem& item) const;
    BOOL Load();
    BOOL Save();
    BOOL LoadSave(BOOL bSave);
    void Serialize(CArchive& ar) override;

    CTime m_ListTime;           // the last reset
    int m_nBrowsingStarted = 0; // set when the browser starts walking the list
};
