// The Win32 communications calls on a pseudo-terminal: the layer opens "COM5" (mapped to its
// terminal end through the profile) and the test plays the modem on the master. The
// modem-line and error requests, which a pseudo-terminal cannot answer, are checked through a
// recording control.
#include "platform/serial/WinComm.h"

#include "hostsim/PtyPair.h"
#include "platform/os/DebugOutput.h"
#include "platform/serial/SerialControl.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Guards against a lost byte hanging the test; nothing is timed against it.
constexpr int kGiveUpMs = 5000;

// The whole pause goes into the nanosecond field, which nanosleep accepts only below one second,
// so ms has to stay under 1000. An early wake by a signal does no harm in the polling loops here,
// which simply look again.
void PauseMs(long ms)
{
    timespec pause{0, ms * 1000000};
    nanosleep(&pause, nullptr);
}

// Share mode 0 asks for the port exclusively, as Win32 requires for communications devices. The
// disposition is a parameter so that a test can ask for one the layer refuses.
HANDLE OpenPort(const char* name, DWORD disposition = OPEN_EXISTING)
{
    return CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                      nullptr);
}

// The settings the COM-port line gives a port it opens.
DCB LineDcb(DCB dcb, DWORD rate)
{
    // The caller passes a DCB it read from the port, taken by value, so members not assigned here
    // keep what GetCommState gave them and the caller's copy stays as it was.
    dcb.BaudRate = rate;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = 1;
    dcb.fParity = 0;
    // CTS output flow goes together with the RTS handshake set below: termios has a single CRTSCTS
    // flag for both directions, which SetCommStateAppliesRateFramingAndHandshake expects to find.
    dcb.fOutxCtsFlow = 1;
    dcb.fOutxDsrFlow = 0;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = 0;
    dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
    dcb.fTXContinueOnXoff = 0;
    dcb.fOutX = 0;
    dcb.fInX = 0;
    dcb.XonLim = 1024;
    dcb.XoffLim = 1024;
    dcb.fErrorChar = 0;
    dcb.fNull = 0;
    dcb.fAbortOnError = 1;
    return dcb;
}

// A failed ASSERT in here leaves only this helper: the failure is recorded, but the calling test
// carries on with a port that is partly set up. The same holds for SetWriteTimeout and ModemWrite.
void ConfigureAsTheLine(HANDLE port, DWORD rate)
{
    ASSERT_TRUE(SetupComm(port, 8192, 8192));
    // A read interval of MAXDWORD with both read totals 0 is the Win32 way to ask for reads that
    // return at once with what is there. The last two members are the write time-outs; 0 for both
    // means a write waits until it is done.
    COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &timeouts));
    DCB dcb;
    ASSERT_TRUE(GetCommState(port, &dcb));
    dcb = LineDcb(dcb, rate);
    ASSERT_TRUE(SetCommState(port, &dcb));
    ASSERT_TRUE(SetCommMask(port, EV_RLSD));
}

void SetWriteTimeout(HANDLE port, DWORD ms)
{
    // The limit sits in the constant member and the per-byte multiplier is 0, so it does not grow
    // with the size of the write. With ms 0 there is no limit, and WriteFile returns only when all
    // bytes are out.
    COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, 0, ms};
    ASSERT_TRUE(SetCommTimeouts(port, &timeouts));
}

std::string AllByteValues(int rounds)
{
    std::string bytes;
    // The values count up from 0 to 255 and start again, so a lost, doubled or translated byte
    // shows as a mismatch. Twelve rounds give 12 * 256 = 3072 bytes.
    for (int i = 0; i < rounds * 256; ++i)
        bytes += char(i & 0xFF);
    return bytes;
}

// Collects the debugger output while it lives.
class CDebugCapture {
public:
    // The handler holds this object's address, so the capture must stay where it was built. m_text
    // is declared before m_previous and is therefore constructed before the handler can append to
    // it.
    CDebugCapture() : m_previous(SetDebugOutputHandler([this](const char* text) { m_text += text; })) {}
    // Puts back the handler found at construction, so nested captures must end in reverse order.
    // While a test's own capture lives inside the fixture's, the text goes to the inner one.
    ~CDebugCapture() { SetDebugOutputHandler(std::move(m_previous)); }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
    DebugOutputHandler m_previous;
};

