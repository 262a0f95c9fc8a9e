/*
 * Models what can be dialled: points, groups of entries, and the set that owns both. A group entry
 * is a string that is either a wait ("!W30"), a user point's id ("!*1") or the name of a JAPAN.PHN
 * point. CAPSet's static methods tell these forms apart, and FindAccessPoint turns an entry into a
 * point. Points in turn name their access method by its name.
 */
#pragma once
// Access points and access-point groups: the user's own points and every group in ACCESSST.DAT,
// the operator's points read from JAPAN.PHN at every start and never written.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"

class CAccessMethod;

enum APSortKey : int { kSortFileOrder = 0, kSortNumber = 1, kSortNetwork = 2, kSortMethod = 3 };

class CAPData : public CObject {
    DECLARE_SERIAL(CAPData)
public:
    CAPData() = default;
    CAPData(const CAPData& other) = default;
    CAPData& operator=(const CAPData& other) = default;
    void Serialize(CArchive& ar) override;

    CString FormatNumber() const;
    BOOL IsMethodCompatible(const CAccessMethod* method) const;
    CString GetDefaultMethodName() const;

    CString m_strId;
    CString m_strName;
    CString m_strNetwork;
    // A name, not a pointer, so renaming a method must also go through CAPArray::RenameMethod.
    CString m_strMethod;
    // When set, FormatNumber puts the area code and a dash before the number; otherwise it gives
    // m_strNumber alone.
    BOOL m_bUseLocation = TRUE;
    LONG m_nCountryId = 0;
    DWORD m_dwCountryCode = 81;
    CString m_strAreaCode;
    CString m_strNumber;
    LONG m_nFileOrder = -1; // position in JAPAN.PHN; not stored
};

// Owns its access points.
class CAPArray : public CObArray {
    DECLARE_SERIAL(CAPArray)
public:
    CAPArray() = default;
    CAPArray(const CAPArray& other);
    // Copying the pointers would leave two arrays owning the same points.
    CAPArray& operator=(const CAPArray&) = delete;
    ~CAPArray() override;

    // The cast is unchecked: the array must hold nothing but CAPData.
    CAPData* GetPoint(int index) const { return static_cast<CAPData*>(GetAt(index)); }
    CAPData* Find(const char* id) const;
    void Remove(const char* id);
    CString NewUserId();
    BOOL IsMethodUsed(const char* methodName) const;
    void RenameMethod(const char* oldName, const char* newName);
    void ReadPhnFile(const char* path);
    void Sort(APSortKey key);
    void Serialize(CArchive& ar) override;
    void DeleteAll();

    LONG m_nNextUserId = 1;
    // Set by ReadPhnFile when the path is missing or the file does not open; emptied at the start
    // of each read.
    CString m_strError;
};

class CAPGroup : public CStringArray {
    DECLARE_SERIAL(CAPGroup)
public:
    CAPGroup() = default;
    CAPGroup(const CAPGroup& other) = default;
    CAPGroup& operator=(const CAPGroup& other) = default;
    void Serialize(CArchive& ar) override;

    CString m_strName;
    LONG m_nDialCount = 15; // every attempt at every point of one access; 0 unlimited
};

class CAPSet : public CObject {
    DECLARE_SERIAL(CAPSet)
public:
    CAPSet() = default;
    CAPSet(const CAPSet& other);
    CAPSet& operator=(const CAPSet&) = delete;
    ~CAPSet() override;

    void Load();
    BOOL Save();
    CAPData* FindAccessPoint(const char* id) const;
    static BOOL IsUserId(const char* id);
    static int GetWaitSeconds(const char* id);
    static BOOL IsListId(const char* id);
    static CString MakeWaitId(int seconds);
    static CString FormatWait(int seconds);
    // Asks about the user's points only; methods named by JAPAN.PHN points do not count.
    BOOL IsMethodUsed(const char* methodName) const { return m_userPoints.IsMethodUsed(methodName); }
    void ReadPhnFile(const char* path) { m_listPoints.ReadPhnFile(path); }
    CAPGroup* GetGroup(int index) const;
    void Serialize(CArchive& ar) override;

    CObList m_groups; // of CAPGroup, owned
    CAPArray m_userPoints;
    CAPArray m_listPoints; // JAPAN.PHN
    // Tells whether ACCESSST.DAT was read, and says nothing about JAPAN.PHN.
    BOOL m_bLoaded = FALSE;

private:
    void DeleteGroups();
};
