// Feeds one file to the two-machine journal's import as the second machine's File command runs it,
// over fresh lists: every replay of foreign bytes must end in its message or in the end-of-import
// question, exactly one of them, and write nothing outside the data folder.
#include "app/QuilvexApp.h"
#include "autopilot/WalkList.h"
#include "mail/MailDB.h"
#include "store/BBSList.h"
#include "store/ClipList.h"
#include "store/DateList.h"
#include "store/DoneList.h"
#include "store/KiosaList.h"
#include "store/RoomNameList.h"
#include "store/TwoMachineJournalImport.h"
#include "tests/fuzz/FuzzSupport.h"
#include <memory>

namespace {

void FreshLists(CQuilvexApp& app)
{
    app.WhatsNew = FALSE;
    app.m_pDoneList = std::make_unique<CDoneList>();
    app.m_pWalkList = std::make_unique<CWalkList>();
    app.m_pDateList = std::make_unique<CDateList>();
    app.m_pMailList = std::make_unique<CMailList>();
    app.m_pUnReadList = std::make_unique<CUnReadList>();
    app.m_pClipList = std::make_unique<CClipList>();
    app.m_pBBSList = std::make_unique<CBBSList>();
    app.m_pKiosaList = std::make_unique<CKiosaList>();
    app.m_Notifications.RemoveAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CQuilvexApp& app = fuzz::App();
    FreshLists(app);
    const CString path = fuzz::WriteDataFile("JOURNAL.OUT", data, size);
    fuzz::TakeMessageBoxCount();
    ImportTwoMachineJournal(path);
    fuzz::Check(fuzz::TakeMessageBoxCount() == 1, "one message or the question ends every import");
    // Notifications queued for windows that do not exist here.
    for (POSITION pos = app.m_Notifications.GetHeadPosition(); pos;)
        delete app.m_Notifications.GetNext(pos);
    app.m_Notifications.RemoveAll();
    return 0;
}
