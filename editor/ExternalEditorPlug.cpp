#include "editor/ExternalEditorPlug.h"

#include "app/HelperLink.h"
#include "app/QuilvexApp.h"

// The list is made with the plug, which the application installs once its lists are loaded.
void CExternalEditorPlug::CreateEditFiles(CQuilvexApp&) {}

void CExternalEditorPlug::PollEditFiles(CQuilvexApp&)
{
    m_list.Poll();
}

void CExternalEditorPlug::EmptyEditFiles(CQuilvexApp&)
{
    m_list.TakeBackAtExit();
    m_list.RemoveAll();
}

BOOL CExternalEditorPlug::OpenEditor(CQuilvexApp& app, const char* text, CToDoItem* reservation,
                                     BOOL takeBack)
{
    if (!reservation)
        return FALSE;
    return m_list.OpenExternal(app.m_pHelperLink.get(), app.EditorCommandLine, text, reservation, takeBack);
}
