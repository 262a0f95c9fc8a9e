#pragma once
// The host's side of a B Plus file transfer, as a byte-in, byte-out engine: the caller hands it
// what the client sent (Receive), lets time pass (Poll reads the one clock) and takes what it sends
// (TakeOutput). It opens a download (the host sends a file) or an upload (the host takes one) of a
// named file, negotiates the transport parameters, and can be told to corrupt, drop, duplicate or
// delay a data packet, to damage the client's answer to the transport parameters, to refuse a resume,
// to fail, or to go silent.
#include "comm/CheckValue.h"
#include "hostsim/HostSide.h"
#include "platform/base/Types.h"
#include <memory>
#include <string>
#include <vector>

class CBPlusHost : public CHostSide {
public:
    static constexpr int kParameterCount = 17;
    // Without an ACK for this long the host asks with ENQ ENQ and resends what is unacknowledged.
    static constexpr DWORD kRetryMs = 5000;
    static constexpr int kMaxRetries = 30;

    enum Fault { faultNone, faultCorrupt, faultDrop, faultDuplicate, faultDelay };
    enum Outcome { running, completed, clientFailed, hostFailed, timedOut };

    CBPlusHost();
    ~CBPlusHost() override;
    CBPlusHost(const CBPlusHost&) = delete;
    CBPlusHost& operator=(const CBPlusHost&) = delete;

    // ---- Set-up, before the start ----
    // The host's transport parameters as sent (a shorter packet is sent short). The default:
    // window 2 both ways, block 1024, CRC, no extra quoting, resume, file information.
    void SetParameters(const std::vector<BYTE>& parameters) { m_parameters = parameters; }
    // The n-th data packet (from 1) in the direction of the transfer meets the fault once. A delay
    // holds everything the host sends from then on for delayMs.
    void SetFault(Fault fault, int dataPacket, DWORD delayMs = 0);
    // The client's first n answers to the transport parameters arrive damaged (each is NAKed); -1
    // damages every one.
    void SetDamagedAnswers(int answers) { m_nDamagedAnswers = answers; }
    // After n data packets the host sends a failure packet of its own and stops.
    void SetFailAfter(int dataPackets) { m_nFailAfter = dataPackets; }
    // After n data packets the host sends and answers nothing more.
    void SetSilentAfter(int dataPackets) { m_nSilentAfter = dataPackets; }
    // Answers every resume request with Tf.
    void SetRefuseResume(BOOL refuse) { m_bRefuseResume = refuse; }
    // The size field of the download's file information, in place of the real size.
    void SetFileInformationSize(const std::string& text)
    {
        m_fileInformationSize = text;
        m_bCustomSize = TRUE;
    }
    // Sends data packets of this many bytes in place of the negotiated block size.
    void SetDataPacketSize(int size) { m_nDataPacketSize = size; }

