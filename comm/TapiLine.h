#pragma once
// The line over a TAPI modem: TAPI places the call (one at a time, in the program's one TAPI state)
// and, once connected, hands out the modem's port handle, which this line reads and writes with
// overlapped calls. The dial advances one step per PollDial.
#include "comm/SerialLine.h"
#include "comm/TapiApi.h"
#include "platform/base/CFile.h"

class CTapiLine : public CSerialLine {
public:
    explicit CTapiLine(CCommStatistics* pStatistics);
    ~CTapiLine() override;
    CTapiLine(const CTapiLine&) = delete;
    CTapiLine& operator=(const CTapiLine&) = delete;

    void BeginDial(LPCSTR lineName, const BYTE* configuration, DWORD size, LPCSTR dialString,
                   LPCSTR displayNumber);
    // TRUE once the dial has ended: connected 1, or 0 with the reason (which may be empty).
    BOOL PollDial(int* connected, CString* message);

    void Close() override;
    int Read(BYTE* buf, int n) override;
    int WriteRaw(const BYTE* buf, int n) override;
    BOOL IsOpen() override;
    BOOL IsConnected() override;
    void HangUp() override;
    void SendBreak(DWORD ms) override;
    void SetWriteTimeout(DWORD ms) override;
    CString GetDescription() override;
    BOOL IsSettled() override;

    static constexpr int kTracedReads = 10;

private:
    // The step of each dial state; TRUE when it ends the dial.
    BOOL StepOpen(CString* message);
    BOOL StepPrepare(CString* message);
    BOOL StepDialPart(CString* message);
    BOOL StepWaitReply(CString* message);
    BOOL StepExamine(CString* message);
    BOOL StepConnect(int* connected, CString* message);
    void FreeBlocks();

    BYTE* m_pConfiguration = nullptr;
    DWORD m_dwConfigurationSize = 0;
    CString m_strDialString;
    int m_nDialState = 0;
    LPLINEADDRESSSTATUS m_pAddressStatus = nullptr;
    LPLINEDEVCAPS m_pDevCaps = nullptr;
    LPLINECALLPARAMS m_pCallParams = nullptr;
    LPLINEADDRESSCAPS m_pAddressCaps = nullptr;
    LPLINECALLSTATUS m_pCallStatus = nullptr;
    DWORD m_dwCapabilityFlags = 0;
    CString m_strBreakCharacters;
    CString m_strCurrentPart;
    int m_nDialLength = 0;
    int m_nDialPosition = 0;
    BYTE m_byBreakCharacter = 0;
    BOOL m_bFirstPart = TRUE;
    LONG m_lRequest = 0;
    DWORD m_dwRequestTick = 0; // when the awaited request was made
    OVERLAPPED m_WriteOverlapped;
    OVERLAPPED m_ReadOverlapped;
    CStdioFile m_EventTrace;
    int m_nTracedReads = 0;
};
