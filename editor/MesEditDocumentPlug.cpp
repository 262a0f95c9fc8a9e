/*
 * Passes text and reservation to an editor document, text first if there is one; any other
 * document is refused with the reservation untouched.
 */
#include "editor/MesEditDocumentPlug.h"

#include "editor/MesEditDoc.h"

BOOL CMesEditDocumentPlug::TakeMessage(CDocument* doc, const char* text, CToDoItem* reservation,
                                       BOOL takeBack)
{
    auto* editorDoc = dynamic_cast<CMesEditDoc*>(doc);
    if (!editorDoc)
        return FALSE;
    if (text)
        editorDoc->SetText(text);
    editorDoc->SetToDoItem(reservation, takeBack);
    return TRUE;
}
