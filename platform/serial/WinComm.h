#pragma once
// The Win32 communications calls on termios. "COMn" (also "\\.\COMn") names the device that the
// per-user profile gives under [Ports] COMn=, else /dev/ttyS<n-1>. A port is opened exclusively,
// in raw mode and ignoring the carrier for I/O, as a Win32 port is. Reads never block: they return
// what has arrived, whatever the read time-outs say (the program only asks for that). Writes wait
// until everything is written, or until the write time-out. Modem-line and break requests go
// through ISerialControl; a device without modem lines (a pseudo-terminal answers ENOTTY) is logged
// to the debugger output and the request treated as done.
#include "platform/base/CFile.h" // FILE_ATTRIBUTE_NORMAL, GetLastError and its codes
#include "platform/base/Types.h"
#include "platform/os/KernelHandle.h"
#include <string>

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD OPEN_EXISTING = 3;

// Only ever passed as null here.
struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Overlapped reads and writes of a port complete before the call returns (Win32 allows that): the
// count is in InternalHigh, Internal is 0 and the event, when given, is signalled.
struct OVERLAPPED {
    ULONG_PTR Internal = 0;
    ULONG_PTR InternalHigh = 0;
    DWORD Offset = 0;
    DWORD OffsetHigh = 0;
    HANDLE hEvent = nullptr;
};
using LPOVERLAPPED = OVERLAPPED*;

constexpr DWORD ERROR_IO_INCOMPLETE = 996;
constexpr DWORD ERROR_IO_PENDING = 997;

constexpr BYTE NOPARITY = 0;
constexpr BYTE ODDPARITY = 1;
constexpr BYTE EVENPARITY = 2;
constexpr BYTE MARKPARITY = 3;
constexpr BYTE SPACEPARITY = 4;
constexpr BYTE ONESTOPBIT = 0;
constexpr BYTE ONE5STOPBITS = 1;
constexpr BYTE TWOSTOPBITS = 2;
constexpr DWORD DTR_CONTROL_DISABLE = 0;
constexpr DWORD DTR_CONTROL_ENABLE = 1;
constexpr DWORD DTR_CONTROL_HANDSHAKE = 2;
constexpr DWORD RTS_CONTROL_DISABLE = 0;
constexpr DWORD RTS_CONTROL_ENABLE = 1;
constexpr DWORD RTS_CONTROL_HANDSHAKE = 2;
constexpr DWORD RTS_CONTROL_TOGGLE = 3;

struct DCB {
    DWORD DCBlength = sizeof(DCB);
    DWORD BaudRate = 0;
    DWORD fBinary : 1 = 0;
    DWORD fParity : 1 = 0;
    DWORD fOutxCtsFlow : 1 = 0;
    DWORD fOutxDsrFlow : 1 = 0;
    DWORD fDtrControl : 2 = 0;
    DWORD fDsrSensitivity : 1 = 0;
    DWORD fTXContinueOnXoff : 1 = 0;
    DWORD fOutX : 1 = 0;
    DWORD fInX : 1 = 0;
    DWORD fErrorChar : 1 = 0;
    DWORD fNull : 1 = 0;
    DWORD fRtsControl : 2 = 0;
    DWORD fAbortOnError : 1 = 0;
    DWORD fDummy2 : 17 = 0;
    WORD wReserved = 0;
    WORD XonLim = 0;
    WORD XoffLim = 0;
    BYTE ByteSize = 0;
    BYTE Parity = 0;
    BYTE StopBits = 0;
    char XonChar = 0;
    char XoffChar = 0;
    char ErrorChar = 0;
    char EofChar = 0;
    char EvtChar = 0;
    WORD wReserved1 = 0;
};
using LPDCB = DCB*;

// Milliseconds. Only the write values act here: a write may take
// WriteTotalTimeoutMultiplier * bytes + WriteTotalTimeoutConstant, both 0 meaning no limit.
struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout = 0;
    DWORD ReadTotalTimeoutMultiplier = 0;
    DWORD ReadTotalTimeoutConstant = 0;
    DWORD WriteTotalTimeoutMultiplier = 0;
    DWORD WriteTotalTimeoutConstant = 0;
};
using LPCOMMTIMEOUTS = COMMTIMEOUTS*;

