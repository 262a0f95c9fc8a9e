#pragma once
// The service as a caller reaches it through a modem: the modem's AT dialogue, then (with a dialect)
// the packet network's, then a fresh service session for each call. When the service closes, the
// network takes the line back, and when the network clears the call the modem loses its carrier;
// the line itself stays, ready for the next call.
#include "hostsim/HostFixture.h"
#include "hostsim/HostSide.h"
#include "hostsim/ModemSide.h"
#include "hostsim/PadEmulator.h"
#include "hostsim/TavixHost.h"

#include <memory>

class CDialUpHost : public CHostSide {
public:
    // Dialect 0: no packet network, the modem connects straight to the service. The service's
    // options carry the line end of the network and the service.
    CDialUpHost(const CHostFixture& fixture, const CTavixOptions& options, int dialect,
                CHostRecord* record = nullptr);

    void Receive(const std::string& bytes) override;
    void Poll() override;
    std::string TakeOutput() override;
    // The program closed its port: the call ends unheard.
    void HangUp() override;

    CModemSide& Modem() { return m_modem; }
    // The network of the call under way (null before the modem connects or without a dialect).
    CPadEmulator* Pad() { return m_pad.get(); }
    // The service session of the call under way, null while none runs.
    CTavixHost* Service() { return m_service.get(); }
    // The busy answers of the networks of the following calls.
    void SetPadBusyCount(int count) { m_nPadBusy = count; }

private:
    void CallConnected();
    void ToNetwork(const std::string& data);
    void EndCall();

    const CHostFixture& m_fixture;
    CTavixOptions m_options;
    int m_nDialect;
    CHostRecord* m_pRecord;
    int m_nPadBusy = 0;
    CModemSide m_modem;
    std::unique_ptr<CPadEmulator> m_pad;
    std::unique_ptr<CTavixHost> m_service;
    std::string m_output;
};
