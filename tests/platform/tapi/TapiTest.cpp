// The TAPI provider over the modems of the profile: its devices, the translation for Japan, the
// device-configuration blocks and the two property dialogs. Calls are dialled in
// tests/comm/TapiLineTest.cpp against the modem emulator.
#include "platform/tapi/Tapi.h"

#include "platform/base/MessageBox.h"
#include "platform/os/Profile.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Runs the line functions on a profile that the test writes itself, and checks the structures,
// error codes and profile entries that come out. Start writes the ini text, initialises and leaves
// the handle in m_app, which later calls take and TearDown shuts down. Variable-sized answers
// follow one pattern: the caller sets dwTotalSize on a zeroed block, the call fills in offsets,
// and strings are read at the start of the block plus the offset. Dialog tests register their
// responder before the call that opens the dialog, because that call returns with the dialog's
// result.
void IgnoreCallback(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) {}

// A VARSTRING with room for size bytes of string.
struct CVarString {
    explicit CVarString(size_t size) : bytes(sizeof(VARSTRING) + size, 0)
    {
        // The total size tells the call how much room it has, so it must be set before the block
        // is handed over.
        Get()->dwTotalSize = DWORD(bytes.size());
    }
    // Points into the vector's buffer, so bytes must not be resized while the pointer is in use.
    VARSTRING* Get() { return reinterpret_cast<VARSTRING*>(bytes.data()); }
    // Copies exactly dwStringSize bytes, zeros included, so that binary blocks can be compared
    // whole.
    std::vector<BYTE> String()
    {
        const BYTE* start = bytes.data() + Get()->dwStringOffset;
        return std::vector<BYTE>(start, start + Get()->dwStringSize);
    }
    std::vector<BYTE> bytes;
};

class TapiTest : public ::testing::Test {
protected:
    // The profile must be written first, because lineInitialize already reports the number of
    // modems in it. An ASSERT that fails here leaves only this helper, not the calling test.
    void Start(const std::string& profile)
    {
        m_folder.Write("quilvex.ini", profile);
        ASSERT_EQ(lineInitialize(&m_app, nullptr, IgnoreCallback, "Quilvex", &m_devices), 0);
    }
    void TearDown() override
    {
        // Zero means that nothing was initialised, or that the test has already shut the handle
        // down.
        if (m_app)
            lineShutdown(m_app);
    }

    // Returns a copy, because the name lies in the local block.
    std::string LineName(DWORD device)
    {
        std::vector<BYTE> block(2048, 0);
        auto* caps = reinterpret_cast<LINEDEVCAPS*>(block.data());
        caps->dwTotalSize = DWORD(block.size());
        EXPECT_EQ(lineGetDevCaps(m_app, device, TAPI_VERSION_1_4, 0, caps), 0);
        EXPECT_EQ(caps->dwStringFormat, STRINGFORMAT_ASCII);
        EXPECT_EQ(caps->dwLineFeatures, LINEFEATURE_MAKECALL);
        return reinterpret_cast<const char*>(block.data() + caps->dwLineNameOffset);
    }

    // [Modems] lists the names, and each modem's settings stand in a section called "Modem " plus
    // its name; "Modem A" therefore has the section [Modem Modem A].
    static constexpr const char* kTwoModems = "[Modems]\r\nModem1=Modem A\r\nModem2=Modem B\r\n"
                                              "[Modem Modem A]\r\nPort=COM3\r\nInit=ATZ\r\n"
                                              "[Modem Modem B]\r\nPort=COM4\r\nInit=AT&F\r\n";

    CTestFolder m_folder;
    // Must stay below m_folder: members are initialised in order of declaration, and this one uses
    // its path.
    CScopedEnv m_profile{"QUILVEX_PROFILE", m_folder.Path("quilvex.ini").c_str()};
    HLINEAPP m_app = 0;
    DWORD m_devices = 0;
};

TEST_F(TapiTest, TheDevicesAreTheModemsOfTheProfile)
{
    Start(kTwoModems);
    ASSERT_EQ(m_devices, 2u);
    EXPECT_EQ(LineName(0), "Modem A");
    EXPECT_EQ(LineName(1), "Modem B");

    DWORD version = 0;
    // The caller accepts 1.3 to 2.0, and 1.4 lies within that range.
    EXPECT_EQ(lineNegotiateAPIVersion(m_app, 1, TAPI_VERSION_1_3, 0x00020000, &version, nullptr), 0);
    EXPECT_EQ(version, TAPI_VERSION_1_4);
    // A lower bound of 2.0 leaves no overlap with 1.4.
    EXPECT_EQ(lineNegotiateAPIVersion(m_app, 1, 0x00020000, 0x00020000, &version, nullptr),
              LINEERR_INCOMPATIBLEAPIVERSION);
    // Two modems have the ids 0 and 1, so 2 is the first bad one.
    EXPECT_EQ(lineNegotiateAPIVersion(m_app, 2, TAPI_VERSION_1_4, TAPI_VERSION_1_4, &version, nullptr),
              LINEERR_BADDEVICEID);

    // A block too small for the name is told the size it needs.
    LINEDEVCAPS small{};
    small.dwTotalSize = sizeof small;
    EXPECT_EQ(lineGetDevCaps(m_app, 0, TAPI_VERSION_1_4, 0, &small), 0);
    EXPECT_GT(small.dwNeededSize, small.dwTotalSize);
    EXPECT_EQ(small.dwLineNameOffset, 0u);

    // One open line at a time; the second open is refused as allocated.
    HLINE line = 0, other = 0;
    ASSERT_EQ(lineOpen(m_app, 0, &line, TAPI_VERSION_1_4, 0, 0, LINECALLPRIVILEGE_NONE,
                       LINEMEDIAMODE_DATAMODEM, nullptr),
              0);
    // Device 1 is itself not open; the open line on device 0 is enough to refuse it.
    EXPECT_EQ(lineOpen(m_app, 1, &other, TAPI_VERSION_1_4, 0, 0, LINECALLPRIVILEGE_NONE,
                       LINEMEDIAMODE_DATAMODEM, nullptr),
              LINEERR_ALLOCATED);
    EXPECT_EQ(lineClose(line), 0);
    EXPECT_EQ(lineClose(line), LINEERR_INVALLINEHANDLE);
}

