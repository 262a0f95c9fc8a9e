// The main program's command line: the data folder and the options /A, /E and /T.
#include "core/PathUtils.h"
#include "app/QuilvexApp.h"
#include "core/TextUtils.h"
#include "platform/base/CFile.h"

namespace {

constexpr char kBadOption[] = "コマンドラインオプションが不正です - ";

// A path whose attributes cannot be read counts as no folder, and so does a plain file.
BOOL IsExistingFolder(const char* path)
{
    const DWORD attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A relative folder is taken from the current one.
CString MakeAbsoluteFolder(const CString& folder)
{
    if (!folder.IsEmpty() && (folder[0] == '/' || folder[0] == '\\'))
        return folder;
    return MakePath(GetCurrentDirectoryString(), folder);
}

} // namespace

// Goes through the line token by token, trying each first as a folder and then as an option. A bad
// token does not stop it: the complaint is added to m_strStartupMessages and the rest is still
// read. A null command line leaves the current folder as the data folder; when several existing
// folders are given, the last one wins.
void CQuilvexApp::ParseCommandLine(const char* commandLine)
{
    m_strDataFolder = GetCurrentDirectoryString();
    const CString line(commandLine ? commandLine : "");
    int position = 0;
    for (;;) {
        // Moves position past the token it returns; an empty token ends the loop.
        const CString token = GetNextToken(line, position);
        if (token.IsEmpty())
            break;
        const CString absolute = MakeAbsoluteFolder(token);
        // Absolute paths begin with "/" as the options do: an existing folder is the data folder.
        if (IsExistingFolder(absolute)) {
            m_strDataFolder = absolute;
            continue;
        }
        if (token[0] != '/') {
            // A folder that is not there cannot hold the data: the start goes on in the current one.
            m_strStartupMessages += kBadOption + token + "\r\n";
            continue;
        }
        // A lone "/" has no second character and ends in the bad-option branch.
        const char option = token.GetLength() > 1 ? token[1] : '\0';
        if (option == 'A' || option == 'a') {
            // Example: "/A13CQ:Home" adds 0x02 and 0x08 to the ID bits (0x0A), turns the clearing
            // of new marks off and quitting on, and takes "Home" as the group.
            m_bAutoAccess = TRUE;
            m_bAutoAccessPending = TRUE;
            for (int i = 2; i < token.GetLength(); ++i) {
                const char letter = token[i];
                switch (letter) {
                case '1':
                    // User n has bit n, so users 1 to 3 give 2, 4 and 8 and bit 0 stays unused
                    // here.
                    m_nAutoAccessIDs |= 0x02;
                    break;
                case '2':
                    m_nAutoAccessIDs |= 0x04;
                    break;
                case '3':
                    m_nAutoAccessIDs |= 0x08;
                    break;
                case 'C':
                case 'c':
                    m_bAutoClearNewMarks = FALSE;
                    break;
                case 'D':
                case 'd':
                    m_bAutoHangUp = FALSE;
                    break;
                case 'M':
                case 'm':
                    m_bAutoMail = FALSE;
                    break;
                case 'P':
                case 'p':
                    m_bAutoWalk = FALSE;
                    break;
                case 'R':
                case 'r':
                    m_bAutoReservations = FALSE;
                    break;
                case 'Q':
                case 'q':
                    m_bQuitWhenDone = TRUE;
                    break;
                case 'T':
                case 't':
                    m_bAutoReleaseHolds = TRUE;
                    break;
                case ':':
                    // All that follows the colon is the group's name; moving i to the end keeps
                    // its characters from being read as switches.
                    m_strAutoAccessGroup = token.Mid(i + 1);
                    i = token.GetLength();
                    break;
                default:
                    // Each unknown letter adds its own message, and the letters after it still
                    // count.
                    m_strStartupMessages += kBadOption + token + "\r\n";
                    break;
                }
            }
        } else if (option == 'E' || option == 'e') {
            // Only the character after the slash is looked at for /E and /T; the rest of the token
            // is ignored.
            m_bProbeRunningCopy = FALSE;
        } else if (option == 'T' || option == 't') {
            m_b3dControls = TRUE;
        } else {
            m_strStartupMessages += kBadOption + token + "\r\n";
        }
    }
}
