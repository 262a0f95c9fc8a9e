/*
 * Gives Win32 communications-port calls on top of a Linux terminal device. CreateFile maps a COM
 * name to a device, opens it non-blocking, locks it, makes it raw and registers a CCommPort; the
 * other port calls find that object again through its handle. The port keeps its own copy of the
 * DCB, the time-outs and the last error totals, since termios can't hold all of them. Overlapped
 * calls run to completion at once and only record their outcome for GetOverlappedResult. Failures
 * are reported as FALSE, or an invalid handle, with the last error set.
 */
#include "platform/serial/WinComm.h"

#include "platform/base/CFile.h"
#include "platform/base/CodePage.h"
#include "platform/base/PathResolve.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Profile.h"
#include "platform/serial/SerialControl.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Owns the descriptor of an open port; destroying it releases the exclusive flag, drops pending
// output and closes the device.
class CCommPort : public CKernelObject {
public:
    CCommPort(int fd, std::string portName, std::string device)
        : m_fd(fd), m_portName(std::move(portName)), m_device(std::move(device))
    {
    }
    ~CCommPort() override
    {
        ioctl(m_fd, TIOCNXCL); // the flag outlives the descriptor on a device that stays open elsewhere
        // Otherwise the close waits up to half a minute for output that a held-off CTS keeps back.
        tcflush(m_fd, TCOFLUSH);
        ::close(m_fd);
    }

    int m_fd;
    std::string m_portName; // as the program named it, for the diagnostics
    std::string m_device;
    // The state GetCommState reports. It is kept rather than derived on each call, because termios
    // can't express all of it, such as the separate RTS and CTS settings.
    DCB m_dcb;
    COMMTIMEOUTS m_timeouts;
    DWORD m_eventMask = 0;
    // False when the device gave no totals at open; ClearCommError then reports no errors.
    bool m_haveErrorCounts = false;
    SerialErrorCounts m_errorCounts; // totals at the last ClearCommError
};

