#pragma once
// The BBS directory database (BBSDB.DAT): the menu tree and the themes, each theme with the log file
// name under which its board is kept in the BBS folder.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include "platform/base/Types.h"
#include "store/BBSDir.h"

#include <string>
#include <unordered_map>

class CTextFile;

class CBBSData : public CObject {
    DECLARE_SERIAL(CBBSData)
public:
    CBBSData() = default;
    CBBSData(const char* title, const char* logFileName) : m_strTitle(title), m_strLogFileName(logFileName) {}

    // The title's labels with a blank between them (leading TABs dropped).
    CString GetDisplayTitle() const;
    // One "ITEM=" block, up to and including its line "/" (or the end of the file).
    void ReadWrite(BOOL bWrite, CTextFile* file);

    CString m_strTitle; // TAB + label per level, as a menu path
    CString m_strLogFileName;
    int m_nMark = 0; // a leaf of the current menu tree; not stored
};

class CBBSList : public CObList {
    DECLARE_SERIAL(CBBSList)
public:
    CBBSList() = default;
    ~CBBSList() override;
    CBBSList(const CBBSList&) = delete;
    CBBSList& operator=(const CBBSList&) = delete;

    // Reads or writes <data folder>\BBSDB.DAT with its ".OLD" generation; a file that cannot be
    // opened changes nothing.
    void LoadSave(BOOL bSave);
    // Reading ends with SyncWithFolder.
    void ReadWrite(BOOL bWrite, CTextFile* file);
    CBBSData* FindByTitle(const char* title) const;
    CBBSData* FindByFileName(const char* logFileName) const;
    // "B" and seven digits, after the greatest name of the themes, that no file of the BBS folder
    // uses; "B0000000" while no theme has a name.
    CString NewLogFileName() const;
    // The menu tree's leaves, then the remembered themes that the tree no longer shows (with an empty
    // choice sequence); marks the themes that are leaves.
    void MarkMenuItems(CStringList* choices, CStringList* paths);
    // Every leaf gets a theme with a log file name; a theme gone from the tree goes once its log
    // files are gone.
    void SyncWithFolder();
    void DeleteAll();

    CBBSDirList m_DirList;

private:
    std::unordered_map<std::string, CBBSData*> IndexByTitle() const;
};
