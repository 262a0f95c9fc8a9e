#pragma once
// The editor's answer to the application's message editor: a new editor window gets its prepared
// text and its reservation.
#include "app/SubsystemPlugPoints.h"

class CMesEditDocumentPlug : public IMessageEditorDocument {
public:
    // doc is a document of the editor's template; the reservation is the document's from now on.
    BOOL TakeMessage(CDocument* doc, const char* text, CToDoItem* reservation, BOOL takeBack) override;
};
