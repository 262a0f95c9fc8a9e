#pragma once
// The clipping service's holders of every user ID (CLIP.DAT): each holder tied to the file base name
// "CLIPnnnn" under which its articles are kept in the CLIP folder. Holders gone from the host stay,
// marked as not on the host, so their stored articles stay reachable.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include "platform/base/Types.h"

class CTextFile;

class CClipData : public CObject {
    DECLARE_DYNCREATE(CClipData)
public:
    CClipData() = default;
    CClipData(const char* id, const char* holderName) : m_strID(id), m_strHolderName(holderName) {}

    // One "{" ... "}" block of CLIP.DAT; reading starts after the "{" line. A line that is none of
    // the keys shows 10159 and ends the block.
    virtual void ReadWrite(BOOL bSave, CTextFile* file);
    // Reading of ReadWrite: FALSE when it showed 10159.
    BOOL ReadBlock(CTextFile* file);

    CString m_strID;
    CString m_strHolderName;
    CString m_strFileName;
    int m_nInHost = 0;
};

class CClipList : public CObList {
    DECLARE_DYNCREATE(CClipList)
public:
    CClipList() = default;
    ~CClipList() override;
    CClipList(const CClipList&) = delete;
    CClipList& operator=(const CClipList&) = delete;

    // Reads or writes <data folder>\CLIP.DAT with its ".OLD" generation; a file that cannot be
    // opened changes nothing. A file read with 10159 is damaged for the run: no save of the run
    // puts it over its ".OLD" copy.
    void LoadSave(BOOL bSave);
    virtual void ReadWrite(BOOL bSave, CTextFile* file);
    // Reading of ReadWrite: FALSE when it showed 10159.
    BOOL ReadList(CTextFile* file);
    // Appends the entry, owned by the list from now on; an entry without a file name gets one.
    void Add(CClipData* entry);
    // The first "CLIPnnnn" (n = 0 .. 999) that no entry and no file CLIP\<name>.* uses; empty when
    // all are taken.
    CString MakeUniqueFileName() const;
    CClipData* Find(const char* id, const char* holderName) const;
    CClipData* FindByFileName(const char* fileName) const;
    // The host listed these holders of the ID: they are on the host, the ID's others are not, and a
    // holder new here gets an entry of its own.
    void SyncWithHost(const char* id, const CStringList& holderNames);
    void DeleteAll();
};
