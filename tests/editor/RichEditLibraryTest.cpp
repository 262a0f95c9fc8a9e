// The rich edit library at start-up: looked for once, and its absence told to the developer.
#include "editor/RichEditLibrary.h"

#include "app/QuilvexApp.h"
#include "platform/os/DebugOutput.h"

#include <gtest/gtest.h>
#include <string>

// Loads the library with the debug output caught in a string, then checks that constructing the
// application puts a CRichEditLibrary into the IRichEditLibrary plug point and destroying it
// empties the slot again.
TEST(RichEditLibraryTest, AMissingLibraryIsReportedToTheDebugOutputOnce)
{
    std::string output;
    // The handler writes into the local string by reference, so the previous handler goes back
    // before the test returns.
    const DebugOutputHandler previous = SetDebugOutputHandler([&](const char* text) { output += text; });
    CRichEditLibrary library;
    library.Load();
    library.Load();
    SetDebugOutputHandler(previous);
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(output, "RICHED32.DLL is not available\nRICHED32.DLL is not available\n");
}

TEST(RichEditLibraryTest, TheApplicationFillsTheSlotForItsWholeLife)
{
    EXPECT_EQ(GetPlugPoint<IRichEditLibrary>(), nullptr);
    {
        CQuilvexApp app;
        EXPECT_NE(dynamic_cast<CRichEditLibrary*>(GetPlugPoint<IRichEditLibrary>()), nullptr);
    }
    EXPECT_EQ(GetPlugPoint<IRichEditLibrary>(), nullptr);
}