TEST_F(TapiTest, WithoutModemsThereAreNoDevices)
{
    Start("");
    EXPECT_EQ(m_devices, 0u);
    HLINE line = 0;
    EXPECT_EQ(lineOpen(m_app, 0, &line, TAPI_VERSION_1_4, 0, 0, LINECALLPRIVILEGE_NONE,
                       LINEMEDIAMODE_DATAMODEM, nullptr),
              LINEERR_BADDEVICEID);
}

TEST_F(TapiTest, CanonicalNumbersTranslateForTheLocation)
{
    // The dialable string is T or P for tone or pulse, the outside-line prefix, then the number.
    // The location's own area code is dropped, as 3 is from "+81 (3) 1234-5678"; another area gets
    // 0 in front, giving 03 and the number; another country gets 010 and its code, so +1 (212)
    // becomes 0101212. The displayable string keeps the hyphen. An address without a plus sign, or
    // without digits after the area code, is invalid.
    struct Case {
        const char* location; // the profile's [Dialing] keys
        const char* address;
        LONG result;
        const char* dialable;
        const char* displayable;
    } cases[] = {
        {"AreaCode=6\r\n", "+81 (3) 12345678", 0, "T0312345678", "03 12345678"},
        {"AreaCode=3\r\n", "+81 (3) 1234-5678", 0, "T12345678", "1234-5678"},
        {"AreaCode=3\r\n", "+81 12345678", 0, "T12345678", "12345678"},
        {"PulseDial=1\r\nOutsideLine=0,\r\n", "+81 (45) 1234567", 0, "P0,0451234567", "0,045 1234567"},
        {"", "+1 (212) 5551234", 0, "T01012125551234", "0101212 5551234"},
        {"", "0312345678", LINEERR_INVALADDRESS, "", ""},
        {"", "+81 (3)", LINEERR_INVALADDRESS, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        Start(std::string(kTwoModems) + "[Dialing]\r\n" + c.location);
        std::vector<BYTE> block(1024, 0);
        auto* output = reinterpret_cast<LINETRANSLATEOUTPUT*>(block.data());
        output->dwTotalSize = DWORD(block.size());
        ASSERT_EQ(lineTranslateAddress(m_app, 0, TAPI_VERSION_1_4, c.address, 0,
                                       LINETRANSLATEOPTION_CANCELCALLWAITING, output),
                  c.result);
        if (c.result == 0) {
            EXPECT_STREQ(reinterpret_cast<const char*>(block.data() + output->dwDialableStringOffset),
                         c.dialable);
            EXPECT_STREQ(reinterpret_cast<const char*>(block.data() + output->dwDisplayableStringOffset),
                         c.displayable);
        }
        // The next Start overwrites m_app, so the handle is shut down here; the zero keeps
        // TearDown from doing it twice.
        lineShutdown(m_app);
        m_app = 0;
    }
}

TEST_F(TapiTest, JapanIsTheCountryAndTheLocationDialsAsTheProfileSays)
{
    Start(std::string(kTwoModems) + "[Dialing]\r\nAreaCode=3\r\nPulseDial=1\r\n");
    std::vector<BYTE> block(512, 0);
    auto* list = reinterpret_cast<LINECOUNTRYLIST*>(block.data());
    list->dwTotalSize = DWORD(block.size());
    // Country 0 asks for the whole list, which holds one entry.
    ASSERT_EQ(lineGetCountry(0, TAPI_VERSION_1_4, list), 0);
    ASSERT_EQ(list->dwNumCountries, 1u);
    LINECOUNTRYENTRY entry;
    // Copied out because an entry at a byte offset need not be aligned for its type.
    std::memcpy(&entry, block.data() + list->dwCountryListOffset, sizeof entry);
    EXPECT_EQ(entry.dwCountryCode, 81u);
    // The name's offset counts from the start of the block, not from the entry.
    EXPECT_STREQ(reinterpret_cast<const char*>(block.data() + entry.dwCountryNameOffset), "日本");

    std::vector<BYTE> capsBlock(512, 0);
    auto* caps = reinterpret_cast<LINETRANSLATECAPS*>(capsBlock.data());
    caps->dwTotalSize = DWORD(capsBlock.size());
    ASSERT_EQ(lineGetTranslateCaps(m_app, TAPI_VERSION_1_4, caps), 0);
    ASSERT_EQ(caps->dwNumLocations, 1u);
    LINELOCATIONENTRY location;
    std::memcpy(&location, capsBlock.data() + caps->dwLocationListOffset, sizeof location);
    EXPECT_EQ(location.dwPermanentLocationID, caps->dwCurrentLocationID);
    EXPECT_EQ(location.dwOptions, LINELOCATIONOPTION_PULSEDIAL);
    EXPECT_STREQ(reinterpret_cast<const char*>(capsBlock.data() + location.dwCityCodeOffset), "3");
}

TEST_F(TapiTest, ConfigurationBlocksComeBackAsTheyWereGiven)
{
    Start(kTwoModems);
    CVarString current(64);
    ASSERT_EQ(lineGetDevConfig(0, current.Get(), "comm/datamodem"), 0);
    const std::vector<BYTE> initial = current.String();
    // The block is four leading bytes, the modem's Init string from the profile and its closing
    // zero.
    EXPECT_EQ(initial, (std::vector<BYTE>{'Q', 'V', 'X', 'M', 'A', 'T', 'Z', 0}));

    // A block from elsewhere, of any bytes, is stored and handed back byte for byte.
    const std::vector<BYTE> foreign{0x00, 0xFF, 0x51, 0x56, 0x58, 0x4D, 0x0D, 0x0A, 0x00, 0x80};
    // The zeros at the start and in the middle would cut this block short if it were handled as a
    // string.
    ASSERT_EQ(lineSetDevConfig(1, foreign.data(), DWORD(foreign.size()), "comm/datamodem"), 0);
    CVarString stored(64);
    ASSERT_EQ(lineGetDevConfig(1, stored.Get(), "comm/datamodem"), 0);
    EXPECT_EQ(stored.String(), foreign);
    EXPECT_EQ(lineGetDevConfig(1, stored.Get(), "comm"), LINEERR_INVALDEVICECLASS);

    // The dialog edits the modem's profile entry and gives a block with the new init string;
    // cancelled, it gives back the block it was given.
    CDialogResponder responder;
    responder.OnCaptionPrefix("モデムの設定", [](HWND dialog) {
        char text[64];
        GetDlgItemText(dialog, IDC_TAPI_INIT, text, sizeof text);
        EXPECT_STREQ(text, "ATZ");
        SetDlgItemText(dialog, IDC_TAPI_INIT, "AT&F&D2");
        Click(dialog, IDOK);
    });
    CVarString edited(256);
    // The cast is needed because the parameter is not const.
    ASSERT_EQ(lineConfigDialogEdit(0, nullptr, "comm/datamodem", const_cast<BYTE*>(initial.data()),
                                   DWORD(initial.size()), edited.Get()),
              0);
    // The four leading bytes stay, then come the seven characters of the new string and a zero: 12
    // bytes.
    EXPECT_EQ(edited.String(), (std::vector<BYTE>{'Q', 'V', 'X', 'M', 'A', 'T', '&', 'F', '&', 'D', '2', 0}));
    EXPECT_EQ(ProfileGetString("Modem Modem A", "Init", ""), CString("AT&F&D2"));

    responder.OnCaptionPrefix("モデムの設定", [](HWND dialog) { Click(dialog, IDCANCEL); });
    CVarString cancelled(256);
    // The foreign block goes in for device 1 and must come out unchanged, although it does not
    // begin like the provider's own.
    ASSERT_EQ(lineConfigDialogEdit(1, nullptr, "comm/datamodem", const_cast<BYTE*>(foreign.data()),
                                   DWORD(foreign.size()), cancelled.Get()),
              0);
    EXPECT_EQ(cancelled.String(), foreign);
}

TEST_F(TapiTest, TheDialingDialogEditsTheLocation)
{
    // This profile has no [Dialing] section, so the values read below can only come from the
    // dialog.
    Start(kTwoModems);
    CDialogResponder responder;
    responder.OnCaptionPrefix("ダイヤルのプロパティ", [](HWND dialog) {
        SetDlgItemText(dialog, IDC_TAPI_AREA, "45");
        SetDlgItemText(dialog, IDC_TAPI_OUTSIDE, "0,");
        CheckDlgButton(dialog, IDC_TAPI_PULSE, BST_CHECKED);
        Click(dialog, IDOK);
    });
    EXPECT_EQ(lineTranslateDialog(m_app, 0, TAPI_VERSION_1_4, nullptr, nullptr), 0);
    EXPECT_EQ(ProfileGetString("Dialing", "AreaCode", ""), CString("45"));
    EXPECT_EQ(ProfileGetString("Dialing", "OutsideLine", ""), CString("0,"));
    EXPECT_EQ(ProfileGetInt("Dialing", "PulseDial", 0), 1u);
}

} // namespace