// Records the device requests and answers them as the test says.
class CRecordingControl : public ISerialControl {
public:
    int SetModemLines(int, int lines) override { return Record("set " + Names(lines)); }
    int ClearModemLines(int, int lines) override { return Record("clear " + Names(lines)); }
    int SetBreak(int) override { return Record("break on"); }
    int ClearBreak(int) override { return Record("break off"); }
    // Unlike the line and break requests, this one is not logged in m_requests, so reading the
    // totals does not disturb the lists that tests compare. It has an answer of its own for the
    // same reason.
    int GetErrorCounts(int, SerialErrorCounts& counts) override
    {
        counts = m_counts;
        return m_countsAnswer;
    }

    int m_answer = 0; // the errno of every modem-line and break request
    SerialErrorCounts m_counts;
    int m_countsAnswer = 0;
    std::vector<std::string> m_requests;

private:
    // The request is logged before the answer is given, so an attempt that the test makes fail is
    // listed too.
    int Record(std::string request)
    {
        m_requests.push_back(std::move(request));
        return m_answer;
    }
    // Gives "DTR", "RTS" or "DTR+RTS", with DTR first whatever the caller's order. Bits other than
    // these two leave no trace in the text.
    static std::string Names(int lines)
    {
        std::string names = (lines & kModemLineDtr) ? "DTR" : "";
        if (lines & kModemLineRts)
            names += names.empty() ? "RTS" : "+RTS";
        return names;
    }
};

// The profile names the ports: COM5 the pseudo-terminal, COM7 a device that is not there, COM8 a plain file.
class CPortProfile {
public:
    CPortProfile()
    {
        // The profile only names the paths. "a" comes into being when the fixture starts its
        // pseudo-terminal pair in the same folder; "none" is not created, which makes COM7 the
        // missing device.
        m_folder.Write("quilvex.ini", "[Ports]\r\nCOM5=" + m_folder.Path("a") +
                                          "\r\nCOM7=" + m_folder.Path("none") +
                                          "\r\nCOM8=" + m_folder.Path("plain") + "\r\n");
        m_folder.Write("plain", "not a terminal");
        // Set after the profile has been written, so the variable does not name a file that is not
        // there yet. Being declared after m_folder, it is also undone before the folder goes.
        m_env.emplace("QUILVEX_PROFILE", m_folder.Path("quilvex.ini").c_str());
    }
    const CTestFolder& Folder() const { return m_folder; }

private:
    CTestFolder m_folder;
    std::optional<CScopedEnv> m_env;
};

