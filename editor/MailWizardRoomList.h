#pragma once
// The upload wizards' memory per target (own ID, area, sub-area, new or reply): which header,
// footer and quote mark were confirmed there last. Kept in UPHEADER.DAT with the templates.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"

class CMailWizardRoomData : public CObject {
    DECLARE_SERIAL(CMailWizardRoomData)
public:
    CMailWizardRoomData();
    ~CMailWizardRoomData() override;

    // Loading: a mail entry of the single-ID versions, keyed "MAIL" and "MAIL", moves to the ID
    // under which those versions stored mail ("OldTavixID=").
    void Serialize(CArchive& ar) override;

    CString m_strOwnId;
    CString m_strArea;
    CString m_strSubArea;
    int m_nReply = 0;   // 0 new; any other value a reply (stored as 16 bits unsigned)
    int m_nHeader = -1; // index in the header history, -1 none (stored as 16 bits signed)
    int m_nFooter = -1; // index in the footer history, -1 none
    CString m_strQuoteMark;
};

// Owns its entries. Entries are only ever added.
class CMailWizardRoomList : public CObList {
    DECLARE_SERIAL(CMailWizardRoomList)
public:
    CMailWizardRoomList();
    ~CMailWizardRoomList() override;
    CMailWizardRoomList(const CMailWizardRoomList&) = delete;
    CMailWizardRoomList& operator=(const CMailWizardRoomList&) = delete;

    // The class library's list form; every entry an object of its own.
    void Serialize(CArchive& ar) override;

    // The target's entry: the first whose keys are equal byte for byte and whose reply flag is as
    // zero or non-zero as the given one, returned unchanged; else a new one with the given choices,
    // appended.
    CMailWizardRoomData* SetRoom(const CString& ownId, const CString& area, const CString& subArea, int reply,
                                 int header, int footer, const CString& quoteMark);

    // A history entry was removed or inserted at index: every entry keeps naming its own template
    // (the removed one's entries name none).
    void OnHeaderRemoved(int index);
    void OnFooterRemoved(int index);
    void OnHeaderInserted(int index);
    void OnFooterInserted(int index);

    // Indexes that name no entry of histories of these sizes (negative ones too) become -1.
    void DropIndexesBeyond(int headerCount, int footerCount);

    void DeleteAll();

private:
    template <class Adjust> void ForEachIndex(int CMailWizardRoomData::*member, Adjust adjust);
};