struct SpeedEntry {
    DWORD rate;
    speed_t speed;
};
// Used in both directions. The B constants are codes rather than rates on Linux, so a table must
// translate them, and rates outside it are refused.
constexpr SpeedEntry kSpeeds[] = {
    {110, B110},       {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool SpeedOfRate(DWORD rate, speed_t& speed)
{
    for (const SpeedEntry& entry : kSpeeds)
        if (entry.rate == rate) {
            speed = entry.speed;
            return true;
        }
    return false;
}

DWORD RateOfSpeed(speed_t speed)
{
    for (const SpeedEntry& entry : kSpeeds)
        if (entry.speed == speed)
            return entry.rate;
    // No rate matches. A DCB holding this 0 is refused by SetCommState until the caller fills in a
    // listed rate.
    return 0;
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

BOOL FailErrno(int error)
{
    return Fail(Win32ErrorFromErrno(error));
}

// Only a flag behind a handle: setting it wakes no thread by itself.
class CEvent : public CKernelObject {
public:
    CEvent(bool manualReset, bool signalled) : m_manualReset(manualReset), m_signalled(signalled) {}
    bool m_manualReset;
    bool m_signalled;
};

// Records the result of a call that has already finished. It must follow that call directly,
// because a failure is taken from the last error. The event is signalled after failures too, so
// that whoever checks it goes on to read the result; an operation without a valid event handle is
// still completed.
BOOL CompleteOverlapped(LPOVERLAPPED overlapped, BOOL done, DWORD count, LPDWORD transferred)
{
    overlapped->Internal = done ? 0 : GetLastError();
    overlapped->InternalHigh = count;
    if (CEvent* event = LookupKernelObjectAs<CEvent>(overlapped->hEvent))
        event->m_signalled = true;
    if (transferred)
        *transferred = count;
    return done;
}

// Looks up the port and sets the error on failure, so callers can simply return FALSE.
CCommPort* Port(HANDLE handle)
{
    CCommPort* port = LookupKernelObjectAs<CCommPort>(handle);
    if (!port)
        SetLastError(ERROR_INVALID_HANDLE);
    return port;
}

void Diagnose(const CCommPort& port, const std::string& text)
{
    OutputDebugString(("serial: " + port.m_portName + " (" + port.m_device + "): " + text + "\n").c_str());
}

// A pseudo-terminal (and any device without modem lines) refuses these requests with ENOTTY; the
// line still works, so the request counts as done.
BOOL ModemRequest(const CCommPort& port, const char* what, int error)
{
    if (error == 0)
        return TRUE;
    if (error == ENOTTY) {
        Diagnose(port, std::string(what) + ": the device has no modem lines; treated as done");
        return TRUE;
    }
    return FailErrno(error);
}

BOOL SetModemLine(const CCommPort& port, int line, bool on)
{
    // Fetched for each request, so a control installed after the port was opened takes effect.
    ISerialControl& control = CurrentSerialControl();
    const char* what = line == kModemLineDtr ? (on ? "SETDTR" : "CLRDTR") : (on ? "SETRTS" : "CLRRTS");
    return ModemRequest(
        port, what, on ? control.SetModemLines(port.m_fd, line) : control.ClearModemLines(port.m_fd, line));
}

BOOL SetBreakState(const CCommPort& port, bool on)
{
    ISerialControl& control = CurrentSerialControl();
    return ModemRequest(port, on ? "SETBREAK" : "CLRBREAK",
                        on ? control.SetBreak(port.m_fd) : control.ClearBreak(port.m_fd));
}

// A Win32 port has no line discipline and ignores the carrier for I/O (only EV_RLSD reports it).
void MakeRaw(termios& settings)
{
    // Turns off the translation of bytes, signals and line editing. Character size, parity and the
    // XON/XOFF switches keep what the device had, and DcbFromTermios reports them.
    settings.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXANY);
    settings.c_oflag &= ~tcflag_t(OPOST);
    settings.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    settings.c_cflag |= CLOCAL | CREAD;
    // With both at zero a read returns at once with whatever has arrived.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
}

// Describes the device as it was found, giving a new port its starting DCB.
DCB DcbFromTermios(const termios& settings)
{
    DCB dcb;
    dcb.BaudRate = RateOfSpeed(cfgetospeed(&settings));
    dcb.fBinary = 1;
    dcb.fParity = (settings.c_iflag & INPCK) != 0;
    // One termios flag stands for both directions, so it fills both the CTS and the RTS field.
    bool handshake = (settings.c_cflag & CRTSCTS) != 0;
    dcb.fOutxCtsFlow = handshake;
    dcb.fRtsControl = handshake ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE; // opening the device raised DTR
    dcb.fOutX = (settings.c_iflag & IXON) != 0;
    dcb.fInX = (settings.c_iflag & IXOFF) != 0;
    switch (settings.c_cflag & CSIZE) {
    case CS5:
        dcb.ByteSize = 5;
        break;
    case CS6:
        dcb.ByteSize = 6;
        break;
    case CS7:
        dcb.ByteSize = 7;
        break;
    default:
        dcb.ByteSize = 8;
        break;
    }
    // PARODD has two meanings: odd parity normally, mark parity when CMSPAR is set as well.
    bool odd = (settings.c_cflag & PARODD) != 0;
    if (!(settings.c_cflag & PARENB))
        dcb.Parity = NOPARITY;
    else if (settings.c_cflag & CMSPAR)
        dcb.Parity = odd ? MARKPARITY : SPACEPARITY;
    else
        dcb.Parity = odd ? ODDPARITY : EVENPARITY;
    // CSTOPB has no separate value for one and a half bits; with five data bits it is taken as
    // 1.5, otherwise as 2.
    if (!(settings.c_cflag & CSTOPB))
        dcb.StopBits = ONESTOPBIT;
    else
        dcb.StopBits = dcb.ByteSize == 5 ? ONE5STOPBITS : TWOSTOPBITS;
    dcb.XonChar = char(settings.c_cc[VSTART]);
    dcb.XoffChar = char(settings.c_cc[VSTOP]);
    return dcb;
}

// Refuses what termios can't do instead of dropping it silently. ApplyDcb relies on this check.
bool DcbFitsTermios(const DCB& dcb)
{
    if (dcb.fOutxDsrFlow || dcb.fDsrSensitivity || dcb.fDtrControl == DTR_CONTROL_HANDSHAKE ||
        dcb.fRtsControl == RTS_CONTROL_TOGGLE || dcb.fErrorChar || dcb.fNull)
        return false;
    if (dcb.ByteSize < 5 || dcb.ByteSize > 8 || dcb.Parity > SPACEPARITY)
        return false;
    // One and a half stop bits exist only with five data bits, two only with more.
    if (dcb.StopBits == ONE5STOPBITS)
        return dcb.ByteSize == 5;
    if (dcb.StopBits == TWOSTOPBITS)
        return dcb.ByteSize > 5;
    return dcb.StopBits == ONESTOPBIT;
}

void ApplyDcb(const DCB& dcb, termios& settings)
{
    static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
    // Everything the DCB decides is cleared first; otherwise a change from odd to even parity
    // would leave PARODD set.
    settings.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    // Byte sizes 5 to 8 pick entries 0 to 3, so a size that skipped DcbFitsTermios could index
    // outside the table.
    settings.c_cflag |= kSizes[dcb.ByteSize - 5];
    if (dcb.Parity != NOPARITY)
        settings.c_cflag |= PARENB;
    if (dcb.Parity == ODDPARITY || dcb.Parity == MARKPARITY)
        settings.c_cflag |= PARODD;
    if (dcb.Parity == MARKPARITY || dcb.Parity == SPACEPARITY)
        settings.c_cflag |= CMSPAR;
    if (dcb.StopBits != ONESTOPBIT)
        settings.c_cflag |= CSTOPB;
    // termios has one switch for both directions of the CTS/RTS handshake.
    if (dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE)
        settings.c_cflag |= CRTSCTS;
    settings.c_iflag &= ~tcflag_t(INPCK | IXON | IXOFF);
    if (dcb.fParity)
        settings.c_iflag |= INPCK;
    if (dcb.fOutX)
        settings.c_iflag |= IXON;
    if (dcb.fInX)
        settings.c_iflag |= IXOFF;
    settings.c_cc[VSTART] = cc_t(dcb.XonChar);
    settings.c_cc[VSTOP] = cc_t(dcb.XoffChar);
}

// The write time-out is real time even under a test's manual clock: it bounds a wait in poll().
ULONGLONG MonotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Seconds and nanoseconds both become milliseconds: 2 s and 500000000 ns give 2500.
    return ULONGLONG(now.tv_sec) * 1000 + ULONGLONG(now.tv_nsec) / 1000000;
}

char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Callers translate errno while forming the argument, before the close here can change it. The
// last error is set after the close for the same reason; -1 means there is nothing to close.
HANDLE FailOpen(int fd, DWORD error)
{
    if (fd >= 0)
        ::close(fd);
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

} // namespace

// Turns a port name into a device path, or an empty string for anything else. "com3" and
// "\\.\COM3" both give port 3, while "COM0", "COM01" and "COM3:" are refused.
std::string CommDevicePath(const char* portName)
{
    if (!portName)
        return {};
    const char* p = portName;
    if (std::strncmp(p, "\\\\.\\", 4) == 0)
        p += 4;
    // Evaluation stops at the first mismatch, so a shorter name is never read past its terminator.
    if (AsciiUpper(p[0]) != 'C' || AsciiUpper(p[1]) != 'O' || AsciiUpper(p[2]) != 'M')
        return {};
    p += 3;
    if (*p < '1' || *p > '9')
        return {};
    unsigned number = 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9')
            return {};
        number = number * 10 + unsigned(*p - '0');
        // Checked after every digit, so a long run of digits can't overflow the number.
        if (number > 255)
            return {};
    }
    std::string entry = "COM" + std::to_string(number);
    // The "Ports" section can name another device for a port. Without an entry COM1 becomes
    // /dev/ttyS0, as Linux counts from zero.
    CString device = ProfileGetString("Ports", entry.c_str(), "");
    if (device.IsEmpty())
        return "/dev/ttyS" + std::to_string(number - 1);
    return Cp932ToUtf8(device.str());
}