// Gives each test a fresh folder, profile and pseudo-terminal pair. Members are destroyed in
// reverse order: the pair first, while its diagnostics are still captured and its folder still
// exists, then the capture, then the profile.
class WinCommTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pair = std::make_unique<CPtyPair>(Folder().Root());
        // A fatal failure in SetUp keeps the test body from running, so no test works with the
        // initial m_modem of -1.
        ASSERT_EQ(m_pair->StartError(), "");
        // Borrowed from m_pair, which has to outlive its use; tests read and write the descriptor
        // but do not close it.
        m_modem = m_pair->Fd();
    }

    const CTestFolder& Folder() const { return m_profile.Folder(); }
    std::string PortDevice() const { return Folder().Path("a"); }

    // What the modem end receives; stops short when the bytes do not come.
    std::string ModemRead(size_t count)
    {
        std::string bytes;
        // The limit counts passes rather than time: an idle pass waits up to 1 ms in poll, so
        // about 5 s without data ends the loop. Passes that bring data count as well, so 1 MB has
        // to arrive at some 210 bytes a pass or more.
        for (int waited = 0; bytes.size() < count && waited < kGiveUpMs; ++waited) {
            pollfd ready{m_modem, POLLIN, 0};
            if (poll(&ready, 1, 1) > 0) {
                char buffer[4096];
                // Asking for no more than is still missing leaves any surplus in the terminal for
                // the next call.
                ssize_t n = ::read(m_modem, buffer, std::min(sizeof buffer, count - bytes.size()));
                if (n > 0)
                    bytes.append(buffer, size_t(n));
            }
        }
        return bytes;
    }
    void ModemWrite(const std::string& bytes)
    {
        size_t done = 0;
        for (int waited = 0; done < bytes.size() && waited < kGiveUpMs; ++waited) {
            // A write may take only part of the bytes; done marks how far it got and the next pass
            // sends the rest. When nothing is taken, the pause gives the other end time to make
            // room.
            ssize_t n = ::write(m_modem, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += size_t(n);
            else
                PauseMs(1);
        }
        ASSERT_EQ(done, bytes.size());
    }
    // What the port reads, in ReadFile calls of up to 1024 bytes as the line makes them.
    static std::string PortRead(HANDLE port, size_t count)
    {
        std::string bytes;
        for (int waited = 0; bytes.size() < count && waited < kGiveUpMs; ++waited) {
            char buffer[1024];
            DWORD n = 0;
            // Each call asks for the full buffer even when fewer bytes are missing, so the result
            // can be longer than count. Surplus bytes then fail the caller's comparison instead of
            // going unnoticed.
            EXPECT_TRUE(ReadFile(port, buffer, sizeof buffer, &n, nullptr));
            bytes.append(buffer, n);
            if (n == 0)
                PauseMs(1);
        }
        return bytes;
    }
    // Terminal settings belong to the device and not to a descriptor, so a second descriptor
    // opened by the test sees what the layer has set through its own.
    termios PortSettings(int observer)
    {
        termios settings{};
        EXPECT_EQ(tcgetattr(observer, &settings), 0);
        return settings;
    }

    int m_modem = -1;

private:
    CPortProfile m_profile;
    CDebugCapture m_quiet; // the pseudo-terminal's diagnostics of every open, kept off the test output
    std::unique_ptr<CPtyPair> m_pair;
};

