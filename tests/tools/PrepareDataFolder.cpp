// Prepares a data folder for an unattended access to a simulated host on this machine: the user's
// ID and password with short time-outs, one telnet access method to 127.0.0.1 and the port, and a
// group holding the one access point that uses it. Built from the program's own classes, so the
// files are exactly what the program reads.
//
//   qvxprep --folder F --port N [--user ID] [--password PW]
#include "app/QuilvexApp.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "platform/base/CFile.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Options {
    std::string folder;
    std::string port;
    std::string user = "QVX00001";
    std::string password = "secret";
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const char* value = argv[i + 1];
        if (flag == "--folder")
            options.folder = value;
        else if (flag == "--port")
            options.port = value;
        else if (flag == "--user")
            options.user = value;
        else if (flag == "--password")
            options.password = value;
        else
            return false;
    }
    if (argc % 2 == 0 || options.folder.empty() || options.port.empty())
        return false;
    // A port the program would refuse to dial is refused here, with a clearer message.
    char* end = nullptr;
    const long port = std::strtol(options.port.c_str(), &end, 10);
    return *end == '\0' && port > 0 && port < 65536;
}

void AddTelnetMethod(CQuilvexApp& app, const Options& options)
{
    auto* method = new CAccessMethod;
    method->m_strName = "*telnet";
    method->m_nType = kMethodTelnet;
    method->m_bFullAutoDialUp = FALSE;
    method->m_strTelnetHost = "127.0.0.1";
    method->m_strTelnetPort = options.port.c_str();
    app.m_pAccessMethods->AddTail(method);
}

void AddPointAndGroup(CQuilvexApp& app)
{
    auto* point = new CAPData;
    point->m_strId = "!*1";
    point->m_strName = "tavixsim";
    point->m_strNetwork = "telnet";
    point->m_strMethod = "*telnet";
    app.m_pAccessPoints->m_userPoints.Add(point);
    auto* group = new CAPGroup;
    group->m_strName = "tavixsim";
    group->m_nDialCount = 2;
    group->Add("!*1");
    app.m_pAccessPoints->m_groups.AddTail(group);
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: qvxprep --folder F --port N [--user ID] [--password PW]\n");
        return 2;
    }
    if (!CreateDirectory(options.folder.c_str()) && GetLastError() != ERROR_ALREADY_EXISTS) {
        std::fprintf(stderr, "qvxprep: cannot make the folder %s\n", options.folder.c_str());
        return 1;
    }
    SetCurrentDirectory(options.folder.c_str());
    CQuilvexApp app;
    app.m_strDataFolder = GetCurrentDirectoryString();
    app.LoadSettings();
    app.TavixID = options.user.c_str();
    app.TavixPassword = options.password.c_str();
    app.Enabled = TRUE;
    // A host that stops answering ends the run in seconds, not minutes.
    app.TimeOut = 20;
    app.TelnetReconnectTimeout = 5;
    app.TelnetReconnectRetryCount = 1;
    app.SaveSettings();

    app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
    app.m_pAccessPoints = std::make_unique<CAPSet>();
    AddTelnetMethod(app, options);
    AddPointAndGroup(app);
    CFileStatus settings;
    if (!app.m_pAccessMethods->Save() || !app.m_pAccessPoints->Save() ||
        !CFile::GetStatus("SETTING.DAT", settings)) {
        std::fprintf(stderr, "qvxprep: cannot write the data files in %s\n", options.folder.c_str());
        return 1;
    }
    std::printf("%s\n", app.m_strDataFolder.GetString());
    return 0;
}
