#pragma once
// The editor's answer to the application's external-editor calls: the watch list of this run,
// polled at idle time and taken back and emptied at exit.
#include "app/SubsystemPlugPoints.h"
#include "editor/ExternalEditFileList.h"

class CExternalEditorPlug : public IExternalEditor {
public:
    void CreateEditFiles(CQuilvexApp& app) override;
    void PollEditFiles(CQuilvexApp& app) override;
    // Files saved up to now go back to the reservation list before the exit saves it.
    void EmptyEditFiles(CQuilvexApp& app) override;
    BOOL OpenEditor(CQuilvexApp& app, const char* text, CToDoItem* reservation, BOOL takeBack) override;

    CExternalEditFileList& GetList() { return m_list; }

private:
    CExternalEditFileList m_list;
};