TEST(WinCommNamesTest, PortNamesMapThroughTheProfile)
{
    CPortProfile profile;
    std::string mapped = profile.Folder().Path("a");
    struct Case {
        const char* name;
        std::string device;
    } cases[] = {
        {"COM5", mapped},
        {"com5", mapped},
        {"\\\\.\\COM5", mapped},
        {"COM1", "/dev/ttyS0"},
        {"\\\\.\\com12", "/dev/ttyS11"},
        {"COM255", "/dev/ttyS254"},
        {"COM0", ""},
        {"COM05", ""},
        {"COM256", ""},
        {"COM", ""},
        {"COM1x", ""},
        {"COM 1", ""},
        {"LPT1", ""},
        {"", ""},
        {"/dev/ttyS0", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommDevicePath(c.name), c.device) << c.name;
}

TEST(WinCommNamesTest, OpenFailsAtOnceWithoutAUsablePort)
{
    CPortProfile profile;
    // No pseudo-terminal is started in this test, so the device of COM5 is missing as well. Its
    // case still expects ERROR_INVALID_PARAMETER, which means the disposition has to be judged
    // before the device is looked for.
    struct Case {
        const char* name;
        DWORD disposition;
        DWORD error;
    } cases[] = {
        {"COM7", OPEN_EXISTING, ERROR_FILE_NOT_FOUND}, // mapped to a device that is not there
        {"COM8", OPEN_EXISTING, ERROR_FILE_NOT_FOUND}, // a plain file is no port
        {"LPT1", OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {"COM5", 2 /* CREATE_ALWAYS */, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // Cleared before each call so that an error code left by the case before cannot satisfy
        // the check.
        SetLastError(0);
        EXPECT_EQ(OpenPort(c.name, c.disposition), INVALID_HANDLE_VALUE) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
}

TEST_F(WinCommTest, OpenMakesTheTerminalRawAndKeepsItsRate)
{
    // Opened before the layer's exclusive open, so the test can read the settings it leaves.
    int observer = ::open(PortDevice().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(observer, 0);
    termios cooked = PortSettings(observer);
    // Line editing, echo, signal characters, CR translation and output processing are switched on
    // first; without that, finding them off after the open would prove nothing.
    cooked.c_lflag |= ICANON | ECHO | ISIG;
    cooked.c_iflag |= ICRNL;
    cooked.c_oflag |= OPOST;
    cfsetspeed(&cooked, B9600);
    ASSERT_EQ(tcsetattr(observer, TCSANOW, &cooked), 0);

    HANDLE port = OpenPort("COM5");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    DCB dcb;
    ASSERT_TRUE(GetCommState(port, &dcb));
    EXPECT_EQ(dcb.BaudRate, 9600u); // the line keeps this rate when it is given 0
    EXPECT_EQ(dcb.fBinary, 1u);
    termios raw = PortSettings(observer);
    EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(raw.c_iflag & ICRNL, 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    // CREAD turns the receiver on and CLOCAL makes the terminal ignore the modem status lines, so
    // a missing carrier neither blocks the port nor hangs it up.
    EXPECT_EQ(raw.c_cflag & (CLOCAL | CREAD), tcflag_t(CLOCAL | CREAD));
    EXPECT_TRUE(CloseHandle(port));
    ::close(observer);
}

TEST_F(WinCommTest, SetCommStateAppliesRateFramingAndHandshake)
{
    int observer = ::open(PortDevice().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(observer, 0);
    HANDLE port = OpenPort("COM5");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    ConfigureAsTheLine(port, 38400);
    termios line = PortSettings(observer);
    EXPECT_EQ(cfgetospeed(&line), speed_t(B38400));
    EXPECT_EQ(cfgetispeed(&line), speed_t(B38400));
    // The mask takes in the size, parity and stop bits, so the comparison also proves that PARENB
    // and CSTOPB are off, not just that CS8 and CRTSCTS are on.
    EXPECT_EQ(line.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), tcflag_t(CS8 | CRTSCTS));
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF | INPCK), 0u);
    DCB kept;
    ASSERT_TRUE(GetCommState(port, &kept));
    EXPECT_EQ(kept.BaudRate, 38400u);
    // termios has no place for the flow limits or the abort flag, so these values can only come
    // back if the layer remembers the DCB it was given.
    EXPECT_EQ(kept.XonLim, 1024);
    EXPECT_EQ(kept.fAbortOnError, 1u);
    EXPECT_EQ(kept.fRtsControl, RTS_CONTROL_HANDSHAKE);

    // Mark parity is PARODD with CMSPAR, and space parity is CMSPAR alone. The last case pairs 1.5
    // stop bits with 5 data bits, the length for which CSTOPB stands for them.
    struct Case {
        DWORD rate;
        BYTE byteSize, parity, stopBits;
        bool cts, xon;
        speed_t speed;
        tcflag_t cflag; // of PARODD | CMSPAR | CSTOPB | CRTSCTS (a pseudo-terminal keeps CS8 and no PARENB)
    } cases[] = {
        {115200, 8, NOPARITY, ONESTOPBIT, true, false, B115200, CRTSCTS},
        {9600, 7, EVENPARITY, TWOSTOPBITS, false, true, B9600, CSTOPB},
        {2400, 7, ODDPARITY, ONESTOPBIT, false, false, B2400, PARODD},
        {1200, 8, MARKPARITY, ONESTOPBIT, false, false, B1200, PARODD | CMSPAR},
        {300, 5, SPACEPARITY, ONE5STOPBITS, false, false, B300, CMSPAR | CSTOPB},
    };
    for (const Case& c : cases) {
        // Starts again from the line's settings for every case, so a parity or flow choice of one
        // case does not leak into the next.
        DCB dcb = LineDcb(kept, c.rate);
        dcb.ByteSize = c.byteSize;
        dcb.Parity = c.parity;
        dcb.StopBits = c.stopBits;
        dcb.fOutxCtsFlow = c.cts;
        dcb.fRtsControl = c.cts ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
        dcb.fOutX = dcb.fInX = c.xon;
        ASSERT_TRUE(SetCommState(port, &dcb)) << c.rate;
        termios settings = PortSettings(observer);
        EXPECT_EQ(cfgetospeed(&settings), c.speed) << c.rate;
        EXPECT_EQ(settings.c_cflag & (PARODD | CMSPAR | CSTOPB | CRTSCTS), c.cflag) << c.rate;
        EXPECT_EQ((settings.c_iflag & (IXON | IXOFF)) != 0, c.xon) << c.rate;
        DCB back;
        ASSERT_TRUE(GetCommState(port, &back));
        EXPECT_EQ(back.BaudRate, c.rate);
        EXPECT_EQ(back.Parity, c.parity);
        // ONE5STOPBITS must come back as asked although CSTOPB alone could not tell it from
        // TWOSTOPBITS. The data bits are left out of the comparisons.
        EXPECT_EQ(back.StopBits, c.stopBits);
    }
    EXPECT_TRUE(CloseHandle(port));
    ::close(observer);
}

TEST_F(WinCommTest, SettingsTermiosCannotHonourAreRefusedAndChangeNothing)
{
    int observer = ::open(PortDevice().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(observer, 0);
    HANDLE port = OpenPort("COM5");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    ConfigureAsTheLine(port, 38400);
    DCB good;
    ASSERT_TRUE(GetCommState(port, &good));
    struct Case {
        const char* what;
        void (*spoil)(DCB&);
    } cases[] = {
        {"rate without a speed", [](DCB& d) { d.BaudRate = 14400; }},
        {"rate 0 (a hang-up on termios)", [](DCB& d) { d.BaudRate = 0; }},
        {"nine data bits", [](DCB& d) { d.ByteSize = 9; }},
        {"1.5 stop bits with 8 data bits", [](DCB& d) { d.StopBits = ONE5STOPBITS; }},
        {"DSR flow", [](DCB& d) { d.fOutxDsrFlow = 1; }},
        {"DSR sensitivity", [](DCB& d) { d.fDsrSensitivity = 1; }},
        {"DTR handshake", [](DCB& d) { d.fDtrControl = DTR_CONTROL_HANDSHAKE; }},
        {"RTS toggle", [](DCB& d) { d.fRtsControl = RTS_CONTROL_TOGGLE; }},
        {"null stripping", [](DCB& d) { d.fNull = 1; }},
        {"error character", [](DCB& d) { d.fErrorChar = 1; }},
    };
    for (const Case& c : cases) {
        DCB dcb = good;
        // A valid new rate goes along with the bad setting. If the layer applied the rate before
        // finding the fault, the port would be at 9600 instead of 38400. The two rate cases
        // overwrite this value with their own.
        dcb.BaudRate = 9600;
        c.spoil(dcb);
        SetLastError(0);
        EXPECT_FALSE(SetCommState(port, &dcb)) << c.what;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << c.what;
        termios settings = PortSettings(observer);
        EXPECT_EQ(cfgetospeed(&settings), speed_t(B38400)) << c.what;
        // The refusal has to leave both places alone: the terminal, read through the observer, and
        // the DCB that the layer hands back.
        DCB kept;
        ASSERT_TRUE(GetCommState(port, &kept));
        EXPECT_EQ(kept.BaudRate, 38400u) << c.what;
    }
    EXPECT_TRUE(CloseHandle(port));
    ::close(observer);
}

TEST_F(WinCommTest, BytesPassBothWaysUnchanged)
{
    HANDLE port = OpenPort("COM5");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    ConfigureAsTheLine(port, 38400);

    // Every byte value, CR, LF, XON, XOFF and NUL among them, 3072 bytes each way.
    std::string bytes = AllByteValues(12);
    DWORD written = 0;
    // Nobody reads the modem end during this call and there is no write time-out, so all 3072
    // bytes must fit into the terminal's buffers. A much larger block would need a reader on
    // another thread, as in NoWriteTimeoutWaitsUntilAllIsWritten.
    ASSERT_TRUE(WriteFile(port, bytes.data(), DWORD(bytes.size()), &written, nullptr));
    EXPECT_EQ(written, bytes.size());
    EXPECT_EQ(ModemRead(bytes.size()), bytes);

    ModemWrite(bytes);
    EXPECT_EQ(PortRead(port, bytes.size()), bytes);
    EXPECT_TRUE(CloseHandle(port));
}

TEST_F(WinCommTest, ReadsReturnWhatHasArrivedWithoutWaiting)
{
    HANDLE port = OpenPort("COM5");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    ConfigureAsTheLine(port, 38400);
    // Time-outs that would make a Win32 read wait for a full buffer: reads here still never wait.
    COMMTIMEOUTS waiting{0, 0, 0, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &waiting));

    BYTE buffer[1024];
    // Starts at a value no one-byte read can give, so a ReadFile that leaves the count untouched
    // on an idle port is caught.
    DWORD n = 99;
    EXPECT_TRUE(ReadFile(port, buffer, 1, &n, nullptr)); // an idle port: at once, nothing
    EXPECT_EQ(n, 0u);

    ModemWrite("OK\r\n");
    COMSTAT stat;
    // Bytes written on the master may take a moment to show at the port. Waiting until all 4 are
    // queued lets the single ReadFile below be expected to return the whole text.
    for (int waited = 0; waited < kGiveUpMs; ++waited) {
        ASSERT_TRUE(ClearCommError(port, nullptr, &stat));
        if (stat.cbInQue == 4)
            break;
        PauseMs(1);
    }
    EXPECT_EQ(stat.cbInQue, 4u);
    EXPECT_TRUE(ReadFile(port, buffer, sizeof buffer, &n, nullptr));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), n), "OK\r\n");
    EXPECT_TRUE(ReadFile(port, buffer, sizeof buffer, &n, nullptr));
    EXPECT_EQ(n, 0u);
    EXPECT_TRUE(CloseHandle(port));
}

TEST_F(WinCommTest, APortOpensOnceUntilItIsClosed)
{
    HANDLE first = OpenPort("COM5");
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    SetLastError(0);
    // The prefixed spelling leads to the same device, so it must not get round the first open.
    EXPECT_EQ(OpenPort("\\\\.\\COM5"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    if (geteuid() != 0) { // the exclusive mode keeps other programs out, except a privileged one
        EXPECT_LT(::open(PortDevice().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK), 0);
        EXPECT_EQ(errno, EBUSY);
    }
    ASSERT_TRUE(CloseHandle(first));

    // Closing has to lift the exclusive mode as well, or this open would be refused like the
    // second one above.
    HANDLE again = OpenPort("COM5");
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(again));
}

TEST_F(WinCommTest, AClosedHandleIsRefused)
{
    HANDLE port = OpenPort("COM5");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(port));
    BYTE byte = 0;
    DWORD n = 0;
    DCB dcb;
    // The buffers and DCB passed are valid, which leaves the handle as the one reason to fail.
    // Some of the calls capture those locals, hence std::function rather than a plain function
    // pointer.
    struct Case {
        const char* call;
        std::function<BOOL(HANDLE)> run;
    } cases[] = {
        {"CloseHandle", [](HANDLE h) { return CloseHandle(h); }},
        {"ReadFile", [&](HANDLE h) { return ReadFile(h, &byte, 1, &n, nullptr); }},
        {"WriteFile", [&](HANDLE h) { return WriteFile(h, &byte, 1, &n, nullptr); }},
        {"GetCommState", [&](HANDLE h) { return GetCommState(h, &dcb); }},
        {"EscapeCommFunction", [](HANDLE h) { return EscapeCommFunction(h, SETDTR); }},
        {"ClearCommError", [](HANDLE h) { return ClearCommError(h, nullptr, nullptr); }},
    };
    // Tries a handle that was good until it was closed as well as one that never was. No port is
    // opened in between, so the old value cannot have been given out again.
    for (const Case& c : cases)
        for (HANDLE handle : {port, INVALID_HANDLE_VALUE}) {
            SetLastError(0);
            EXPECT_FALSE(c.run(handle)) << c.call;
            EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE) << c.call;
        }
}

