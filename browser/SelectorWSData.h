#pragma once
// The workspace records of the selector windows. Each selector exists at most once, so each has
// one record in the workspace list, found by its class; its Reopen gives the main window the menu
// command that opens the selector. The home-party selector's record, CHPSelectWSData, lives with
// the workspace list itself (app/base/WSData.h).
#include "app/base/WSData.h"

// The forum selector's record.
class CForumSelectWSData : public CWSData {
    DECLARE_SERIAL(CForumSelectWSData)
public:
    void Serialize(CArchive& ar) override;
    void Reopen() override;
    // The workspace list's first forum-selector record; a new one at the head when there is none.
    // nullptr while the application has no workspace list.
    static CForumSelectWSData* GetForumSelectWSData();
};

// The KIOSA selector's record.
class CKiosaSelectWSData : public CWSData {
    DECLARE_SERIAL(CKiosaSelectWSData)
public:
    void Serialize(CArchive& ar) override;
    void Reopen() override;
    // As GetForumSelectWSData, for the KIOSA selector.
    static CKiosaSelectWSData* GetOrCreate();
};

// The BBS selector's record.
class CBBSSelectWSData : public CWSData {
    DECLARE_SERIAL(CBBSSelectWSData)
public:
    void Serialize(CArchive& ar) override;
    void Reopen() override;
    static CBBSSelectWSData* FindOrCreate();
};

// The clipping selector's record.
class CClipSelectWSData : public CWSData {
    DECLARE_SERIAL(CClipSelectWSData)
public:
    void Serialize(CArchive& ar) override;
    void Reopen() override;
    static CClipSelectWSData* FindOrCreate();
};

// The icon command window's record: it also keeps the window's scroll position.
class CIconCommandWSData : public CWSData {
    DECLARE_SERIAL(CIconCommandWSData)
public:
    void Serialize(CArchive& ar) override;
    void Reopen() override;
    static CIconCommandWSData* FindOrCreate();

    int m_nTopRow = 0; // the first row shown; the file keeps its low 16 bits
};
