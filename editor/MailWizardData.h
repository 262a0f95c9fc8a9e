#pragma once
// What the upload wizards remember (UPHEADER.DAT): the header and footer templates typed so far,
// the quote mark confirmed last, and for every target the choices confirmed there.
#include "core/HistoryStringArray.h"
#include "editor/MailWizardRoomList.h"

class CMailWizardData : public CObject {
    DECLARE_SERIAL(CMailWizardData)
public:
    static constexpr const char* kFileName = "UPHEADER.DAT";

    CMailWizardData();
    ~CMailWizardData() override;

    // Loads (FALSE) or saves (TRUE) UPHEADER.DAT; the data-file routine's result. A load that
    // fails adds the default templates and quote mark.
    BOOL LoadSave(BOOL save);
    // Reads the earlier layout too (no marker, no targets). A loaded index that names no template
    // counts as none, so every index used later names a template that is there.
    void Serialize(CArchive& ar) override;

    // The default templates selected or added as a first run has them, and the quote mark ">".
    void AddDefaults();

    CHistoryStringArray m_Headers;
    CHistoryStringArray m_Footers;
    CString m_strQuoteMark;
    CMailWizardRoomList m_Rooms;
};
