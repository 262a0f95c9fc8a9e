/*
 * Finds out which areas a forum has by looking for their files in its folder. ListForumAreas
 * resolves the folder, tests fixed file names for "ANN" and "BUL", and hands wildcard patterns to
 * AppendKind for the other kinds, which gathers the base names through CollectSubAreas.
 */
#include "store/ForumAreas.h"

#include "core/Conversions.h"
#include "core/FileFinder.h"
#include "core/PathUtils.h"
#include "core/TextUtils.h"
#include "platform/base/CFile.h"
#include "store/AreaFolder.h"

namespace {

BOOL FileExists(const CString& folder, const char* name)
{
    // GetFileAttributes reports failure as 0xFFFFFFFF, so a missing file and a directory both
    // count as absent.
    const DWORD attributes = GetFileAttributes(MakePath(folder, name));
    return attributes != 0xFFFFFFFF && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// An index or a capture may exist alone: either makes the area count once.
void AppendKind(CStringList& list, const CString& folder, std::initializer_list<const char*> patterns)
{
    // A list for each kind keeps the sorting within it; inserting straight into list would mix the
    // kinds.
    CStringList names;
    for (const char* pattern : patterns)
        CollectSubAreas(names, folder, pattern);
    for (POSITION pos = names.GetHeadPosition(); pos;)
        list.AddTail(names.GetNext(pos));
}

} // namespace

void CollectSubAreas(CStringList& list, const char* folder, const char* pattern)
{
    CFileFinder finder(MakePath(folder, pattern));
    CString name;
    for (BOOL found = finder.FindFirst(name); found; found = finder.FindNext(name)) {
        // Four characters or fewer would leave no base name; "ROOM12.IDX" has ten and gives
        // "ROOM12".
        if (name.GetLength() <= 4 || !FileExists(folder, name))
            continue;
        InsertSortedUnique(list, ToUpperDbcs(name.Left(name.GetLength() - 4)));
    }
}

void ListForumAreas(CStringList& list, const char* forum, BOOL announcements, BOOL board, BOOL rooms,
                    BOOL libraries, BOOL closedRooms)
{
    // Emptied before the folder check, so a refused forum name leaves no earlier entries behind.
    list.RemoveAll();
    CString folder, refusal;
    if (!MakeAreaFolderPath(forum, folder, refusal))
        return;
    if (announcements && (FileExists(folder, "ANN.AIX") || FileExists(folder, "ANN.NE$")))
        list.AddTail("ANN");
    if (board && (FileExists(folder, "BUL.UIX") || FileExists(folder, "BUL.NE$")))
        list.AddTail("BUL");
    if (rooms)
        AppendKind(list, folder, {"ROOM*.IDX", "ROOM*.TT$", "ROOM*.ME$", "ROOM*.M2$"});
    if (libraries)
        AppendKind(list, folder, {"L*.LIX", "L*.NE$"});
    if (closedRooms)
        AppendKind(list, folder, {"OR*.OIX", "OR*.TT$", "OR*.ME$", "OR*.M2$"});
}