HANDLE CreateFile(LPCSTR fileName, DWORD desiredAccess, DWORD /*shareMode*/,
                  LPSECURITY_ATTRIBUTES /*security*/, DWORD creationDisposition, DWORD /*flagsAndAttributes*/,
                  HANDLE /*templateFile*/)
{
    // A port can't be created or truncated, so only opening an existing one makes sense.
    if (creationDisposition != OPEN_EXISTING)
        return FailOpen(-1, ERROR_INVALID_PARAMETER);
    std::string device = CommDevicePath(fileName);
    if (device.empty())
        return FailOpen(-1, ERROR_FILE_NOT_FOUND);
    bool reading = desiredAccess & GENERIC_READ, writing = desiredAccess & GENERIC_WRITE;
    // Asking for neither right still opens the device for reading, since open needs some access
    // mode.
    int access = reading && writing ? O_RDWR : writing ? O_WRONLY : O_RDONLY;
    // Non-blocking: the open does not wait for a carrier, and no read ever waits.
    int fd = ::open(device.c_str(), access | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        // A missing node and a node without hardware behind it both mean that the port does not
        // exist.
        if (error == ENOENT || error == ENOTDIR || error == ENXIO || error == ENODEV)
            return FailOpen(-1, ERROR_FILE_NOT_FOUND);
        // EBUSY is what the terminal driver answers when another program holds the device
        // exclusively.
        return FailOpen(-1, error == EBUSY ? ERROR_ACCESS_DENIED : Win32ErrorFromErrno(error));
    }
    // An entry in "Ports" may lead to an ordinary file, on which the terminal calls below would
    // not work.
    if (!isatty(fd))
        return FailOpen(fd, ERROR_FILE_NOT_FOUND);
    // TIOCEXCL keeps other programs out but not a privileged one; the lock also stops a second
    // open of ours whoever runs it.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        return FailOpen(fd, ERROR_ACCESS_DENIED);
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        return FailOpen(fd, Win32ErrorFromErrno(errno));
    MakeRaw(settings);
    if (tcsetattr(fd, TCSANOW, &settings) != 0)
        return FailOpen(fd, Win32ErrorFromErrno(errno));
    ioctl(fd, TIOCEXCL); // last: from here on the port's destructor clears it again

    auto port = std::make_unique<CCommPort>(fd, fileName, device);
    port->m_dcb = DcbFromTermios(settings);
    // Errors counted before the open become the baseline, so the first ClearCommError reports only
    // newer ones.
    int error = CurrentSerialControl().GetErrorCounts(fd, port->m_errorCounts);
    port->m_haveErrorCounts = error == 0;
    if (error != 0)
        Diagnose(*port,
                 std::string("no line-error totals (") + std::strerror(error) + "); no errors reported");
    // Ownership moves along with the pointer; from here on the port is reached by its handle.
    return RegisterKernelObject(std::move(port));
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED overlapped)
{
    if (bytesRead)
        *bytesRead = 0;
    if (overlapped) {
        DWORD count = 0;
        // The plain form does the work into a local count, which is then stored in the OVERLAPPED
        // and, if wanted, in bytesRead.
        const BOOL done = ReadFile(file, buffer, bytesToRead, &count, nullptr);
        return CompleteOverlapped(overlapped, done, count, bytesRead);
    }
    CCommPort* port = Port(file);
    if (!port)
        return FALSE;
    if (bytesToRead == 0)
        return TRUE;
    for (;;) {
        ssize_t count = ::read(port->m_fd, buffer, bytesToRead);
        if (count >= 0) {
            if (bytesRead)
                *bytesRead = DWORD(count);
            return TRUE;
        }
        // Nothing has arrived: the call succeeds with a count of 0, which callers must treat as
        // normal.
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return TRUE;
        if (errno != EINTR)
            return FailErrno(errno);
    }
}

