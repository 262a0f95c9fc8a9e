#pragma once
// The access-point database of earlier versions (ACCESS3.DAT, ACCESS2.DAT, the tab-separated
// ACCESS.DAT) and its one-time conversion into the current access points, groups and methods. The
// old files are only read; they stay on disk as they are.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"

class CAPSet;
class CAccessMethodList;
class CQuilvexApp;

class CAccessPointData : public CObject {
    DECLARE_SERIAL(CAccessPointData)
public:
    CAccessPointData();
    void Serialize(CArchive& ar) override;

    LONG m_nId = 0; // 0..1023, 16 bits on disk
    CString m_strName;
    CString m_strNetwork;
    CString m_strNumber;
    CString m_strModem;
};

class CAccessPointList : public CObject {
    DECLARE_SERIAL(CAccessPointList)
public:
    CAccessPointList() = default;
    void Serialize(CArchive& ar) override;

    CString m_strName;
    CWordArray m_ids;       // signed: -n is a wait of n seconds
    LONG m_nDialCount = 15; // 0 unlimited
};

class CAccessPointDB : public CObject {
    DECLARE_SERIAL(CAccessPointDB)
public:
    static constexpr int kMaxPoints = 1024;

    CAccessPointDB();
    ~CAccessPointDB() override;
    CAccessPointDB(const CAccessPointDB&) = delete;
    CAccessPointDB& operator=(const CAccessPointDB&) = delete;

    // ACCESS3.DAT, else ACCESS2.DAT, else ACCESS.DAT. A damaged archive ends the search (an older
    // generation must not stand in for it): m_bDamaged is set and nothing is loaded.
    void Load();
    // Takes ownership on TRUE; FALSE, nothing added, when every id is in use.
    BOOL AddAccessPoint(CAccessPointData* point);
    CAccessPointData* FindById(LONG id) const;
    void Serialize(CArchive& ar) override; // reading only: these files are never written
    void DeleteAll();

    CByteArray m_idBitmap; // bit k of byte k / 8 set while id k is in use
    CObList m_lists;       // of CAccessPointList, owned
    CObList m_points;      // of CAccessPointData, owned
    BOOL m_bLoaded = FALSE;
    BOOL m_bDamaged = FALSE; // not stored

private:
    void ReadTextFile(const char* path);
};

enum OldAccessConversion : int {
    kOldAccessNone = 0,  // no old database: nothing changed
    kOldAccessConverted, // set and methods hold the old data
    kOldAccessDamaged,   // an old file was damaged (the user has been told): nothing changed
};

// Makes user access points, groups and methods of the old database and MODEM.DAT; the set and the
// list are the application's, loaded from no current file.
OldAccessConversion ConvertOldAccessPoints(CAPSet& set, CAccessMethodList& methods);

// The start-up step: converts into the application's set and methods. After a damaged old file the
// exit does not write the current files, so the conversion runs again once the file is mended.
void ConvertOldAccessFiles(CQuilvexApp& app);
