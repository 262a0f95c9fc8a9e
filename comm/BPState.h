#pragma once
// The protocol states of a B Plus transfer. The packet layer hands every accepted packet and every
// link event to the engine's current state; the state answers, works on the transfer file and
// installs the next state through CBPlus::ChangeState.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include <memory>

class CBPlus;
class CCheckValue;

class CBPState : public CObject {
public:
    explicit CBPState(CBPlus* engine) : m_pEngine(engine) {}

    // Each handler gets the packet's data after its type letter (after the second letter for the
    // 'T' packets) and its length.
    virtual void OnTransportParameters(const BYTE* data, int length);
    virtual void OnDownload(const BYTE* data, int length);
    virtual void OnUpload(const BYTE* data, int length);
    virtual void OnTransferComplete(const BYTE* data, int length);
    virtual void OnResume(const BYTE* data, int length);
    virtual void OnUploadResume(const BYTE* data, int length);
    virtual void OnResumeFailure(const BYTE* data, int length);
    virtual void OnFileInformation(const BYTE* data, int length);
    virtual void OnData(const BYTE* data, int length);
    virtual void OnFailure(const BYTE* data, int length);
    virtual void OnTimeout();
    virtual void OnWindowOpen() {}
    virtual void OnAllAcknowledged() {}
    virtual void OnAbort();
    virtual UINT GetStatusTextId() const = 0;
    virtual const char* GetStateName() const = 0;

    // Sends the failure packet of the code ('A', 'I', 'M' or 'N') at once, or holds it until a
    // window slot is free, and leaves for the end states.
    void SendFailure(char code);

protected:
    // Traces the change and installs the next state; the caller returns at once afterwards.
    void ChangeState(std::unique_ptr<CBPState> next);

    CBPlus* m_pEngine;
};

class CBPStateStart : public CBPState {
public:
    using CBPState::CBPState;
    void OnTransportParameters(const BYTE* data, int length) override;
    void OnAllAcknowledged() override;
    UINT GetStatusTextId() const override;
    const char* GetStateName() const override { return "CBPStateStart"; }

private:
    // An ACK that answers an ENQ of the silence rule must not count as the answer to a '+' not sent.
    BOOL m_bAnswerSent = FALSE;
};

class CBPStateTransfer : public CBPState {
public:
    using CBPState::CBPState;
    void OnDownload(const BYTE* data, int length) override;
    void OnUpload(const BYTE* data, int length) override;
    UINT GetStatusTextId() const override;
    const char* GetStateName() const override { return "CBPStateTransfer"; }

    // The CRC of the whole partial file, which is left open at its end; FALSE when it cannot be
    // opened or read.
    BOOL ComputeFileCrc(const char* path, CCheckValue& crc);
};

class CBPStateDownLoad : public CBPState {
public:
    using CBPState::CBPState;
    void OnTransferComplete(const BYTE* data, int length) override;
    void OnFileInformation(const BYTE* data, int length) override;
    void OnData(const BYTE* data, int length) override;
    UINT GetStatusTextId() const override;
    const char* GetStateName() const override { return "CBPStateDownLoad"; }
};

class CBPStateDownLoadResume : public CBPStateDownLoad {
public:
    using CBPStateDownLoad::CBPStateDownLoad;
    void OnResumeFailure(const BYTE* data, int length) override;
    UINT GetStatusTextId() const override;
    const char* GetStateName() const override { return "CBPStateDownLoadResume"; }
};

class CBPStateUpLoad : public CBPState {
public:
    using CBPState::CBPState;
    void OnWindowOpen() override { SendData(); }
    void OnAllAcknowledged() override { SendData(); }
    UINT GetStatusTextId() const override;
    const char* GetStateName() const override { return "CBPStateUpLoad"; }

private:
    void SendData();

    LONG m_nSentBytes = 0;
};

class CBPStateEnd : public CBPState {
public:
    using CBPState::CBPState;
    void OnTransportParameters(const BYTE*, int) override {}
    void OnDownload(const BYTE*, int) override {}
    void OnUpload(const BYTE*, int) override {}
    void OnTransferComplete(const BYTE*, int) override {}
    void OnResume(const BYTE*, int) override {}
    void OnUploadResume(const BYTE*, int) override {}
    void OnResumeFailure(const BYTE*, int) override {}
    void OnFileInformation(const BYTE*, int) override {}
    void OnData(const BYTE*, int) override {}
    void OnFailure(const BYTE*, int) override {}
    void OnTimeout() override;
    void OnWindowOpen() override {}
    void OnAllAcknowledged() override;
    void OnAbort() override {}
    UINT GetStatusTextId() const override;
    const char* GetStateName() const override { return "CBPStateEnd"; }
};

class CBPStateUploadEnd : public CBPStateEnd {
public:
    using CBPStateEnd::CBPStateEnd;
    void OnAllAcknowledged() override;
    const char* GetStateName() const override { return "CBPStateUploadEnd"; }
};

class CBPStateFailurePending : public CBPStateEnd {
public:
    using CBPStateEnd::CBPStateEnd;
    void OnWindowOpen() override { SendHeldFailure(); }
    void OnAllAcknowledged() override { SendHeldFailure(); }
    const char* GetStateName() const override { return "CBPStateFailurePending"; }

private:
    void SendHeldFailure();
};

// Where a name from the host's TD or TU packet may be opened. The armed path (the one the
// autopilot typed) is taken as it stands; otherwise only a bare file name, placed in folder. Empty
// when the name is refused: a drive, a separator ("/" or "\"), "." or "..", a control byte, or
// nothing at all.
CString ResolveTransferName(const CString& name, const CString& armedPath, const CString& folder);
