#include "app/base/WSData.h"

#include "core/DataFile.h"
#include "core/InternalNotification.h"
#include "app/QuilvexApp.h"
#include "app/base/QuilvexChildWnd.h"
#include "platform/base/CArchive.h"
#include "platform/base/Exceptions.h"
#include "platform/win/CWnd.h"
#include "res/resource.h"

#include <memory>
#include <vector>

IMPLEMENT_SERIAL(CWSData, CObject, 0)
IMPLEMENT_SERIAL(CHPSelectWSData, CWSData, 0)
IMPLEMENT_SERIAL(CMailSelectWSData, CWSData, 0)
IMPLEMENT_SERIAL(CWSList, CObList, 0)

namespace {

// The service menu's home-party entry.
constexpr UINT kHomePartyCommand = 32814;
// How often the window limit lets the class library's idle work run after closing windows.
constexpr LONG kIdleRunsAfterClose = 10;

// Each field goes out as its low 16 bits and comes back widened without sign, as the file has
// always held them.
void ExchangeWord(CArchive& ar, LONG& field)
{
    if (ar.IsStoring()) {
        ar << WORD(field);
    } else {
        WORD value = 0;
        ar >> value;
        field = LONG(value);
    }
}

// The selector records carry one word of their own that nothing reads.
void ExchangeSpareWord(CArchive& ar)
{
    WORD spare = 0;
    if (ar.IsStoring())
        ar << spare;
    else
        ar >> spare;
}

} // namespace

// ---- CWSData ----

void CWSData::Serialize(CArchive& ar)
{
    WORD version = 0;
    if (ar.IsStoring())
        ar << version;
    else
        ar >> version; // every version so far has the same fields
    for (LONG* field : {&m_bValid, &m_bIconic, &m_bMaximized, &m_rect.left, &m_rect.top, &m_rect.right,
                        &m_rect.bottom, &m_bOpen, &m_bCountsTowardLimit})
        ExchangeWord(ar, *field);
}

void CWSData::Reopen() {}

// ---- CHPSelectWSData ----

void CHPSelectWSData::Serialize(CArchive& ar)
{
    CWSData::Serialize(ar);
    ExchangeSpareWord(ar);
}

void CHPSelectWSData::Reopen()
{
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, kHomePartyCommand);
}

CHPSelectWSData* CHPSelectWSData::GetOrCreate()
{
    CWSList* list = GetQuilvexApp()->m_pWorkspaceList.get();
    return list ? list->FindOrAddAtHead<CHPSelectWSData>() : nullptr;
}

// ---- CMailSelectWSData ----

void CMailSelectWSData::Serialize(CArchive& ar)
{
    CWSData::Serialize(ar);
    ExchangeSpareWord(ar);
}

// ---- CWSList ----

CWSList::~CWSList()
{
    DeleteAll();
}

void CWSList::DeleteAll()
{
    while (!IsEmpty()) {
        std::unique_ptr<CWSData> record(static_cast<CWSData*>(RemoveHead()));
        // A window may outlive the list (the list is reloaded while windows are open).
        if (record->m_pFrame)
            record->m_pFrame->m_pWSData = nullptr;
    }
}

void CWSList::MoveToFront(CWSData* record)
{
    POSITION pos = Find(record);
    if (!pos)
        return;
    RemoveAt(pos);
    AddHead(record);
}

void CWSList::RequestWindowLimit(CWnd*)
{
    GetQuilvexApp()->PostNotification(kNotifyMainFrame, g_nInternalNotification, kNotifyWindowLimit, 0);
}

void CWSList::CloseSurplusWindows()
{
    CQuilvexApp* app = GetQuilvexApp();
    // Closing a window activates another, which reorders the list: the windows to close are known
    // before the first one closes.
    std::vector<HWND> surplus;
    int counted = 0;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CWSData* record = static_cast<CWSData*>(GetNext(pos));
        if (!record->m_pFrame || !record->m_bCountsTowardLimit)
            continue;
        if (++counted > app->MaxWindows)
            surplus.push_back(record->m_pFrame->m_hWnd);
    }
    for (HWND frame : surplus)
        if (::IsWindow(frame))
            ::SendMessage(frame, WM_CLOSE, 0, 0);
    for (LONG count = 0; count < kIdleRunsAfterClose; ++count)
        if (!app->CWinApp::OnIdle(count))
            break;
    // Typing meant for the closed windows must not reach the ones that took their place.
    MSG msg;
    while (::PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
}

BOOL CWSList::LoadSave(BOOL bStore)
{
    if (bStore)
        return SerializeDataFile("WORKSPC.DAT", 1, this, IDS_10179);
    try {
        return SerializeDataFile("WORKSPC.DAT", 0, this, IDS_10179);
    } catch (CArchiveException&) {
        return FALSE;
    }
}

void CWSList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CObList first;
        for (POSITION pos = GetHeadPosition(); pos && (m_nSaveCount < 0 || first.GetCount() < m_nSaveCount);)
            first.AddTail(GetNext(pos));
        first.Serialize(ar);
        return;
    }
    CObject::Serialize(ar);
    // Read aside first, so a damaged file adds nothing. A record is owned once: a file that names
    // no record, or one read before anywhere in it, is damaged.
    CObList loaded;
    try {
        for (DWORD left = ar.ReadCount(); left > 0; --left)
            loaded.AddTail(ar.ReadOwnedObject(RUNTIME_CLASS(CWSData)));
    } catch (...) {
        while (!loaded.IsEmpty())
            delete loaded.RemoveHead();
        throw;
    }
    while (!loaded.IsEmpty())
        AddTail(loaded.RemoveHead());
}
