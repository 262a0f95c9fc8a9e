#pragma once
// The areas that hold unread, checked or found articles (UNREAD.DAT, CHECKED.DAT, FOUND.DAT), so that
// the browser's next and previous commands need not open every area. An area is its folder and the
// base name of its index file.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"

class CDoneList;

class CRoomNameData : public CObject {
    DECLARE_SERIAL(CRoomNameData)
public:
    CRoomNameData() = default;
    CRoomNameData(const char* area, const char* name) : m_strArea(area), m_strName(name) {}
    void Serialize(CArchive& ar) override;

    CString m_strArea;
    CString m_strName;
};

// In the order the areas were first added; pairs compare byte for byte. The list owns its entries.
class CRoomNameList : public CObList {
    DECLARE_SERIAL(CRoomNameList)
public:
    CRoomNameList() = default;
    ~CRoomNameList() override;

    void AddUnique(LPCTSTR area, LPCTSTR name);
    void AddList(const CRoomNameList& other);
    // The areas of an access's done list.
    void AddList(const CDoneList& other);
    void Remove(LPCTSTR area, LPCTSTR name);
    void RemoveArea(LPCTSTR area);
    void RemoveAll();
    BOOL Contains(LPCTSTR area, LPCTSTR name) const { return Find(area, name) != nullptr; }
    CRoomNameData* Find(LPCTSTR area, LPCTSTR name) const;
    // No check that the new pair is present already.
    void Rename(LPCTSTR area, LPCTSTR name, LPCTSTR newArea, LPCTSTR newName);
    using CObList::GetNext;
    // FALSE when pos is null; otherwise the pair at pos, and pos moves on.
    BOOL GetNext(POSITION& pos, CString& area, CString& name) const;
    // The pair after (before) a present pair; FALSE at the end (start) and for an absent pair.
    BOOL FindNext(LPCTSTR area, LPCTSTR name, CString& nextArea, CString& nextName) const;
    BOOL FindPrev(LPCTSTR area, LPCTSTR name, CString& prevArea, CString& prevName) const;
    void Serialize(CArchive& ar) override;

private:
    POSITION FindPosition(LPCTSTR area, LPCTSTR name) const;
};

// The list and its built flag: 0 until the start-up recovery built it from the documents.
class CUnReadList : public CRoomNameList {
    DECLARE_SERIAL(CUnReadList)
public:
    CUnReadList() = default;
    void LoadSave(BOOL bStore);
    void Serialize(CArchive& ar) override;

    int m_nBuilt = 0;
};

class CCheckedList : public CRoomNameList {
    DECLARE_SERIAL(CCheckedList)
public:
    CCheckedList() = default;
    void LoadSave(BOOL bStore);
    void Serialize(CArchive& ar) override;

    int m_nBuilt = 0;
};

// FOUND.DAT holds no flag: a list that was read counts as built.
class CFoundList : public CRoomNameList {
    DECLARE_SERIAL(CFoundList)
public:
    CFoundList() = default;
    void LoadSave(BOOL bStore);
    void Serialize(CArchive& ar) override;

    int m_nBuilt = 0;
};
