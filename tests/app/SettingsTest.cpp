// SETTING.DAT: the exact lines written, reading in any order, the value rules and the migrations of
// older files, the user-information record, and the file's protection.
#include "app/QuilvexApp.h"
#include "autopilot/AccessPoint.h"

#include "core/Scrambler.h"
#include "platform/base/FilePermissions.h"
#include "platform/os/Clock.h"
#include "platform/win/WinGdi.h"
#include "platform/win/testing/MessageBoxResponder.h"
#include "res/resource.h"
#include "tests/support/DiskFaults.h"
#include "tests/support/TestFolder.h"
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The keys of a written file, in their order.
const char* const kWrittenKeys[] = {
    "TransferRate=",
    "ComPort=",
    "InitCommands=",
    "TimeOut=",
    "BreakDuration=",
    "BPlusTimeOut=",
    "CloseTerminalWindow=",
    "ModemStartupTime=",
    "UseCommMessage=",
    "RTSExplicitControl=",
    "BPlusBuffering=",
    "BPlusQuote=",
    "ForceUpdate=",
    "ReceiveNotifyThreshold=",
    "MinimizeOnConnect=",
    "LineType=",
    "WalkOptimizedIDs=",
    "KeepRawLog=",
    "WhatsNew=",
    "UserName=",
    "Enabled=",
    "CUG=",
    "UserName2=",
    "Enabled2=",
    "CUG2=",
    "UserName3=",
    "Enabled3=",
    "CUG3=",
    "CUGtoTAVIX=",
    "UserInfo=",
    "OldTavixID=",
    "SaveOnUpdate=",
    "SaveAllSettingsOnDisconnect=",
    "DeleteStxFile=",
    "AddTextFileWarning=",
    "LastStxName=",
    "KeepMail=",
    "AutoFree=",
    "AutoFreeThreshold=",
    "NoArticleMessage=",
    "DiskFreeLowWarning=",
    "DiskFreeLowThreshold=",
    "LibDateGap=",
    "DaysLibGap=",
    "DoReadInParentLinkMode=",
    "BulReadAfterCom=",
    "CheckLastMesNumber=",
    "OneLineMode=",
    "LibUseSca=",
    "ConfirmBeforeDelete=",
    "ReservationMessage=",
    "LibOrder=",
    "MailName=",
    "TitleHScroll=",
    "TitleAutoHScroll=",
    "IMEControl=",
    "HideEncodedText=",
    "PreserveCheckMark=",
    "ViewModeSwitch=",
    "UseExternalEditor=",
    "EditorCommandLine=",
    "UseExternalTimer=",
    "IncludeOrigMes=",
    "IncludeOrigMes2=",
    "IncludeDefaultSel=",
    "IncludeDefaultNosel=",
    "WrapIncludeLines=",
    "UseHandle=",
    "ZOND7Bye=",
    "SendTextMailInBPlus=",
    "UseNewMail=",
    "TelnetBinaryMode=",
    "TelnetReconnectTimeout=",
    "TelnetReconnectRetryCount=",
    "BPlusProtocolTimeout=",
    "FlyingTextUp=",
    "Timer=",
    "TimerTimeList=",
    "TimerIDs=",
    "TimerAccessPoint=",
    "ReceiveTextMail=",
    "ReceiveBinaryMail=",
    "ReceiveNaplpsMail=",
    "MesEditColumns=",
    "MesEditExtraColumns=",
    "MesEditTab=",
    "MesEditBadForBegin=",
    "MesEditBadForEnd=",
    "MesEditShowNewline=",
    "MesEditCheckHankakuKana=",
    "MesEditFormMode=",
    "MesEditShowStatusBar=",
    "MesEditEmulateEDIT=",
    "BeepOnAPEnd=",
    "WaveFileAPEnd=",
    "BeepOnWindowSwitch=",
    "WaveFileWindowSwitch=",
    "BeepOnNoMoreArticle=",
    "WaveFileNoMoreArticle=",
    "MaxWindows=",
    "MaxWSItems=",
    "RestoreWS=",
    "MDIMaximized=",
    "TitleFont=",
    "TextFont=",
    "MesEditFont=",
    "TerminalFont=",
    "SelectorFont=",
    "DialogFont=",
    "TitleSpacing=",
    "TextSpacing=",
    "MesEditSpacing=",
    "TerminalSpacing=",
    "TitleColor=",
    "TextColor=",
    "MesEditColor=",
    "MesChkColor=",
    "TerminalColor=",
    "SelectorColor=",
    "GrayDialog=",
    "ViewMode=",
    "StopAtPage=",
    "Squelch=",
    "LastRunVersion=",
    "WhosWhoOrder=",
    "WhosWhoInfo=",
    "TraceSendData=",
    "MimeIDs=",
    "MailEncoding=",
    "MimeMailFragmentSize=",
    "MimeMailFragment=",
    "UserDirectory=",
    "SocketConnectTimeout=",
    "SocketConnectRetryCount=",
    "MinimizeAutoDial=",
    "TVT2=",
};
// The tests below compare against the literal counts 136 and 135, so a key added to or dropped
// from the list stops the build here until this number and those literals are changed with it.
static_assert(std::size(kWrittenKeys) == 136);