// Writes until all bytes are taken, the time-out passes or the device fails. A time-out returns
// TRUE with a short count, so callers must compare bytesWritten with what they asked for.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped)
{
    if (bytesWritten)
        *bytesWritten = 0;
    if (overlapped) {
        DWORD count = 0;
        const BOOL done = WriteFile(file, buffer, bytesToWrite, &count, nullptr);
        return CompleteOverlapped(overlapped, done, count, bytesWritten);
    }
    CCommPort* port = Port(file);
    if (!port)
        return FALSE;
    const COMMTIMEOUTS& timeouts = port->m_timeouts;
    // In milliseconds: a multiplier of 2, 100 bytes and a constant of 50 allow 250. The cast
    // widens the product so that it can't overflow 32 bits. A limit of 0 means no time-out.
    ULONGLONG limit =
        ULONGLONG(timeouts.WriteTotalTimeoutMultiplier) * bytesToWrite + timeouts.WriteTotalTimeoutConstant;
    ULONGLONG deadline = MonotonicMs() + limit;
    const BYTE* bytes = static_cast<const BYTE*>(buffer);
    DWORD done = 0;
    while (done < bytesToWrite) {
        ssize_t count = ::write(port->m_fd, bytes + done, bytesToWrite - done);
        if (count > 0) {
            // The driver may take only part of the data. The count is published as it grows, so it
            // is right even if a later round fails.
            done += DWORD(count);
            if (bytesWritten)
                *bytesWritten = done;
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return FailErrno(errno);
        // The output buffer is full. -1 lets poll wait without end when no limit is set.
        int wait = -1;
        if (limit != 0) {
            ULONGLONG now = MonotonicMs();
            if (now >= deadline)
                return TRUE; // timed out: the count written so far stands
            // Capped to fit the int that poll takes; a longer remainder is waited out over several
            // rounds.
            wait = int(std::min<ULONGLONG>(deadline - now, 1000000));
        }
        pollfd ready{port->m_fd, POLLOUT, 0};
        int polled = ::poll(&ready, 1, wait);
        if (polled < 0 && errno != EINTR)
            return FailErrno(errno);
        // poll can wake with only an error or hang-up flag; trying again would spin without
        // progress.
        if (polled > 0 && !(ready.revents & POLLOUT))
            return FailErrno(EIO); // the device went away
    }
    return TRUE;
}

BOOL SetupComm(HANDLE file, DWORD /*inQueue*/, DWORD /*outQueue*/)
{
    // The buffer sizes are ignored, so the call only checks the handle.
    return Port(file) != nullptr;
}

BOOL GetCommState(HANDLE file, LPDCB dcb)
{
    CCommPort* port = Port(file);
    if (!port)
        return FALSE;
    if (!dcb)
        return Fail(ERROR_INVALID_PARAMETER);
    *dcb = port->m_dcb;
    return TRUE;
}

BOOL SetCommState(HANDLE file, LPDCB dcb)
{
    CCommPort* port = Port(file);
    if (!port)
        return FALSE;
    // Everything is validated before the device is touched, so a refused DCB changes nothing.
    speed_t speed{};
    if (!dcb || !DcbFitsTermios(*dcb) || !SpeedOfRate(dcb->BaudRate, speed))
        return Fail(ERROR_INVALID_PARAMETER);
    // Starts from the current settings, so the raw mode set at open survives.
    termios settings{};
    if (tcgetattr(port->m_fd, &settings) != 0)
        return FailErrno(errno);
    ApplyDcb(*dcb, settings);
    cfsetispeed(&settings, speed);
    cfsetospeed(&settings, speed);
    if (tcsetattr(port->m_fd, TCSANOW, &settings) != 0)
        return FailErrno(errno);
    // Stored only once the device has accepted the settings. The caller's length field is
    // replaced, so GetCommState always returns the true size.
    port->m_dcb = *dcb;
    port->m_dcb.DCBlength = sizeof(DCB);
    // DTR handshake was refused above, so anything but "enable" here means lowering the line.
    if (!SetModemLine(*port, kModemLineDtr, dcb->fDtrControl == DTR_CONTROL_ENABLE))
        return FALSE;
    // Under the handshake the system drives RTS.
    if (dcb->fRtsControl != RTS_CONTROL_HANDSHAKE)
        return SetModemLine(*port, kModemLineRts, dcb->fRtsControl == RTS_CONTROL_ENABLE);
    return TRUE;
}

BOOL SetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts)
{
    CCommPort* port = Port(file);
    if (!port)
        return FALSE;
    if (!timeouts)
        return Fail(ERROR_INVALID_PARAMETER);
    port->m_timeouts = *timeouts;
    return TRUE;
}

