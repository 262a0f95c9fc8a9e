// SETTING.DAT: one key=value line per setting, written in a fixed order, read in any order.
#include "app/QuilvexApp.h"
#include "core/Conversions.h"
#include "core/DataFile.h"
#include "core/Scrambler.h"
#include "core/ShareFile.h"
#include "platform/base/Mbcs.h"
#include "platform/base/NumberParse.h"
#include "platform/os/Clock.h"
#include "platform/win/WinGdi.h"
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace {

// LoadSettings looks this name up through ResolveDataFilePath and SaveSettings hands it to
// CDataFileSave, so both must keep using the same constant for a saved file to be found again.
constexpr const char kSettingFileName[] = "SETTING.DAT";
// Goes into the LastRunVersion= line of each save, and the next load compares it as a decimal
// number with 1.5 to decide on a migration. It must therefore stay a plain number that orders
// correctly as a fraction: "1.10" would count as 1.1 and so as older than 1.5.
constexpr const char kWrittenVersion[] = "2.19";
// One read of the line reader: 31999 characters and the terminator.
constexpr UINT kLineBufferSize = 32000;
constexpr int kUserInfoMinLength = 100;

// What only files of older versions set; the migrations after the last line use it.
struct LegacyValues {
    // With no TimerTime= line both stay 0, and an empty TimerTimeList then becomes "0:00" in
    // MigrateOlderFile.
    int timerHour = 0;
    int timerMinute = 0;
    BOOL walkOptimize = FALSE;
};

using ReadFn = void (*)(CQuilvexApp& app, const char* value, LegacyValues& legacy);
// FALSE: the line is not written.
using WriteFn = BOOL (*)(const CQuilvexApp& app, CString& value);

// One row of the table that drives both directions. LoadSettings finds the row by the text up to
// the "=" and calls read with what follows it; SaveSettings walks the rows in order and calls
// write where there is one. Both are plain function pointers, so the lambdas given for them cannot
// capture anything; the member they work on is a template argument or named in the lambda body.
struct SettingKey {
    const char* key; // the "=" included
    ReadFn read;
    WriteFn write; // nullptr: read from older files, never written
};

// The type of the member that M points to. Accessing it through an object gives a reference, which
// has to be stripped before the type can be used in a cast.
template <auto M> using MemberType = std::remove_reference_t<decltype(std::declval<CQuilvexApp&>().*M)>;

// Serves each integer width and signedness: the text is parsed as an int and then cast to the
// member's own type. There is no range check, so a setting with limits needs a reader of its own,
// as FlyingTextUp= and MesEditTab= have.
template <auto M> void ReadInteger(CQuilvexApp& app, const char* value, LegacyValues&)
{
    app.*M = static_cast<MemberType<M>>(AtoiWin32(value));
}

// The integer forms differ only in the type written and its printf form.
constexpr char kFormatUnsigned[] = "%u";
constexpr char kFormatSigned[] = "%d";
constexpr char kFormatSignedLong[] = "%ld";
constexpr char kFormatUnsignedLong[] = "%lu";

// Written and Form must agree, because Format takes its arguments unchecked, as printf does. Form
// can be a template argument only because the format strings are constexpr arrays with static
// storage; that also lets the lambda use it without a capture.
template <auto M, class Written, const char* Form> SettingKey Integer(const char* key)
{
    return {key, ReadInteger<M>, [](const CQuilvexApp& app, CString& value) {
                value.Format(Form, Written(app.*M));
                return TRUE;
            }};
}

template <auto M> SettingKey Unsigned(const char* key)
{
    return Integer<M, UINT, kFormatUnsigned>(key);
}
// Writes a negative value with its minus sign, so it suits members where -1 or the like is a valid
// choice.
template <auto M> SettingKey Signed(const char* key)
{
    return Integer<M, int, kFormatSigned>(key);
}
// A switch of a damaged file that holds neither 0 nor 1 is on.
template <auto M> SettingKey Switch(const char* key)
{
    return {
        key,
        [](CQuilvexApp& app, const char* value, LegacyValues&) { app.*M = AtoiWin32(value) != 0 ? 1 : 0; },
        [](const CQuilvexApp& app, CString& value) {
            value.Format(kFormatSigned, int(app.*M));
            return TRUE;
        }};
}
template <auto M> SettingKey SignedLong(const char* key)
{
    return Integer<M, LONG, kFormatSignedLong>(key);
}
template <auto M> SettingKey UnsignedLong(const char* key)
{
    return Integer<M, DWORD, kFormatUnsignedLong>(key);
}

template <auto M> SettingKey Real(const char* key)
{
    return {key, [](CQuilvexApp& app, const char* value, LegacyValues&) { app.*M = AtofC(value); },
            [](const CQuilvexApp& app, CString& value) {
                // "%f" keeps six decimals: 10.0 is written as "10.000000", and anything finer is
                // lost on the next load.
                value.Format("%f", app.*M);
                return TRUE;
            }};
}

template <auto M> SettingKey Text(const char* key)
{
    // The value is taken and written as it stands, blanks included. Since a setting is one line,
    // the member must not contain a line break; one that may needs its own writer, as
    // InitCommands= has.
    return {key, [](CQuilvexApp& app, const char* value, LegacyValues&) { app.*M = value; },
            [](const CQuilvexApp& app, CString& value) {
                value = app.*M;
                return TRUE;
            }};
}

template <auto M> SettingKey CommaList(const char* key)
{
    return {
        key,
        [](CQuilvexApp& app, const char* value, LegacyValues&) { SplitCommaList(CString(value), app.*M); },
        [](const CQuilvexApp& app, CString& value) {
            value = JoinWithCommas(app.*M);
            return TRUE;
        }};
}

template <auto M> SettingKey Font(const char* key)
{
    // All four fields come from the text, so a malformed one leaves an empty face.
    return {key, [](CQuilvexApp& app, const char* value, LegacyValues&) { app.*M = CFontSetting(value); },
            [](const CQuilvexApp& app, CString& value) {
                value = (app.*M).Format();
                return TRUE;
            }};
}

template <auto M> SettingKey ColorSet(const char* key)
{
    return {key,
            [](CQuilvexApp& app, const char* value, LegacyValues&) {
                // Binding to a reference to an array of exactly four makes the compiler reject a
                // member of another size. The order of the four is the one SetColorSet fills in:
                // text, background, selected text, selected background.
                COLORREF(&colors)[4] = app.*M;
                ParseColorQuad(CString(value), colors[0], colors[1], colors[2], colors[3]);
            },
            [](const CQuilvexApp& app, CString& value) {
                const COLORREF(&colors)[4] = app.*M;
                value = FormatRgb(colors[0]) + ";" + FormatRgb(colors[1]) + ";" + FormatRgb(colors[2]) + ";" +
                        FormatRgb(colors[3]);
                return TRUE;
            }};
}

// Reads the text that WriteUserInfo builds: two flag letters, two filler characters, then seven
// fields that each end with a carriage return. In "HS**AB\rpw\r" both flags are on, the first
// field runs from index 4 to the return at 6, and the next starts at 7.
void ReadUserInfo(CQuilvexApp& app, const char* value, LegacyValues&)
{
    const CString plain = UnscrambleString(CString(value));
    // A text without anything after the four leading characters changes nothing, so the flags and
    // fields keep the values they had.
    if (plain.GetLength() <= 4)
        return;
    // Only the capital letter switches a flag on; the small letter that WriteUserInfo uses for
    // off, or any other character, switches it off.
    app.HidePasswords = plain[0] == 'H';
    app.StartupPassword = plain[1] == 'S';
    CString* const fields[] = {&app.TavixID,  &app.TavixPassword,  &app.TavixID2, &app.TavixPassword2,
                               &app.TavixID3, &app.TavixPassword3, &app.ScriptKey};
    int start = 4;
    for (CString* field : fields) {
        // The first missing carriage return ends the reading, so a shorter text fills the leading
        // fields and leaves the rest alone. The digits and blanks after the seventh return are
        // never reached by this loop.
        const int cr = plain.Find('\r', start);
        if (cr < 0)
            break;
        *field = plain.Mid(start, cr - start);
        start = cr + 1;
    }
}

BOOL WriteUserInfo(const CQuilvexApp& app, CString& value)
{
    CString plain;
    plain += app.HidePasswords ? 'H' : 'h';
    plain += app.StartupPassword ? 'S' : 's';
    plain += "**";
    // The order must match the fields array in ReadUserInfo, since nothing in the text names a
    // field. An empty field still gets its carriage return, which keeps the later ones in their
    // places; for the same reason no field may contain one.
    for (const CString* field : {&app.TavixID, &app.TavixPassword, &app.TavixID2, &app.TavixPassword2,
                                 &app.TavixID3, &app.TavixPassword3, &app.ScriptKey}) {
        plain += *field;
        plain += '\r';
    }
    // Changing digits and padding vary the scrambled line from save to save.
    plain.AppendFormat("%03ld", LONG((GetTickCount() / 100) % 1000));
    // Applied before scrambling. With all seven fields empty the text has 4 + 7 + 3 = 14
    // characters and gets 86 blanks; one that already has 100 or more gets none.
    while (plain.GetLength() < kUserInfoMinLength)
        plain += ' ';
    value = ScrambleString(plain);
    return TRUE;
}

// Files of versions that kept a single ID: flags and the first password, scrambled.
void ReadLegacyPassword(CQuilvexApp& app, const char* value, LegacyValues&)
{
    // The same four leading characters as in UserInfo=, but all the rest is the password, with no
    // carriage return to end it. Unlike ReadUserInfo, a text that is too short switches the flags
    // off and empties the password. The length tests come first because indexing past the end is
    // not allowed.
    const CString plain = UnscrambleString(CString(value));
    app.HidePasswords = plain.GetLength() >= 1 && plain[0] == 'H';
    app.StartupPassword = plain.GetLength() >= 2 && plain[1] == 'S';
    app.TavixPassword = plain.GetLength() > 4 ? plain.Mid(4) : CString();
}

void ReadViewMode(CQuilvexApp& app, const char* value, LegacyValues&)
{
    // Up to three numbers separated by commas. "1,0" sets the first two and leaves the third at
    // its former value; anything after a third number is ignored.
    const char* p = value;
    for (int i = 0; i < 3; ++i) {
        app.ViewMode[i] = AtoiWin32(p);
        p = std::strchr(p, ',');
        if (!p)
            break;
        ++p;
    }
}

const std::vector<SettingKey>& SettingKeys()
{
    using A = CQuilvexApp;
    // Built once, on the first call. The order of the rows is the order of the lines in the file.
    // FindKey keeps pointers to the rows and views of their key texts, so the vector must stay
    // constant after it is built.
    static const std::vector<SettingKey> keys = {
        SignedLong<&A::TransferRate>("TransferRate="),
        Text<&A::ComPort>("ComPort="),
        {"InitCommands=", [](A& app, const char* value, LegacyValues&) { app.InitCommands = value; },
         [](const A& app, CString& value) {
             // The modem takes one command line.
             const int end = app.InitCommands.FindOneOf("\r\n");
             // Cuts at the first line break, as the rest would otherwise land in the file as
             // separate lines: "ATZ\r\nATX3" is written as "ATZ". The member itself keeps its full
             // text until the next load.
             value = end < 0 ? app.InitCommands : app.InitCommands.Left(end);
             return TRUE;
         }},
        Unsigned<&A::TimeOut>("TimeOut="),
        Unsigned<&A::BreakDuration>("BreakDuration="),
        Unsigned<&A::BPlusTimeOut>("BPlusTimeOut="),
        Unsigned<&A::CloseTerminalWindow>("CloseTerminalWindow="),
        Unsigned<&A::ModemStartupTime>("ModemStartupTime="),
        Unsigned<&A::UseCommMessage>("UseCommMessage="),
        Unsigned<&A::RTSExplicitControl>("RTSExplicitControl="),
        Unsigned<&A::BPlusBuffering>("BPlusBuffering="),
        Text<&A::BPlusQuote>("BPlusQuote="),
        Unsigned<&A::ForceUpdate>("ForceUpdate="),
        Unsigned<&A::ReceiveNotifyThreshold>("ReceiveNotifyThreshold="),
        Unsigned<&A::MinimizeOnConnect>("MinimizeOnConnect="),
        Unsigned<&A::LineType>("LineType="),
        CommaList<&A::WalkOptimizedIDs>("WalkOptimizedIDs="),
        Unsigned<&A::KeepRawLog>("KeepRawLog="),
        Unsigned<&A::WhatsNew>("WhatsNew="),
        Text<&A::UserName>("UserName="),
        Unsigned<&A::Enabled>("Enabled="),
        Unsigned<&A::CUG>("CUG="),
        Text<&A::UserName2>("UserName2="),
        Unsigned<&A::Enabled2>("Enabled2="),
        Unsigned<&A::CUG2>("CUG2="),
        Text<&A::UserName3>("UserName3="),
        Unsigned<&A::Enabled3>("Enabled3="),
        Unsigned<&A::CUG3>("CUG3="),
        Text<&A::CUGtoTAVIX>("CUGtoTAVIX="),
        {"UserInfo=", ReadUserInfo, WriteUserInfo},
        Text<&A::OldTavixID>("OldTavixID="),
        Unsigned<&A::SaveOnUpdate>("SaveOnUpdate="),
        Unsigned<&A::SaveAllSettingsOnDisconnect>("SaveAllSettingsOnDisconnect="),
        Unsigned<&A::DeleteStxFile>("DeleteStxFile="),
        Unsigned<&A::AddTextFileWarning>("AddTextFileWarning="),
        Text<&A::LastStxName>("LastStxName="),
        Unsigned<&A::KeepMail>("KeepMail="),
        Unsigned<&A::AutoFree>("AutoFree="),
        UnsignedLong<&A::AutoFreeThreshold>("AutoFreeThreshold="),
        Unsigned<&A::NoArticleMessage>("NoArticleMessage="),
        Real<&A::DiskFreeLowWarning>("DiskFreeLowWarning="),
        Real<&A::DiskFreeLowThreshold>("DiskFreeLowThreshold="),
        {"LibDateGap=",
         [](A& app, const char* value, LegacyValues&) {
             // The file holds whole days, the time span counts seconds: "2" becomes 172800. The
             // widening to 64 bits must come before the multiplication, because from 24856 days on
             // the product no longer fits an int.
             app.LibDateGap = CTimeSpan(std::int64_t(AtoiWin32(value)) * 86400);
         },
         [](const A& app, CString& value) {
             value.Format("%u", UINT(app.LibDateGap.GetDays()));
             return TRUE;
         }},
        Unsigned<&A::DaysLibGap>("DaysLibGap="),
        Unsigned<&A::DoReadInParentLinkMode>("DoReadInParentLinkMode="),
        Unsigned<&A::BulReadAfterCom>("BulReadAfterCom="),
        Unsigned<&A::CheckLastMesNumber>("CheckLastMesNumber="),
        Unsigned<&A::OneLineMode>("OneLineMode="),
        Unsigned<&A::LibUseSca>("LibUseSca="),
        Unsigned<&A::ConfirmBeforeDelete>("ConfirmBeforeDelete="),
        Unsigned<&A::ReservationMessage>("ReservationMessage="),
        Signed<&A::LibOrder>("LibOrder="),
        Switch<&A::MailName>("MailName="),
        Signed<&A::TitleHScroll>("TitleHScroll="),
        Signed<&A::TitleAutoHScroll>("TitleAutoHScroll="),
        Signed<&A::IMEControl>("IMEControl="),
        Signed<&A::HideEncodedText>("HideEncodedText="),
        Signed<&A::PreserveCheckMark>("PreserveCheckMark="),
        Signed<&A::ViewModeSwitch>("ViewModeSwitch="),
        Unsigned<&A::UseExternalEditor>("UseExternalEditor="),
        Text<&A::EditorCommandLine>("EditorCommandLine="),
        Unsigned<&A::UseExternalTimer>("UseExternalTimer="),
        Unsigned<&A::IncludeOrigMes>("IncludeOrigMes="),
        Unsigned<&A::IncludeOrigMes2>("IncludeOrigMes2="),
        Unsigned<&A::IncludeDefaultSel>("IncludeDefaultSel="),
        Unsigned<&A::IncludeDefaultNosel>("IncludeDefaultNosel="),
        Unsigned<&A::WrapIncludeLines>("WrapIncludeLines="),
        Unsigned<&A::UseHandle>("UseHandle="),
        Unsigned<&A::ZOND7Bye>("ZOND7Bye="),
        Unsigned<&A::SendTextMailInBPlus>("SendTextMailInBPlus="),
        Unsigned<&A::UseNewMail>("UseNewMail="),
        Unsigned<&A::TelnetBinaryMode>("TelnetBinaryMode="),
        Unsigned<&A::TelnetReconnectTimeout>("TelnetReconnectTimeout="),
        Unsigned<&A::TelnetReconnectRetryCount>("TelnetReconnectRetryCount="),
        Unsigned<&A::BPlusProtocolTimeout>("BPlusProtocolTimeout="),
        {"FlyingTextUp=",
         [](A& app, const char* value, LegacyValues&) {
             const int lines = AtoiWin32(value);
             // Limited to 0 through 10 while still signed: "-3" gives 0 and "15" gives 10.
             // Converting to UINT first would turn a negative number into a huge one and so into
             // 10.
             app.FlyingTextUp = UINT(lines < 0 ? 0 : lines > 10 ? 10 : lines);
         },
         [](const A& app, CString& value) {
             value.Format("%u", app.FlyingTextUp);
             return TRUE;
         }},
        {"Timer=",
         [](A& app, const char* value, LegacyValues&) {
             // Bits outside the known flags are dropped here and again on writing, so they neither
             // reach the program nor survive a save.
             app.Timer = UINT(AtoiWin32(value)) & A::kTimerAllFlags;
         },
         [](const A& app, CString& value) {
             value.Format("%u", app.Timer & A::kTimerAllFlags);
             return TRUE;
         }},
        Text<&A::TimerTimeList>("TimerTimeList="),
        CommaList<&A::TimerIDs>("TimerIDs="),
        Text<&A::TimerAccessPoint>("TimerAccessPoint="),
        Signed<&A::ReceiveTextMail>("ReceiveTextMail="),
        Signed<&A::ReceiveBinaryMail>("ReceiveBinaryMail="),
        Signed<&A::ReceiveNaplpsMail>("ReceiveNaplpsMail="),
        Signed<&A::MesEditColumns>("MesEditColumns="),
        Signed<&A::MesEditExtraColumns>("MesEditExtraColumns="),
        {"MesEditTab=",
         [](A& app, const char* value, LegacyValues&) {
             const int tab = AtoiWin32(value);
             // Only 0, 1 and 2 are accepted. Anything else becomes 2, which is also the default.
             app.MesEditTab = tab < 0 || tab > 2 ? 2 : tab;
         },
         [](const A& app, CString& value) {
             value.Format("%d", app.MesEditTab);
             return TRUE;
         }},
        Text<&A::MesEditBadForBegin>("MesEditBadForBegin="),
        Text<&A::MesEditBadForEnd>("MesEditBadForEnd="),
        Signed<&A::MesEditShowNewline>("MesEditShowNewline="),
        Signed<&A::MesEditCheckHankakuKana>("MesEditCheckHankakuKana="),
        Signed<&A::MesEditFormMode>("MesEditFormMode="),
        Signed<&A::MesEditShowStatusBar>("MesEditShowStatusBar="),
        Signed<&A::MesEditEmulateEDIT>("MesEditEmulateEDIT="),
        Signed<&A::BeepOnAPEnd>("BeepOnAPEnd="),
        Text<&A::WaveFileAPEnd>("WaveFileAPEnd="),
        Signed<&A::BeepOnWindowSwitch>("BeepOnWindowSwitch="),
        Text<&A::WaveFileWindowSwitch>("WaveFileWindowSwitch="),
        Signed<&A::BeepOnNoMoreArticle>("BeepOnNoMoreArticle="),
        Text<&A::WaveFileNoMoreArticle>("WaveFileNoMoreArticle="),
        Signed<&A::MaxWindows>("MaxWindows="),
        Signed<&A::MaxWSItems>("MaxWSItems="),
        Signed<&A::RestoreWS>("RestoreWS="),
        Signed<&A::MDIMaximized>("MDIMaximized="),
        Font<&A::TitleFont>("TitleFont="),
        Font<&A::TextFont>("TextFont="),
        Font<&A::MesEditFont>("MesEditFont="),
        Font<&A::TerminalFont>("TerminalFont="),
        Font<&A::SelectorFont>("SelectorFont="),
        Font<&A::DialogFont>("DialogFont="),
        Real<&A::TitleSpacing>("TitleSpacing="),
        Real<&A::TextSpacing>("TextSpacing="),
        Real<&A::MesEditSpacing>("MesEditSpacing="),
        Real<&A::TerminalSpacing>("TerminalSpacing="),
        ColorSet<&A::TitleColor>("TitleColor="),
        ColorSet<&A::TextColor>("TextColor="),
        ColorSet<&A::MesEditColor>("MesEditColor="),
        ColorSet<&A::MesChkColor>("MesChkColor="),
        ColorSet<&A::TerminalColor>("TerminalColor="),
        ColorSet<&A::SelectorColor>("SelectorColor="),
        Signed<&A::GrayDialog>("GrayDialog="),
        {"ViewMode=", ReadViewMode,
         [](const A& app, CString& value) {
             value.Format("%d,%d,%d", app.ViewMode[0], app.ViewMode[1], app.ViewMode[2]);
             return TRUE;
         }},
        Switch<&A::StopAtPage>("StopAtPage="),
        {"Squelch=", [](A& app, const char* value, LegacyValues&) { app.Squelch = value; },
         [](const A& app, CString& value) {
             value = app.Squelch;
             // An empty value writes no line at all; on the next load the member then stays empty
             // from SetDefaultSettings.
             return BOOL(!app.Squelch.IsEmpty());
         }},
        {"LastRunVersion=", [](A& app, const char* value, LegacyValues&) { app.LastRunVersion = value; },
         [](const A&, CString& value) {
             // Writes the constant, not the member: LastRunVersion keeps the version of the file
             // that was loaded, while the saved file carries this one. The migration that depends
             // on the version is thereby not repeated after a save.
             value = kWrittenVersion;
             return TRUE;
         }},
        Signed<&A::WhosWhoOrder>("WhosWhoOrder="),
        Signed<&A::WhosWhoInfo>("WhosWhoInfo="),
        Signed<&A::TraceSendData>("TraceSendData="),
        Text<&A::MimeIDs>("MimeIDs="),
        Signed<&A::MailEncoding>("MailEncoding="),
        Signed<&A::MimeMailFragmentSize>("MimeMailFragmentSize="),
        Signed<&A::MimeMailFragment>("MimeMailFragment="),
        {"UserDirectory=",
         [](A& app, const char* value, LegacyValues&) { app.m_strRecordedDataFolder = value; },
         [](const A& app, CString& value) {
             // The folder read from the file goes into a different member from the one written
             // here, so loading does not change the data folder in use, and both values are
             // available afterwards.
             value = app.m_strDataFolder;
             return TRUE;
         }},
        Signed<&A::SocketConnectTimeout>("SocketConnectTimeout="),
        Signed<&A::SocketConnectRetryCount>("SocketConnectRetryCount="),
        Signed<&A::MinimizeAutoDial>("MinimizeAutoDial="),
        // Written as 1: the telnet host names of the access methods are converted once loaded.
        {"TVT2=", ReadInteger<&A::TVT2>,
         [](const A&, CString& value) {
             value = "1";
             return TRUE;
         }},

        // Keys of older versions.
        {"TavixID=", [](A& app, const char* value, LegacyValues&) { app.TavixID = value; }, nullptr},
        {"TavixPassword=", ReadLegacyPassword, nullptr},
        {"TimerTime=",
         [](A&, const char* value, LegacyValues& legacy) {
             // HHMM: two characters of hours, the minutes after them.
             const CString time(value);
             // "0730" gives 7 and 30, which MigrateOlderFile turns into "7:30" if the file has no
             // timer list of its own.
             legacy.timerHour = AtoiWin32(time.Left(2));
             legacy.timerMinute = AtoiWin32(time.GetLength() > 2 ? time.Mid(2) : CString());
         },
         nullptr},
        {"WalkOptimize=",
         [](A&, const char* value, LegacyValues& legacy) { legacy.walkOptimize = AtoiWin32(value) != 0; },
         nullptr},
    };
    return keys;
}

// Every key ends with its only "=", so a line that begins with a key has that key up to its first
// "=": looking that part up finds the same key as comparing the line with each key in turn.
const SettingKey* FindKey(const char* line)
{
    // Built on the first lookup from the finished table. The views point at the key literals of
    // the rows, so nothing is copied. Should a key appear twice, emplace keeps the first row.
    static const std::unordered_map<std::string_view, const SettingKey*> byKey = [] {
        std::unordered_map<std::string_view, const SettingKey*> map;
        for (const SettingKey& key : SettingKeys())
            map.emplace(key.key, &key);
        return map;
    }();
    const char* equals = std::strchr(line, '=');
    if (!equals)
        return nullptr;
    // The "+ 1" takes the "=" into the looked-up text, because the table's keys include it. Only
    // the first "=" counts, so a value may contain more of them.
    const auto found = byKey.find(std::string_view(line, size_t(equals - line + 1)));
    return found == byKey.end() ? nullptr : found->second;
}

// Removes the ideographic blanks that versions before 1.5 put into the begin list.
CString RemoveIdeographicSpaces(const CString& text)
{
    // The blank is compared as a two-byte character. The loop steps by whole characters with
    // _tcsinc, so the second byte of one character and the first byte of the next are never
    // mistaken for it.
    static const char kIdeographicSpace[] = "　";
    CString result;
    for (const char* p = text; *p;) {
        const char* next = _tcsinc(p);
        if (next - p != 2 || std::memcmp(p, kIdeographicSpace, 2) != 0)
            result.Append(p, int(next - p));
        p = next;
    }
    return result;
}

// The timed access calls only with the IDs of the user information: one removed there since
// stays out of the list.
void DropUnconfiguredTimerIds(CQuilvexApp& app)
{
    for (POSITION pos = app.TimerIDs.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the element can be removed, so the loop goes on from a
        // position that is still valid. The reference id refers to the element itself and must not
        // be used after RemoveAt.
        const POSITION at = pos;
        const CString& id = app.TimerIDs.GetNext(pos);
        if (id != app.TavixID && id != app.TavixID2 && id != app.TavixID3)
            app.TimerIDs.RemoveAt(at);
    }
}

// Runs once all lines are read, because each step looks at values that may come from different
// lines in any order. The steps themselves are ordered too: OldTavixID is filled first since the
// walk list and the timer list take it over, and the timer list is filtered last so that an ID
// added here is checked as well.
void MigrateOlderFile(CQuilvexApp& app, const LegacyValues& legacy)
{
    if (app.OldTavixID.IsEmpty())
        app.OldTavixID = app.TavixID;
    // WalkOptimize= is never written, only the list is, so after the next save this step does not
    // add the ID a second time.
    if (legacy.walkOptimize && !app.OldTavixID.IsEmpty())
        app.WalkOptimizedIDs.AddTail(app.OldTavixID);
    if (app.TimerTimeList.IsEmpty())
        app.TimerTimeList.Format("%d:%02d", legacy.timerHour, legacy.timerMinute);
    if (app.TimerIDs.IsEmpty())
        app.TimerIDs.AddTail(app.OldTavixID);
    // -1 is the default and means that the file had no IncludeOrigMes2= line. The value is then
    // derived from the single older setting: 2 stays 2, anything else becomes 0.
    if (app.IncludeOrigMes2 == -1)
        app.IncludeOrigMes2 = app.IncludeOrigMes == 2 ? 2 : 0;
    // The two widths together may not exceed 78 columns. 72 and 2 make 74 and stay; 76 and 4 make
    // 80, so the extra columns are given up and the 76 remain.
    if (app.MesEditColumns + app.MesEditExtraColumns > 78)
        app.MesEditExtraColumns = 0;
    if (AtofC(app.LastRunVersion) < 1.5)
        app.MesEditBadForBegin = RemoveIdeographicSpaces(app.MesEditBadForBegin);
    DropUnconfiguredTimerIds(app);
}

void SetColorSet(COLORREF (&colors)[4], COLORREF text, COLORREF background, COLORREF selectedText,
                 COLORREF selectedBackground)
{
    colors[0] = text;
    colors[1] = background;
    colors[2] = selectedText;
    colors[3] = selectedBackground;
}

} // namespace

