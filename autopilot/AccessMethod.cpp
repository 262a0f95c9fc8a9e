/*
 * Keeps the access methods, stores them through archives and brings older data up to the present
 * form. Load tries two files in turn; the list's Serialize reads the methods, and each method maps
 * its old name, restores its password and adjusts its telnet host. AddDefaultMethods then fills in
 * missing built-in methods. The list owns its methods and deletes them when it is read anew or
 * destroyed.
 */
#include "autopilot/AccessMethod.h"

#include "core/DataFile.h"
#include "app/QuilvexApp.h"
#include "core/Scrambler.h"
#include "autopilot/LoginScriptCipher.h"
#include "store/OwnedListArchive.h"
#include "platform/base/CArchive.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"
#include <memory>

IMPLEMENT_SERIAL(CAccessMethod, CObject, 0)
IMPLEMENT_SERIAL(CAccessMethodList, CObList, 0)

const char kTelnetGatewayHost[] = "gw1.tavix.example";
const char kSecondTelnetGatewayHost[] = "gw2.tavix.example";
const char kFormerServiceDomain[] = "tavix-old.example";
const char kServiceDomain[] = "tavix.example";
const char kTelnetGatewayAddress[] = "192.0.2.17";
const char kTorvanziaGatewayHost[] = "gw2.tavix.example";
const char kTorvanziaSecondGatewayHost[] = "gw3.tavix.example";

namespace {

// The versions decide what is read back: a method record has its own suffix fields from version 1
// on, while a version 0 list holds one set of them for all methods.
constexpr WORD kMethodVersion = 1;
constexpr WORD kListVersion = 1;
// The older stored form of the dial-up password: eight characters of padding before it.
constexpr int kOldPasswordPrefix = 8;

struct BuiltInMethod {
    const char* name;
    int type;
    const char* host;
};
// The order matters: AddDefaultMethods compares the list with this table step by step.
const BuiltInMethod kBuiltInMethods[] = {
    {"電話/低速(ZOND2)", kMethodTapi, kTelnetGatewayHost},
    {"電話/高速(ZOND4～7)", kMethodTapi, kTelnetGatewayHost},
    {"ZOND7 PIAFS", kMethodTapi, kTelnetGatewayHost},
    {"ZOND3 INS-C", kMethodTapi, kTelnetGatewayHost},
    {"Torvanzia", kMethodTelnet, kSecondTelnetGatewayHost},
    {"Torvanzia64", kMethodTelnet, kSecondTelnetGatewayHost},
    {"Torvanzia PIAFS", kMethodTelnet, kSecondTelnetGatewayHost},
    {"telnet", kMethodTelnet, kTelnetGatewayHost},
};

// Old name, then present name. The present names must match kBuiltInMethods exactly, or
// AddDefaultMethods would add the same method a second time.
const char* const kOldNames[][2] = {
    {"電話/低速(ZOND1,2)", "電話/低速(ZOND2)"},
    {"電話/高速(ZOND3～)", "電話/高速(ZOND4～7)"},
    {"PIAFS/ZOND7", "ZOND7 PIAFS"},
    {"INS ZOND3", "ZOND3 INS-C"},
};

bool IsTorvanziaMethod(const CString& name)
{
    return name == "Torvanzia" || name == "Torvanzia64" || name == "Torvanzia PIAFS";
}

CAccessMethod* MethodAt(const CObList& list, POSITION pos)
{
    return static_cast<CAccessMethod*>(list.GetAt(pos));
}

} // namespace

CString MapOldAccessMethodName(const CString& name)
{
    for (const auto& pair : kOldNames) {
        if (name == pair[0])
            return pair[1];
    }
    return name;
}

// ---- CAccessMethod ----

CAccessMethod::CAccessMethod()
    : m_strComPort("COM2"), m_strInitCommand("AT&F"), m_strTelnetHost(kTelnetGatewayHost),
      m_strTelnetPort("telnet"), m_strSuffixText("#")
{
}