BOOL SetCommMask(HANDLE file, DWORD eventMask)
{
    CCommPort* port = Port(file);
    if (!port)
        return FALSE;
    // Kept with the port; no event is watched for here.
    port->m_eventMask = eventMask;
    return TRUE;
}

BOOL ClearCommError(HANDLE file, LPDWORD errors, LPCOMSTAT stat)
{
    CCommPort* port = Port(file);
    if (!port)
        return FALSE;
    DWORD bits = 0;
    SerialErrorCounts now;
    if (port->m_haveErrorCounts && CurrentSerialControl().GetErrorCounts(port->m_fd, now) == 0) {
        // Compared for difference, not size, because the totals wrap: going from 4294967295 to 0
        // still counts as a new error.
        const SerialErrorCounts& last = port->m_errorCounts;
        if (now.frame != last.frame)
            bits |= CE_FRAME;
        if (now.overrun != last.overrun)
            bits |= CE_OVERRUN;
        if (now.bufferOverrun != last.bufferOverrun)
            bits |= CE_RXOVER;
        if (now.parity != last.parity)
            bits |= CE_RXPARITY;
        if (now.breaks != last.breaks)
            bits |= CE_BREAK;
        // Moves the baseline, so an error is reported by one call and gone in the next.
        port->m_errorCounts = now;
    }
    if (errors)
        *errors = bits;
    if (stat) {
        *stat = COMSTAT{};
        // A failed query leaves the queue count at 0 from the reset above, and the call still
        // succeeds.
        int queued = 0;
        if (ioctl(port->m_fd, TIOCINQ, &queued) == 0)
            stat->cbInQue = DWORD(queued);
        queued = 0;
        if (ioctl(port->m_fd, TIOCOUTQ, &queued) == 0)
            stat->cbOutQue = DWORD(queued);
    }
    return TRUE;
}