// The lines of a file written in text mode, without their CR LF.
std::vector<std::string> SplitCrLfLines(const std::string& bytes)
{
    // Splits at CR LF pairs and at nothing else: a lone LF stays inside its line, so
    // "A=1\nB=2\r\n" comes back as one line and fails any comparison with a proper file.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        // The search starts behind the previous pair. When the file ends in CR LF, start then
        // equals the size and the loop ends without adding an empty last line.
        const size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            // An unterminated last piece is marked rather than accepted, so a writer that leaves
            // out the final line end shows up in the compared value.
            lines.push_back(bytes.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Returns the part up to and including the equals sign, the form used in kWrittenKeys. A line
// without one gives an empty string, because npos + 1 wraps to 0.
std::string KeyOf(const std::string& line)
{
    return line.substr(0, line.find('=') + 1);
}

// Pass the key with its equals sign: "CUG=" must not match the lines "CUG2=" or "CUGtoTAVIX=". The
// first matching line wins.
std::string ValueOf(const std::vector<std::string>& lines, const std::string& key)
{
    for (const std::string& line : lines) {
        if (line.compare(0, key.size(), key) == 0)
            return line.substr(key.size());
    }
    // An absent key must differ from a key with an empty value, since several defaults, such as
    // "BPlusQuote=", are expected to be empty.
    return "<missing>";
}

std::vector<std::string> Items(const CStringList& list)
{
    // Copies the list so that it can be compared whole. A list holding one empty string gives
    // {""}, which differs from the {} of an empty list; the migration test relies on that
    // difference.
    std::vector<std::string> items;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        items.push_back(list.GetNext(pos).str());
    return items;
}

// A file to load and what the loaded application object must then hold.
struct LoadCase {
    // The text of the file itself, not a path. ExpectLoads also uses it as the trace, so a failure
    // names its case.
    const char* file;
    // Runs after the load on the fixture's current object, which is replaced for the next case; a
    // check must not keep the reference.
    std::function<void(const CQuilvexApp&)> check;
};

// Every test gets its own folder, application object, message box responder and hand-driven clock.
// The usual path is to set members, save, and look at the file, or to write a file with LoadFrom
// and look at the members.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { m_app = NewApp(); }
    // Releases the application while the folder, the box responder and the clock scope are still
    // alive. Left to the member destructors, it would go after the clock scope had ended.
    void TearDown() override { m_app.reset(); }

    // The caller owns the result. The fixture's own object is destroyed first, so after "auto copy
    // = NewApp()" m_app is null and references into it are dead; copy whatever is still needed
    // before the call.
    std::unique_ptr<CQuilvexApp> NewApp()
    {
        m_app.reset(); // one application object at a time
        auto app = std::make_unique<CQuilvexApp>();
        // Points the new object at the test folder, which is where the tests look for SETTING.DAT
        // and SETTING.OLD. Nothing is loaded yet, so the members still hold their constructed
        // defaults.
        app->m_strDataFolder = m_folder.Root().c_str();
        return app;
    }
    std::vector<std::string> WrittenLines() const { return SplitCrLfLines(m_folder.Read("SETTING.DAT")); }
    // Loads a SETTING.DAT of these lines (LF line ends) into a fresh application object.
    void LoadFrom(const std::string& lines)
    {
        // A SETTING.OLD left by an earlier save in the same test stays in the folder; only
        // SETTING.DAT is written here.
        m_folder.Write("SETTING.DAT", lines);
        m_app = NewApp();
        // A failed assertion leaves this helper, not the calling test, so the caller's checks
        // still run on the object whose load failed.
        ASSERT_TRUE(m_app->LoadSettings());
    }
    // Loads each file in turn and checks the application object it gives.
    void ExpectLoads(const std::vector<LoadCase>& cases)
    {
        for (const LoadCase& c : cases) {
            // The cases share one test body and one set of assertions, so the trace is what tells
            // them apart.
            SCOPED_TRACE(c.file);
            LoadFrom(c.file);
            c.check(*m_app);
        }
    }

    CTestFolder m_folder;
    std::unique_ptr<CQuilvexApp> m_app;
    CMessageBoxResponder m_boxes; // no rules: any box fails the test
    // Starts at 123400 ms and moves only by Advance. The user-information record ends in digits
    // taken from the clock, so a running clock would make written files differ from save to save.
    CManualClock m_clock{123400};
    // Declared after m_clock because it is built from it. Members are destroyed in reverse order,
    // so the scope ends before the clock it refers to.
    CScopedClock m_clockScope{m_clock};
};

TEST_F(SettingsTest, WritesTheKeysInTheirFixedOrder)
{
    // The same object is saved twice, with Squelch first set and then empty, so the second pass
    // also shows that the line disappears from a file that had it.
    for (const bool withSquelch : {true, false}) {
        SCOPED_TRACE(withSquelch ? "with Squelch" : "without Squelch");
        m_app->Squelch = withSquelch ? "ABC01234" : "";
        m_app->SaveSettings();
        std::vector<std::string> expected(std::begin(kWrittenKeys), std::end(kWrittenKeys));
        // Squelch is the one key whose line is left out when its value is empty; the other keys
        // with empty values keep their lines.
        if (!withSquelch)
            std::erase(expected, "Squelch=");
        std::vector<std::string> keys;
        for (const std::string& line : WrittenLines())
            keys.push_back(KeyOf(line));
        // Comparing whole vectors checks order, duplicates and missing keys at once.
        EXPECT_EQ(keys, expected);
        EXPECT_EQ(keys.size(), withSquelch ? 136u : 135u);
    }
}

TEST_F(SettingsTest, AFailingDiskIsReportedAndLeavesBothGenerations)
{
    // Two saves are needed: the first creates SETTING.DAT, and the second moves that to
    // SETTING.OLD, so both generations exist before the faults begin.
    m_app->SaveSettings();
    m_app->SaveSettings();
    const std::string current = m_folder.Read("SETTING.DAT");
    const std::string previous = m_folder.Read("SETTING.OLD");
    // Makes the file that the failing save would write differ from the current one. Without a
    // change, a save that wrongly got through would leave the same bytes and pass.
    m_app->Squelch = "CHANGED1";
    for (const CDiskFault& c : kDiskFaults) {
        if (c.failingWrite > 1)
            continue; // the settings reach the file in one write
        SCOPED_TRACE(c.what);
        // A new responder for each fault keeps the count of shown boxes at one per case. The
        // fixture's own responder has no rules and would fail the test on this box.
        CMessageBoxResponder boxes;
        boxes.OnMessage(IDS_10123, IDOK);
        {
            // The braces end the fault before the files are read back, so the checks themselves
            // use a working disk.
            CDiskFaultScope faults(c);
            m_app->SaveSettings();
        }
        EXPECT_EQ(m_folder.Read("SETTING.DAT"), current);
        EXPECT_EQ(m_folder.Read("SETTING.OLD"), previous);
        EXPECT_FALSE(m_folder.Exists("SETTING.$$$"));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].helpId, UINT(IDS_10123));
    }
}

