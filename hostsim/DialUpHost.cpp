/*
 * Carries a caller's bytes through the stages of a call: the modem until it is online, then the
 * pad where the dialect has one, then a service session. Receive picks the stage; Poll fetches the
 * service's output and acts on its close. Replies gather in m_output, which TakeOutput empties
 * after a last Poll.
 */
#include "hostsim/DialUpHost.h"

CDialUpHost::CDialUpHost(const CHostFixture& fixture, const CTavixOptions& options, int dialect,
                         CHostRecord* record)
    : m_fixture(fixture), m_options(options), m_nDialect(dialect), m_pRecord(record)
{
    m_modem.SetRecord(record);
}

void CDialUpHost::Receive(const std::string& bytes)
{
    std::string data;
    if (!m_modem.IsOnline()) {
        m_output += m_modem.Take(bytes, data);
        if (!m_modem.IsOnline())
            return;
        CallConnected();
    } else {
        data = bytes;
    }
    // What Take left in data goes on in the same call, after CallConnected has built the stage
    // that receives it.
    ToNetwork(data);
}

void CDialUpHost::CallConnected()
{
    if (CPadEmulator::IsDialect(m_nDialect)) {
        m_pad = std::make_unique<CPadEmulator>(m_nDialect, m_options.lineEnd, m_pRecord);
        m_pad->SetBusyCount(m_nPadBusy);
        m_output += m_pad->Start();
    } else {
        m_service = std::make_unique<CTavixHost>(m_fixture, m_options, m_pRecord);
    }
}

void CDialUpHost::ToNetwork(const std::string& data)
{
    if (data.empty())
        return;
    if (m_service) {
        m_service->Receive(data);
        return;
    }
    if (!m_pad)
        return;
    m_output += m_pad->Take(data);
    // The pad is kept beside the new session, because Poll hands the line back to it when the
    // service closes.
    if (m_pad->IsThrough())
        m_service = std::make_unique<CTavixHost>(m_fixture, m_options, m_pRecord);
    else if (m_pad->IsCleared())
        EndCall();
}

void CDialUpHost::Poll()
{
    if (!m_service)
        return;
    m_service->Poll();
    m_output += m_service->TakeOutput();
    if (!m_service->WantsClose())
        return;
    m_service.reset();
    if (!m_pad) {
        EndCall();
        return;
    }
    m_output += m_pad->ServiceClosed();
    if (m_pad->IsCleared())
        EndCall();
}

void CDialUpHost::EndCall()
{
    m_pad.reset();
    m_service.reset();
    m_output += m_modem.CarrierLost();
}

std::string CDialUpHost::TakeOutput()
{
    Poll();
    std::string output;
    output.swap(m_output);
    return output;
}

void CDialUpHost::HangUp()
{
    EndCall();
    // Cleared after EndCall, which has just appended what CarrierLost returned.
    m_output.clear();
}