void CAccessMethod::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The order and widths here are the file format and must match the reading below. Numbers
        // and flags go out as DWORD, and the length of the device block stands before its bytes.
        ar << kMethodVersion << m_strName << DWORD(m_nType) << m_strTapiLine << m_strComPort << m_dwRate
           << DWORD(m_nLineType) << DWORD(m_nStartupWait) << DWORD(m_nResponseWait) << m_strInitCommand
           << DWORD(m_bFullAutoDialUp) << m_strDialUpConnection << m_strDialUpLogin
           << EncryptTextWithKey(m_strDialUpPassword, CString()) << m_strReserved << m_strTelnetHost
           << m_strTelnetPort << m_dwReserved << DWORD(m_deviceConfig.size());
        if (!m_deviceConfig.empty())
            ar.Write(m_deviceConfig.data(), UINT(m_deviceConfig.size()));
        ar << DWORD(m_nDialSuffixMode) << DWORD(m_nRedialCount) << m_strSuffixText;
        return;
    }
    WORD version = 0;
    DWORD type = 0, lineType = 0, startupWait = 0, responseWait = 0, fullAuto = 0, configLength = 0;
    CString storedPassword;
    ar >> version >> m_strName >> type >> m_strTapiLine >> m_strComPort >> m_dwRate >> lineType >>
        startupWait >> responseWait >> m_strInitCommand >> fullAuto >> m_strDialUpConnection >>
        m_strDialUpLogin >> storedPassword >> m_strReserved >> m_strTelnetHost >> m_strTelnetPort >>
        m_dwReserved >> configLength;
    m_nType = int(type);
    m_nLineType = int(lineType);
    m_nStartupWait = int(startupWait);
    m_nResponseWait = int(responseWait);
    m_bFullAutoDialUp = fullAuto != 0;
    // The name has to be mapped at reading, because the list later finds its built-in methods by
    // their present names.
    m_strName = MapOldAccessMethodName(m_strName);
    RestorePassword(storedPassword);
    MigrateTelnetHost();
    // A damaged length must not ask for gigabytes: the block has to be in the file.
    m_deviceConfig.clear();
    if (configLength != 0) {
        // The block grows only by bytes that were really read: 10000 bytes come as 4096, 4096 and
        // 1808. A short read throws before the swap, so a partial block does not reach
        // m_deviceConfig.
        std::vector<BYTE> block;
        BYTE chunk[4096];
        for (DWORD left = configLength; left > 0;) {
            const UINT n = left < sizeof chunk ? UINT(left) : UINT(sizeof chunk);
            if (ar.Read(chunk, n) != n)
                AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
            block.insert(block.end(), chunk, chunk + n);
            left -= n;
        }
        m_deviceConfig.swap(block);
    }
    // A version 0 record ends here; reading on would take bytes that belong to the next record.
    if (version >= 1) {
        DWORD suffixMode = 0, redialCount = 0;
        ar >> suffixMode >> redialCount >> m_strSuffixText;
        m_nDialSuffixMode = int(suffixMode);
        m_nRedialCount = int(redialCount);
    }
}

void CAccessMethod::RestorePassword(const CString& stored)
{
    m_bPasswordLost = FALSE;
    // The mark tells the two stored forms apart. When decryption fails, the password is left empty
    // and m_bPasswordLost is set, which Load turns into a message.
    if (HasKeyedCipherMark(stored)) {
        if (!DecryptTextWithKey(stored, CString(), m_strDialUpPassword)) {
            m_strDialUpPassword.Empty();
            m_bPasswordLost = TRUE;
        }
        return;
    }
    const CString clear = UnscrambleString(stored);
    // The padding is cut off: 12 characters leave the last 4, and fewer than 8 leave an empty
    // password.
    m_strDialUpPassword = clear.GetLength() < kOldPasswordPrefix ? CString() : clear.Mid(kOldPasswordPrefix);
}

void CAccessMethod::MigrateTelnetHost()
{
    const CQuilvexApp* app = GetQuilvexApp();
    // With TVT2 at 0 the built-in Torvanzia methods get this host whatever the file held.
    if (app && app->TVT2 == 0 && IsTorvanziaMethod(m_strName))
        m_strTelnetHost = kSecondTelnetGatewayHost;
    const int at = m_strTelnetHost.Find(kFormerServiceDomain);
    // Only the former domain is replaced; the text before and after it is kept. The 1 taken off is
    // the closing zero that sizeof counts.
    if (at >= 0)
        m_strTelnetHost = m_strTelnetHost.Left(at) + kServiceDomain +
                          m_strTelnetHost.Mid(at + int(sizeof kFormerServiceDomain) - 1);
}

// ---- CAccessMethodList ----

CAccessMethodList::CAccessMethodList() : m_strLegacySuffixText("#") {}

CAccessMethodList::CAccessMethodList(const CAccessMethodList& other)
    : CObList(), m_nLegacySuffixMode(other.m_nLegacySuffixMode),
      m_nLegacyRedialCount(other.m_nLegacyRedialCount), m_strLegacySuffixText(other.m_strLegacySuffixText),
      m_bLoaded(other.m_bLoaded)
{
    // The methods are copied, not shared, because both lists delete what they hold.
    for (POSITION pos = other.GetHeadPosition(); pos;)
        AddTail(new CAccessMethod(*static_cast<CAccessMethod*>(other.GetNext(pos))));
}