TEST_F(SettingsTest, WritesTheDefaultsInTheirForms)
{
    // Saves an object that never loaded anything, so the file shows the constructed defaults and
    // not the adjustments that LoadSettings makes.
    m_app->SaveSettings();
    const std::vector<std::string> lines = WrittenLines();
    // The default display: 1024 pixels wide, classic colours.
    struct Case {
        // The expected value is compared as text, so the form counts as well as the number:
        // doubles have six decimals, and a member holding -1, such as UseNewMail, appears as
        // 4294967295, which is 2^32 - 1.
        const char* key;
        const char* value;
    } cases[] = {
        {"TransferRate=", "4800"},
        {"ComPort=", "COM1"},
        {"InitCommands=", "ATQ0V1X3E1\\N2\\J0&C1&D2"},
        {"TimeOut=", "180"},
        {"RTSExplicitControl=", "1"},
        {"BPlusQuote=", ""},
        {"WalkOptimizedIDs=", ""},
        {"CUGtoTAVIX=", "GO QVX"},
        {"AutoFreeThreshold=", "16"},
        {"DiskFreeLowWarning=", "10.000000"},
        {"DiskFreeLowThreshold=", "5.000000"},
        {"LibDateGap=", "2"},
        {"ViewModeSwitch=", "1"},
        {"IncludeOrigMes=", "2"},
        {"IncludeOrigMes2=", "4294967295"},
        {"IncludeDefaultNosel=", "3"},
        {"UseNewMail=", "4294967295"},
        {"Timer=", "30"},
        {"MesEditBadForBegin=", " .,｡､･?!)}]>｣．，。、・？！）｝］＞」〕》』】ﾟﾞ゜゛"},
        {"MesEditBadForEnd=", "({[<｢（｛［＜「〔《『【"},
        {"TitleFont=", "0,0,0,0,FixedSys"},
        {"DialogFont=", "0,0,0,0,FixedSys"},
        {"SelectorFont=", "0,90,0,0,ＭＳ ゴシック"},
        {"TitleSpacing=", "0.000000"},
        {"TitleColor=", "0,0,0;255,255,255;255,255,255;0,0,128"},
        {"MesChkColor=", "255,0,0;255,255,255;255,0,0;0,0,128"},
        {"ViewMode=", "1,1,0"},
        {"LastRunVersion=", "2.19"},
        {"MimeMailFragmentSize=", "60"},
        {"SocketConnectRetryCount=", "3"},
        {"TVT2=", "1"},
    };
    // The loop goes through the table and not through the file, so a key without a row here is
    // checked for its place but not for its default.
    for (const Case& c : cases)
        EXPECT_EQ(ValueOf(lines, c.key), c.value) << c.key;
    // The value is the folder made for this run, so it cannot stand in the table of constants.
    EXPECT_EQ(ValueOf(lines, "UserDirectory="), m_folder.Root());
}

// Values that differ from every default, so that a key read into the wrong member or not at all
// shows in the file written back.
void SetEveryValue(CQuilvexApp& a)
{
    // A negative rate shows that the sign survives both writing and reading.
    a.TransferRate = -9600;
    a.ComPort = "COM4";
    // The value holds a line break on purpose. Written as it is, the second part would become a
    // line of its own in the file; the test expects "ATZ" alone to be stored.
    a.InitCommands = "ATZ\r\nATX4";
    // Above 2147483647, so writing or reading it as a signed number would show.
    a.TimeOut = 4000000000u;
    a.BreakDuration = 1000;
    a.BPlusTimeOut = 700;
    a.CloseTerminalWindow = 1;
    a.ModemStartupTime = 7;
    a.UseCommMessage = 1;
    a.RTSExplicitControl = 0;
    a.BPlusBuffering = 1;
    a.BPlusQuote = "11 13";
    a.ForceUpdate = 1;
    a.ReceiveNotifyThreshold = 1024;
    a.MinimizeOnConnect = 2;
    a.LineType = 1;
    // The two IDs are appended, so the expected line "ABC01234,DEF05678" needs an object whose
    // list is still empty.
    a.WalkOptimizedIDs.AddTail("ABC01234");
    a.WalkOptimizedIDs.AddTail("DEF05678");
    a.KeepRawLog = 0;
    a.WhatsNew = 1;
    a.UserName = "山田 太郎";
    a.Enabled = 0;
    a.CUG = 1;
    a.UserName2 = "表示";
    a.Enabled2 = 0;
    a.CUG2 = 1;
    a.UserName3 = "C";
    a.Enabled3 = 0;
    a.CUG3 = 1;
    a.CUGtoTAVIX = "GO TAVIX";
    // From here to ScriptKey the members have no lines of their own: they are packed together into
    // the single UserInfo line.
    a.HidePasswords = 1;
    a.StartupPassword = 1;
    a.TavixID = "ABC01234";
    // The blank inside the password, and the double-byte text in the second one, must pass through
    // the scrambled record unchanged.
    a.TavixPassword = "pass word";
    a.TavixID2 = "DEF05678";
    a.TavixPassword2 = "ソフト";
    a.TavixID3 = "GHI09012";
    a.TavixPassword3 = "p3";
    a.ScriptKey = "key";
    a.OldTavixID = "OLD00001";
    a.SaveOnUpdate = 0;
    a.SaveAllSettingsOnDisconnect = 0;
    a.DeleteStxFile = 1;
    a.AddTextFileWarning = 0;
    a.LastStxName = "C:\\QVX\\UPLOAD\\A.STX";
    a.KeepMail = 0;
    a.AutoFree = 0;
    a.AutoFreeThreshold = 4294967295u;
    a.NoArticleMessage = 0;
    // Both doubles are exact in binary and fit in six decimals, so the written text loses nothing
    // and can be compared for equality after reading.
    a.DiskFreeLowWarning = 12.5;
    a.DiskFreeLowThreshold = 0.25;
    // Whole days, because the file keeps no smaller unit; hours would be lost and the copy would
    // differ.
    a.LibDateGap = CTimeSpan(5, 0, 0, 0);
    a.DaysLibGap = 30;
    a.DoReadInParentLinkMode = 1;
    a.BulReadAfterCom = 0;
    a.CheckLastMesNumber = 0;
    a.OneLineMode = 1;
    a.LibUseSca = 0;
    a.ConfirmBeforeDelete = 0;
    a.ReservationMessage = 0;
    a.LibOrder = 1;
    a.MailName = 0;
    a.TitleHScroll = 0;
    a.TitleAutoHScroll = 0;
    a.IMEControl = 0;
    a.HideEncodedText = 0;
    a.PreserveCheckMark = 0;
    a.ViewModeSwitch = -1;
    a.UseExternalEditor = 1;
    a.EditorCommandLine = "notepad %s";
    a.UseExternalTimer = 1;
    a.IncludeOrigMes = 1;
    a.IncludeOrigMes2 = 0;
    a.IncludeDefaultSel = 0;
    a.IncludeDefaultNosel = 2;
    a.WrapIncludeLines = 0;
    a.UseHandle = 0;
    a.ZOND7Bye = 0;
    a.SendTextMailInBPlus = 20;
    a.UseNewMail = 1;
    a.TelnetBinaryMode = 1;
    a.TelnetReconnectTimeout = 300;
    a.TelnetReconnectRetryCount = 20;
    a.BPlusProtocolTimeout = 3;
    // The highest value that loading accepts. A larger one would come back as 10 and break the
    // comparison of the two files.
    a.FlyingTextUp = 10;
    // Two flags combined, written as the decimal number 33.
    a.Timer = CQuilvexApp::kTimerArmed | CQuilvexApp::kTimerEveryDay;
    a.TimerTimeList = "7:05,23:59";
    // Must be one of the IDs configured above, here TavixID3. Loading drops timer IDs that the
    // user information does not hold, and the second file would then lack it.
    a.TimerIDs.AddTail("GHI09012");
    a.TimerAccessPoint = "東京";
    a.ReceiveTextMail = 0;
    a.ReceiveBinaryMail = 1;
    a.ReceiveNaplpsMail = 1;
    a.MesEditColumns = 70;
    // Together with the 70 columns this makes 78, a sum that loading accepts. With a sum of 80, as
    // in 78 and 2, loading sets the extra columns to 0 and the round trip would fail.
    a.MesEditExtraColumns = 8;
    a.MesEditTab = 1;
    a.MesEditBadForBegin = "　。";
    a.MesEditBadForEnd = "「";
    a.MesEditShowNewline = 0;
    a.MesEditCheckHankakuKana = 1;
    a.MesEditFormMode = 0;
    a.MesEditShowStatusBar = 0;
    a.MesEditEmulateEDIT = 0;
    a.BeepOnAPEnd = 0;
    a.WaveFileAPEnd = "a.wav";
    a.BeepOnWindowSwitch = 0;
    a.WaveFileWindowSwitch = "b.wav";
    a.BeepOnNoMoreArticle = 0;
    a.WaveFileNoMoreArticle = "c.wav";
    a.MaxWindows = 30;
    a.MaxWSItems = 3000;
    a.RestoreWS = 0;
    a.MDIMaximized = 1;
    a.TitleFont = CFontSetting("0,100,1,0,Title");
    a.TextFont = CFontSetting("0,110,0,1,Text");
    // The face name contains the separator. It has to be read as everything behind the fourth
    // comma, not as the next field.
    a.MesEditFont = CFontSetting("0,120,1,1,Edit,Face");
    a.TerminalFont = CFontSetting("0,130,0,0,ＭＳ 明朝");
    a.SelectorFont = CFontSetting("0,140,1,0,Sel");
    a.DialogFont = CFontSetting("0,150,0,1,Dlg");
    a.TitleSpacing = 0.5;
    a.TextSpacing = 0.25;
    a.MesEditSpacing = 1.0;
    a.TerminalSpacing = 0.125;
    // The index sits in a different component from table to table, so mixed-up entries, components
    // or colour tables change the text. TitleColor, for example, becomes
    // "0,1,2;1,1,2;2,1,2;3,1,2".
    for (int i = 0; i < 4; ++i) {
        a.TitleColor[i] = RGB(i, 1, 2);
        a.TextColor[i] = RGB(3, i, 4);
        a.MesEditColor[i] = RGB(5, 6, i);
        a.MesChkColor[i] = RGB(i, i, 7);
        a.TerminalColor[i] = RGB(8, i, i);
        a.SelectorColor[i] = RGB(i, 9, i);
    }
    a.GrayDialog = 1;
    a.ViewMode[0] = 3;
    a.ViewMode[1] = 2;
    a.ViewMode[2] = 4;
    a.StopAtPage = 1;
    // Must not be empty, or its line is left out and the file has 135 lines instead of the 136 the
    // test asks for.
    a.Squelch = "ABC01234 DEF05678";
    a.WhosWhoOrder = 2;
    a.WhosWhoInfo = 1;
    a.TraceSendData = 1;
    // The leading blank belongs to the value and has to come back with it.
    a.MimeIDs = " ABC01234";
    a.MailEncoding = 1;
    a.MimeMailFragmentSize = 1024;
    a.MimeMailFragment = 1;
    a.SocketConnectTimeout = 30;
    a.SocketConnectRetryCount = 0;
    a.MinimizeAutoDial = 0;
}

