#pragma once
// What the tests of the message editor's window share: the application prepared as the editor
// needs it (data folder with UPLOAD, no external editor, default keys, the reservation list), the
// editor's template under a shown main frame, and the open editors closed without their questions.
#include "app/AppServices.h"
#include "app/QuilvexApp.h"
#include "autopilot/ToDoList.h"
#include "core/InternalNotification.h"
#include "editor/MesEditDoc.h"
#include "editor/MesEditFrame.h"
#include "editor/MesEditView.h"
#include "editor/VobiKeyCustomizeList.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "res/resource.h"
#include "store/HPList.h"
#include "tests/support/TestFolder.h"

#include <memory>

inline void PrepareEditorApp(CQuilvexApp& app, CTestFolder& folder)
{
    RegisterInternalNotification();
    app.m_strDataFolder = folder.Root().c_str();
    folder.MakeFolder("UPLOAD");
    app.ReservationMessage = 0;
    app.UseExternalEditor = 0;
    app.m_pVobiKeyList = std::make_unique<CVobiKeyCustomizeList>();
    app.m_pVobiKeyList->SetDefaults();
    app.m_pHPList = std::make_unique<CHPList>();
    app.m_pReservationList = GetReservationList();
    GetReservationList()->DeleteAll();
}

// The editor's template added and a main frame opened and shown as the program does; null when the
// frame could not be loaded.
inline CMDIFrameWnd* OpenEditorMainFrame(CQuilvexApp& app)
{
    app.AddDocTemplate(new CMultiDocTemplate(IDS_10030, RUNTIME_CLASS(CMesEditDoc),
                                             RUNTIME_CLASS(CMesEditFrame), RUNTIME_CLASS(CMesEditView)));
    auto* main = new CMDIFrameWnd; // deletes itself with its window
    if (!main->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW))
        return nullptr; // a frame that failed has deleted itself with its window
    app.m_pMainWnd = main;
    main->MoveWindow(0, 0, 800, 600);
    main->ShowWindow(SW_SHOW);
    PumpPending();
    return main;
}

// The first open editor document, or null.
inline CMesEditDoc* FirstOpenEditor(CQuilvexApp& app)
{
    POSITION pos = app.GetFirstDocTemplatePosition();
    CDocTemplate* editors = pos ? app.GetNextDocTemplate(pos) : nullptr;
    POSITION doc = editors ? editors->GetFirstDocPosition() : nullptr;
    return doc ? dynamic_cast<CMesEditDoc*>(editors->GetNextDoc(doc)) : nullptr;
}

// Every open editor closed without its questions.
inline void CloseOpenEditors(CQuilvexApp& app)
{
    CMessageBoxResponder answers;
    answers.OnMessage(IDS_10077, IDYES, CMessageBoxResponder::Repeat::Always);
    answers.OnMessage(IDS_10163, IDNO, CMessageBoxResponder::Repeat::Always);
    for (CMesEditDoc* doc = FirstOpenEditor(app); doc; doc = FirstOpenEditor(app))
        doc->OnCloseDocument();
}

// The open editors and the main frame closed, the reservation list emptied and released.
inline void CloseEditorApp(CQuilvexApp& app)
{
    CloseOpenEditors(app);
    if (app.m_pMainWnd)
        app.m_pMainWnd->SendMessage(WM_CLOSE);
    app.m_pMainWnd = nullptr;
    DiscardPendingMessages();
    GetReservationList()->DeleteAll();
    app.m_pReservationList = nullptr;
}