CAccessMethodList::~CAccessMethodList()
{
    DeleteAll();
}

void CAccessMethodList::DeleteAll()
{
    DeleteOwnedObjects(*this);
}

void CAccessMethodList::Load()
{
    BOOL read = FALSE;
    // The second file is tried only when the first could not be read. Save writes the first name,
    // so a saved list is found there at the next start.
    for (const char* name : {"ACCESSM2.DAT", "ACCESSMT.DAT"}) {
        try {
            read = SerializeDataFile(name, 0, this, IDS_10405);
        } catch (CArchiveException&) {
            read = FALSE; // reported by the data-file routine; the list is as it was
        }
        if (read)
            break;
    }
    if (!read) {
        // With neither file readable the list gets the built-in methods, and m_bLoaded is not set.
        AddDefaultMethods();
        return;
    }
    for (POSITION pos = GetHeadPosition(); pos;) {
        // One lost password is enough; the break keeps the messages from coming once per method.
        if (static_cast<CAccessMethod*>(GetNext(pos))->m_bPasswordLost) {
            AfxMessageBox(IDS_10442, MB_OK);
            AfxMessageBox(IDS_10443, MB_OK);
            break;
        }
    }
    AddDefaultMethods();
    m_bLoaded = TRUE;
}

BOOL CAccessMethodList::Save()
{
    return SerializeDataFile("ACCESSM2.DAT", 1, this, IDS_10405);
}

CAccessMethod* CAccessMethodList::Find(const char* name) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* method = static_cast<CAccessMethod*>(GetNext(pos));
        if (method->m_strName == name)
            return method;
    }
    return nullptr;
}

// Names without a star come first and keep their order; the new method is sorted in among the
// starred names behind them, so "*b" goes between "*a" and "*c". On FALSE the name is already
// there, the list has not taken the method and it stays the caller's.
BOOL CAccessMethodList::AddSorted(CAccessMethod* method)
{
    POSITION pos = GetHeadPosition();
    while (pos && MethodAt(*this, pos)->m_strName.Left(1) != "*")
        GetNext(pos);
    for (; pos; GetNext(pos)) {
        const CString& name = MethodAt(*this, pos)->m_strName;
        if (name == method->m_strName)
            return FALSE;
        if (name > method->m_strName) {
            InsertBefore(pos, method);
            return TRUE;
        }
    }
    AddTail(method);
    return TRUE;
}

void CAccessMethodList::AddDefaultMethods()
{
    POSITION pos = GetHeadPosition();
    for (const BuiltInMethod& builtIn : kBuiltInMethods) {
        // pos moves on only at a match, and a missing method goes in before it. If the list has
        // the first and third built-in methods, the first matches, the second is inserted before
        // the third, and the third then matches. With pos at the end the rest is appended.
        if (pos && MethodAt(*this, pos)->m_strName == builtIn.name) {
            GetNext(pos);
            continue;
        }
        auto method = std::make_unique<CAccessMethod>();
        method->m_strName = builtIn.name;
        method->m_nType = builtIn.type;
        method->m_strTelnetHost = builtIn.host;
        // release hands the method over to the list, which deletes it later.
        if (pos)
            InsertBefore(pos, method.release());
        else
            AddTail(method.release());
    }
}

void CAccessMethodList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kListVersion;
        SerializeOwnedObjects(ar, *this, RUNTIME_CLASS(CAccessMethod));
        return;
    }
    DeleteAll(); // the file replaces what the list held
    WORD version = 0;
    ar >> version;
    // A version 0 list has the suffix settings once, ahead of the methods. They are kept in the
    // list's members until the methods have been read.
    if (version == 0) {
        DWORD suffixMode = 0, redialCount = 0;
        ar >> suffixMode >> redialCount >> m_strLegacySuffixText;
        m_nLegacySuffixMode = int(suffixMode);
        m_nLegacyRedialCount = int(redialCount);
    }
    SerializeOwnedObjects(ar, *this, RUNTIME_CLASS(CAccessMethod));
    // Each method gets a copy of the common settings, so that later code finds them in the method
    // whatever the version of the file.
    if (version == 0) {
        for (POSITION pos = GetHeadPosition(); pos;) {
            auto* method = static_cast<CAccessMethod*>(GetNext(pos));
            method->m_nDialSuffixMode = m_nLegacySuffixMode;
            method->m_nRedialCount = m_nLegacyRedialCount;
            method->m_strSuffixText = m_strLegacySuffixText;
        }
    }
}