TEST_F(SettingsTest, ReadsBackWhatItWrote)
{
    // The first save gives the default lines to compare with; the second, after SetEveryValue,
    // gives the file that the copy has to reproduce.
    m_app->SaveSettings();
    const std::vector<std::string> defaults = WrittenLines();
    SetEveryValue(*m_app);
    m_app->SaveSettings();
    const std::string written = m_folder.Read("SETTING.DAT");
    const std::vector<std::string> lines = SplitCrLfLines(written);
    // An assertion that stops the test, because the loop below indexes both vectors by the same
    // number.
    ASSERT_EQ(lines.size(), 136u);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string key = KeyOf(lines[i]);
        // SetEveryValue does not touch LastRunVersion or TVT2, and UserDirectory names the same
        // test folder in both files, so these lines cannot be asked to differ.
        if (key != "LastRunVersion=" && key != "TVT2=" && key != "UserDirectory=" && key != "Squelch=") {
            EXPECT_NE(lines[i], defaults[i]) << "the test leaves " << key << " at its default";
        }
    }
    // The text behind the line break in "ATZ\r\nATX4" is cut off.
    EXPECT_EQ(ValueOf(lines, "InitCommands="), "ATZ");
    EXPECT_EQ(ValueOf(lines, "TimeOut="), "4000000000");
    EXPECT_EQ(ValueOf(lines, "TransferRate="), "-9600");
    EXPECT_EQ(ValueOf(lines, "DiskFreeLowThreshold="), "0.250000");
    EXPECT_EQ(ValueOf(lines, "LibDateGap="), "5");
    EXPECT_EQ(ValueOf(lines, "Timer="), "33");
    EXPECT_EQ(ValueOf(lines, "WalkOptimizedIDs="), "ABC01234,DEF05678");
    EXPECT_EQ(ValueOf(lines, "MesEditFont="), "0,120,1,1,Edit,Face");
    EXPECT_EQ(ValueOf(lines, "TitleColor="), "0,1,2;1,1,2;2,1,2;3,1,2");
    EXPECT_EQ(ValueOf(lines, "ViewMode="), "3,2,4");

    // A second object reads it and, with the same clock, writes the same bytes.
    auto copy = NewApp();
    // Some members are checked one by one before the copy is saved again, because a value misread
    // and miswritten in the same way would leave the bytes equal.
    ASSERT_TRUE(copy->LoadSettings());
    EXPECT_EQ(copy->InitCommands, "ATZ");
    EXPECT_EQ(copy->LibDateGap.GetTotalSeconds(), 5 * 86400);
    EXPECT_EQ(copy->TavixPassword2, "ソフト");
    EXPECT_EQ(copy->ScriptKey, "key");
    EXPECT_EQ(copy->UseNewMail, 1);
    EXPECT_EQ(copy->LastRunVersion, "2.19");
    // The UserDirectory line goes into a member of its own; m_strDataFolder, set by NewApp, is
    // what decides where the copy saves.
    EXPECT_EQ(copy->m_strRecordedDataFolder, m_folder.Root().c_str());
    EXPECT_EQ(Items(copy->TimerIDs), std::vector<std::string>{"GHI09012"});
    EXPECT_EQ(copy->MesEditFont.m_strFace, "Edit,Face");
    EXPECT_EQ(copy->DiskFreeLowWarning, 12.5);
    // Equal bytes are possible because the hand-driven clock has not moved: the UserInfo record
    // ends in digits taken from it.
    copy->SaveSettings();
    EXPECT_EQ(m_folder.Read("SETTING.DAT"), written);
}

