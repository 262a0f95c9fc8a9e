// Whole transfers between the terminal document and the host's side over real lines on the real
// clock: a loopback telnet connection and a pseudo-terminal pair, each started and stopped here.
// The autopilot arms every transfer, so each starts at the host's ENQ.
#include "app/QuilvexApp.h"
#include "autopilot/AutoPilot.h"
#include "comm/SerialLine.h"
#include "comm/TelnetLine.h"
#include "comm/TerminalDoc.h"
#include "hostsim/BPlusHost.h"
#include "hostsim/TelnetHost.h"
#include "platform/base/MessageBox.h"
#include "platform/os/Clock.h"
#include "platform/serial/SerialControl.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/comm/BPlusWire.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

constexpr DWORD kConnectLimitMs = 10000;
constexpr DWORD kTransferLimitMs = 60000;

// The byte helpers of the in-process wire.
struct Bytes : BPlusWire {
    using BPlusWire::Pattern;
    using BPlusWire::SameBytes;
};

// The autopilot of a transfer: it arms the document for the host's ENQ and waits.
class CArmingAP : public CAutoPilot {
public:
    CArmingAP(LONG mode, const CString& path) : m_nMode(mode), m_strPath(path) {}
    AutoPilotResult Start() override
    {
        ExpectBPlus(m_nMode, m_strPath);
        return AP_RUNNING;
    }
    AutoPilotResult Step() override { return AP_RUNNING; }

private:
    LONG m_nMode;
    CString m_strPath;
};

// A pseudo-terminal has no modem lines and no error totals: every request succeeds.
class CNoModemControl : public ISerialControl {
public:
    int SetModemLines(int, int) override { return 0; }
    int ClearModemLines(int, int) override { return 0; }
    int SetBreak(int) override { return 0; }
    int ClearBreak(int) override { return 0; }
    int GetErrorCounts(int, SerialErrorCounts& counts) override
    {
        counts = {};
        return 0;
    }
};