// LoadSettings calls this before it reads a line, so a key that the file lacks keeps the value set
// here. A new setting needs a default here as well as its row in SettingKeys; without one it would
// keep whatever it held before the load.
void CQuilvexApp::SetDefaultSettings()
{
    TransferRate = 4800;
    ComPort = "COM1";
    InitCommands = "ATQ0V1X3E1\\N2\\J0&C1&D2";
    TimeOut = 180;
    BreakDuration = 500;
    BPlusTimeOut = 600;
    CloseTerminalWindow = 0;
    ModemStartupTime = 3;
    UseCommMessage = 0;
    RTSExplicitControl = 1;
    BPlusBuffering = 0;
    BPlusQuote.Empty();
    ForceUpdate = 0;
    ReceiveNotifyThreshold = 512;
    MinimizeOnConnect = 0;
    LineType = 0;
    WalkOptimizedIDs.RemoveAll();
    KeepRawLog = 1;
    WhatsNew = 0;
    UserName.Empty();
    Enabled = 1;
    CUG = 0;
    UserName2.Empty();
    Enabled2 = 1;
    CUG2 = 0;
    UserName3.Empty();
    Enabled3 = 1;
    CUG3 = 0;
    CUGtoTAVIX = "GO QVX";
    HidePasswords = 0;
    StartupPassword = 0;
    TavixID.Empty();
    TavixPassword.Empty();
    TavixID2.Empty();
    TavixPassword2.Empty();
    TavixID3.Empty();
    TavixPassword3.Empty();
    ScriptKey.Empty();
    OldTavixID.Empty();
    SaveOnUpdate = 1;
    SaveAllSettingsOnDisconnect = 1;
    DeleteStxFile = 0;
    AddTextFileWarning = 1;
    LastStxName.Empty();
    KeepMail = 1;
    AutoFree = 1;
    AutoFreeThreshold = 16;
    NoArticleMessage = 1;
    DiskFreeLowWarning = 10.0;
    DiskFreeLowThreshold = 5.0;
    LibDateGap = CTimeSpan(2, 0, 0, 0);
    DaysLibGap = 0;
    DoReadInParentLinkMode = 0;
    BulReadAfterCom = 1;
    CheckLastMesNumber = 1;
    OneLineMode = 0;
    LibUseSca = 1;
    ConfirmBeforeDelete = 1;
    ReservationMessage = 1;
    LibOrder = 0;
    MailName = 1;
    TitleHScroll = 1;
    TitleAutoHScroll = 1;
    IMEControl = 1;
    HideEncodedText = 1;
    PreserveCheckMark = 1;
    ViewModeSwitch = 1;
    UseExternalEditor = 0;
    EditorCommandLine.Empty();
    UseExternalTimer = 0;
    IncludeOrigMes = 2;
    // Not a usable choice but the mark for "not in the file". MigrateOlderFile replaces it after a
    // load, and LoadSettings itself does so when there is no file.
    IncludeOrigMes2 = -1;
    IncludeDefaultSel = 1;
    IncludeDefaultNosel = 3;
    WrapIncludeLines = 1;
    UseHandle = 1;
    ZOND7Bye = 1;
    SendTextMailInBPlus = 10;
    UseNewMail = -1;
    TelnetBinaryMode = 2;
    TelnetReconnectTimeout = 30;
    TelnetReconnectRetryCount = 5;
    BPlusProtocolTimeout = 1;
    FlyingTextUp = 0;
    Timer = kTimerMail | kTimerReservations | kTimerWalk | kTimerClearNewMarks;
    // Empty on purpose: MigrateOlderFile takes an empty time list or ID list as the sign to fill
    // it from the older settings.
    TimerTimeList.Empty();
    TimerIDs.RemoveAll();
    TimerAccessPoint.Empty();
    ReceiveTextMail = 1;
    ReceiveBinaryMail = 0;
    ReceiveNaplpsMail = 0;
    MesEditColumns = 72;
    MesEditExtraColumns = 2;
    MesEditTab = 2;
    MesEditBadForBegin = " .,｡､･?!)}]>｣．，。、・？！）｝］＞」〕》』】ﾟﾞ゜゛";
    MesEditBadForEnd = "({[<｢（｛［＜「〔《『【";
    MesEditShowNewline = 1;
    MesEditCheckHankakuKana = 0;
    MesEditFormMode = 1;
    MesEditShowStatusBar = 1;
    MesEditEmulateEDIT = 1;
    BeepOnAPEnd = 1;
    WaveFileAPEnd.Empty();
    BeepOnWindowSwitch = 1;
    WaveFileWindowSwitch.Empty();
    BeepOnNoMoreArticle = 1;
    WaveFileNoMoreArticle.Empty();
    MaxWindows = 8;
    MaxWSItems = 300;
    RestoreWS = 1;
    MDIMaximized = 0;
    // The font defaults follow the screen (CFontSetting's constructor); the selector's is fixed.
    TitleFont = CFontSetting();
    TextFont = CFontSetting();
    MesEditFont = CFontSetting();
    TerminalFont = CFontSetting();
    SelectorFont = CFontSetting("0,90,0,0,ＭＳ ゴシック");
    DialogFont = CFontSetting();
    TitleSpacing = 0.0;
    TextSpacing = 0.0;
    MesEditSpacing = 0.0;
    TerminalSpacing = 0.0;
    // The system colours are read at the time of the call. They apply only until a save, after
    // which the file's own colours replace them on each load.
    const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF highlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    SetColorSet(TitleColor, text, window, highlightText, highlight);
    SetColorSet(TextColor, text, window, highlightText, highlight);
    SetColorSet(MesEditColor, text, window, highlightText, highlight);
    // Red for both the plain and the selected text; only the backgrounds come from the system
    // colours.
    SetColorSet(MesChkColor, RGB(255, 0, 0), window, RGB(255, 0, 0), highlight);
    SetColorSet(TerminalColor, text, window, highlightText, highlight);
    SetColorSet(SelectorColor, text, window, highlightText, highlight);
    GrayDialog = 0;
    ViewMode[0] = 1;
    ViewMode[1] = 1;
    ViewMode[2] = 0;
    StopAtPage = 0;
    Squelch.Empty();
    LastRunVersion.Empty();
    WhosWhoOrder = 0;
    WhosWhoInfo = 0;
    TraceSendData = 0;
    MimeIDs.Empty();
    MailEncoding = 0;
    MimeMailFragmentSize = 60;
    MimeMailFragment = 0;
    m_strRecordedDataFolder.Empty();
    SocketConnectTimeout = 0;
    SocketConnectRetryCount = 3;
    MinimizeAutoDial = 1;
    TVT2 = 0;
}

