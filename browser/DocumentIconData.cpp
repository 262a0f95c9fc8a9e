#include "browser/DocumentIconData.h"

#include "app/AppServices.h"
#include "core/AreaCodes.h"
#include "platform/base/CArchive.h"

IMPLEMENT_SERIAL(CDocumentIconData, CIconData, 0)

void CDocumentIconData::Serialize(CArchive& ar)
{
    CIconData::Serialize(ar);
    WORD version = 0;
    if (ar.IsStoring())
        ar << version << m_strArea << m_strRoom;
    else
        ar >> version >> m_strArea >> m_strRoom; // every version reads the same
}

void CDocumentIconData::Execute()
{
    // The names come from the file: OpenAreaIndex refuses a pair that would leave the data folder.
    OpenAreaIndex(m_strArea, m_strRoom);
}

CString CDocumentIconData::GetCaption() const
{
    return GetAreaDisplayName(m_strArea, m_strRoom, TRUE);
}