class BPlusEndToEndTest : public ::testing::Test {
protected:
    BPlusEndToEndTest()
    {
        m_folder.Write("quilvex.ini", "[Ports]\r\nCOM3=" + m_folder.Path("a") + "\r\n");
        m_app.m_strDataFolder = m_folder.Root().c_str();
        m_app.KeepRawLog = FALSE;
        m_app.TelnetBinaryMode = 2; // binary for the transfers only
        m_folder.MakeFolder("DOWNLOAD");
        m_folder.MakeFolder("UPLOAD");
        m_previousHandler = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
            m_messages.push_back(request.messageId);
            return IDOK;
        });
        m_doc = std::make_unique<CTerminalDoc>();
        EXPECT_TRUE(m_doc->OnNewDocument());
    }
    ~BPlusEndToEndTest() override
    {
        m_doc.reset();
        SetMessageBoxHandler(m_previousHandler);
    }

    // One turn of everything: the window system (the socket), the host, the document.
    void Turn(CHostLink& link)
    {
        PumpPending();
        link.Pump(1);
        m_doc->PollGuarded();
    }

    // Dials the telnet host; the document owns the line from here on.
    bool ConnectTelnet(CTelnetHost& telnet)
    {
        auto* line = new CTelnetLine(&m_statistics);
        *m_doc->GetLineSlot() = line;
        line->Dial(FALSE, "", "", "", "", "", "127.0.0.1", std::to_string(telnet.Port()).c_str(), nullptr);
        int connected = 0;
        CString message;
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < kConnectLimitMs) {
            PumpPending();
            telnet.Pump(1);
            if (line->PollConnect(&connected, &message))
                break;
        }
        EXPECT_EQ(connected, 1) << message.GetString();
        return connected == 1;
    }

    bool ConnectSerial()
    {
        auto line = std::make_unique<CSerialLine>(&m_statistics);
        if (!line->Open("COM3", 115200))
            return false;
        line->SetConnected(TRUE);
        *m_doc->GetLineSlot() = line.release();
        return true;
    }

    // The host opens the transfer; everything runs until both ends have finished with it.
    void RunTransfer(CHostLink& link, CBPlusHost& host, LONG mode)
    {
        m_doc->StartAutoPilot(new CArmingAP(mode, ""), FALSE);
        link.SetHost(&host);
        BOOL started = FALSE;
        m_bSawBinary = FALSE;
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < kTransferLimitMs) {
            Turn(link);
            if (m_doc->IsBPlusRunning()) {
                started = TRUE;
                if (auto* telnet = dynamic_cast<CTelnetHost*>(&link))
                    m_bSawBinary |= telnet->HostSends(CTelnetHost::TRANSMIT_BINARY) &&
                                    telnet->ClientSends(CTelnetHost::TRANSMIT_BINARY);
            }
            if (started && host.IsFinished() && !m_doc->IsBPlusRunning())
                break;
        }
        m_doc->StopAutoPilot();
        link.SetHost(nullptr);
        EXPECT_TRUE(started) << "the armed transfer never started";
        EXPECT_EQ(host.GetOutcome(), CBPlusHost::completed) << link.GetError();
        EXPECT_FALSE(m_doc->IsBPlusRunning());
    }

    // A download, then an upload, on the one connection. The content holds every byte value, IAC
    // and the protocol's control characters among them.
    void DownloadAndUpload(CHostLink& link)
    {
        const std::string down = Bytes::Pattern(70000, 3);
        CBPlusHost downloadHost;
        downloadHost.StartDownload("DOWN.BIN", down);
        RunTransfer(link, downloadHost, 2);
        EXPECT_TRUE(Bytes::SameBytes(m_folder.Read("DOWNLOAD/DOWN.BIN"), down));
        EXPECT_TRUE(downloadHost.GetClientFailure().empty());

        const std::string up = Bytes::Pattern(50000, 11);
        m_folder.Write("UPLOAD/UP.BIN", up);
        CBPlusHost uploadHost;
        uploadHost.StartUpload("UP.BIN");
        RunTransfer(link, uploadHost, 1);
        EXPECT_TRUE(Bytes::SameBytes(uploadHost.GetReceived(), up));
        EXPECT_TRUE(uploadHost.GetClientFailure().empty());
        EXPECT_TRUE(m_messages.empty());
    }

    CTestFolder m_folder;
    CScopedEnv m_profile{"QUILVEX_PROFILE", m_folder.Path("quilvex.ini").c_str()};
    CScopedEnv m_tz{"TZ", "UTC"};
    CQuilvexApp m_app;
    CCommStatistics m_statistics;
    std::unique_ptr<CTerminalDoc> m_doc;
    std::vector<UINT> m_messages;
    MessageBoxHandler m_previousHandler;
    BOOL m_bSawBinary = FALSE;
};

TEST_F(BPlusEndToEndTest, TransfersOverLoopbackTelnet)
{
    CTelnetHost telnet;
    ASSERT_EQ(telnet.GetError(), "");
    ASSERT_TRUE(ConnectTelnet(telnet));
    DownloadAndUpload(telnet);
    EXPECT_TRUE(m_bSawBinary) << "BINARY both ways while the transfer ran";
    const DWORD start = GetTickCount();
    while (telnet.HostSends(CTelnetHost::TRANSMIT_BINARY) && GetTickCount() - start < kConnectLimitMs)
        Turn(telnet);
    EXPECT_FALSE(telnet.HostSends(CTelnetHost::TRANSMIT_BINARY)) << "and back to text afterwards";
}

TEST_F(BPlusEndToEndTest, TransfersOverAPseudoTerminalPair)
{
    CNoModemControl control;
    CScopedSerialControl useControl(control);
    CPtyHost pty(m_folder.Root());
    ASSERT_EQ(pty.GetError(), "");
    ASSERT_TRUE(ConnectSerial());
    DownloadAndUpload(pty);
}

} // namespace
