#pragma once
// The group forums (KIOSA) the user belongs to, KIOSADB.DAT: name, the host's line for it, the
// stored passwords and the user's IDs and handles in it.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include "store/UserHandles.h"

class CKiosaData : public CObject, public CUserHandlePairs {
    DECLARE_SERIAL(CKiosaData)
public:
    CKiosaData() = default;
    void Serialize(CArchive& ar) override;

    CString m_strName;      // the key; base name of its files in KIOSA
    CString m_strTitle;     // the host's line: the shown name follows its first 28 bytes
    CString m_strPassword;  // in clear; scrambled in the file
    CString m_strPassword2; // kept and written back
};

// Ascending byte order of the names, each name once; the list owns its entries.
class CKiosaList : public CObList {
    DECLARE_SERIAL(CKiosaList)
public:
    CKiosaList() = default;
    ~CKiosaList() override;

    BOOL Load();
    // Writes the file also when the list is empty.
    BOOL Save();
    // FALSE, the caller keeping the entry, when the name is present or cannot name a file
    // (CheckAreaName tells the user why); otherwise the list owns it.
    BOOL AddSorted(CKiosaData* data);
    CKiosaData* FindByName(LPCTSTR name) const;
    // Deletes the entry; touches no file.
    BOOL RemoveByName(LPCTSTR name);
    void Serialize(CArchive& ar) override;
};
