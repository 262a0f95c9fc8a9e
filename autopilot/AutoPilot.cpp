#include "autopilot/AutoPilot.h"

#include "app/QuilvexApp.h"
#include "comm/TerminalDoc.h"

IMPLEMENT_DYNAMIC(CAutoPilot, CObject)

CAutoPilot::CAutoPilot()
{
    CQuilvexApp* app = GetQuilvexApp();
    if (app && app->m_pTerminalDoc)
        m_ppHangUpLine = app->m_pTerminalDoc->GetLineSlot();
}

CAutoPilot::~CAutoPilot()
{
    DeleteChild();
}

AutoPilotResult CAutoPilot::Begin(CCommLine** ppLine, CTerminalDoc* pTerminalDoc)
{
    m_ppLine = ppLine;
    m_pTerminalDoc = pTerminalDoc;
    return Start();
}

void CAutoPilot::DeleteChild()
{
    delete m_pChild;
    m_pChild = nullptr;
}

AutoPilotResult CAutoPilot::Start()
{
    return AP_RUNNING;
}

CString& CAutoPilot::GetErrorText(CString& out)
{
    if (m_pChild)
        return m_pChild->GetErrorText(out);
    out = m_strError;
    return out;
}

AutoPilotResult CAutoPilot::OnEvent(int event, const CString& text)
{
    return Dispatch(event, text);
}

// Every event runs the current step with the text it brought, as a text wait does.
AutoPilotResult CAutoPilot::Dispatch(int event, const CString& text)
{
    m_bLineComplete = event == EV_LINE;
    m_strText = text;
    return Step();
}

void CAutoPilot::Send(const CString& text)
{
    if (m_pTerminalDoc)
        m_pTerminalDoc->Send(reinterpret_cast<const BYTE*>(text.GetString()), text.GetLength());
}

void CAutoPilot::ExpectBPlus(LONG mode, const CString& path)
{
    if (m_pTerminalDoc)
        m_pTerminalDoc->ArmBPlus(int(mode), path);
}
