#pragma once
// The menu tree of the BBS: one node per menu the BBS autopilots have seen, named by its path (the
// labels of the choices that lead to it, each after a TAB; the top menu's path is empty), holding
// its entries (choice, TAB, label) in menu order.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include "platform/base/Types.h"

class CTextFile;

class CBBSDir : public CStringList {
    DECLARE_SERIAL(CBBSDir)
public:
    CBBSDir() : CStringList(10) {}
    // path with its leading TAB.
    explicit CBBSDir(const char* path) : CStringList(10), m_strPath(path) {}

    // One "MENU=" block of BBSDB.DAT, up to and including its line "/" (or the end of the file).
    void ReadWrite(BOOL bWrite, CTextFile* file);

    CString m_strPath;
};

class CBBSDirList : public CObList {
    DECLARE_SERIAL(CBBSDirList)
public:
    CBBSDirList() = default;
    ~CBBSDirList() override;
    CBBSDirList(const CBBSDirList&) = delete;
    CBBSDirList& operator=(const CBBSDirList&) = delete;

    CBBSDir* Find(const char* path) const;
    // Every menu of the same path goes; the list owns menu from now on.
    void AddReplace(CBBSDir* menu);
    // Every menu block, then "//"; reading stops at "//" or the end of the file.
    void ReadWrite(BOOL bWrite, CTextFile* file);
    // The leaves under the top menu, in menu order: choice sequences ("2.1.3") and label paths, in
    // parallel. Both lists are emptied first; without a top menu they stay empty.
    void BuildLeafLists(CStringList* choices, CStringList* paths) const;
    void DeleteAll();
};

// A BBSDB.DAT line without its line end; FALSE at the end of the file.
BOOL ReadBBSLine(CTextFile* file, CString& line);
// A stored menu path or theme title gets back the TAB that the file leaves off; empty stays empty.
CString PrependTab(const CString& text);
