/*
 * Loads and saves a list of ID and name pairs with the column order behind it. Store runs the
 * data-file routine, which is given this object to serialize; on loading it turns archive and file
 * exceptions into FALSE.
 */
#include "mail/MailDestData.h"

#include "core/DataFile.h"
#include "platform/base/CArchive.h"
#include "res/resource.h"
#include "store/OwnedListArchive.h"

IMPLEMENT_SERIAL(CMailDestDataItem, CObject, 0)
IMPLEMENT_SERIAL(CMailDestData, CObject, 0)

void CMailDestDataItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_strID << m_strName;
    else
        ar >> m_strID >> m_strName;
}

CMailDestData::~CMailDestData()
{
    DeleteOwnedObjects(m_Items);
}

BOOL CMailDestData::Store(BOOL store)
{
    if (store)
        return SerializeDataFile(kFileName, 1, this, IDS_10171);
    try {
        return SerializeDataFile(kFileName, 0, this, IDS_10171);
    } catch (CArchiveException&) {
        return FALSE; // reported by the data-file routine
    } catch (CFileException&) {
        return FALSE;
    }
}

void CMailDestData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        SerializeOwnedObjects(ar, m_Items, RUNTIME_CLASS(CMailDestDataItem));
        ar << WORD(m_nColumnOrder);
        return;
    }
    // A damaged file must not leave half a list behind.
    CObList read;
    try {
        SerializeOwnedObjects(ar, read, RUNTIME_CLASS(CMailDestDataItem));
        WORD order = 0;
        ar >> order;
        // Set only after the pairs and the order word have both been read, so a failed load leaves
        // the old order too.
        m_nColumnOrder = order;
    } catch (...) {
        DeleteOwnedObjects(read);
        throw;
    }
    // Nothing after this point reads the archive. The items change owner by pointer, leaving the
    // temporary list empty.
    DeleteOwnedObjects(m_Items);
    while (!read.IsEmpty())
        m_Items.AddTail(read.RemoveHead());
}