// Returns FALSE when no settings file could be found or opened, and the defaults are then in
// force; TRUE means that a file was read and migrated.
BOOL CQuilvexApp::LoadSettings()
{
    LegacyValues legacy;
    SetDefaultSettings();
    CString path;
    ResolveDataFilePath(path, kSettingFileName, FALSE, 0);
    CTextFile file;
    if (path.IsEmpty() || !file.Open(path, CFile::modeRead | CFile::typeText)) {
        // The first run.
        DeleteStxFile = 1;
        // MigrateOlderFile does not run on this path, so the -1 set by SetDefaultSettings has to
        // be replaced here.
        IncludeOrigMes2 = 2;
        return FALSE;
    }
    // A line longer than the buffer arrives in pieces, each looked up like a line of its own.
    std::vector<char> buffer(kLineBufferSize);
    while (file.ReadString(buffer.data(), kLineBufferSize)) {
        const size_t length = std::strlen(buffer.data());
        // ReadString leaves the newline in the buffer, and it would otherwise become part of a
        // text setting. The last line of the file may lack one, hence the test.
        if (length > 0 && buffer[length - 1] == '\n')
            buffer[length - 1] = '\0';
        if (buffer[0] == '\0')
            continue;
        // A line with an unknown key or without "=" is skipped. It is also gone after the next
        // save, which writes only the rows of the table. When a key occurs twice, the later line
        // is read over the earlier one.
        if (const SettingKey* key = FindKey(buffer.data()))
            key->read(*this, buffer.data() + std::strlen(key->key), legacy);
    }
    file.Close();
    MigrateOlderFile(*this, legacy);
    return TRUE;
}

