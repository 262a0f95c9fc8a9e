/*
 * Makes telephone line calls through a Hayes modem on a serial port and tells the application of
 * them by callback. One static Provider holds the application, the devices, the open line and its
 * call; callers go through lineInitialize, lineOpen and lineMakeCall, and undo these with
 * lineDeallocateCall, lineClose and lineShutdown. A call writes the init string, waits for OK,
 * dials and waits for a result code, driven by the port's descriptor and one timer. Each
 * notification is queued and delivered later by a hidden window, so a line function returns before
 * its messages arrive. After CONNECT, lineGetID hands the port to the caller.
 */
#include "platform/tapi/Tapi.h"

#include "platform/base/MessageBox.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Profile.h"
#include "platform/serial/WinComm.h"
#include "platform/win/Controls.h"
#include "platform/win/DialogTemplateBuilder.h"
#include "platform/win/Readiness.h"

#include <cstring>
#include <deque>
#include <functional>
#include <poll.h>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// Serves both as country ID and as dialling code. Its decimal text is also what
// lineTranslateAddress compares with the country of an address to tell a domestic call from a
// foreign one.
constexpr DWORD kJapan = 81;
constexpr DWORD kLocationId = 1;
constexpr const char* kDataModemClass = "comm/datamodem";
// A modem that has not answered its init string by then is taken for dead.
constexpr UINT kInitTimeoutMs = 5000;
// Longer than any modem waits for the carrier (S7 is at most 255 s on some, 50 s by default).
constexpr UINT kDialTimeoutMs = 120000;

// The device-configuration blocks this provider writes: a tag, then the init string with its NUL.
// Blocks of any other form are kept and handed back as they are.
constexpr char kConfigTag[4] = {'Q', 'V', 'X', 'M'};

// A modem from the profile. Its index in Provider::devices is its device ID, so the order of the
// vector must not change while the application is initialised.
struct Device {
    std::string name;
    std::string port;
    std::string init;
    // 0 means the profile names no rate: a call then leaves the port's speed alone and
    // lineGetDevCaps reports 115200.
    DWORD rate = 0;
    std::vector<BYTE> config; // the last block given to lineSetDevConfig
    bool hasConfig = false;
};

// Init waits for the reply to the init string and Dial for a result code; in these two the
// provider reads the port. In Online and Idle it leaves the port's bytes alone.
enum class Phase { Init, Dial, Online, Idle };

// The one call slot, reused in place. A handle of 0 means there is no call, and assigning Call{}
// is how the slot is emptied.
struct Call {
    HCALL handle = 0;
    // The last state passed to SetCallState, 0 before the first one. lineGetCallStatus answers
    // from here.
    DWORD state = 0;
    DWORD stateMode = 0;
    Phase phase = Phase::Idle;
    HANDLE port = INVALID_HANDLE_VALUE;
    bool handedOut = false; // the caller owns the port handle now (lineGetID)
    // Kept until the modem has answered its init string with OK, since dialling may have to wait
    // for that.
    std::string dialCommand;
    std::string lineText; // the modem's reply line so far
};

struct Line {
    HLINE handle = 0;
    DWORD device = 0;
    DWORD instance = 0;
};

// State shared by all functions here. No lock guards it, so the line functions must be called on
// the thread that runs the message loop.
struct Provider {
    HLINEAPP app = 0;
    LINECALLBACK callback = nullptr;
    HWND window = nullptr;
    std::vector<Device> devices;
    Line line; // at most one open line
    Call call; // and one call on it
    // One counter for application, line and call handles, so a handle of one kind does not pass
    // for another. It is not reset at shutdown, which keeps handles from an earlier session
    // invalid. It starts at 1 because 0 means none.
    DWORD nextHandle = 1;
    // Request numbers must be positive: lineMakeCall and lineDrop return them in the same LONG
    // that carries the negative error codes.
    LONG nextRequest = 1;
    // Work waiting for the window, oldest first. The posted message carries nothing itself; it
    // just says that one more entry may be run.
    std::deque<std::function<void()>> queued;
};

Provider& P()
{
    static Provider provider;
    return provider;
}

constexpr UINT kRunQueued = WM_APP + 1;
// One timer ID serves both waits, so starting the dial timeout replaces the init timeout.
constexpr UINT_PTR kModemTimer = 1;

void Diagnose(const std::string& text)
{
    OutputDebugString(("tapi: " + text + "\n").c_str());
}

// ---- Result codes of the modem and what they make of the call ----
struct ResultCode {
    const char* text;
    DWORD callState;
    DWORD mode;
};
// A reply that names no code here is no result (an echo, a banner) and is passed over.
constexpr ResultCode kResultCodes[] = {
    {"CONNECT", LINECALLSTATE_CONNECTED, 0},
    {"BUSY", LINECALLSTATE_BUSY, LINEBUSYMODE_UNKNOWN},
    {"NO CARRIER", LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NOANSWER},
    {"NO ANSWER", LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NOANSWER},
    {"NO DIALTONE", LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NODIALTONE},
    {"NO DIAL TONE", LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NODIALTONE},
    {"ERROR", LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_BADADDRESS},
};

// Matches a code at the start of the reply when it is followed by the end or a space. "CONNECT
// 9600" has a space at index 7 and matches CONNECT, while "CONNECTED" has an E there and does not.
// A reply shorter than the code fails the compare, so reply[n] is not read out of range.
const ResultCode* FindResultCode(const std::string& reply)
{
    for (const ResultCode& code : kResultCodes) {
        const size_t n = std::strlen(code.text);
        if (reply.compare(0, n, code.text) == 0 && (reply.size() == n || reply[n] == ' '))
            return &code;
    }
    return nullptr;
}

// ---- Delivery through the message loop ----
LRESULT CALLBACK ProviderWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Defers work to the message loop. That lets lineMakeCall and lineDrop return their request number
// before the LINE_REPLY that quotes it reaches the application.
void Post(std::function<void()> work)
{
    Provider& p = P();
    p.queued.push_back(std::move(work));
    if (p.window)
        PostMessage(p.window, kRunQueued, 0, 0);
}

void Notify(DWORD device, DWORD message, DWORD p1, DWORD p2, DWORD p3)
{
    // Taken now and not at delivery: lineClose clears the line, and a message still queued then
    // must carry the instance of the line it came from.
    const DWORD instance = P().line.instance;
    const HLINEAPP app = P().app;
    Post([=] {
        // A message queued before a shutdown is dropped with the application it was for.
        if (P().app == app && P().callback)
            P().callback(device, message, instance, p1, p2, p3);
    });
}

