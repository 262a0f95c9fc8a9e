// Names from mail made safe for the disk; double-byte characters whose trail byte is 0x5C ('\')
// must survive whole.
#include "mail/SafeFileName.h"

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
