// Names from mail made safe for the disk; double-byte characters whose trail byte is 0x5C ('\')
// must survive whole.
#include "mail/SafeFileName.h"

#include "platform/base/CodePage.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(MakeSafeAttachmentName, Table)
{
    struct Case {
        std::string in;
        const char* out;
    } cases[] = {
        {"report.doc", "report.doc"},
        {"../../etc/passwd", "_._.._etc_passwd"},
        {"..\\..\\AUTOEXEC.BAT", "_._.._AUTOEXEC.BAT"},
        {"C:\\WINDOWS\\x.exe", "C__WINDOWS_x.exe"},
        {"/abs/path", "_abs_path"},
        {".", "_"},
        {"..", "_."},
        {".profile", "_profile"},
        {"-rf", "_rf"},
        {"a-b.c", "a-b.c"},
        {"tab\there\r\n", "tab_here__"},
        {std::string("nul\0byte", 8), "nul_byte"},
        {"del\x7F", "del_"},
        {"表ソ能.txt", "表ソ能.txt"}, // trail bytes 0x5C
        {"ﾃｽﾄ.dat", "ﾃｽﾄ.dat"},
        {"漢\x82", "漢"}, // a lead byte without its trail is dropped
        {"\x82", "NONAME.DAT"},
        {"", "NONAME.DAT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(MakeSafeAttachmentName(CString(c.in.data(), int(c.in.size())))), c.out) << c.in;
}

} // namespace

namespace {

// A name too long for a Linux file name (255 bytes in UTF-8) is cut before its extension, never
// inside a double-byte character.
TEST(MakeSafeAttachmentName, LongNamesKeepTheirExtension)
{
    std::string longKanji;
    for (int i = 0; i < 200; ++i)
        longKanji += "漢"; // 3 bytes each in UTF-8
    const struct {
        std::string in;
        std::string extension;
    } cases[] = {{std::string(300, 'a') + ".pdf", ".pdf"}, {longKanji + ".txt", ".txt"}, {std::string(400, 'b'), ""}};
    for (const auto& c : cases) {
        const CString safe = MakeSafeAttachmentName(CString(c.in.data(), int(c.in.size())));
        const std::string utf8 = Cp932ToUtf8(safe.str());
        EXPECT_LE(utf8.size(), 255u) << c.in;
        EXPECT_GT(utf8.size(), 250u) << c.in;
        EXPECT_EQ(safe.str().substr(safe.GetLength() - c.extension.size()), c.extension);
        EXPECT_EQ(Utf8ToCp932(utf8), safe.str()); // whole characters only
    }
}

} // namespace