// The window has no size and is not made visible; it exists to receive kRunQueued and the modem
// timer. The class outlives the window, so a later lineInitialize finds it registered and skips
// that step.
void CreateProviderWindow()
{
    static const char* const kClass = "QuilvexTapiProvider";
    WNDCLASS wc;
    if (!GetClassInfo(nullptr, kClass, &wc)) {
        wc.lpfnWndProc = ProviderWindowProc;
        wc.lpszClassName = kClass;
        RegisterClass(&wc);
    }
    P().window = CreateWindow(kClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
}

// ---- The modem dialogue ----
void WritePort(HANDLE port, const std::string& text)
{
    // Neither a failed nor a short write is reported. While a reply is awaited, the modem's
    // silence then ends the phase through the timer.
    DWORD written = 0;
    WriteFile(port, text.data(), DWORD(text.size()), &written, nullptr);
}

// Ends both sources of wake-ups, the descriptor and the timer. It may run several times for one
// call, for example from EndDialogue and again from ReleaseCall. It looks the descriptor up
// through the port handle, so it must come before the port is closed.
void StopWatching(Call& call)
{
    const int fd = CommDescriptor(call.port);
    if (fd >= 0)
        UnwatchDescriptor(fd);
    if (P().window)
        KillTimer(P().window, kModemTimer);
}

// The state is stored at once but told later. StartDial sets DIALING and PROCEEDING back to back,
// so an application that calls lineGetCallStatus while handling DIALING already reads PROCEEDING.
void SetCallState(Call& call, DWORD state, DWORD mode)
{
    call.state = state;
    call.stateMode = mode;
    Notify(call.handle, LINE_CALLSTATE, state, mode, 0);
}

// Ends the provider's talk with the modem, with success or without. The port stays open and the
// call keeps its handle: a connected caller still has to fetch the port, and a failed call still
// has to be deallocated.
void EndDialogue(Call& call, DWORD state, DWORD mode)
{
    StopWatching(call);
    call.phase = state == LINECALLSTATE_CONNECTED ? Phase::Online : Phase::Idle;
    SetCallState(call, state, mode);
}

// Reached straight from lineMakeCall when there is no init string, otherwise from TakeReply once
// the modem says OK.
void StartDial(Call& call)
{
    call.phase = Phase::Dial;
    WritePort(call.port, call.dialCommand + "\r");
    SetTimer(P().window, kModemTimer, kDialTimeoutMs, nullptr);
    // Both states are told together, since the modem says nothing between taking the dial command
    // and its final result code.
    SetCallState(call, LINECALLSTATE_DIALING, 0);
    SetCallState(call, LINECALLSTATE_PROCEEDING, 0);
}

void TakeReply(Call& call, const std::string& reply)
{
    // Before dialling, only a bare OK or ERROR counts. An echo of the init string is ignored and
    // the wait goes on. ERROR here means the modem refused its setup, hence UNAVAIL, whereas ERROR
    // after the dial command is put down to the address.
    if (call.phase == Phase::Init) {
        if (reply == "OK")
            StartDial(call);
        else if (reply == "ERROR")
            EndDialogue(call, LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_UNAVAIL);
        return;
    }
    if (call.phase != Phase::Dial)
        return;
    if (const ResultCode* code = FindResultCode(reply))
        EndDialogue(call, code->callState, code->mode);
}

// One byte at a time: what follows CONNECT belongs to the caller, who reads the port itself.
void OnPortReadable()
{
    Call& call = P().call;
    // The phase is tested again for each byte because TakeReply can change it. With "CONNECT
    // 9600\r\n", the \r completes the line and makes the phase Online, so the loop stops and the
    // \n stays in the port for the caller.
    while (call.phase == Phase::Init || call.phase == Phase::Dial) {
        BYTE byte = 0;
        DWORD got = 0;
        // No byte waiting is the normal way out. A partial line stays in lineText and is continued
        // at the next wake-up.
        if (!ReadFile(call.port, &byte, 1, &got, nullptr) || got == 0)
            return;
        // Either character ends a line, so "\r\nOK\r\n" gives the reply OK once and empty lines
        // around it, which are dropped below.
        if (byte == '\r' || byte == '\n') {
            std::string reply;
            // Empties lineText before the reply is acted on, so the next reply starts fresh even
            // if this one begins the dial.
            reply.swap(call.lineText);
            if (!reply.empty())
                TakeReply(call, reply);
        } else if (call.lineText.size() < 256) {
            // Characters past 256 are dropped to bound a line of noise. The start of the line is
            // kept, and that is the part FindResultCode looks at.
            call.lineText += char(byte);
        }
    }
}

void OnModemTimeout()
{
    // The phase tells which wait ran out. If the dialogue has ended by the time the timer message
    // is handled, the phase is Online or Idle and nothing happens.
    Call& call = P().call;
    if (call.phase == Phase::Init) {
        Diagnose("the modem did not answer its init string");
        EndDialogue(call, LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_UNAVAIL);
    } else if (call.phase == Phase::Dial) {
        WritePort(call.port, "\r"); // any character ends a dial
        EndDialogue(call, LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NOANSWER);
    }
}

LRESULT CALLBACK ProviderWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kRunQueued) {
        // The queue may be empty although a message arrived, since lineInitialize and lineShutdown
        // clear it without counting the posts.
        if (!P().queued.empty()) {
            // The work is moved out and removed before it runs: the application's callback may
            // post more work, run a nested message loop or call lineShutdown, which clears the
            // queue.
            std::function<void()> work = std::move(P().queued.front());
            P().queued.pop_front();
            work();
        }
        return 0;
    }
    if (message == WM_TIMER && wParam == kModemTimer) {
        // A Windows timer repeats until it is killed, and each wait must time out just once.
        KillTimer(hwnd, kModemTimer);
        OnModemTimeout();
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Empties the call slot for lineDeallocateCall, lineClose and lineShutdown; without a call it does
// nothing. It tells the application nothing, and messages already queued for the call are still
// delivered unless the queue is cleared.
void ReleaseCall()
{
    Call& call = P().call;
    if (!call.handle)
        return;
    StopWatching(call);
    // Once lineGetID has handed the port over, the caller has to close it. Closing it here too
    // would close a handle the provider no longer owns.
    if (call.port != INVALID_HANDLE_VALUE && !call.handedOut)
        CloseHandle(call.port);
    call = Call{};
}

// ---- The profile ----
std::vector<Device> ReadDevices()
{
    // Reads Modem1, Modem2 and so on until a name is missing or empty, so the numbering must have
    // no gap: with Modem1 and Modem3 set, one device is found.
    std::vector<Device> devices;
    for (int i = 1;; ++i) {
        const CString name = ProfileGetString("Modems", ("Modem" + std::to_string(i)).c_str(), "");
        if (name.IsEmpty())
            return devices;
        // The settings sit in a section named after the modem, not after its number: "Modem " plus
        // the name.
        const std::string section = std::string("Modem ") + name.GetString();
        Device device;
        device.name = name.GetString();
        device.port = ProfileGetString(section.c_str(), "Port", "").GetString();
        device.init = ProfileGetString(section.c_str(), "Init", "").GetString();
        device.rate = ProfileGetInt(section.c_str(), "Rate", 0);
        devices.push_back(std::move(device));
    }
}

// Returns a pointer into the vector, valid until lineInitialize reads the devices again. The
// vector is not emptied at shutdown, so callers check for an initialised application first.
Device* DeviceOf(DWORD id)
{
    return id < P().devices.size() ? &P().devices[id] : nullptr;
}

// The area code is compared digit for digit with the one in a canonical address, so it is kept
// without the leading 0, which lineTranslateAddress adds itself.
struct Location {
    std::string area;
    std::string outside;
    bool pulse = false;
};

// Read from the profile at each use, so what the dialling dialog saves counts from the next
// translation on.
Location ReadLocation()
{
    Location location;
    location.area = ProfileGetString("Dialing", "AreaCode", "").GetString();
    location.outside = ProfileGetString("Dialing", "OutsideLine", "").GetString();
    location.pulse = ProfileGetInt("Dialing", "PulseDial", 0) != 0;
    return location;
}

std::vector<BYTE> ConfigBlock(const std::string& init)
{
    // Tag, text and a final NUL, which comes from the zero fill. For the init string "ATZ" that is
    // 4 + 3 + 1 = 8 bytes.
    std::vector<BYTE> block(sizeof kConfigTag + init.size() + 1, 0);
    std::memcpy(block.data(), kConfigTag, sizeof kConfigTag);
    std::memcpy(block.data() + sizeof kConfigTag, init.data(), init.size());
    return block;
}

// The init string a block of ours carries; false for another block.
bool InitOfBlock(const BYTE* block, DWORD size, std::string& init)
{
    // The block comes from the caller, so its form is checked before use. It must be longer than
    // the tag, and its last byte must be 0, or reading the text as a C string below would run past
    // the end. On false, init is left as it was.
    if (!block || size <= sizeof kConfigTag || std::memcmp(block, kConfigTag, sizeof kConfigTag) != 0 ||
        block[size - 1] != 0)
        return false;
    init.assign(reinterpret_cast<const char*>(block) + sizeof kConfigTag);
    return true;
}

// A block set by the application wins over the profile, provided it has this provider's form. A
// block of another form is still handed back by lineGetDevConfig, but the call then uses the
// profile's init string.
std::string InitOf(const Device& device)
{
    std::string init;
    if (device.hasConfig && InitOfBlock(device.config.data(), DWORD(device.config.size()), init))
        return init;
    return device.init;
}

bool IsDataModemClass(LPCSTR deviceClass)
{
    return deviceClass && ::strcasecmp(deviceClass, kDataModemClass) == 0;
}

// ---- Variable-size blocks ----
// Appends to the variable part behind a fixed part of fixedSize bytes; returns the offset.
DWORD Append(std::vector<BYTE>& variable, size_t fixedSize, const void* data, size_t size)
{
    // Offsets count from the start of the whole structure, not of the variable part. With a fixed
    // part of 100 bytes and 6 bytes already appended, the next piece is at 106.
    const DWORD offset = DWORD(fixedSize + variable.size());
    const BYTE* bytes = static_cast<const BYTE*>(data);
    variable.insert(variable.end(), bytes, bytes + size);
    return offset;
}

// The size told includes the NUL, so an empty text still takes one byte and has size 1.
DWORD AppendText(std::vector<BYTE>& variable, size_t fixedSize, const std::string& text, DWORD* size)
{
    *size = DWORD(text.size() + 1);
    return Append(variable, fixedSize, text.c_str(), text.size() + 1);
}

// Copies the fixed part and the variable part out when they fit; else only tells the size needed.
template <class T> LONG Deliver(T* out, const T& fixed, const std::vector<BYTE>& variable = {})
{
    if (!out)
        return LINEERR_INVALPOINTER;
    if (out->dwTotalSize < sizeof(T))
        return LINEERR_STRUCTURETOOSMALL;
    // Saved because the copy below overwrites dwTotalSize, the caller's own statement of its
    // buffer size, with the value in fixed.
    const DWORD total = out->dwTotalSize;
    const DWORD needed = DWORD(sizeof(T) + variable.size());
    // Too small for everything is not an error: 0 is returned and the other fields stay untouched.
    // With a fixed part of 100, a variable part of 50 and a buffer of 120, the caller sees 150
    // needed and 100 used, and should call again with more room.
    if (total < needed) {
        out->dwNeededSize = needed;
        out->dwUsedSize = sizeof(T);
        return 0;
    }
    std::memcpy(static_cast<void*>(out), &fixed, sizeof(T));
    out->dwTotalSize = total;
    out->dwNeededSize = needed;
    out->dwUsedSize = needed;
    if (!variable.empty())
        std::memcpy(reinterpret_cast<BYTE*>(out) + sizeof(T), variable.data(), variable.size());
    return 0;
}

LONG DeliverBytes(LPVARSTRING out, const void* data, size_t size, DWORD format)
{
    VARSTRING fixed{};
    std::vector<BYTE> variable;
    fixed.dwStringFormat = format;
    fixed.dwStringSize = DWORD(size);
    fixed.dwStringOffset = Append(variable, sizeof(VARSTRING), data, size);
    return Deliver(out, fixed, variable);
}

bool Initialised(HLINEAPP app)
{
    // The test against 0 matters: before lineInitialize the stored handle is 0 too, and a zero
    // handle would otherwise match. OpenLine and LiveCall do the same.
    return app != 0 && app == P().app;
}

bool OpenLine(HLINE line)
{
    return line != 0 && line == P().line.handle;
}

bool LiveCall(HCALL call)
{
    return call != 0 && call == P().call.handle;
}

// ---- Translation for Japan ----
bool AllDigits(const std::string& text)
{
    // An empty text is not a number; callers that accept an empty area code test for that
    // themselves.
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// What a modem dials of a number: digits and the dial modifiers; spaces and punctuation go.
std::string Dialable(const std::string& number)
{
    // "(03) 1234-5678" becomes "0312345678". A + is dropped too, so an address must be translated
    // before it comes here.
    std::string out;
    for (char c : number)
        if ((c >= '0' && c <= '9') || std::strchr("*#,WwPpTt!@$", c))
            out += c;
    return out;
}

// "+country (area) number" or "+country number"; false for another form.
bool ParseCanonical(const std::string& address, std::string& country, std::string& area, std::string& number)
{
    // "+81 (3) 1234-5678" gives country "81", area "3" and number "1234-5678"; "+81 312345678"
    // gives an empty area. The outputs may be partly filled even when the result is false.
    if (address.empty() || address[0] != '+')
        return false;
    size_t pos = 1;
    while (pos < address.size() && address[pos] >= '0' && address[pos] <= '9')
        ++pos;
    country = address.substr(1, pos - 1);
    while (pos < address.size() && address[pos] == ' ')
        ++pos;
    area.clear();
    if (pos < address.size() && address[pos] == '(') {
        const size_t close = address.find(')', pos);
        if (close == std::string::npos)
            return false;
        area = address.substr(pos + 1, close - pos - 1);
        pos = close + 1;
    }
    while (pos < address.size() && address[pos] == ' ')
        ++pos;
    number = address.substr(pos);
    // The number keeps its punctuation for display, so the check is merely that something dialable
    // is left in it.
    return AllDigits(country) && (area.empty() || AllDigits(area)) && !Dialable(number).empty();
}

// ---- The two property dialogs ----
std::string ItemText(HWND dialog, int id)
{
    // Text longer than 1023 characters is cut to fit, and the zero fill gives an empty string when
    // nothing is copied.
    char text[1024] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

// Lives on the stack of lineConfigDialogEdit while the modal dialog runs. init goes in as the
// starting text and comes back as the user's entry.
struct ConfigDialogState {
    const Device* device;
    std::string init;
};

INT_PTR CALLBACK ConfigDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the pointer, so it must not be used for messages that
    // come before that.
    auto* state = reinterpret_cast<ConfigDialogState*>(GetWindowLongPtr(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtr(dialog, DWLP_USER, lParam);
        state = reinterpret_cast<ConfigDialogState*>(lParam);
        SetDlgItemText(dialog, IDC_TAPI_PORT, state->device->port.c_str());
        SetDlgItemText(dialog, IDC_TAPI_INIT, state->init.c_str());
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            const std::string port = ItemText(dialog, IDC_TAPI_PORT);
            // A port name without a device path keeps the dialog open. The check comes before the
            // first profile write, so a refused entry changes nothing.
            if (CommDevicePath(port.c_str()).empty()) {
                MessageBeep(MB_ICONEXCLAMATION);
                SetFocus(GetDlgItem(dialog, IDC_TAPI_PORT));
                return TRUE;
            }
            state->init = ItemText(dialog, IDC_TAPI_INIT);
            const std::string section = "Modem " + state->device->name;
            // Saves for later sessions. The Device here is const; lineConfigDialogEdit brings the
            // one in memory up to date after OK.
            ProfileWriteString(section.c_str(), "Port", port.c_str());
            ProfileWriteString(section.c_str(), "Init", state->init.c_str());
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK DialingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        const Location location = ReadLocation();
        SetDlgItemText(dialog, IDC_TAPI_AREA, location.area.c_str());
        SetDlgItemText(dialog, IDC_TAPI_OUTSIDE, location.outside.c_str());
        CheckDlgButton(dialog, IDC_TAPI_PULSE, location.pulse ? BST_CHECKED : BST_UNCHECKED);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            const std::string area = ItemText(dialog, IDC_TAPI_AREA);
            // An empty area code is allowed. Every domestic number given with an area is then
            // dialled with it.
            if (!area.empty() && !AllDigits(area)) {
                MessageBeep(MB_ICONEXCLAMATION);
                SetFocus(GetDlgItem(dialog, IDC_TAPI_AREA));
                return TRUE;
            }
            ProfileWriteString("Dialing", "AreaCode", area.c_str());
            // Filtered before saving, so an entry such as "0-" is stored as "0".
            ProfileWriteString("Dialing", "OutsideLine",
                               Dialable(ItemText(dialog, IDC_TAPI_OUTSIDE)).c_str());
            ProfileWriteInt("Dialing", "PulseDial",
                            IsDlgButtonChecked(dialog, IDC_TAPI_PULSE) == BST_CHECKED);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

// ---- The line functions ----

LONG lineInitialize(LPHLINEAPP lphLineApp, HINSTANCE, LINECALLBACK lpfnCallback, LPCSTR, LPDWORD lpdwNumDevs)
{
    if (!lphLineApp || !lpdwNumDevs)
        return LINEERR_INVALPOINTER;
    Provider& p = P();
    if (p.app != 0)
        return LINEERR_NOMULTIPLEINSTANCE; // one application per program
    // Builds the devices afresh, so blocks given to lineSetDevConfig in an earlier session are
    // gone, and a modem added to the profile later shows up at the next lineInitialize.
    p.devices = ReadDevices();
    p.callback = lpfnCallback;
    p.app = p.nextHandle++;
    p.queued.clear();
    CreateProviderWindow();
    *lphLineApp = p.app;
    *lpdwNumDevs = DWORD(p.devices.size());
    return 0;
}

LONG lineShutdown(HLINEAPP hLineApp)
{
    Provider& p = P();
    if (!Initialised(hLineApp))
        return LINEERR_INVALAPPHANDLE;
    // Must come before the window is destroyed, since releasing the call stops the timer that
    // belongs to that window.
    ReleaseCall();
    p.line = Line{};
    if (p.window)
        DestroyWindow(p.window);
    p.window = nullptr;
    // Messages not yet delivered are dropped, so no queued callback runs after the shutdown.
    p.queued.clear();
    p.app = 0;
    p.callback = nullptr;
    return 0;
}

LONG lineNegotiateAPIVersion(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAPILowVersion,
                             DWORD dwAPIHighVersion, LPDWORD lpdwAPIVersion, LPLINEEXTENSIONID lpExtensionID)
{
    if (!Initialised(hLineApp))
        return LINEERR_INVALAPPHANDLE;
    if (!DeviceOf(dwDeviceID))
        return LINEERR_BADDEVICEID;
    if (!lpdwAPIVersion)
        return LINEERR_INVALPOINTER;
    if (lpExtensionID)
        *lpExtensionID = LINEEXTENSIONID{};
    // The caller's range must be in order and overlap 1.3 to 1.4, and the answer is the highest
    // version both know. A range of 1.3 to 2.0 gives 1.4, 1.3 to 1.3 gives 1.3, and 2.0 to 2.0 is
    // refused.
    if (dwAPILowVersion > TAPI_VERSION_1_4 || dwAPIHighVersion < TAPI_VERSION_1_3 ||
        dwAPILowVersion > dwAPIHighVersion)
        return LINEERR_INCOMPATIBLEAPIVERSION;
    *lpdwAPIVersion = std::min(dwAPIHighVersion, TAPI_VERSION_1_4);
    return 0;
}

LONG lineGetDevCaps(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD, DWORD, LPLINEDEVCAPS lpLineDevCaps)
{
    if (!Initialised(hLineApp))
        return LINEERR_INVALAPPHANDLE;
    const Device* device = DeviceOf(dwDeviceID);
    if (!device)
        return LINEERR_BADDEVICEID;
    // Starts as all zeros, so every capability not set below is reported as absent.
    LINEDEVCAPS caps{};
    std::vector<BYTE> variable;
    caps.dwProviderInfoOffset =
        AppendText(variable, sizeof caps, "Quilvex modem provider", &caps.dwProviderInfoSize);
    caps.dwLineNameOffset = AppendText(variable, sizeof caps, device->name, &caps.dwLineNameSize);
    // Follows the modem's place in the profile, so renumbering the modems there changes it.
    caps.dwPermanentLineID = dwDeviceID + 1;
    caps.dwStringFormat = STRINGFORMAT_ASCII;
    caps.dwAddressModes = LINEADDRESSMODE_ADDRESSID;
    caps.dwNumAddresses = 1;
    caps.dwBearerModes = LINEBEARERMODE_VOICE;
    caps.dwMaxRate = device->rate ? device->rate : 115200;
    caps.dwMediaModes = LINEMEDIAMODE_DATAMODEM;
    // A Hayes modem waits for the billing tone, a second dial tone and quiet answer itself.
    caps.dwDevCapFlags =
        LINEDEVCAPFLAGS_DIALBILLING | LINEDEVCAPFLAGS_DIALQUIET | LINEDEVCAPFLAGS_DIALDIALTONE;
    caps.dwMaxNumActiveCalls = 1;
    caps.dwLineStates = LINEDEVSTATE_RINGING | LINEDEVSTATE_OUTOFSERVICE | LINEDEVSTATE_REINIT;
    caps.dwLineFeatures = LINEFEATURE_MAKECALL;
    return Deliver(lpLineDevCaps, caps, variable);
}

LONG lineGetAddressCaps(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD dwAddressID, DWORD, DWORD,
                        LPLINEADDRESSCAPS lpAddressCaps)
{
    if (!Initialised(hLineApp))
        return LINEERR_INVALAPPHANDLE;
    if (!DeviceOf(dwDeviceID))
        return LINEERR_BADDEVICEID;
    // Each line has a single address, number 0.
    if (dwAddressID != 0)
        return LINEERR_INVALADDRESSID;
    LINEADDRESSCAPS caps{};
    caps.dwLineDeviceID = dwDeviceID;
    caps.dwCallStates = LINECALLSTATE_IDLE | LINECALLSTATE_DIALING | LINECALLSTATE_PROCEEDING |
                        LINECALLSTATE_BUSY | LINECALLSTATE_CONNECTED | LINECALLSTATE_DISCONNECTED;
    caps.dwBusyModes = LINEBUSYMODE_UNKNOWN;
    caps.dwDisconnectModes = LINEDISCONNECTMODE_NORMAL | LINEDISCONNECTMODE_UNKNOWN |
                             LINEDISCONNECTMODE_NOANSWER | LINEDISCONNECTMODE_BADADDRESS |
                             LINEDISCONNECTMODE_UNAVAIL | LINEDISCONNECTMODE_NODIALTONE;
    caps.dwMaxNumActiveCalls = 1;
    caps.dwCallFeatures = LINECALLFEATURE_DROP; // each dial is whole: no partial dialling
    caps.dwAddressFeatures = LINEADDRFEATURE_MAKECALL;
    return Deliver(lpAddressCaps, caps);
}

LONG lineOpen(HLINEAPP hLineApp, DWORD dwDeviceID, LPHLINE lphLine, DWORD, DWORD, DWORD dwCallbackInstance,
              DWORD dwPrivileges, DWORD dwMediaModes, const LINECALLPARAMS*)
{
    Provider& p = P();
    if (!Initialised(hLineApp))
        return LINEERR_INVALAPPHANDLE;
    if (!DeviceOf(dwDeviceID))
        return LINEERR_BADDEVICEID;
    if (!lphLine)
        return LINEERR_INVALPOINTER;
    // Any bit outside the known privileges is refused. The valid ones are not stored: a call's
    // status reports the owner privilege in any case.
    if (dwPrivileges & ~(LINECALLPRIVILEGE_NONE | LINECALLPRIVILEGE_MONITOR | LINECALLPRIVILEGE_OWNER))
        return LINEERR_INVALPRIVSELECT;
    // Rejects any media mode besides data modem, alone or mixed in; 0 passes.
    if (dwMediaModes & ~LINEMEDIAMODE_DATAMODEM)
        return LINEERR_INVALPARAM;
    if (p.line.handle != 0)
        return LINEERR_ALLOCATED; // one open line at a time
    p.line.handle = p.nextHandle++;
    p.line.device = dwDeviceID;
    // Handed back with every callback, so the application can tell what the message concerns.
    p.line.instance = dwCallbackInstance;
    *lphLine = p.line.handle;
    return 0;
}

LONG lineClose(HLINE hLine)
{
    Provider& p = P();
    if (!OpenLine(hLine))
        return LINEERR_INVALLINEHANDLE;
    // A live call goes with its line, without an IDLE message for it. This keeps the rule that a
    // call exists only while a line is open, which lineGetID relies on to find the device.
    ReleaseCall();
    p.line = Line{};
    return 0;
}

LONG lineSetStatusMessages(HLINE hLine, DWORD, DWORD)
{
    // The masks are ignored: just the handle is checked, and call messages are sent whatever was
    // asked for.
    return OpenLine(hLine) ? 0 : LINEERR_INVALLINEHANDLE;
}

LONG lineGetAddressStatus(HLINE hLine, DWORD dwAddressID, LPLINEADDRESSSTATUS lpAddressStatus)
{
    if (!OpenLine(hLine))
        return LINEERR_INVALLINEHANDLE;
    if (dwAddressID != 0)
        return LINEERR_INVALADDRESSID;
    LINEADDRESSSTATUS status{};
    // A call counts as in use until lineDeallocateCall, even after it was disconnected or dropped.
    // lineMakeCall refuses a new one by the same test.
    const bool busy = P().call.handle != 0;
    status.dwNumInUse = 1;
    status.dwNumActiveCalls = busy ? 1 : 0;
    status.dwAddressFeatures = busy ? 0 : LINEADDRFEATURE_MAKECALL;
    return Deliver(lpAddressStatus, status);
}

LONG lineMakeCall(HLINE hLine, LPHCALL lphCall, LPCSTR lpszDestAddress, DWORD, const LINECALLPARAMS*)
{
    Provider& p = P();
    if (!OpenLine(hLine))
        return LINEERR_INVALLINEHANDLE;
    if (!lphCall)
        return LINEERR_INVALPOINTER;
    if (p.call.handle != 0)
        return LINEERR_CALLUNAVAIL;
    const std::string dest = lpszDestAddress ? lpszDestAddress : "";
    // A line end in the address would finish the dial command early, and the modem would take the
    // rest as a new command.
    if (dest.empty() || dest.find_first_of("\r\n") != std::string::npos)
        return LINEERR_INVALADDRESS;
    const Device& device = p.devices[p.line.device];
    HANDLE port = CreateFile(device.port.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        Diagnose("cannot open " + device.port + " for " + device.name);
        return GetLastError() == ERROR_ACCESS_DENIED ? LINEERR_INUSE : LINEERR_RESOURCEUNAVAIL;
    }
    DCB dcb;
    // With MAXDWORD and zeros for reading, ReadFile returns at once with whatever is there.
    // OnPortReadable needs this: it reads until nothing is left, and a waiting read would hold up
    // the message loop.
    COMMTIMEOUTS timeouts{MAXDWORD, 0, 0, 0, 0};
    SetCommTimeouts(port, &timeouts);
    if (GetCommState(port, &dcb)) {
        if (device.rate)
            dcb.BaudRate = device.rate;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        dcb.fBinary = 1;
        // Hardware flow control both ways: sending waits for CTS, and RTS is lowered when the
        // input fills up.
        dcb.fOutxCtsFlow = 1;
        dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
        // DTR must be up for the modem to hold a call, and lineDrop hangs up by lowering it.
        dcb.fDtrControl = DTR_CONTROL_ENABLE;
        if (!SetCommState(port, &dcb))
            Diagnose("the port of " + device.name + " refuses its settings; dialling as it is");
    }
    Call& call = p.call;
    call = Call{};
    call.handle = p.nextHandle++;
    call.port = port;
    // The address brings its own dial mode when it comes from lineTranslateAddress: "T0312345678"
    // makes "ATDT0312345678".
    call.dialCommand = "ATD" + dest;
    *lphCall = call.handle;
    const LONG request = p.nextRequest++;
    // Queued before the first call state, so the application hears that its request succeeded
    // before it hears how the call goes.
    Notify(hLine, LINE_REPLY, DWORD(request), 0, 0);
    WatchDescriptor(CommDescriptor(port), POLLIN, [](int, short) { OnPortReadable(); });
    const std::string init = InitOf(device);
    if (init.empty()) {
        StartDial(call);
    } else {
        call.phase = Phase::Init;
        WritePort(port, init + "\r");
        SetTimer(p.window, kModemTimer, kInitTimeoutMs, nullptr);
        // DIALTONE is told while the init string is being answered; DIALING follows once the modem
        // has said OK.
        SetCallState(call, LINECALLSTATE_DIALTONE, 0);
    }
    return request;
}

LONG lineDial(HCALL hCall, LPCSTR, DWORD)
{
    // Every dial is whole (no partial-dial capability), so a call never dials on.
    return LiveCall(hCall) ? LINEERR_INVALCALLSTATE : LINEERR_INVALCALLHANDLE;
}

LONG lineDrop(HCALL hCall, LPCSTR, DWORD)
{
    Provider& p = P();
    if (!LiveCall(hCall))
        return LINEERR_INVALCALLHANDLE;
    Call& call = p.call;
    // Only while the modem is still being set up or dialling. On a connected call the character
    // would be sent to the other side as data.
    if (call.phase == Phase::Init || call.phase == Phase::Dial)
        WritePort(call.port, "\r"); // any character ends a dial
    StopWatching(call);
    // The modem hangs up on a DTR drop. A port handed over is its owner's, who closes it (and so
    // drops DTR) first.
    if (!call.handedOut && call.port != INVALID_HANDLE_VALUE) {
        EscapeCommFunction(call.port, CLRDTR);
        // Holds DTR low long enough for the modem to notice. The calling thread, and with it the
        // message loop, stands still for these 200 ms.
        Sleep(200);
        EscapeCommFunction(call.port, SETDTR);
    }
    call.phase = Phase::Idle;
    const LONG request = p.nextRequest++;
    Notify(p.line.handle, LINE_REPLY, DWORD(request), 0, 0);
    // A second drop of the same call gets its reply but no second IDLE message. The call keeps its
    // handle until lineDeallocateCall.
    if (call.state != LINECALLSTATE_IDLE)
        SetCallState(call, LINECALLSTATE_IDLE, 0);
    return request;
}

LONG lineDeallocateCall(HCALL hCall)
{
    if (!LiveCall(hCall))
        return LINEERR_INVALCALLHANDLE;
    ReleaseCall();
    return 0;
}

LONG lineGetCallStatus(HCALL hCall, LPLINECALLSTATUS lpCallStatus)
{
    if (!LiveCall(hCall))
        return LINEERR_INVALCALLHANDLE;
    const Call& call = P().call;
    LINECALLSTATUS status{};
    status.dwCallState = call.state;
    status.dwCallStateMode = call.stateMode;
    status.dwCallPrivilege = LINECALLPRIVILEGE_OWNER;
    // A call that is idle has nothing left to drop; in every other state, disconnected included,
    // dropping is offered.
    status.dwCallFeatures = call.state == LINECALLSTATE_IDLE ? 0 : LINECALLFEATURE_DROP;
    return Deliver(lpCallStatus, status);
}

LONG lineGetID(HLINE hLine, DWORD, HCALL hCall, DWORD dwSelect, LPVARSTRING lpDeviceID,
               LPCSTR lpszDeviceClass)
{
    Provider& p = P();
    if (dwSelect == LINECALLSELECT_CALL) {
        if (!LiveCall(hCall))
            return LINEERR_INVALCALLHANDLE;
    } else if (dwSelect == LINECALLSELECT_LINE || dwSelect == LINECALLSELECT_ADDRESS) {
        if (!OpenLine(hLine))
            return LINEERR_INVALLINEHANDLE;
    } else {
        return LINEERR_INVALPARAM;
    }
    if (!IsDataModemClass(lpszDeviceClass))
        return LINEERR_INVALDEVICECLASS;
    if (!lpDeviceID)
        return LINEERR_INVALPOINTER;
    // The port handle, then the device name. Only a call has a port; the line gives none.
    Call& call = p.call;
    const bool hasPort = dwSelect == LINECALLSELECT_CALL && call.port != INVALID_HANDLE_VALUE;
    HANDLE handle = hasPort ? call.port : INVALID_HANDLE_VALUE;
    // The device is known in either case, because a live call implies an open line.
    const std::string& name = p.devices[p.line.device].name;
    // The handle's bytes come first, then the name and its NUL from the zero fill. With 8-byte
    // handles, a five-letter name makes 14 bytes.
    std::vector<BYTE> bytes(sizeof(HANDLE) + name.size() + 1, 0);
    std::memcpy(bytes.data(), &handle, sizeof handle);
    std::memcpy(bytes.data() + sizeof handle, name.c_str(), name.size());
    const LONG result = DeliverBytes(lpDeviceID, bytes.data(), bytes.size(), STRINGFORMAT_BINARY);
    // Ownership passes only when the whole answer fitted. A first call with a small buffer also
    // returns 0, but the caller has not received the handle then, and the provider must go on
    // owning it. From here on, the caller has to close the port.
    if (result == 0 && hasPort && lpDeviceID->dwUsedSize >= lpDeviceID->dwNeededSize && !call.handedOut) {
        call.handedOut = true;
        StopWatching(call);
    }
    return result;
}

LONG lineGetDevConfig(DWORD dwDeviceID, LPVARSTRING lpDeviceConfig, LPCSTR lpszDeviceClass)
{
    if (!P().app)
        return LINEERR_UNINITIALIZED;
    const Device* device = DeviceOf(dwDeviceID);
    if (!device)
        return LINEERR_BADDEVICEID;
    if (!IsDataModemClass(lpszDeviceClass))
        return LINEERR_INVALDEVICECLASS;
    // Without a block from the application, one is made from the profile's init string, so the
    // caller gets something it can store and set again later.
    const std::vector<BYTE> block = device->hasConfig ? device->config : ConfigBlock(device->init);
    return DeliverBytes(lpDeviceConfig, block.data(), block.size(), STRINGFORMAT_BINARY);
}

LONG lineSetDevConfig(DWORD dwDeviceID, LPCVOID lpDeviceConfig, DWORD dwSize, LPCSTR lpszDeviceClass)
{
    if (!P().app)
        return LINEERR_UNINITIALIZED;
    Device* device = DeviceOf(dwDeviceID);
    if (!device)
        return LINEERR_BADDEVICEID;
    if (!IsDataModemClass(lpszDeviceClass))
        return LINEERR_INVALDEVICECLASS;
    if (!lpDeviceConfig || dwSize == 0)
        return LINEERR_INVALPOINTER;
    const BYTE* bytes = static_cast<const BYTE*>(lpDeviceConfig);
    // Copied without looking at its form; InitOf decides at the next call whether it can be used.
    device->config.assign(bytes, bytes + dwSize);
    device->hasConfig = true;
    return 0;
}

LONG lineConfigDialogEdit(DWORD dwDeviceID, HWND hwndOwner, LPCSTR lpszDeviceClass, LPVOID lpDeviceConfigIn,
                          DWORD dwSize, LPVARSTRING lpDeviceConfigOut)
{
    if (!P().app)
        return LINEERR_UNINITIALIZED;
    Device* device = DeviceOf(dwDeviceID);
    if (!device)
        return LINEERR_BADDEVICEID;
    if (!IsDataModemClass(lpszDeviceClass))
        return LINEERR_INVALDEVICECLASS;
    if (!lpDeviceConfigOut || (!lpDeviceConfigIn && dwSize != 0))
        return LINEERR_INVALPOINTER;
    // Checked before the dialog opens, so the user is not asked for settings that could not be
    // delivered at all.
    if (lpDeviceConfigOut->dwTotalSize < sizeof(VARSTRING))
        return LINEERR_STRUCTURETOOSMALL;
    const BYTE* in = static_cast<const BYTE*>(lpDeviceConfigIn);
    ConfigDialogState state{device, device->init};
    // Editing starts from the block passed in, not from the one last set. A missing block or one
    // of another form starts it from the device's own init string.
    const bool ours = InitOfBlock(in, dwSize, state.init);
    if (!ours)
        state.init = device->init;

    CDialogTemplateBuilder dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "モデムの設定", 0, 0,
                                  240, 78, 9, "ＭＳ Ｐゴシック");
    // The labels have the ID -1 because nothing addresses them later.
    dialog
        .Item("STATIC",
              "ポート(\x1e"
              "P):",
              WORD(-1), SS_LEFT, 7, 9, 60, 8)
        .Item("EDIT", "", IDC_TAPI_PORT, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 70, 7, 163, 12)
        .Item("STATIC",
              "初期化コマンド(\x1e"
              "I):",
              WORD(-1), SS_LEFT, 7, 27, 60, 8)
        .Item("EDIT", "", IDC_TAPI_INIT, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 70, 25, 163, 12)
        .Item("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 126, 56, 50, 14)
        .Item("BUTTON", "キャンセル", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 183, 56, 50, 14);
    const INT_PTR answer = DialogBoxIndirectParam(nullptr, dialog.Get(), hwndOwner, ConfigDialogProc,
                                                  reinterpret_cast<LPARAM>(&state));
    if (answer == IDOK) {
        // The dialog state does not carry the port, so it is read back from the profile, where the
        // dialog has just saved it.
        device->port = ProfileGetString(("Modem " + device->name).c_str(), "Port", "").GetString();
        device->init = state.init;
        // After OK the caller gets a block of this provider's form, whatever it passed in. The
        // block is not put into the device: one set earlier still wins in InitOf until the caller
        // passes the new one to lineSetDevConfig.
        const std::vector<BYTE> block = ConfigBlock(state.init);
        return DeliverBytes(lpDeviceConfigOut, block.data(), block.size(), STRINGFORMAT_BINARY);
    }
    // Cancelled: the configuration given comes back as it was.
    return DeliverBytes(lpDeviceConfigOut, in, dwSize, STRINGFORMAT_BINARY);
}

LONG lineGetCountry(DWORD dwCountryID, DWORD, LPLINECOUNTRYLIST lpLineCountryList)
{
    // 0 asks for the whole list, which is this one country.
    if (dwCountryID != 0 && dwCountryID != kJapan)
        return LINEERR_INVALCOUNTRYCODE;
    LINECOUNTRYLIST list{};
    std::vector<BYTE> variable;
    LINECOUNTRYENTRY entry{};
    entry.dwCountryID = kJapan;
    entry.dwCountryCode = kJapan;
    entry.dwNextCountryID = 0;
    std::vector<BYTE> texts;
    // The texts stand behind the entry, so their offsets start after both structures. They are
    // gathered separately because the entry must have its offsets filled in before it is copied
    // into the variable part.
    const size_t textBase = sizeof list + sizeof entry;
    entry.dwCountryNameOffset = AppendText(texts, textBase, "日本", &entry.dwCountryNameSize);
    entry.dwSameAreaRuleOffset = AppendText(texts, textBase, "G", &entry.dwSameAreaRuleSize);
    // The long-distance rule puts 0 before area and number, and the international one 010 before
    // country, area and number. lineTranslateAddress builds its numbers the same way without
    // reading these rules, so the two must be changed together.
    entry.dwLongDistanceRuleOffset = AppendText(texts, textBase, "0FG", &entry.dwLongDistanceRuleSize);
    entry.dwInternationalRuleOffset = AppendText(texts, textBase, "010EFG", &entry.dwInternationalRuleSize);
    list.dwNumCountries = 1;
    list.dwCountryListSize = sizeof entry;
    list.dwCountryListOffset = Append(variable, sizeof list, &entry, sizeof entry);
    Append(variable, sizeof list, texts.data(), texts.size());
    return Deliver(lpLineCountryList, list, variable);
}

LONG lineGetTranslateCaps(HLINEAPP hLineApp, DWORD, LPLINETRANSLATECAPS lpTranslateCaps)
{
    if (!Initialised(hLineApp))
        return LINEERR_INVALAPPHANDLE;
    const Location location = ReadLocation();
    LINETRANSLATECAPS caps{};
    LINELOCATIONENTRY entry{};
    std::vector<BYTE> texts;
    const size_t textBase = sizeof caps + sizeof entry;
    entry.dwPermanentLocationID = kLocationId;
    entry.dwLocationNameOffset = AppendText(texts, textBase, "現在の場所", &entry.dwLocationNameSize);
    entry.dwCountryCode = kJapan;
    entry.dwCityCodeOffset = AppendText(texts, textBase, location.area, &entry.dwCityCodeSize);
    entry.dwLocalAccessCodeOffset =
        AppendText(texts, textBase, location.outside, &entry.dwLocalAccessCodeSize);
    // The same outside-line digits serve local and long-distance calls; the profile has no
    // separate setting for them.
    entry.dwLongDistanceAccessCodeOffset =
        AppendText(texts, textBase, location.outside, &entry.dwLongDistanceAccessCodeSize);
    entry.dwTollPrefixListOffset = AppendText(texts, textBase, "", &entry.dwTollPrefixListSize);
    entry.dwCancelCallWaitingOffset = AppendText(texts, textBase, "", &entry.dwCancelCallWaitingSize);
    entry.dwCountryID = kJapan;
    entry.dwOptions = location.pulse ? LINELOCATIONOPTION_PULSEDIAL : 0;
    std::vector<BYTE> variable;
    caps.dwNumLocations = 1;
    caps.dwLocationListSize = sizeof entry;
    caps.dwLocationListOffset = Append(variable, sizeof caps, &entry, sizeof entry);
    Append(variable, sizeof caps, texts.data(), texts.size());
    caps.dwCurrentLocationID = kLocationId;
    return Deliver(lpTranslateCaps, caps, variable);
}

LONG lineTranslateAddress(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD, LPCSTR lpszAddressIn, DWORD dwCard,
                          DWORD, LPLINETRANSLATEOUTPUT lpTranslateOutput)
{
    if (!Initialised(hLineApp))
        return LINEERR_INVALAPPHANDLE;
    if (!DeviceOf(dwDeviceID))
        return LINEERR_BADDEVICEID;
    if (dwCard != 0)
        return LINEERR_INVALCARD;
    std::string country, area, number;
    if (!lpszAddressIn || !ParseCanonical(lpszAddressIn, country, area, number))
        return LINEERR_INVALADDRESS;
    const Location location = ReadLocation();
    // With outside line "0" and home area "3", "+81 (6) 1234-5678" gives "0" + "06", so it dials
    // "T00612345678" and shows "006 1234-5678". In area 3 the prefix is just "0". Abroad, "+1
    // (212) 555-0100" gets "0" + "010" + "1" + "212". A domestic number without an area is dialled
    // as it stands.
    std::string displayable = location.outside;
    if (country != std::to_string(kJapan))
        displayable += "010" + country + area;
    else if (!area.empty() && area != location.area)
        displayable += "0" + area;
    // Made before displayable receives its space and the number. The leading T or P picks tone or
    // pulse dialling when lineMakeCall puts ATD in front.
    const std::string dialable = (location.pulse ? "P" : "T") + Dialable(displayable + number);
    displayable += (displayable.empty() ? "" : " ") + number;
    LINETRANSLATEOUTPUT output{};
    std::vector<BYTE> variable;
    output.dwDialableStringOffset =
        AppendText(variable, sizeof output, dialable, &output.dwDialableStringSize);
    output.dwDisplayableStringOffset =
        AppendText(variable, sizeof output, displayable, &output.dwDisplayableStringSize);
    output.dwCurrentCountry = kJapan;
    output.dwDestCountry = DWORD(std::stoul(country));
    return Deliver(lpTranslateOutput, output, variable);
}

LONG lineTranslateDialog(HLINEAPP hLineApp, DWORD dwDeviceID, DWORD, HWND hwndOwner, LPCSTR)
{
    if (!Initialised(hLineApp))
        return LINEERR_INVALAPPHANDLE;
    // Device 0 is accepted even when there is no modem, so the dialling location can be set up
    // before one is added.
    if (dwDeviceID != 0 && !DeviceOf(dwDeviceID))
        return LINEERR_BADDEVICEID;
    CDialogTemplateBuilder dialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, "ダイヤルのプロパティ",
                                  0, 0, 240, 92, 9, "ＭＳ Ｐゴシック");
    // The label literals are split after \x1e because a hex escape takes in every hex digit that
    // follows: joined to the A, it would be read as \x1eA.
    dialog
        .Item("STATIC",
              "市外局番(\x1e"
              "A):",
              WORD(-1), SS_LEFT, 7, 9, 70, 8)
        .Item("EDIT", "", IDC_TAPI_AREA, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 80, 7, 153, 12)
        .Item("STATIC",
              "外線発信番号(\x1e"
              "O):",
              WORD(-1), SS_LEFT, 7, 27, 70, 8)
        .Item("EDIT", "", IDC_TAPI_OUTSIDE, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 80, 25, 153, 12)
        .Item("BUTTON",
              "パルス回線(\x1e"
              "P)",
              IDC_TAPI_PULSE, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 45, 120, 10)
        .Item("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 126, 70, 50, 14)
        .Item("BUTTON", "キャンセル", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 183, 70, 50, 14);
    // The answer is not looked at: the dialog saves to the profile itself on OK, and cancelling is
    // a success too.
    DialogBoxIndirectParam(nullptr, dialog.Get(), hwndOwner, DialingDialogProc, 0);
    return 0;
}

// Lists the line functions by name for lookup at run time. The casts drop their signatures, so
// whoever fetches one must cast it back to its exact type before calling it.
const BuiltInModule& TapiModule()
{
    static const BuiltInModule module{
        "TAPI32.DLL",
        {
            {"lineClose", reinterpret_cast<FARPROC>(&lineClose)},
            {"lineConfigDialogEdit", reinterpret_cast<FARPROC>(&lineConfigDialogEdit)},
            {"lineDeallocateCall", reinterpret_cast<FARPROC>(&lineDeallocateCall)},
            {"lineDial", reinterpret_cast<FARPROC>(&lineDial)},
            {"lineDrop", reinterpret_cast<FARPROC>(&lineDrop)},
            {"lineGetAddressCaps", reinterpret_cast<FARPROC>(&lineGetAddressCaps)},
            {"lineGetAddressStatus", reinterpret_cast<FARPROC>(&lineGetAddressStatus)},
            {"lineGetCallStatus", reinterpret_cast<FARPROC>(&lineGetCallStatus)},
            {"lineGetCountry", reinterpret_cast<FARPROC>(&lineGetCountry)},
            {"lineGetDevCaps", reinterpret_cast<FARPROC>(&lineGetDevCaps)},
            {"lineGetDevConfig", reinterpret_cast<FARPROC>(&lineGetDevConfig)},
            {"lineGetID", reinterpret_cast<FARPROC>(&lineGetID)},
            {"lineGetTranslateCaps", reinterpret_cast<FARPROC>(&lineGetTranslateCaps)},
            {"lineInitialize", reinterpret_cast<FARPROC>(&lineInitialize)},
            {"lineMakeCall", reinterpret_cast<FARPROC>(&lineMakeCall)},
            {"lineNegotiateAPIVersion", reinterpret_cast<FARPROC>(&lineNegotiateAPIVersion)},
            {"lineOpen", reinterpret_cast<FARPROC>(&lineOpen)},
            {"lineSetDevConfig", reinterpret_cast<FARPROC>(&lineSetDevConfig)},
            {"lineSetStatusMessages", reinterpret_cast<FARPROC>(&lineSetStatusMessages)},
            {"lineShutdown", reinterpret_cast<FARPROC>(&lineShutdown)},
            {"lineTranslateAddress", reinterpret_cast<FARPROC>(&lineTranslateAddress)},
            {"lineTranslateDialog", reinterpret_cast<FARPROC>(&lineTranslateDialog)},
        }};
    return module;
}

namespace {
// Constructed during static initialisation. The table is a local static of TapiModule, so it is
// complete by the time the registrar receives it, whatever the order of the other statics.
const CBuiltInModuleRegistrar kRegistrar(TapiModule());
} // namespace