TEST_F(SettingsTest, CutsLibDateGapToWholeDays)
{
    // One second short of four days, which tells cutting from rounding: 3 is expected, not 4.
    m_app->LibDateGap = CTimeSpan(3, 23, 59, 59);
    m_app->SaveSettings();
    EXPECT_EQ(ValueOf(WrittenLines(), "LibDateGap="), "3");
    auto copy = NewApp();
    copy->LoadSettings();
    EXPECT_EQ(copy->LibDateGap.GetTotalSeconds(), 3 * 86400);
}

TEST_F(SettingsTest, ReadsKeysInAnyOrderAndIgnoresWhatItDoesNotKnow)
{
    // Mixes known keys with lines that must have no effect: an unknown key, an empty line, a line
    // without an equals sign, a key in the wrong case and a key with a blank before the equals
    // sign. The last line has no line end and must still be read.
    LoadFrom("TVT2=1\n"
             "NoSuchKey=5\n"
             "\n"
             "a line without an equals sign\n"
             "comPort=COM3\n"
             "ComPort =COM5\n"
             "ViewMode=4,3,2\n"
             "TimeOut=  42seconds\n"
             "BreakDuration=none\n"
             "UserName= 山田 \r\n"
             "TransferRate=19200\n"
             "TransferRate=38400\n"
             "OldTavixID=ABC01234");
    EXPECT_EQ(m_app->TVT2, 1);
    // Neither "comPort=" nor "ComPort =" is the key: case counts, and the equals sign must follow
    // at once. The default therefore stays.
    EXPECT_EQ(m_app->ComPort, "COM1");
    EXPECT_EQ(m_app->ViewMode[0], 4);
    EXPECT_EQ(m_app->ViewMode[2], 2);
    // Leading blanks are skipped and reading stops at the first character that is not a digit, so
    // "  42seconds" gives 42.
    EXPECT_EQ(m_app->TimeOut, 42u);
    // A known key with text that is no number sets 0; it does not keep the default of 500 or so
    // that a missing key would.
    EXPECT_EQ(m_app->BreakDuration, 0u);
    // The CR before the LF is removed, but the blanks around the name belong to it.
    EXPECT_EQ(m_app->UserName, " 山田 ");
    EXPECT_EQ(m_app->TransferRate, 38400); // the last line wins
    EXPECT_EQ(m_app->OldTavixID, "ABC01234");
    // Missing keys keep their defaults.
    EXPECT_EQ(m_app->BPlusTimeOut, 600u);
    EXPECT_EQ(m_app->CUGtoTAVIX, "GO QVX");
    EXPECT_EQ(m_app->MaxWSItems, 300);
    EXPECT_EQ(m_app->SelectorFont.Format(), "0,90,0,0,ＭＳ ゴシック");
}

