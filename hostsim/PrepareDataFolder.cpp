// Prepares a data folder for an unattended access to a simulated host on this machine: the user's
// ID and password with short time-outs, one access method (telnet to 127.0.0.1 and the port, or a
// modem on a device through COM3 or a TAPI line), and a group holding the one access point that
// uses it. Built from the program's own classes, so the files are exactly what the program reads.
// The modems need the per-user profile that maps COM3 to the device: written to --profile. Each
// --forum is registered in FORUMDB.DAT with --user as its reading ID (and the handle after ":"),
// and gets its folder.
//
//   qvxprep --folder F (--port N | --com DEVICE | --tapi DEVICE) [--profile FILE]
//           [--network NAME] [--user ID] [--password PW] [--user2 ID --password2 PW]
//           [--timeout SECONDS] [--forum NAME[:HANDLE]]...
#include "app/QuilvexApp.h"
#include "autopilot/AccessMethod.h"
#include "autopilot/AccessPoint.h"
#include "platform/base/CFile.h"
#include "platform/base/CodePage.h"
#include "store/AreaFolder.h"
#include "store/ForumList.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Options {
    std::string folder;
    std::string port;
    std::string device;
    std::string profile;
    std::string network = "telnet";
    UINT timeout = 20;
    int type = kMethodTelnet;
    std::string user = "QVX00001";
    std::string password = "secret";
    std::string user2;
    std::string password2;
    std::vector<std::string> forums;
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
        else if (flag == "--com" || flag == "--tapi") {
            options.device = value;
            options.type = flag == "--com" ? kMethodComPort : kMethodTapi;
        } else if (flag == "--profile")
            options.profile = value;
        else if (flag == "--network")
            options.network = value;
        else if (flag == "--timeout")
            options.timeout = UINT(std::strtoul(value, nullptr, 10));
        else if (flag == "--user")
            options.user = value;
        else if (flag == "--password")
            options.password = value;
        else if (flag == "--user2")
            options.user2 = value;
        else if (flag == "--password2")
            options.password2 = value;
        else if (flag == "--forum")
            options.forums.push_back(value);
        else
            return false;
    }
    if (argc % 2 == 0 || options.folder.empty())
        return false;
    if (options.type != kMethodTelnet)
        return options.port.empty() && !options.device.empty() && !options.profile.empty();
    if (options.port.empty())
        return false;
    // A port the program would refuse to dial is refused here, with a clearer message.
    char* end = nullptr;
    const long port = std::strtol(options.port.c_str(), &end, 10);
    return *end == '\0' && port > 0 && port < 65536;
}

void AddMethod(CQuilvexApp& app, const Options& options)
{
    auto* method = new CAccessMethod;
    method->m_strName = "*tavixsim";
    method->m_nType = options.type;
    method->m_bFullAutoDialUp = FALSE;
    method->m_strTelnetHost = "127.0.0.1";
    method->m_strTelnetPort = options.port.c_str();
    method->m_strComPort = "COM3";
    method->m_strTapiLine = "tavixsim modem";
    method->m_dwRate = 9600;
    method->m_nStartupWait = 1;
    method->m_nResponseWait = 2;
    method->m_strInitCommand = "ATZ";
    app.m_pAccessMethods->AddTail(method);
}

// COM3 is the device; the TAPI line is a modem on COM3. Text mode ends the lines with CR LF.
void WriteProfile(const Options& options)
{
    CStdioFile file;
    if (!file.Open(options.profile.c_str(), CFile::modeCreate | CFile::modeWrite))
        return;
    file.WriteString(("[Ports]\nCOM3=" + options.device +
                      "\n[Modems]\nModem1=tavixsim modem\n[Modem tavixsim modem]\nPort=COM3\nInit=ATZ\n")
                         .c_str());
    file.Close();
}

void AddPointAndGroup(CQuilvexApp& app, const Options& options)
{
    auto* point = new CAPData;
    point->m_strId = "!*1";
    point->m_strName = "tavixsim";
    point->m_strNetwork = options.network.c_str();
    point->m_strMethod = "*tavixsim";
    point->m_strAreaCode = "03";
    point->m_strNumber = "1234-5678";
    app.m_pAccessPoints->m_userPoints.Add(point);
    auto* group = new CAPGroup;
    group->m_strName = "tavixsim";
    group->m_nDialCount = 2;
    group->Add("!*1");
    app.m_pAccessPoints->m_groups.AddTail(group);
}

// A name the program would refuse as a folder is refused here too.
bool AddForums(CQuilvexApp& app, const Options& options)
{
    app.m_pForumList = std::make_unique<CForumList>();
    for (const std::string& forum : options.forums) {
        const size_t colon = forum.find(':');
        auto data = std::make_unique<CForumData>();
        data->m_strName = Utf8ToCp932(forum.substr(0, colon)).c_str();
        data->m_strID1 = options.user.c_str();
        if (colon != std::string::npos)
            data->m_strHandle1 = Utf8ToCp932(forum.substr(colon + 1)).c_str();
        CString path, message;
        if (!MakeAreaFolderPath(data->m_strName, path, message) ||
            (!CreateDirectory(path) && GetLastError() != ERROR_ALREADY_EXISTS) ||
            !app.m_pForumList->AddSorted(data.get())) {
            std::fprintf(stderr, "qvxprep: cannot register the forum %s\n", forum.c_str());
            return false;
        }
        data.release(); // the list owns it now
    }
    return options.forums.empty() || app.m_pForumList->Save();
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: qvxprep --folder F (--port N | --com DEVICE | --tapi DEVICE) [--profile FILE] "
                     "[--network NAME] [--user ID] [--password PW] [--user2 ID --password2 PW] "
                     "[--timeout SECONDS] [--forum NAME[:HANDLE]]...\n");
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
    app.TavixID2 = options.user2.c_str();
    app.TavixPassword2 = options.password2.c_str();
    app.Enabled2 = !options.user2.empty();
    // A host that stops answering ends the run in seconds, not minutes.
    app.TimeOut = options.timeout;
    app.TelnetReconnectTimeout = 5;
    app.TelnetReconnectRetryCount = 1;
    app.SaveSettings();

    app.m_pAccessMethods = std::make_unique<CAccessMethodList>();
    app.m_pAccessPoints = std::make_unique<CAPSet>();
    AddMethod(app, options);
    AddPointAndGroup(app, options);
    if (options.type != kMethodTelnet)
        WriteProfile(options);
    if (!AddForums(app, options))
        return 1;
    CFileStatus settings;
    if (!app.m_pAccessMethods->Save() || !app.m_pAccessPoints->Save() ||
        !CFile::GetStatus("SETTING.DAT", settings)) {
        std::fprintf(stderr, "qvxprep: cannot write the data files in %s\n", options.folder.c_str());
        return 1;
    }
    std::printf("%s\n", app.m_strDataFolder.GetString());
    return 0;
}
