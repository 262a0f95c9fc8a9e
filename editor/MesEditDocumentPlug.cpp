#include "editor/MesEditDocumentPlug.h"

#include "editor/MesEditDoc.h"

void CMesEditDocumentPlug::TakeMessage(CDocument* doc, const char* text, CToDoItem* reservation,
                                       BOOL takeBack)
{
    auto* editorDoc = dynamic_cast<CMesEditDoc*>(doc);
    if (!editorDoc)
        return;
    if (text)
        editorDoc->SetText(text);
    editorDoc->SetToDoItem(reservation, takeBack);
}
