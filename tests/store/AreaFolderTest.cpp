/*
 * Checks which area and file names are accepted as places below the data folder, and what paths
 * are built from them. One table sends each area name through both CheckAreaName and
 * MakeAreaFolderPath, which must agree; single calls and a second table cover file names.
 */
#include "store/AreaFolder.h"

#include "app/QuilvexApp.h"
#include <gtest/gtest.h>

TEST(AreaFolderTest, RefusesNamesThatLeaveTheAreaFolder)
{
    CQuilvexApp app;
    app.m_strDataFolder = "/data";
    struct Case {
        const char* area;
        BOOL ok;
    } cases[] = {
        {"FCOMPUTER", TRUE}, {"KIOSA", TRUE}, {"日本語ソフト", TRUE}, // "ソ" ends in the byte "\"
        {"A.B", TRUE},       {"...", TRUE},   {"", FALSE},
        {" ", FALSE},        {"\t　", FALSE}, {".", FALSE},
        {"..", FALSE},       {"A/B", FALSE},  {"A\\B", FALSE},
        {"/etc", FALSE},     {"C:", FALSE},   {"\\", FALSE},
    };
    for (const Case& c : cases) {
        CString message;
        // Set beforehand to show that a refused name leaves the caller's path as it was.
        CString path = "unchanged";
        EXPECT_EQ(CheckAreaName(c.area, message), c.ok) << c.area;
        EXPECT_EQ(MakeAreaFolderPath(c.area, path, message), c.ok) << c.area;
        if (c.ok) {
            EXPECT_EQ(path, CString("/data/") + c.area);
        } else {
            EXPECT_EQ(path, "unchanged");
            EXPECT_NE(message.Find(c.area), -1) << "the message names the area";
        }
    }
    CString message;
    CString path;
    EXPECT_TRUE(MakeAreaFilePath("FX", "ROOMDB.DAT", path, message));
    EXPECT_EQ(path, "/data/FX/ROOMDB.DAT");
    EXPECT_FALSE(MakeAreaFilePath("FX", "../ROOMDB.DAT", path, message));
    EXPECT_FALSE(MakeAreaFileName("..", "ROOMDB.DAT", path, message));

    // Here a backslash separates folders, so "NEW\NEW.NE$" passes, but an empty last part, ".." or
    // a drive does not.
    struct Name {
        const char* name;
        BOOL ok;
    } names[] = {
        {"NEW\\NEW.NE$", TRUE}, {"WHATSNEW.OUT", TRUE}, {"ソフト\\ROOM01.ME$", TRUE}, {"", FALSE},
        {"/NEW.NE$", FALSE},    {"NEW\\", FALSE},       {"NEW\\..\\X", FALSE},        {"C:\\X", FALSE}};
    for (const Name& n : names)
        EXPECT_EQ(IsDataFolderRelativeName(n.name), n.ok) << n.name;
}
