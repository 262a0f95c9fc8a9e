#include "editor/MailWizardData.h"

#include "core/DataFile.h"
#include "core/DataServiceHost.h"
#include "core/PathUtils.h"
#include "platform/base/CArchive.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"

IMPLEMENT_SERIAL(CMailWizardData, CObject, 0)

namespace {

// The current layout starts its second part with this one-character string; the earlier layout
// has the quote mark there and ends.
constexpr const char* kLayoutMarker = "\t";

constexpr const char* kGreeting = "%N さん、こんにちは。";
constexpr const char* kSalutation = "%N さん、";
constexpr const char* kDateLine = "%y/%M/%D(%W) %H:%T %n(%i)";
constexpr int kDateLineIndent = 37;
constexpr const char* kQuoteMark = ">";

void DropInvalidCurrent(CHistoryStringArray& history)
{
    if (history.m_nCurrent < 0 || history.m_nCurrent >= history.GetSize())
        history.m_nCurrent = -1;
}

} // namespace

CMailWizardData::CMailWizardData() = default;
CMailWizardData::~CMailWizardData() = default;

BOOL CMailWizardData::LoadSave(BOOL save)
{
    if (save)
        return SerializeDataFile(kFileName, 1, this, IDS_10169);
    BOOL read = FALSE;
    try {
        read = SerializeDataFile(kFileName, 0, this, IDS_10169);
    } catch (CArchiveException&) {
        read = FALSE; // reported by the data-file routine, which left this object as it was
    } catch (CFileException&) {
        const CString path = MakePath(
            GetDataServiceHost() ? GetDataServiceHost()->GetDataFolder() : CString(), CString(kFileName));
        AfxMessageBox(BuildDataFileMessage(IDS_10123, path, IDS_10169), MB_OK, IDS_10123);
        read = FALSE;
    }
    if (!read)
        AddDefaults();
    return read;
}

void CMailWizardData::AddDefaults()
{
    // Each one goes to the front: the greeting ends up first and current.
    m_Headers.SelectOrAdd(kSalutation);
    m_Headers.SelectOrAdd(kGreeting);
    m_Footers.SelectOrAdd(CString(' ', kDateLineIndent) + kDateLine);
    m_strQuoteMark = CString(kQuoteMark);
}

void CMailWizardData::Serialize(CArchive& ar)
{
    m_Headers.Serialize(ar);
    m_Footers.Serialize(ar);
    if (ar.IsStoring()) {
        ar << CString(kLayoutMarker) << m_strQuoteMark;
        m_Rooms.Serialize(ar);
        return;
    }
    CString marker;
    ar >> marker;
    if (marker == kLayoutMarker) {
        ar >> m_strQuoteMark;
        m_Rooms.Serialize(ar);
    } else {
        m_strQuoteMark = marker;
        m_Rooms.DeleteAll();
    }
    DropInvalidCurrent(m_Headers);
    DropInvalidCurrent(m_Footers);
    m_Rooms.DropIndexesBeyond(m_Headers.GetSize(), m_Footers.GetSize());
}
