/*
 * Passes new documents to the base class and serializes nothing.
 */
#include "store/NullDocument.h"

IMPLEMENT_SERIAL(CNullDocument, CDocument, 0)

BOOL CNullDocument::OnNewDocument()
{
    return CDocument::OnNewDocument();
}

void CNullDocument::Serialize(CArchive&) {}