TEST_F(WinCommTest, WriteTimeoutEndsAWriteThatCannotFinish)
{
    HANDLE port = OpenPort("COM5");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    ConfigureAsTheLine(port, 38400);
    SetWriteTimeout(port, 100);
    // Nobody reads the modem end: the terminal's buffers fill up.
    std::string bytes(4 << 20, 'x');
    DWORD written = 0;
    // Running out of time is not reported as a failure: the call returns TRUE, and the caller
    // learns of the rest from written being short of the 4194304 bytes asked for.
    EXPECT_TRUE(WriteFile(port, bytes.data(), DWORD(bytes.size()), &written, nullptr));
    EXPECT_GT(written, 0u);
    EXPECT_LT(written, bytes.size());
    EXPECT_TRUE(CloseHandle(port));
}

TEST_F(WinCommTest, NoWriteTimeoutWaitsUntilAllIsWritten)
{
    HANDLE port = OpenPort("COM5");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    ConfigureAsTheLine(port, 38400);
    SetWriteTimeout(port, 0);
    std::string bytes = AllByteValues(4096); // 1 MB, far more than the buffers on the way hold
    std::string received;
    // The reader must run beside the write, which would otherwise wait for room that nobody makes.
    // Its result is looked at only after the join, so the two threads do not touch received at the
    // same time.
    std::thread modem([&] { received = ModemRead(bytes.size()); });
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(port, bytes.data(), DWORD(bytes.size()), &written, nullptr));
    modem.join();
    EXPECT_EQ(written, bytes.size());
    // Compared outside EXPECT_EQ so that a mismatch does not print a megabyte of bytes twice.
    EXPECT_TRUE(received == bytes);
    EXPECT_TRUE(CloseHandle(port));
}

