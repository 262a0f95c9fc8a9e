// The host names the file of a transfer: only the armed path or a bare name in DOWNLOAD or UPLOAD
// is ever opened, and only an armed upload reads a file.
#include "tests/comm/BPlusWire.h"

#include <filesystem>
#include <set>

namespace {
// Names that reach out of the transfer folders, in both separators, or are no names at all.
const char* const kHostileNames[] = {
    "../SETTING.DAT",
    "..\\SETTING.DAT",
    "/etc/passwd",
    "\\SETTING.DAT",
    "C:SETTING.DAT",
    "C:\\SETTING.DAT",
    "DOWNLOAD/../SETTING.DAT",
    "sub/file.bin",
    "sub\\file.bin",
    "..",
    ".",
    "",
    "a\x01"
    "b",
    "file\r",
};
} // namespace

class BPlusSafetyTest : public BPlusWire {
protected:
    BPlusSafetyTest()
    {
        m_folder.Write("SETTING.DAT", "secret");
        m_folder.Write("UPLOAD/PLAIN.TXT", "plain");
    }

    // Every file in the data folder and its two transfer folders, with its bytes.
    std::set<std::string> Snapshot() const
    {
        std::set<std::string> files;
        for (const char* folder : {"", "DOWNLOAD", "UPLOAD"})
            for (const std::string& name : m_folder.Names(folder)) {
                const std::string path =
                    std::string(folder).empty() ? name : std::string(folder) + "/" + name;
                if (!std::filesystem::is_directory(m_folder.Path(path)))
                    files.insert(path + "=" + m_folder.Read(path));
            }
        return files;
    }
};

TEST_F(BPlusSafetyTest, HostileNamesAreRefusedWithNothingWrittenOrRead)
{
    for (const char* name : kHostileNames) {
        SCOPED_TRACE(name);
        const std::set<std::string> before = Snapshot();
        CBPlusHost& down = NewHost();
        down.StartDownload(name, "overwritten");
        Run(CBPlus::armReceive, m_folder.Path("DOWNLOAD/ARMED.BIN"));
        EXPECT_EQ(down.GetClientFailure(), "FII/O error");
        EXPECT_TRUE(m_engine.m_strFilePath.IsEmpty());

        CBPlusHost& up = NewHost();
        up.StartUpload(name);
        Run(CBPlus::armSend, m_folder.Path("UPLOAD/PLAIN.TXT"));
        EXPECT_EQ(up.GetClientFailure(), "FMfile Missing");
        EXPECT_TRUE(up.GetReceived().empty());
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(BPlusSafetyTest, TheArmingDecidesWhatMayHappen)
{
    struct Case {
        int arm;
        BOOL download;
        const char* name;
        const char* failure; // empty: the transfer goes through
        const char* where;   // the file written or read, relative to the data folder
    } cases[] = {
        {CBPlus::armNone, TRUE, "NEW.BIN", "", "DOWNLOAD/NEW.BIN"},
        {CBPlus::armReceive, TRUE, "NEW2.BIN", "", "DOWNLOAD/NEW2.BIN"},
        {CBPlus::armSend, TRUE, "NEW3.BIN", "FII/O error", nullptr},
        {CBPlus::armNone, FALSE, "PLAIN.TXT", "FMfile Missing", nullptr},
        {CBPlus::armReceive, FALSE, "PLAIN.TXT", "FMfile Missing", nullptr},
        {CBPlus::armSend, FALSE, "PLAIN.TXT", "", "UPLOAD/PLAIN.TXT"},
        // A bare name is never looked for anywhere but in its folder.
        {CBPlus::armSend, FALSE, "SETTING.DAT", "FMfile Missing", nullptr},
        // A lead byte followed by 0x5C is one character, not a separator.
        {CBPlus::armNone, TRUE, "表.BIN", "", reinterpret_cast<const char*>(u8"DOWNLOAD/表.BIN")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " arm " + std::to_string(c.arm));
        CBPlusHost& host = NewHost();
        if (c.download)
            host.StartDownload(c.name, "content");
        else
            host.StartUpload(c.name);
        Run(c.arm);
        EXPECT_EQ(host.GetClientFailure(), c.failure);
        if (c.where) {
            EXPECT_EQ(host.GetOutcome(), CBPlusHost::completed);
            EXPECT_EQ(c.download ? m_folder.Read(c.where) : host.GetReceived(),
                      c.download ? "content" : "plain");
        }
    }
    EXPECT_FALSE(m_folder.Exists("DOWNLOAD/NEW3.BIN"));
    EXPECT_EQ(m_folder.Read("SETTING.DAT"), "secret");
}

TEST_F(BPlusSafetyTest, TheArmedPathIsTakenAsItStands)
{
    // The autopilot typed a full path; the host repeats it, with either separator and in any case.
    m_folder.MakeFolder("MAIL");
    const std::string target = m_folder.Path("MAIL/KEY.TMP");
    std::string repeated = target;
    std::replace(repeated.begin(), repeated.end(), '/', '\\');
    CBPlusHost& down = NewHost();
    down.StartDownload(repeated, "mail text");
    Run(CBPlus::armReceive, target);
    EXPECT_EQ(down.GetOutcome(), CBPlusHost::completed);
    EXPECT_EQ(m_folder.Read("MAIL/KEY.TMP"), "mail text");

    m_folder.Write("MAIL/OUT.TXT", "outgoing");
    CBPlusHost& up = NewHost();
    up.StartUpload(m_folder.Path("MAIL/OUT.TXT"));
    Run(CBPlus::armSend, m_folder.Path("MAIL/OUT.TXT"));
    EXPECT_EQ(up.GetOutcome(), CBPlusHost::completed);
    EXPECT_EQ(up.GetReceived(), "outgoing");

    // Another full path than the armed one is refused.
    CBPlusHost& other = NewHost();
    other.StartUpload(m_folder.Path("SETTING.DAT"));
    Run(CBPlus::armSend, m_folder.Path("MAIL/OUT.TXT"));
    EXPECT_EQ(other.GetClientFailure(), "FMfile Missing");
    EXPECT_TRUE(other.GetReceived().empty());
}