TEST_F(SettingsTest, AppliesTheValueRules)
{
    // Out-of-range values are treated in different ways. FlyingTextUp is held to 0 to 10, so 25
    // gives 10 and -3 gives 0. MesEditTab falls back to 2 for 7 and for -1. Timer keeps its low
    // six bits, so 255 gives 63. TimeOut wraps at 32 bits: 4294967297 is 2^32 + 1 and gives 1.
    // MesEditExtraColumns becomes 0 when 78 + 2 makes 80, but stays 2 when 76 + 2 makes 78.
    ExpectLoads({
        {"UseNewMail=4294967295\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.UseNewMail, -1); }},
        {"FlyingTextUp=25\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.FlyingTextUp, 10u); }},
        {"FlyingTextUp=-3\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.FlyingTextUp, 0u); }},
        {"FlyingTextUp=4\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.FlyingTextUp, 4u); }},
        {"MesEditTab=7\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.MesEditTab, 2); }},
        {"MesEditTab=-1\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.MesEditTab, 2); }},
        {"MesEditTab=0\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.MesEditTab, 0); }},
        {"MesEditColumns=78\nMesEditExtraColumns=2\n",
         [](const CQuilvexApp& a) { EXPECT_EQ(a.MesEditExtraColumns, 0); }},
        {"MesEditColumns=76\nMesEditExtraColumns=2\n",
         [](const CQuilvexApp& a) { EXPECT_EQ(a.MesEditExtraColumns, 2); }},
        {"Timer=1\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.Timer, UINT(CQuilvexApp::kTimerArmed)); }},
        {"Timer=255\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.Timer, 63u); }},
        {"ViewMode=3,2\n",
         [](const CQuilvexApp& a) {
             // The list is filled from the left, and entries the line does not give keep their
             // defaults of 1,1,0: "3,2" leaves the third at 0, and "2" leaves the second at 1.
             EXPECT_EQ(a.ViewMode[0], 3);
             EXPECT_EQ(a.ViewMode[1], 2);
             EXPECT_EQ(a.ViewMode[2], 0);
         }},
        {"ViewMode=2\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.ViewMode[1], 1); }},
        {"LibDateGap=3\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.LibDateGap.GetTotalSeconds(), 259200); }},
        {"DiskFreeLowWarning=2.5\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.DiskFreeLowWarning, 2.5); }},
        {"AutoFreeThreshold=4294967295\n",
         [](const CQuilvexApp& a) { EXPECT_EQ(a.AutoFreeThreshold, 0xFFFFFFFFu); }},
        {"TimeOut=4294967297\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.TimeOut, 1u); }},
        {"TitleFont=1,90,0,0,X\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.TitleFont.m_strFace, ""); }},
        {"TextFont=0,120,1,0,ＭＳ 明朝\n",
         [](const CQuilvexApp& a) {
             // The face is the last field, with its double-byte characters and its blank; before
             // it come the size as the second field and bold as the third.
             EXPECT_EQ(a.TextFont.m_strFace, "ＭＳ 明朝");
             EXPECT_EQ(a.TextFont.m_nSize, 120);
             EXPECT_EQ(a.TextFont.m_bBold, 1);
         }},
        {"TitleColor=1,2,3;4,5,6;7,8,9;10,11,12\n",
         [](const CQuilvexApp& a) {
             EXPECT_EQ(a.TitleColor[0], RGB(1, 2, 3));
             EXPECT_EQ(a.TitleColor[3], RGB(10, 11, 12));
         }},
        {"TitleColor=1,2,3;4,5,6\n",
         [](const CQuilvexApp& a) {
             // Two colours are given for four entries. The fourth keeps its default, which is the
             // system's highlight colour and not a fixed number.
             EXPECT_EQ(a.TitleColor[0], RGB(1, 2, 3));
             EXPECT_EQ(a.TitleColor[3], GetSysColor(COLOR_HIGHLIGHT));
         }},
        {"WalkOptimizedIDs=A,B\n",
         [](const CQuilvexApp& a) {
             EXPECT_EQ(Items(a.WalkOptimizedIDs), (std::vector<std::string>{"A", "B"}));
         }},
        {"IncludeOrigMes=2\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.IncludeOrigMes2, 2); }},
        {"IncludeOrigMes=1\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.IncludeOrigMes2, 0); }},
        {"IncludeOrigMes=1\nIncludeOrigMes2=1\n",
         [](const CQuilvexApp& a) { EXPECT_EQ(a.IncludeOrigMes2, 1); }},
        {"UserDirectory=/old/data\n",
         [](const CQuilvexApp& a) { EXPECT_EQ(a.m_strRecordedDataFolder, "/old/data"); }},
        {"TVT2=0\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.TVT2, 0); }},
        {"ComPort=COM2\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.TVT2, 0); }},
    });
}

TEST_F(SettingsTest, MigratesFilesOfOlderVersions)
{
    // The cases come in pairs around each migration: one file that triggers it, and one whose
    // version or newer keys must keep it from running.
    ExpectLoads({
        // Before 1.5 the begin list could hold ideographic blanks.
        {"LastRunVersion=1.4\nMesEditBadForBegin=、　。\n",
         [](const CQuilvexApp& a) {
             // The ideographic blank is taken out because the file says 1.4; the same list under
             // 1.5 keeps it in the next case.
             EXPECT_EQ(a.MesEditBadForBegin, "、。");
             EXPECT_EQ(a.TimerTimeList, "0:00");
             // With no timer list in the file, the first ID is put in its place. That ID is empty
             // here, so the list holds one empty string and is not itself empty.
             EXPECT_EQ(Items(a.TimerIDs), std::vector<std::string>{""});
             EXPECT_EQ(a.ComPort, "COM1");
             EXPECT_EQ(a.MesEditBadForEnd, "({[<｢（｛［＜「〔《『【");
         }},
        {"LastRunVersion=1.5\nMesEditBadForBegin=、　。\n",
         [](const CQuilvexApp& a) { EXPECT_EQ(a.MesEditBadForBegin, "、　。"); }},
        // A double-byte character whose second byte is 0x40 is not a blank.
        {"LastRunVersion=1.0\nMesEditBadForBegin=＠@\n",
         [](const CQuilvexApp& a) { EXPECT_EQ(a.MesEditBadForBegin, "＠@"); }},
        {"TavixID=ABC01234\nTimerTime=0930\nWalkOptimize=1\n",
         [](const CQuilvexApp& a) {
             EXPECT_EQ(a.TavixID, "ABC01234");
             // One old ID fills three newer settings whose keys are absent: OldTavixID, the timer
             // IDs and, because WalkOptimize is 1, the walk list. The old time "0930" becomes
             // "9:30", without the leading zero.
             EXPECT_EQ(a.OldTavixID, "ABC01234");
             EXPECT_EQ(a.TimerTimeList, "9:30");
             EXPECT_EQ(Items(a.TimerIDs), std::vector<std::string>{"ABC01234"});
             EXPECT_EQ(Items(a.WalkOptimizedIDs), std::vector<std::string>{"ABC01234"});
         }},
        {"TavixID=ABC01234\nOldTavixID=OLD00001\nTimerTimeList=8:00\nTimerIDs=ABC01234\nWalkOptimize=0\n",
         [](const CQuilvexApp& a) {
             // Keys of the newer form win over anything derived from the old ones, and
             // WalkOptimize=0 adds no ID.
             EXPECT_EQ(a.OldTavixID, "OLD00001");
             EXPECT_EQ(a.TimerTimeList, "8:00");
             EXPECT_EQ(Items(a.TimerIDs), std::vector<std::string>{"ABC01234"});
             EXPECT_TRUE(a.WalkOptimizedIDs.IsEmpty());
         }},
        // The walk flag needs an ID to add.
        {"WalkOptimize=1\n", [](const CQuilvexApp& a) { EXPECT_TRUE(a.WalkOptimizedIDs.IsEmpty()); }},
    });
}

// A damaged or outdated file: flags outside their range, IDs the user information no longer holds.
TEST_F(SettingsTest, TakesDamagedValuesTheSafeWay)
{
    // Flags are brought into range, not rejected. For Timer the low six bits stay, so -64, whose
    // low six bits are all clear, gives 0. For MailName and StopAtPage anything other than 0
    // counts as 1.
    ExpectLoads({
        {"Timer=4294967295\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.Timer, 63u); }},
        {"Timer=-64\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.Timer, 0u); }},
        {"MailName=2\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.MailName, 1); }},
        {"MailName=-1\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.MailName, 1); }},
        {"MailName=0\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.MailName, 0); }},
        {"StopAtPage=7\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.StopAtPage, 1); }},
        {"StopAtPage=1\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.StopAtPage, 1); }},
        {"StopAtPage=0\n", [](const CQuilvexApp& a) { EXPECT_EQ(a.StopAtPage, 0); }},
        // The IDs come in any order with the list; only the configured ones stay.
        {"TimerIDs=GONE0001,ABC01234,GONE0002\nTavixID=ABC01234\n",
         [](const CQuilvexApp& a) { EXPECT_EQ(Items(a.TimerIDs), std::vector<std::string>{"ABC01234"}); }},
        {"TavixID=ABC01234\nTimerIDs=GONE0001\n",
         [](const CQuilvexApp& a) { EXPECT_TRUE(a.TimerIDs.IsEmpty()); }},
    });
    // Written back as read.
    LoadFrom("MailName=5\nStopAtPage=3\n");
    // The corrected value goes to the file, not the stored one: 5 and 3 are both written as 1, so
    // one load and save repairs the file.
    m_app->SaveSettings();
    EXPECT_EQ(ValueOf(WrittenLines(), "MailName="), "1");
    EXPECT_EQ(ValueOf(WrittenLines(), "StopAtPage="), "1");
}

// Checked once the access points are loaded: a group deleted since is no group at all.
TEST_F(SettingsTest, ATimedAccessGroupThatIsGoneBecomesNone)
{
    // The name must match a group exactly: "night" does not find "NIGHT". An empty set of groups
    // and an empty stored name both end as the empty string.
    struct Case {
        const char* stored;
        std::vector<const char*> groups;
        const char* expected;
    } cases[] = {
        {"NIGHT", {"MORNING", "NIGHT"}, "NIGHT"},
        {"DAY", {"MORNING", "NIGHT"}, ""},
        {"night", {"NIGHT"}, ""},
        {"NIGHT", {}, ""},
        {"", {"NIGHT"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        CQuilvexApp app;
        // The groups are put together by hand, since ForgetMissingTimerGroup looks at the loaded
        // set and not at a file.
        app.m_pAccessPoints = std::make_unique<CAPSet>();
        for (const char* name : c.groups) {
            auto* group = new CAPGroup;
            group->m_strName = name;
            app.m_pAccessPoints->m_groups.AddTail(group);
        }
        app.TimerAccessPoint = c.stored;
        app.ForgetMissingTimerGroup();
        EXPECT_EQ(app.TimerAccessPoint, c.expected);
    }
    // No access point set is given to this object, so the call must cope without one; the stored
    // name is dropped just as when the group is gone.
    CQuilvexApp withoutPoints;
    withoutPoints.TimerAccessPoint = "NIGHT";
    withoutPoints.ForgetMissingTimerGroup();
    EXPECT_EQ(withoutPoints.TimerAccessPoint, "");
}

TEST_F(SettingsTest, ReadsTheOldPasswordKey)
{
    // In the unscrambled text the first character is the hide flag, the second the startup flag,
    // and the password begins at the fifth. Upper case H and S mean on, as "HS**secret" shows;
    // lower case or another letter means off. A text that is too short, such as "H", still sets
    // the flag it has and gives an empty password.
    struct Case {
        const char* plain;
        BOOL hide;
        BOOL startup;
        const char* password;
    } cases[] = {
        {"HS**secret", TRUE, TRUE, "secret"},
        {"hs**pw", FALSE, FALSE, "pw"},
        {"Hx**", TRUE, FALSE, ""},
        {"H", TRUE, FALSE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        // The file holds the scrambled form, so the readable case text is scrambled before it is
        // written.
        LoadFrom("TavixPassword=" + ScrambleString(c.plain).str() + "\n");
        EXPECT_EQ(m_app->HidePasswords, c.hide);
        EXPECT_EQ(m_app->StartupPassword, c.startup);
        EXPECT_EQ(m_app->TavixPassword, c.password);
    }
}

TEST_F(SettingsTest, WritesTheUserInformationScrambled)
{
    // The second ID and all but the first password stay empty, so the record must show empty
    // fields holding their places.
    m_app->HidePasswords = TRUE;
    m_app->TavixID = "ABC01234";
    m_app->TavixPassword = "pw1";
    m_app->TavixID3 = "GHI09012";
    m_app->ScriptKey = "鍵";
    m_app->SaveSettings();
    // After the four flag characters come three pairs of ID and password, then the script key,
    // each closed by a CR, and last the clock digits. "Hs" stands for hide on and startup off.
    const std::string plain = UnscrambleString(CString(ValueOf(WrittenLines(), "UserInfo=").c_str())).str();
    // 123400 ms since start: 1234 tenths of a second, 234 modulo 1000.
    std::string expected = "Hs**ABC01234\rpw1\r\r\rGHI09012\r\r鍵\r234";
    // The record is filled with blanks to 100 bytes before scrambling, so its length does not
    // follow the length of the entries.
    expected.resize(100, ' ');
    EXPECT_EQ(plain, expected);

    auto copy = NewApp();
    copy->LoadSettings();
    EXPECT_TRUE(copy->HidePasswords);
    EXPECT_FALSE(copy->StartupPassword);
    EXPECT_EQ(copy->TavixID, "ABC01234");
    EXPECT_EQ(copy->TavixPassword, "pw1");
    EXPECT_EQ(copy->TavixID2, "");
    EXPECT_EQ(copy->TavixID3, "GHI09012");
    EXPECT_EQ(copy->ScriptKey, "鍵");
}

TEST_F(SettingsTest, ReadsPartialUserInformation)
{
    // The old keys set the first ID and password first; the record then overrides what it holds.
    const std::string before = "TavixID=OLD\nTavixPassword=" + ScrambleString("hs**oldpw").str() + "\n";
    // A field counts only when its closing CR is there. "HS**NEW" therefore turns hiding on but
    // leaves the old ID, while "HS**NEW\r" replaces the ID and still leaves the old password.
    struct Case {
        const char* plain;
        BOOL hide;
        const char* id;
        const char* password;
        const char* id2;
    } cases[] = {
        {"HS**", FALSE, "OLD", "oldpw", ""}, // four characters or fewer: ignored
        {"HS**NEW", TRUE, "OLD", "oldpw", ""},
        {"HS**NEW\r", TRUE, "NEW", "oldpw", ""},
        {"Hs**NEW\rnewpw\rB\r", TRUE, "NEW", "newpw", "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        // The old keys give known starting values, so a field the record does not set can be told
        // from one it set to empty.
        LoadFrom(before + "UserInfo=" + ScrambleString(c.plain).str() + "\n");
        EXPECT_EQ(m_app->HidePasswords, c.hide);
        EXPECT_EQ(m_app->TavixID, c.id);
        EXPECT_EQ(m_app->TavixPassword, c.password);
        EXPECT_EQ(m_app->TavixID2, c.id2);
    }
}

TEST_F(SettingsTest, KeepsAScrambledValueThatEndsInABlank)
{
    // Find a tick whose digits make the scrambled record end in a blank.
    m_app->TavixID = "ABC01234";
    m_app->TavixPassword = "secret";
    bool found = false;
    // Each step of 100 ms raises the clock digits by one. They are taken modulo 1000, so 1000
    // steps try every value they can have.
    for (int step = 0; step < 1000 && !found; ++step) {
        m_clock.Advance(100);
        m_app->SaveSettings();
        const std::string value = ValueOf(WrittenLines(), "UserInfo=");
        // The loop stops without another save, so the file on disk is the one whose value ends in
        // a blank.
        found = !value.empty() && value.back() == ' ';
    }
    ASSERT_TRUE(found);
    // Reading must not trim the end of the line: losing that blank would damage the scrambled
    // record and with it the ID and password.
    auto copy = NewApp();
    copy->LoadSettings();
    EXPECT_EQ(copy->TavixID, "ABC01234");
    EXPECT_EQ(copy->TavixPassword, "secret");
}

TEST_F(SettingsTest, ReadsALongLineInPieces)
{
    // 31999 characters a read: what follows is looked at as a line of its own.
    std::string line = "EditorCommandLine=";
    // The length includes the key, so the line fills one read exactly and the value is 31999 - 18
    // = 31981 characters long.
    line.resize(31999, 'a');
    LoadFrom(line + "TimeOut=77\n");
    // Nothing separates the two settings in the file except the read limit, so the next read
    // begins at "TimeOut=" and is taken as a key.
    EXPECT_EQ(m_app->EditorCommandLine.GetLength(), 31999 - 18);
    EXPECT_EQ(m_app->TimeOut, 77u);
}

TEST_F(SettingsTest, FirstRunWithoutAFile)
{
    // No file is an ordinary first start: the result is FALSE, but no message box appears.
    EXPECT_FALSE(m_app->LoadSettings());
    // The constructed default is 0; LoadSettings turns it on when it finds no settings.
    EXPECT_EQ(m_app->DeleteStxFile, 1);
    // Before any load this member is written as 4294967295. Loading replaces that with a value
    // that follows IncludeOrigMes, and does so without a file too.
    EXPECT_EQ(m_app->IncludeOrigMes2, 2);
    // No migration ran.
    EXPECT_TRUE(m_app->TimerIDs.IsEmpty());
    // A migration would have left "0:00" here, as in the case of version 1.4.
    EXPECT_EQ(m_app->TimerTimeList, "");
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(SettingsTest, AnEmptyFileIsReportedAndItsBackupOffered)
{
    // An empty file is not the same as a missing one: it is reported. There is no SETTING.OLD yet,
    // so the box has just an OK button and the load fails.
    m_folder.Write("SETTING.DAT", "");
    m_boxes.OnMessage(IDS_10187, IDOK);
    EXPECT_FALSE(m_app->LoadSettings());
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].type & MB_TYPEMASK, MB_OK);
    EXPECT_EQ(m_app->DeleteStxFile, 1);

    // Now a backup exists, and the second load asks a question instead; Yes loads the backup and
    // makes the result TRUE.
    m_folder.Write("SETTING.OLD", "ComPort=COM7\r\n");
    m_boxes.OnMessage(IDS_10188, IDYES);
    EXPECT_TRUE(m_app->LoadSettings());
    EXPECT_EQ(m_app->ComPort, "COM7");
    // The backup is read where it is. The empty SETTING.DAT is left alone by the load.
    EXPECT_EQ(m_folder.Read("SETTING.DAT"), "");
}

TEST_F(SettingsTest, KeepsThePreviousFileAsBackup)
{
    m_app->ComPort = "COM2";
    m_app->SaveSettings();
    // Kept as bytes, because the second save must move the file unchanged and not write the old
    // values anew.
    const std::string first = m_folder.Read("SETTING.DAT");
    m_app->ComPort = "COM3";
    m_app->SaveSettings();
    EXPECT_EQ(m_folder.Read("SETTING.OLD"), first);
    EXPECT_EQ(ValueOf(WrittenLines(), "ComPort="), "COM3");
    EXPECT_FALSE(m_folder.Exists("SETTING.DAT.$$$"));
}

TEST_F(SettingsTest, IsOwnerOnly)
{
    // A file of an earlier run that others could read.
    m_folder.Write("SETTING.DAT", "ComPort=COM2\r\n");
    // Mode 0644 lets group and others read, and the mode is set directly so that it does not
    // depend on the process's umask.
    chmod(m_folder.Path("SETTING.DAT").c_str(), 0644);
    m_app->TavixPassword = "secret";
    m_app->SaveSettings();
    EXPECT_TRUE(IsFilePrivate(m_folder.Path("SETTING.DAT").c_str()));
    // The backup is the file that was readable by others a moment ago, so the save has to tighten
    // it as well as create the new file with narrow rights.
    EXPECT_TRUE(IsFilePrivate(m_folder.Path("SETTING.OLD").c_str()));
    struct stat st {};
    ASSERT_EQ(stat(m_folder.Path("SETTING.DAT").c_str(), &st), 0);
    // The mask removes the file type bits and leaves the permissions: read and write for the
    // owner, nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SettingsTest, AFailedSaveKeepsBothGenerations)
{
    // The two generations get different contents, so a save that moved one over the other before
    // failing would be seen.
    m_folder.Write("SETTING.DAT", "ComPort=COM2\r\n");
    m_folder.Write("SETTING.OLD", "ComPort=COM1\r\n");
    // Something in the way of the file being written.
    std::filesystem::create_directory(m_folder.Path("SETTING.DAT.$$$"));
    // A directory bears the name the save needs for its temporary file, so writing cannot begin
    // and neither generation may be touched.
    m_app->SaveSettings();
    EXPECT_EQ(m_folder.Read("SETTING.DAT"), "ComPort=COM2\r\n");
    EXPECT_EQ(m_folder.Read("SETTING.OLD"), "ComPort=COM1\r\n");
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(SettingsTest, KeptRecordFlagsFollowPreserveCheckMark)
{
    // The flags are a global, not a member, and follow the setting when UpdateKeptRecordFlags is
    // called. Bit 0x0004 is present only with PreserveCheckMark on; 0x1000 is there in both cases.
    m_app->PreserveCheckMark = 0;
    m_app->UpdateKeptRecordFlags();
    EXPECT_EQ(g_wKeptRecordFlags, 0x1000);
    m_app->PreserveCheckMark = 1;
    m_app->UpdateKeptRecordFlags();
    EXPECT_EQ(g_wKeptRecordFlags, 0x1004);
}

} // namespace