    // ---- The transfer ----
    // Both send ENQ, the host's opening of a transfer.
    void StartDownload(const std::string& name, const std::string& content, char type = 'B');
    void StartUpload(const std::string& name, char type = 'B');
    void Receive(const BYTE* data, size_t length);
    void Receive(const std::string& bytes) override
    {
        Receive(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
    }
    void Poll() override;
    std::string TakeOutput() override;

    Outcome GetOutcome() const { return m_outcome; }
    BOOL IsFinished() const { return m_outcome != running; }
    // What an upload delivered.
    const std::string& GetReceived() const { return m_received; }
    // The client's failure packet ("FII/O error" ...), empty when none came.
    const std::string& GetClientFailure() const { return m_clientFailure; }
    // The client's file information of an upload (after "TI"), and its resume request (after "Tr").
    const std::string& GetUploadInformation() const { return m_uploadInformation; }
    const std::string& GetResumeRequest() const { return m_resumeRequest; }
    BOOL SentResumeFailure() const { return m_bSentResumeFailure; }
    // Where the download's data started (the resumed size, 0 for a whole file).
    size_t GetResumeOffset() const { return m_nResumeOffset; }
    // The client's answer to the transport parameters.
    const std::vector<BYTE>& GetClientParameters() const { return m_clientParameters; }
    int GetNakCount() const { return m_nNaksSent; }

private:
    enum Phase {
        pIdle,
        pWaitAnswer,
        pNegotiate,
        pRequest,
        pResumeFailure,
        pSending,
        pComplete,
        pFailing, // the host's failure packet waits for its acknowledgement
        pReceiving,
        pDone
    };
    enum RxState { rNone, rDLE, r2DLE, rPlus, rPacket, rPacketDLE, rCheck, rCheckDLE };
    struct Pending {
        std::vector<BYTE> body; // sequence digit, type and data
        int dataIndex = 0;      // which data packet (from 1), 0 for the others
    };

    void Begin(char type);
    void ReceiveByte(BYTE b);
    void StoreByte(BYTE b);
    void StoreCheck(BYTE b);
    void ProcessPacket();
    void OnPacket(const std::vector<BYTE>& packet);
    void OnAck(BYTE digit);
    void OnAllAcknowledged();
    void Fail();
    void SendPacket(const std::string& typeAndData, int dataIndex = 0);
    void Transmit(const Pending& packet, BOOL first);
    void StartSending(size_t offset);
    void SendAck();
    void SendNak();
    void SendEnq();
    void Emit(const std::string& bytes);
    void Emit(BYTE b) { Emit(std::string(1, char(b))); }
    void SendNextData();
    void Finish(Outcome outcome)
    {
        m_outcome = outcome;
        m_phase = pDone;
    }
    BOOL Silent() const;
    void CheckSilence();
    void PutQuoted(std::string& out, BYTE b) const;

    std::vector<BYTE> m_parameters;
    std::vector<BYTE> m_clientParameters;
    Fault m_fault = faultNone;
    int m_nFaultPacket = 0;
    DWORD m_dwDelayMs = 0;
    int m_nDamagedAnswers = 0;
    int m_nFailAfter = -1;
    int m_nSilentAfter = -1;
    BOOL m_bSilent = FALSE;
    BOOL m_bRefuseResume = FALSE;
    std::string m_fileInformationSize;
    BOOL m_bCustomSize = FALSE;
    int m_nDataPacketSize = 0;

    BOOL m_bDownload = TRUE;
    char m_chType = 'B';
    std::string m_name;
    std::string m_content;
    size_t m_nNextOffset = 0;
    size_t m_nResumeOffset = 0;
    int m_nDataPackets = 0; // data packets sent (download) or accepted (upload)

    Phase m_phase = pIdle;
    Outcome m_outcome = running;
    RxState m_rxState = rNone;
    std::vector<BYTE> m_rx;
    BOOL m_bRxOverflow = FALSE;
    BYTE m_rxCheck[2] = {};
    int m_nRxCheckCount = 0;
    std::unique_ptr<CCheckValue> m_pCheck;
    std::unique_ptr<CCheckValue> m_pRxCheck;
    BOOL m_quote[256] = {};
    std::vector<Pending> m_pending;
    int m_nWindow = 1;
    int m_nBlockSize = 512;
    BOOL m_bUseCrc = FALSE;
    BOOL m_bFileInformation = FALSE;
    BOOL m_bResume = FALSE;
    int m_nLastSeq = 0;
    int m_nResendPending = 0;
    int m_nNakHold = 0;
    int m_nNaksSent = 0;
    int m_nRetries = 0;
    DWORD m_dwLastHeard = 0;

    std::string m_output;
    std::string m_held; // output held back by a delay
    DWORD m_dwHoldUntil = 0;
    BOOL m_bHolding = FALSE;

    std::string m_received;
    std::string m_clientFailure;
    std::string m_uploadInformation;
    std::string m_resumeRequest;
    BOOL m_bSentResumeFailure = FALSE;
};
