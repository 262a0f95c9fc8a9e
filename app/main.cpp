// The client's entry point. Start-up grows with the application object; for now the program comes
// up as far as its data services: it takes the data folder from the command line (or the current
// folder), loads SETTING.DAT with its defaults and backups, and writes it back as the exit does.
#include "app/QuilvexApp.h"
#include "platform/base/CFile.h"
#include "platform/base/CodePage.h"
#include "platform/base/PathResolve.h"

#include <cstdio>

int main(int argc, char** argv)
{
    CQuilvexApp app;
    CString folder = GetCurrentDirectoryString();
    // The last argument that names an existing folder is the data folder.
    for (int i = 1; i < argc; ++i) {
        CString token(Utf8ToCp932(argv[i]));
        DWORD attributes = GetFileAttributes(token);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            folder = token;
    }
    if (!SetCurrentDirectory(folder)) {
        std::fprintf(stderr, "quilvex: cannot use the data folder %s\n", Cp932ToUtf8(folder.str()).c_str());
        return 1;
    }
    app.m_strDataFolder = GetCurrentDirectoryString();
    BOOL loaded = app.LoadSettings();
    app.SaveSettings();
    std::printf("Quilvex: data folder %s, settings %s\n", Cp932ToUtf8(app.m_strDataFolder.str()).c_str(),
                loaded ? "loaded" : "created (first run)");
    return 0;
}