TEST_F(WinCommTest, ModemLineAndBreakRequestsReachTheDevice)
{
    // Declared before the scope that installs it, so it is destroyed after that scope has ended.
    // It is in place before the open, and the lists are cleared before each step to drop what
    // earlier calls logged.
    CRecordingControl control;
    CScopedSerialControl scope(control);
    HANDLE port = OpenPort("COM5");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    struct Case {
        DWORD function;
        const char* request;
    } cases[] = {
        {SETDTR, "set DTR"},   {CLRDTR, "clear DTR"},  {SETRTS, "set RTS"},
        {CLRRTS, "clear RTS"}, {SETBREAK, "break on"}, {CLRBREAK, "break off"},
    };
    for (const Case& c : cases) {
        control.m_requests.clear();
        EXPECT_TRUE(EscapeCommFunction(port, c.function)) << c.request;
        EXPECT_EQ(control.m_requests, std::vector<std::string>{c.request});
    }
    control.m_requests.clear();
    EXPECT_TRUE(SetCommBreak(port));
    EXPECT_TRUE(ClearCommBreak(port));
    EXPECT_EQ(control.m_requests, (std::vector<std::string>{"break on", "break off"}));
    SetLastError(0);
    EXPECT_FALSE(EscapeCommFunction(port, 1 /* SETXOFF */));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    // The DCB's DTR and RTS controls set the lines; under the handshake RTS is the system's.
    struct StateCase {
        DWORD dtr, rts;
        std::vector<std::string> requests;
    } states[] = {
        {DTR_CONTROL_ENABLE, RTS_CONTROL_HANDSHAKE, {"set DTR"}},
        {DTR_CONTROL_ENABLE, RTS_CONTROL_ENABLE, {"set DTR", "set RTS"}},
        {DTR_CONTROL_DISABLE, RTS_CONTROL_DISABLE, {"clear DTR", "clear RTS"}},
    };
    for (const StateCase& s : states) {
        DCB dcb;
        ASSERT_TRUE(GetCommState(port, &dcb));
        dcb = LineDcb(dcb, 38400);
        dcb.fDtrControl = s.dtr;
        dcb.fRtsControl = s.rts;
        // Cleared after GetCommState and right before SetCommState, so the list holds that one
        // call's requests. With RTS_CONTROL_HANDSHAKE it must be "set DTR" alone.
        control.m_requests.clear();
        EXPECT_TRUE(SetCommState(port, &dcb));
        EXPECT_EQ(control.m_requests, s.requests);
    }
    EXPECT_TRUE(CloseHandle(port));
}

