/*
 * Sends modem-line, break and error-count requests to the device driver through ioctl, behind an
 * interface that can be swapped. CurrentSerialControl picks the installed control or else the
 * system one. Scoped installs form a stack through the saved previous pointer, so they must end in
 * reverse order. The pointer is a plain global without locking.
 */
#include "platform/serial/SerialControl.h"

#include <cerrno>
#include <linux/serial.h>
#include <sys/ioctl.h>

static_assert(kModemLineDtr == TIOCM_DTR && kModemLineRts == TIOCM_RTS);

namespace {

int Result(int rc)
{
    // errno is read right after the failed call, before anything can change it.
    return rc == 0 ? 0 : errno;
}

class CSystemSerialControl : public ISerialControl {
public:
    int SetModemLines(int fd, int lines) override { return Result(ioctl(fd, TIOCMBIS, &lines)); }
    int ClearModemLines(int fd, int lines) override { return Result(ioctl(fd, TIOCMBIC, &lines)); }
    int SetBreak(int fd) override { return Result(ioctl(fd, TIOCSBRK)); }
    int ClearBreak(int fd) override { return Result(ioctl(fd, TIOCCBRK)); }
    int GetErrorCounts(int fd, SerialErrorCounts& counts) override
    {
        serial_icounter_struct icount{};
        if (ioctl(fd, TIOCGICOUNT, &icount) != 0)
            return errno;
        counts.frame = DWORD(icount.frame);
        counts.overrun = DWORD(icount.overrun);
        counts.bufferOverrun = DWORD(icount.buf_overrun);
        counts.parity = DWORD(icount.parity);
        counts.breaks = DWORD(icount.brk);
        return 0;
    }
};

// Not owned: an installed control must outlive its scope object.
ISerialControl* g_installedControl = nullptr;

} // namespace

ISerialControl& CurrentSerialControl()
{
    static CSystemSerialControl systemControl;
    return g_installedControl ? *g_installedControl : systemControl;
}

CScopedSerialControl::CScopedSerialControl(ISerialControl& control) : m_previous(g_installedControl)
{
    g_installedControl = &control;
}

CScopedSerialControl::~CScopedSerialControl()
{
    g_installedControl = m_previous;
}
