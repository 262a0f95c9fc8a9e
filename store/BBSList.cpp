/*
 * Keeps the BBS themes, each tying a menu label path to a log file name, in step with the menu
 * tree saved in the same text file. That file has a header line, the menu blocks up to "//", then
 * the theme blocks up to a second "//". Once both parts are read, SyncWithFolder compares them: a
 * leaf without a theme gets one with a new file name, and a theme with neither a leaf nor log
 * files is dropped.
 */
#include "store/BBSList.h"

#include "app/QuilvexApp.h"
#include "core/DataFile.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "platform/base/FindFile.h"
#include "store/AreaFolder.h"
#include "store/OwnedObList.h"

#include <string>
#include <unordered_map>
#include <cstdlib>

IMPLEMENT_SERIAL(CBBSData, CObject, 0)
IMPLEMENT_SERIAL(CBBSList, CObList, 0)

namespace {

constexpr char kFileName[] = "BBSDB.DAT";
constexpr char kHeader[] = "BBSのテーマとログファイルリスト";
constexpr int kLineLimit = 32000;

BOOL TakeValue(const CString& line, const char* key, CString& value)
{
    const int length = int(strlen(key));
    if (strncmp(line, key, length) != 0)
        return FALSE;
    value = line.Mid(length);
    return TRUE;
}

// One file with any extension is enough. A name that fails the check counts as having no files.
BOOL LogFilesExist(const CString& logFileName)
{
    // The name comes from the host's menus and the stored list. It is checked alone, so that the
    // pattern's ".*" cannot make a hostile name pass; an empty one would find the folder's own entries.
    CString message;
    CString pattern;
    if (!CheckAreaName(logFileName, message) || !MakeAreaFilePath("BBS", logFileName + ".*", pattern, message))
        return FALSE;
    WIN32_FIND_DATA found;
    HANDLE search = FindFirstFile(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return FALSE;
    FindClose(search);
    return TRUE;
}

} // namespace

// Leading TABs are dropped and later ones become spaces: "\tA\tB" is shown as "A B".
CString CBBSData::GetDisplayTitle() const
{
    CString shown;
    for (const char* p = m_strTitle; *p; ++p) {
        if (*p != '\t')
            shown += *p;
        else if (!shown.IsEmpty())
            shown += ' ';
    }
    return shown;
}

// The title loses its leading TAB in the file and gets it back on reading, so that it compares
// equal to the paths of the menu tree. A line with neither key is skipped.
void CBBSData::ReadWrite(BOOL bWrite, CTextFile* file)
{
    if (bWrite) {
        file->WriteString("ITEM=" + m_strTitle.Mid(1) + "\n");
        file->WriteString("FILENAME=" + m_strLogFileName + "\n");
        file->WriteString("/\n");
        return;
    }
    CString line;
    while (ReadBBSLine(file, line) && line != "/") {
        CString value;
        if (TakeValue(line, "ITEM=", value))
            m_strTitle = PrependTab(value);
        else
            TakeValue(line, "FILENAME=", m_strLogFileName);
    }
}

CBBSList::~CBBSList()
{
    DeleteAll();
}

// The menu tree goes together with the themes.
void CBBSList::DeleteAll()
{
    DeleteOwnedEntries(*this);
    m_DirList.DeleteAll();
}

void CBBSList::LoadSave(BOOL bSave)
{
    if (bSave) {
        CDataFileSave save(kFileName);
        CTextFile file;
        if (!save.Save(file, CFile::modeCreate | CFile::modeWrite | CFile::typeText,
                       [&] { ReadWrite(TRUE, &file); }))
            save.ReportFailedSave();
        return;
    }
    CString path;
    // Without a stored file the function ends here: the list stays as it was and SyncWithFolder
    // does not run.
    if (ResolveDataFilePath(path, kFileName, FALSE, 0).IsEmpty())
        return;
    CTextFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return;
    ReadWrite(FALSE, &file);
}

void CBBSList::ReadWrite(BOOL bWrite, CTextFile* file)
{
    if (bWrite) {
        file->WriteString(CString(kHeader) + "\n");
        m_DirList.ReadWrite(TRUE, file);
        for (POSITION pos = GetHeadPosition(); pos;)
            static_cast<CBBSData*>(GetNext(pos))->ReadWrite(TRUE, file);
        file->WriteString("//\n");
        return;
    }
    CString line;
    ReadBBSLine(file, line); // the header, whatever it says
    // The menu tree takes everything up to and including the first "//", which leaves the file at
    // the first theme block.
    m_DirList.ReadWrite(FALSE, file);
    for (;;) {
        const DWORD start = file->GetPosition();
        if (!ReadBBSLine(file, line) || line == "//")
            break;
        // Gives back the line read as a test, since it is normally the theme's own "ITEM=" line.
        file->Seek(LONG(start), CFile::begin);
        auto* theme = new CBBSData;
        theme->ReadWrite(FALSE, file);
        AddTail(theme);
    }
    // Must come last, as it compares the complete tree with the complete list of themes.
    SyncWithFolder();
}

CBBSData* CBBSList::FindByTitle(const char* title) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* theme = static_cast<CBBSData*>(GetNext(pos));
        if (theme->m_strTitle == title)
            return theme;
    }
    return nullptr;
}