TEST_F(WinCommTest, ADeviceWithoutModemLinesTreatsTheRequestsAsDone)
{
    {
        // The real pseudo-terminal: it has neither modem lines nor error totals.
        CDebugCapture debug;
        // Opened after the capture is installed, because the missing error totals are reported
        // during the open. The port is closed at the end of this block since COM5 could not be
        // opened again otherwise.
        HANDLE port = OpenPort("COM5");
        ASSERT_NE(port, INVALID_HANDLE_VALUE);
        EXPECT_NE(debug.Text().find("no line-error totals"), std::string::npos) << debug.Text();
        EXPECT_TRUE(EscapeCommFunction(port, SETDTR));
        EXPECT_NE(debug.Text().find("COM5 (" + PortDevice() + "): SETDTR: the device has no modem lines"),
                  std::string::npos)
            << debug.Text();
        ConfigureAsTheLine(port, 38400);
        DWORD errors = 99;
        EXPECT_TRUE(ClearCommError(port, &errors, nullptr));
        EXPECT_EQ(errors, 0u);
        EXPECT_TRUE(CloseHandle(port));
    }
    CRecordingControl control;
    CScopedSerialControl scope(control);
    HANDLE port = OpenPort("COM5");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    struct Case {
        int answer;
        BOOL result;
        bool logged;
    } cases[] = {
        {ENOTTY, TRUE, true}, {EIO, FALSE, false}, // a real failure stays one
    };
    for (const Case& c : cases) {
        CDebugCapture debug;
        // Set after the open, which ran with answer 0, so only the request under test meets the
        // error.
        control.m_answer = c.answer;
        SetLastError(0);
        EXPECT_EQ(EscapeCommFunction(port, CLRBREAK), c.result) << c.answer;
        // The last error must stay 0 when ENOTTY is taken as done and become non-zero for EIO, so
        // success leaves no stray error behind.
        EXPECT_EQ(GetLastError() != 0, !c.result) << c.answer;
        EXPECT_EQ(debug.Text().find("CLRBREAK") != std::string::npos, c.logged) << debug.Text();
    }
    EXPECT_TRUE(CloseHandle(port));
}

