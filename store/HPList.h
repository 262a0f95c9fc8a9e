#pragma once
// The home parties the user has registered (HPDB.DAT): key, description, stored passwords, the
// user's IDs and handles, and the title templates of its messages.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include "store/UserHandles.h"

class CHPData : public CObject, public CUserHandlePairs {
    DECLARE_SERIAL(CHPData)
public:
    CHPData();
    void Serialize(CArchive& ar) override;

    CString m_strKey; // the home party's ID; base name of HP\<key>.HIX, .TXT, .NE$
    CString m_strDescription;
    CString m_strNote;
    CString m_strPassword;         // in clear; scrambled in the file
    CString m_strPassword2;        // kept and written back
    BOOL m_bCutTitle = FALSE;      // bit 0 of the record's version word
    BOOL m_bExtended = FALSE;      // the editor allows 101 lines
    CString m_strTitleFormat;      // %T title, %H handle
    CString m_strReplyTitleFormat; // %X the number replied to
};

// Ascending byte order of the keys, each once; the list owns its entries.
class CHPList : public CObList {
    DECLARE_SERIAL(CHPList)
public:
    CHPList() = default;
    ~CHPList() override;

    BOOL Load();
    // An empty list leaves no file: HPDB.DAT and HPDB.OLD are deleted, but only when the files hold
    // this list (it was loaded from them or saved to them, or there were none), so that the user
    // emptied it. After a failed or declined load the files still hold the user's home parties, and
    // an empty list writes and deletes nothing.
    void Save();
    // FALSE, the caller keeping the entry, when the key is present or cannot name a file.
    BOOL AddSorted(CHPData* data);
    CHPData* Find(LPCTSTR key) const;
    // Deletes the entry; the home party's files stay.
    BOOL Remove(LPCTSTR key);
    void Serialize(CArchive& ar) override;

private:
    BOOL m_bFilesHoldThisList = FALSE;
};
