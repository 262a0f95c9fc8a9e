#include "app/QuilvexApp.h"
#include "res/resource.h"

WORD g_wKeptRecordFlags = 0x1004;

CQuilvexApp::CQuilvexApp()
{
    SetDefaultSettings();
}

CQuilvexApp::~CQuilvexApp() = default;

void CQuilvexApp::UpdateKeptRecordFlags()
{
    g_wKeptRecordFlags = PreserveCheckMark ? 0x1004 : 0x1000;
}

void CQuilvexApp::ShowDataFileProgress(BOOL store, const char* description)
{
    m_strStatusText = GetStatusPaneText();
    CString text;
    text.LoadString(store ? IDS_10129 : IDS_10128);
    text += "(";
    text += description;
    text += ")...";
    SetStatusPaneText(text);
}

void CQuilvexApp::ShowStatusText()
{
    SetStatusPaneText(m_strStatusText);
}

CString CQuilvexApp::GetStatusPaneText()
{
    return CString();
}

void CQuilvexApp::SetStatusPaneText(const char*) {}