CBBSData* CBBSList::FindByFileName(const char* logFileName) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* theme = static_cast<CBBSData*>(GetNext(pos));
        if (theme->m_strLogFileName == logFileName)
            return theme;
    }
    return nullptr;
}

// Counts on from the greatest name in use: after "B0000041" comes "B0000042". Comparing as text
// agrees with the numbers because they are padded to seven digits.
CString CBBSList::NewLogFileName() const
{
    CString greatest;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const CString& name = static_cast<const CBBSData*>(GetNext(pos))->m_strLogFileName;
        if (strcmp(name, greatest) > 0)
            greatest = name;
    }
    if (greatest.IsEmpty())
        return "B0000000";
    // A greatest name that is no number ("Bx" from an edited file) starts the count below names
    // that themes use: those are passed over too.
    long n = strtol(greatest.Mid(1), nullptr, 10);
    CString name;
    // Names with log files in the folder are passed over as well, so that this count does not give
    // a new theme the files of an old log.
    do {
        ++n;
        name.Format("B%07ld", n);
    } while (LogFilesExist(name) || FindByFileName(name));
    return name;
}

// Each title's first theme, as FindByTitle finds it: a look-up per leaf made a walk over every theme.
std::unordered_map<std::string, CBBSData*> CBBSList::IndexByTitle() const
{
    std::unordered_map<std::string, CBBSData*> index;
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* theme = static_cast<CBBSData*>(GetNext(pos));
        index.emplace(theme->m_strTitle.str(), theme);
    }
    return index;
}

// Both lists stay parallel. Themes that match no leaf are appended after the leaves with an empty
// choice, which is how SyncWithFolder tells them apart. Of several themes with the same title only
// the first is marked, so the others are appended too.
void CBBSList::MarkMenuItems(CStringList* choices, CStringList* paths)
{
    m_DirList.BuildLeafLists(choices, paths);
    // Marks from an earlier call must go first, or a theme whose leaf has vanished would still
    // count as shown.
    for (POSITION pos = GetHeadPosition(); pos;)
        static_cast<CBBSData*>(GetNext(pos))->m_nMark = FALSE;
    const auto index = IndexByTitle();
    for (POSITION pos = paths->GetHeadPosition(); pos;)
        if (const auto found = index.find(paths->GetNext(pos).str()); found != index.end())
            found->second->m_nMark = TRUE;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const auto* theme = static_cast<const CBBSData*>(GetNext(pos));
        if (!theme->m_nMark) {
            choices->AddTail(CString());
            paths->AddTail(theme->m_strTitle);
        }
    }
}

// Works in three steps: note the themes to drop, add themes for new leaves, then delete the noted
// ones. The marks set by MarkMenuItems decide the first step.
void CBBSList::SyncWithFolder()
{
    CStringList choices;
    CStringList paths;
    MarkMenuItems(&choices, &paths);
    // The themes the tree no longer shows, noted before the new leaves are added.
    CObList gone;
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* theme = static_cast<CBBSData*>(GetNext(pos));
        // A theme missing from the tree is kept as long as it has log files, so its log can still
        // be reached.
        if (!theme->m_nMark && !LogFilesExist(theme->m_strLogFileName))
            gone.AddTail(theme);
    }
    auto index = IndexByTitle();
    POSITION path = paths.GetHeadPosition();
    for (POSITION choice = choices.GetHeadPosition(); choice && path;) {
        const CString& sequence = choices.GetNext(choice);
        const CString& title = paths.GetNext(path);
        // An empty sequence belongs to a theme appended by MarkMenuItems, not to a leaf.
        if (sequence.IsEmpty() || index.count(title.str()))
            continue;
        // Each theme must be in the list before the next name is made; otherwise NewLogFileName
        // would give the same name twice.
        auto* theme = new CBBSData(title, NewLogFileName());
        AddTail(theme);
        // Keeps a leaf path that occurs twice in the tree from getting two themes.
        index.emplace(title.str(), theme);
    }
    // Deleted only now, because until here the index still points to these themes and
    // NewLogFileName still counts their names. The helper list holds plain pointers, so each theme
    // is unlinked from this list and then deleted once.
    for (POSITION pos = gone.GetHeadPosition(); pos;) {
        CObject* theme = gone.GetNext(pos);
        RemoveAt(Find(theme));
        delete theme;
    }
}