struct COMSTAT {
    DWORD fCtsHold : 1 = 0;
    DWORD fDsrHold : 1 = 0;
    DWORD fRlsdHold : 1 = 0;
    DWORD fXoffHold : 1 = 0;
    DWORD fXoffSent : 1 = 0;
    DWORD fEof : 1 = 0;
    DWORD fTxim : 1 = 0;
    DWORD fReserved : 25 = 0;
    DWORD cbInQue = 0;
    DWORD cbOutQue = 0;
};
using LPCOMSTAT = COMSTAT*;

// Error bits of ClearCommError.
constexpr DWORD CE_RXOVER = 0x0001;
constexpr DWORD CE_OVERRUN = 0x0002;
constexpr DWORD CE_RXPARITY = 0x0004;
constexpr DWORD CE_FRAME = 0x0008;
constexpr DWORD CE_BREAK = 0x0010;
constexpr DWORD CE_TXFULL = 0x0100;

// Event bits of SetCommMask.
constexpr DWORD EV_RLSD = 0x0020;

// Functions of EscapeCommFunction.
constexpr DWORD SETRTS = 3;
constexpr DWORD CLRRTS = 4;
constexpr DWORD SETDTR = 5;
constexpr DWORD CLRDTR = 6;
constexpr DWORD SETBREAK = 8;
constexpr DWORD CLRBREAK = 9;

// The Linux device behind a port name ("COM1".."COM255", ASCII case ignored, with or without the
// "\\.\" prefix); empty when the name is no port name.
std::string CommDevicePath(const char* portName);

// Opens a communications port (the only kind of file opened through this call): creation must be
// OPEN_EXISTING; the share mode is ignored, a port is never shared. Fails at once with
// ERROR_FILE_NOT_FOUND when there is no such port and ERROR_ACCESS_DENIED when it is in use.
// Close it with CloseHandle.
HANDLE CreateFile(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                  DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
// With an OVERLAPPED the call completes at once as well (see OVERLAPPED).
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped);
// A write that runs out of time returns TRUE with the count written so far.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped);

// The system's queues have fixed sizes; the sizes asked for are accepted as they are.
BOOL SetupComm(HANDLE file, DWORD inQueue, DWORD outQueue);
BOOL GetCommState(HANDLE file, LPDCB dcb);
// Rate, byte size, parity, stop bits, CTS/RTS handshake, XON/XOFF, parity checking, and DTR and RTS
// as the DCB controls them. What termios cannot do fails with ERROR_INVALID_PARAMETER: a rate it
// has no speed for, DSR flow control or sensitivity, DTR handshake, RTS toggle, the error
// character and null stripping. XonLim, XoffLim, fTXContinueOnXoff and fAbortOnError are kept
// only (errors never stop the transfers here).
BOOL SetCommState(HANDLE file, LPDCB dcb);
BOOL SetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts);
// Kept only: nothing here waits for comm events.
BOOL SetCommMask(HANDLE file, DWORD eventMask);
// The line errors since the last call (CE_FRAME, CE_OVERRUN, CE_RXOVER, CE_RXPARITY, CE_BREAK; a
// device without error totals reports none) and the queue counts. errors and stat may be null.
BOOL ClearCommError(HANDLE file, LPDWORD errors, LPCOMSTAT stat);
// SETDTR, CLRDTR, SETRTS, CLRRTS, SETBREAK and CLRBREAK. SETRTS and CLRRTS act under the RTS
// handshake too, where the system takes RTS over again as its input queue fills and drains.
BOOL EscapeCommFunction(HANDLE file, DWORD function);
BOOL SetCommBreak(HANDLE file);
BOOL ClearCommBreak(HANDLE file);

// Event objects, for the OVERLAPPED of the lines; close them with CloseHandle. Nothing here waits
// on them across threads: a wait only looks at the state.
HANDLE CreateEvent(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// The result of the last overlapped read or write of the port through this OVERLAPPED.
BOOL GetOverlappedResult(HANDLE file, LPOVERLAPPED overlapped, LPDWORD bytesTransferred, BOOL wait);
// The descriptor of a port, for the message loop to watch (platform/win/Readiness.h); -1 for a
// handle that is no port.
int CommDescriptor(HANDLE file);