TEST_F(WinCommTest, ClearCommErrorReportsEachNewLineErrorOnce)
{
    CRecordingControl control;
    // These totals are in place before the open, which takes them as its starting point; the first
    // case repeats them and must report nothing.
    control.m_counts = {3, 1, 0, 2, 5}; // totals from before the open never count
    CScopedSerialControl scope(control);
    HANDLE port = OpenPort("COM5");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    // Flags come from the rise since the previous call, not from the totals. From {4, 1, 0, 2, 5}
    // to {6, 2, 1, 2, 5} the first three counts rise, giving three flags; framing went up by 2 but
    // still yields a single CE_FRAME.
    struct Case {
        SerialErrorCounts counts;
        DWORD errors;
    } cases[] = {
        {{3, 1, 0, 2, 5}, 0},
        {{4, 1, 0, 2, 5}, CE_FRAME},
        {{4, 1, 0, 2, 5}, 0}, // reported once
        {{6, 2, 1, 2, 5}, CE_FRAME | CE_OVERRUN | CE_RXOVER},
        {{6, 2, 1, 3, 6}, CE_RXPARITY | CE_BREAK},
    };
    for (const Case& c : cases) {
        control.m_counts = c.counts;
        DWORD errors = 99;
        COMSTAT stat;
        EXPECT_TRUE(ClearCommError(port, &errors, &stat));
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(stat.cbInQue, 0u);
    }
    EXPECT_TRUE(CloseHandle(port));
}

} // namespace
