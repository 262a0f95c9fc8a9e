#pragma once
// The device requests behind the modem-control and error calls of a communications port: modem
// lines (ioctl TIOCMBIS, TIOCMBIC), break (TIOCSBRK, TIOCCBRK) and the line-error totals
// (TIOCGICOUNT). Tests replace them to record the requests and to play a device's answers.
#include "platform/base/Types.h"

// Modem-line bits of SetModemLines and ClearModemLines (the values of TIOCM_DTR and TIOCM_RTS).
constexpr int kModemLineDtr = 0x002;
constexpr int kModemLineRts = 0x004;

// Totals since the device came up; they wrap.
struct SerialErrorCounts {
    DWORD frame = 0;
    DWORD overrun = 0;       // the receiver's hardware overrun
    DWORD bufferOverrun = 0; // the system's input buffer was full
    DWORD parity = 0;
    DWORD breaks = 0;
};

// Each request returns 0 or the errno of its failure.
class ISerialControl {
public:
    virtual ~ISerialControl() = default;
    virtual int SetModemLines(int fd, int lines) = 0;
    virtual int ClearModemLines(int fd, int lines) = 0;
    virtual int SetBreak(int fd) = 0;
    virtual int ClearBreak(int fd) = 0;
    virtual int GetErrorCounts(int fd, SerialErrorCounts& counts) = 0;
};

// The control in force (the system's ioctls unless a test installed another).
ISerialControl& CurrentSerialControl();

// Installs a control for the current scope (tests); restores the previous one when destroyed.
class CScopedSerialControl {
public:
    explicit CScopedSerialControl(ISerialControl& control);
    ~CScopedSerialControl();
    CScopedSerialControl(const CScopedSerialControl&) = delete;
    CScopedSerialControl& operator=(const CScopedSerialControl&) = delete;

private:
    ISerialControl* m_previous;
};
