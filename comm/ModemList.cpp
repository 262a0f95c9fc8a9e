#include "comm/ModemList.h"

#include "core/DataFile.h"
#include "app/QuilvexApp.h"
#include "platform/base/CArchive.h"
#include "platform/base/Exceptions.h"
#include "res/resource.h"

#include <cstring>
#include <memory>

IMPLEMENT_SERIAL(CModemData, CObject, 0)
IMPLEMENT_SERIAL(CModemList, CObList, 0)

namespace {

constexpr WORD kModemDataVersion = 1;
constexpr WORD kModemListVersion = 1;
constexpr int kDefaultResponseWait = 10; // seconds

// The 16-bit fields are signed on disk.
int ReadShort(CArchive& ar)
{
    SHORT value = 0;
    ar >> value;
    return value;
}

} // namespace

void CModemData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kModemDataVersion << m_strName << m_strComPort << m_dwTransferRate << SHORT(m_nLineType)
           << SHORT(m_nStartupWait) << SHORT(m_nResponseWait) << m_strInitCommand;
        return;
    }
    WORD version = 0; // every version so far has the same fields
    ar >> version >> m_strName >> m_strComPort >> m_dwTransferRate;
    m_nLineType = ReadShort(ar);
    m_nStartupWait = ReadShort(ar);
    m_nResponseWait = ReadShort(ar);
    ar >> m_strInitCommand;
}

CModemList::~CModemList()
{
    DeleteAll();
}

void CModemList::DeleteAll()
{
    while (!IsEmpty())
        delete RemoveHead();
}

void CModemList::Load()
{
    BOOL loaded = FALSE;
    try {
        loaded = SerializeDataFile("MODEM.DAT", 0, this, IDS_10176);
    } catch (CArchiveException&) {
        // The data-file routine has told the user; the conversion goes on with the default.
    }
    if (!loaded)
        CreateDefault();
}

void CModemList::CreateDefault()
{
    const CQuilvexApp* app = GetQuilvexApp();
    auto modem = std::make_unique<CModemData>();
    modem->m_strName = "標準";
    modem->m_strComPort = app->ComPort;
    modem->m_dwTransferRate = DWORD(app->TransferRate);
    modem->m_nLineType = int(app->LineType);
    modem->m_nStartupWait = int(app->ModemStartupTime);
    modem->m_strInitCommand = app->InitCommands;
    modem->m_nResponseWait = kDefaultResponseWait;
    AddTail(modem.release());
    m_nSelected = 0;
}

CModemData* CModemList::FindByName(LPCSTR name) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        CModemData* modem = static_cast<CModemData*>(GetNext(pos));
        if (std::strcmp(modem->m_strName, name ? name : "") == 0)
            return modem;
    }
    return nullptr;
}

void CModemList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kModemListVersion << SHORT(m_nSelected);
        CObList::Serialize(ar);
        return;
    }
    WORD version = 0;
    ar >> version;
    const int selected = ReadShort(ar);
    CObject::Serialize(ar);
    // Read aside first, so a damaged file leaves the list as it was. An entry is owned once: a file
    // that names no entry, or one read before anywhere in it, is damaged.
    CObList loaded;
    try {
        for (DWORD left = ar.ReadCount(); left > 0; --left)
            loaded.AddTail(ar.ReadOwnedObject(RUNTIME_CLASS(CModemData)));
    } catch (...) {
        while (!loaded.IsEmpty())
            delete loaded.RemoveHead();
        throw;
    }
    DeleteAll();
    while (!loaded.IsEmpty())
        AddTail(loaded.RemoveHead());
    m_nSelected = selected;
}