// Takes its values straight from the members, through the write functions of the table. If the
// temporary file cannot be prepared or opened it returns without a message.
void CQuilvexApp::SaveSettings()
{
    // The file is written whole beside SETTING.DAT and replaces it only once complete; it holds the
    // passwords, so it is owner-only from the start.
    CDataFileSave save(kSettingFileName);
    if (!save.PrepareTempFile())
        return;
    CTextFile file;
    if (!file.Open(save.GetTempPath(), CFile::modeCreate | CFile::modeWrite | CFile::typeText))
        return;
    // A file that cannot be created leaves the earlier settings without a word; one that cannot be
    // written whole, flushed or put in place is reported, and the earlier file stays.
    try {
        CString value;
        for (const SettingKey& key : SettingKeys()) {
            // The same string serves every row, so a write function must set it completely and not
            // append to it. A row without a writer, or one whose writer returns FALSE, adds no
            // line.
            if (key.write && key.write(*this, value))
                file.WriteString(CString(key.key) + value + "\n");
        }
        // Closed inside the try block because buffered data may reach the disk only now, and a
        // failure at this point must also keep Commit from running.
        file.Close();
    } catch (CFileException&) {
        // Abort closes the file without raising another exception. It has to come before
        // DeleteFile, since Windows does not delete a file that is still held open this way.
        file.Abort();
        DeleteFile(save.GetTempPath());
        save.ReportFailedSave();
        return;
    }
    if (!save.Commit())
        save.ReportFailedSave();
}
