// The device functions over the TAPI provider of the profile's modems (no port is opened).
#include "comm/TapiDevice.h"

#include "platform/base/MessageBox.h"
#include "platform/os/DebugOutput.h"
#include "platform/os/Profile.h"
#include "platform/win/testing/DialogResponder.h"
#include "platform/win/testing/WindowHarness.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Tests call Start themselves instead of relying on SetUp, because the dialing settings have to be
// in the profile before TAPI is initialised.
class TapiDeviceTest : public ::testing::Test {
protected:
    // Lists the modems as devices 0, 1 and 2, with the first and the last sharing a name. The
    // dialing text is appended to the last section, so it consists of whole "key=value" lines.
    void Start(const std::string& dialing = "")
    {
        m_folder.Write("quilvex.ini", "[Modems]\r\nModem1=Same\r\nModem2=Other\r\nModem3=Same\r\n"
                                      "[Modem Same]\r\nPort=COM3\r\nInit=ATZ\r\n"
                                      "[Modem Other]\r\nPort=COM4\r\n"
                                      "[Dialing]\r\n" +
                                          dialing);
        // A failure here ends Start but not the test that called it, since the macro just returns
        // from the function it stands in.
        ASSERT_TRUE(TapiInitialize(nullptr));
    }
    // Runs once more after a test that has already shut TAPI down in its own loop.
    void TearDown() override { TapiShutdown(); }

    CTestFolder m_folder;
    CScopedEnv m_profile{"QUILVEX_PROFILE", m_folder.Path("quilvex.ini").c_str()};
    DebugOutputHandler m_previous = SetDebugOutputHandler([](const char*) {});
    // Puts the handler back when the fixture goes. It is declared after m_previous and so
    // destroyed before it, while the pointer still leads to a live handler.
    struct Restore {
        DebugOutputHandler* previous;
        ~Restore() { SetDebugOutputHandler(std::move(*previous)); }
    } m_restore{&m_previous};
};

TEST_F(TapiDeviceTest, LinesAreFoundByNameAndCheckedForDataCalls)
{
    Start();
    EXPECT_EQ(FindTapiLineByName("Same"), 2) << "the last of two with the name";
    EXPECT_EQ(FindTapiLineByName("Other"), 1);
    EXPECT_EQ(FindTapiLineByName("same"), -1) << "names compare exactly";
    // Three devices have the indexes 0 to 2, so 7 gives the substitute text.
    EXPECT_STREQ(TapiLineName(7), "Line Unavailable");
    EXPECT_EQ(VerifyUsableLine(1), 0);
    EXPECT_EQ(VerifyUsableLine(7), 1);

    // A line that is open already is in use.
    HLINE line = 0;
    ASSERT_EQ(tapi32::lineOpen(GetTapiState().hLineApp, 0, &line, kTapiApiVersion, 0, 0,
                               LINECALLPRIVILEGE_NONE, LINEMEDIAMODE_DATAMODEM, nullptr),
              0);
    EXPECT_EQ(VerifyUsableLine(1), 5);
    tapi32::lineClose(line);
}

TEST_F(TapiDeviceTest, NumbersTranslateThroughTheCanonicalAddress)
{
    // Calling area 3 from area 6 is a long-distance call and gains the prefix 0: "T0312345678".
    // From within area 3 the area code is dropped, and an empty area is dialled as local. The
    // leading T or P is tone or pulse.
    struct Case {
        const char* dialing;
        const char* area;
        const char* number;
        BOOL result;
        const char* displayable;
        const char* dialable;
        BOOL tone;
    } cases[] = {
        {"AreaCode=6\r\n", "3", "12345678", TRUE, "03 12345678", "T0312345678", TRUE},
        {"AreaCode=3\r\n", "3", "12345678", TRUE, "12345678", "T12345678", TRUE},
        {"AreaCode=6\r\nPulseDial=1\r\n", "", "12345678", TRUE, "12345678", "P12345678", FALSE},
        {"", "3", "", FALSE, "", "", TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialing);
        Start(c.dialing);
        // Filled beforehand so that the case without a number shows both texts being emptied on
        // failure.
        CString displayable = "old", dialable = "old";
        EXPECT_EQ(TapiTranslateNumber(0, "81", c.area, c.number, &displayable, &dialable), c.result);
        EXPECT_STREQ(displayable, c.displayable);
        EXPECT_STREQ(dialable, c.dialable);
        EXPECT_EQ(FillLocationInfo(), c.tone);
        // Needed in every pass: the next Start has to initialise TAPI anew for its own dialing
        // settings.
        TapiShutdown();
    }
}

TEST_F(TapiDeviceTest, TheModemSettingsStartFromTheDeviceAndComeBackEdited)
{
    Start();
    CDialogResponder responder;
    responder.OnCaptionPrefix("モデムの設定", [](HWND dialog) {
        char text[64];
        GetDlgItemText(dialog, IDC_TAPI_INIT, text, sizeof text);
        EXPECT_STREQ(text, "ATZ") << "the device's own configuration";
        SetDlgItemText(dialog, IDC_TAPI_INIT, "ATX3");
        Click(dialog, IDOK);
    });
    // A null block means that nothing is held yet, so the dialog is filled from the device, here
    // with the profile's Init=ATZ.
    BYTE* config = nullptr;
    DWORD size = 0;
    ASSERT_TRUE(PreConfigureDevice(nullptr, 0, &config, &size));
    ASSERT_NE(config, nullptr);
    // The block is four fixed bytes, the command and its closing zero: 4 + 4 + 1 = 9 bytes for
    // "ATX3".
    EXPECT_EQ(std::vector<BYTE>(config, config + size),
              (std::vector<BYTE>{'Q', 'V', 'X', 'M', 'A', 'T', 'X', '3', 0}));

    // The held block is what the dialog starts from next time.
    responder.OnCaptionPrefix("モデムの設定", [](HWND dialog) {
        char text[64];
        GetDlgItemText(dialog, IDC_TAPI_INIT, text, sizeof text);
        EXPECT_STREQ(text, "ATX3");
        Click(dialog, IDCANCEL);
    });
    // Cancelling still returns TRUE and leaves the nine bytes of the held block as the result.
    ASSERT_TRUE(PreConfigureDevice(nullptr, 0, &config, &size));
    EXPECT_EQ(size, 9u);
    // The block belongs to the caller, who frees it as an array.
    delete[] config;
}

} // namespace
