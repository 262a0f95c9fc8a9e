// The application object: the one AfxGetApp returns, and its profile functions on the profile.
#include "platform/win/CWinApp.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

TEST(CWinAppTest, LastConstructedIsTheApplicationUntilDestroyed)
{
    EXPECT_EQ(AfxGetApp(), nullptr);
    {
        CWinApp first;
        EXPECT_STREQ(first.m_pszAppName, "Quilvex");
        EXPECT_EQ(AfxGetApp(), &first);
        {
            std::string name = "Other";
            CWinApp second(name.c_str());
            name = "changed"; // the object keeps its own copy
            EXPECT_STREQ(second.m_pszAppName, "Other");
            EXPECT_EQ(AfxGetApp(), &second);
        }
        EXPECT_EQ(AfxGetApp(), nullptr); // the class library keeps no stack of applications
    }
    {
        auto first = std::make_unique<CWinApp>();
        CWinApp second;
        first.reset(); // not the application any more: leaves the current one alone
        EXPECT_EQ(AfxGetApp(), &second);
    }
    EXPECT_EQ(AfxGetApp(), nullptr);
}

TEST(CWinAppTest, ProfileFunctionsUseTheUserProfile)
{
    char pattern[] = "/tmp/qvx-app-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string folder = pattern, path = folder + "/quilvex.ini";
    std::optional<std::string> old;
    if (const char* value = std::getenv("QUILVEX_PROFILE"))
        old = value;
    setenv("QUILVEX_PROFILE", path.c_str(), 1);

    CWinApp app;
    EXPECT_TRUE(app.WriteProfileInt("BPLUS", "TraceLevel", 3));
    EXPECT_TRUE(app.WriteProfileString("BPLUS", "Name", "表"));
    EXPECT_EQ(app.GetProfileInt("bplus", "tracelevel", 0), 3u);
    EXPECT_STREQ(app.GetProfileString("BPLUS", "Name"), "表");
    EXPECT_STREQ(app.GetProfileString("BPLUS", "Missing"), "");
    EXPECT_TRUE(app.WriteProfileString("BPLUS", nullptr, nullptr));
    EXPECT_EQ(app.GetProfileInt("BPLUS", "TraceLevel", 5), 5u);

    old ? setenv("QUILVEX_PROFILE", old->c_str(), 1) : unsetenv("QUILVEX_PROFILE");
    unlink(path.c_str());
    rmdir(folder.c_str());
}

} // namespace