BOOL EscapeCommFunction(HANDLE file, DWORD function)
{
    CCommPort* port = Port(file);
    if (!port)
        return FALSE;
    // The codes come in pairs that share a helper; the comparison selects the "on" half.
    switch (function) {
    case SETDTR:
    case CLRDTR:
        return SetModemLine(*port, kModemLineDtr, function == SETDTR);
    case SETRTS:
    case CLRRTS:
        return SetModemLine(*port, kModemLineRts, function == SETRTS);
    case SETBREAK:
    case CLRBREAK:
        return SetBreakState(*port, function == SETBREAK);
    default:
        return Fail(ERROR_INVALID_PARAMETER);
    }
}

BOOL SetCommBreak(HANDLE file)
{
    return EscapeCommFunction(file, SETBREAK);
}

BOOL ClearCommBreak(HANDLE file)
{
    return EscapeCommFunction(file, CLRBREAK);
}

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR)
{
    // Security attributes and name are ignored, so two events created with the same name are
    // separate objects.
    return RegisterKernelObject(std::make_unique<CEvent>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event)
{
    CEvent* found = LookupKernelObjectAs<CEvent>(event);
    if (!found)
        return Fail(ERROR_INVALID_HANDLE);
    found->m_signalled = true;
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    CEvent* found = LookupKernelObjectAs<CEvent>(event);
    if (!found)
        return Fail(ERROR_INVALID_HANDLE);
    found->m_signalled = false;
    return TRUE;
}

// Reports what CompleteOverlapped stored. The wait argument is unused because the operation was
// over before ReadFile or WriteFile returned.
BOOL GetOverlappedResult(HANDLE file, LPOVERLAPPED overlapped, LPDWORD bytesTransferred, BOOL)
{
    if (bytesTransferred)
        *bytesTransferred = 0;
    if (!Port(file))
        return FALSE;
    if (!overlapped)
        return Fail(ERROR_INVALID_PARAMETER);
    if (bytesTransferred)
        *bytesTransferred = DWORD(overlapped->InternalHigh);
    // Internal holds 0 or the Win32 error of the operation, which becomes the last error again.
    // The byte count is set before this, so a partly done write still shows its progress.
    if (overlapped->Internal != 0)
        return Fail(DWORD(overlapped->Internal));
    return TRUE;
}

// Lends the descriptor for use elsewhere, or gives -1 for a handle that is no port. The port still
// owns it, so callers must not close it.
int CommDescriptor(HANDLE file)
{
    CCommPort* port = LookupKernelObjectAs<CCommPort>(file);
    return port ? port->m_fd : -1;
}
