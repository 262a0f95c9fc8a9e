#pragma once
// Workspace records: where each kind of MDI window was, how it was shown and whether it was open,
// kept most recently used first and saved as WORKSPC.DAT.
#include "platform/base/CObject.h"
#include "platform/base/Collections.h"
#include "platform/win/CRect.h"
#include <memory>

class CArchive;
class CWnd;
class CQuilvexChildWnd;

class CWSData : public CObject {
    DECLARE_SERIAL(CWSData)
public:
    CWSData() = default;
    void Serialize(CArchive& ar) override;
    // Opens the window the record describes again; a plain record has no window kind to open.
    virtual void Reopen();

    BOOL m_bValid = FALSE; // the placement fields hold a placement
    BOOL m_bIconic = FALSE;
    BOOL m_bMaximized = FALSE; // maximised, or to be restored maximised
    CRect m_rect{0, 0, 0, 0};  // the normal position, in the MDI client's coordinates
    BOOL m_bOpen = FALSE;
    BOOL m_bCountsTowardLimit = TRUE;     // MaxWindows counts the window
    CQuilvexChildWnd* m_pFrame = nullptr; // the live frame showing the record; never stored
};

// The home-party selector's record.
class CHPSelectWSData : public CWSData {
    DECLARE_SERIAL(CHPSelectWSData)
public:
    void Serialize(CArchive& ar) override;
    void Reopen() override;
    // The workspace list's first home-party record; a new one at the head when there is none.
    // nullptr while the application has no workspace list.
    static CHPSelectWSData* GetOrCreate();
};

// A record kind no window makes any more; it stays so that workspace files holding it still load.
class CMailSelectWSData : public CWSData {
    DECLARE_SERIAL(CMailSelectWSData)
public:
    void Serialize(CArchive& ar) override;
};

// The application's workspace list. It owns its records; the head is the window activated last.
class CWSList : public CObList {
    DECLARE_SERIAL(CWSList)
public:
    CWSList() = default;
    ~CWSList() override;
    CWSList(const CWSList&) = delete;
    CWSList& operator=(const CWSList&) = delete;

    // Takes the record out and puts it at the head; a record not in the list is left alone.
    void MoveToFront(CWSData* record);
    // The first record of the class T, or a new one put at the head (the list owns it).
    template <class T> T* FindOrAddAtHead()
    {
        for (POSITION pos = GetHeadPosition(); pos;) {
            if (T* found = dynamic_cast<T*>(GetNext(pos)))
                return found;
        }
        auto record = std::make_unique<T>();
        AddHead(record.get());
        return record.release();
    }
    // The main frame enforces MaxWindows once the activation that asked for it is over.
    void RequestWindowLimit(CWnd* frame);
    // Closes the least recently used counted windows beyond MaxWindows.
    void CloseSurplusWindows();
    // How many records from the head a save writes; -1 writes all.
    void SetSaveCount(int count) { m_nSaveCount = count; }
    // WORKSPC.DAT of the data folder. A damaged file leaves the list as it was (the user has been
    // told by the data-file routine) and gives FALSE, as a missing one does.
    BOOL LoadSave(BOOL bStore);
    void Serialize(CArchive& ar) override;
    void DeleteAll();

private:
    int m_nSaveCount = -1;
};
