/*
 * Stores the BBS menus as a flat list and walks it as a tree. Menus hold no links to each other: a
 * submenu is found by adding an entry's label to its parent's path and looking for a menu with
 * that path. Reading passes every finished block through AddReplace, so a later block replaces an
 * earlier one of the same path. BuildLeafLists then turns the tree into two parallel lists.
 */
#include "store/BBSDir.h"

#include "core/ShareFile.h"
#include "store/OwnedObList.h"
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

IMPLEMENT_SERIAL(CBBSDir, CStringList, 0)
IMPLEMENT_SERIAL(CBBSDirList, CObList, 0)

namespace {

constexpr int kLineLimit = 32000;

// Compares from the first character, so "MENU=" does not match a "SUBMENU=" line; value is
// untouched when the key differs.
BOOL TakeValue(const CString& line, const char* key, CString& value)
{
    const int length = int(strlen(key));
    if (strncmp(line, key, length) != 0)
        return FALSE;
    value = line.Mid(length);
    return TRUE;
}

// One menu being walked: its next entry and the prefixes that lead to it.
struct WalkFrame {
    const CBBSDir* menu;
    POSITION next;
    CString choices;
    CString path;
};

} // namespace

BOOL ReadBBSLine(CTextFile* file, CString& line)
{
    if (!file->ReadLine(line, kLineLimit)) {
        line.Empty();
        return FALSE;
    }
    line.Delete(line.GetLength() - 1);
    return TRUE;
}

CString PrependTab(const CString& text)
{
    return text.IsEmpty() ? text : "\t" + text;
}

// The path loses its leading TAB in the file: "\tA\tB" is written as "MENU=A\tB", and the top menu
// as a bare "MENU=". Reading appends entries, so it expects an empty menu, and it skips lines with
// other keys.
void CBBSDir::ReadWrite(BOOL bWrite, CTextFile* file)
{
    if (bWrite) {
        file->WriteString("MENU=" + m_strPath.Mid(1) + "\n");
        for (POSITION pos = GetHeadPosition(); pos;)
            file->WriteString("SUBMENU=" + GetNext(pos) + "\n");
        file->WriteString("/\n");
        return;
    }
    CString line;
    while (ReadBBSLine(file, line) && line != "/") {
        CString value;
        if (TakeValue(line, "MENU=", value))
            m_strPath = PrependTab(value);
        else if (TakeValue(line, "SUBMENU=", value))
            AddTail(value);
    }
}

CBBSDirList::~CBBSDirList()
{
    DeleteAll();
}

void CBBSDirList::DeleteAll()
{
    DeleteOwnedEntries(*this);
}

CBBSDir* CBBSDirList::Find(const char* path) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* menu = static_cast<CBBSDir*>(GetNext(pos));
        if (menu->m_strPath == path)
            return menu;
    }
    return nullptr;
}

// menu may already be in the list, perhaps with a changed path: it then keeps its place, and the
// pointer test keeps it from being deleted as its own duplicate. A new one goes to the tail.
void CBBSDirList::AddReplace(CBBSDir* menu)
{
    BOOL present = FALSE;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* old = static_cast<CBBSDir*>(GetNext(pos));
        if (old == menu) {
            present = TRUE;
        } else if (old->m_strPath == menu->m_strPath) {
            RemoveAt(at);
            delete old;
        }
    }
    if (!present)
        AddTail(menu);
}

void CBBSDirList::ReadWrite(BOOL bWrite, CTextFile* file)
{
    if (bWrite) {
        for (POSITION pos = GetHeadPosition(); pos;)
            static_cast<CBBSDir*>(GetNext(pos))->ReadWrite(TRUE, file);
        file->WriteString("//\n");
        return;
    }
    for (;;) {
        // Only the next line tells whether a block or the closing "//" follows, so it is read once
        // as a test and then given back by the Seek for the menu to read itself.
        const DWORD start = file->GetPosition();
        CString line;
        if (!ReadBBSLine(file, line) || line == "//")
            return;
        file->Seek(LONG(start), CFile::begin);
        auto* menu = new CBBSDir;
        menu->ReadWrite(FALSE, file);
        AddReplace(menu);
    }
}

void CBBSDirList::BuildLeafLists(CStringList* choices, CStringList* paths) const
{
    choices->RemoveAll();
    paths->RemoveAll();
    // Each menu by its path, the first of a path as Find has it; walked at most once, so a menu
    // that repeats a label does not lead into the same submenu again and again.
    std::unordered_map<std::string, const CBBSDir*> menus;
    for (POSITION pos = GetHeadPosition(); pos;) {
        const auto* menu = static_cast<const CBBSDir*>(GetNext(pos));
        menus.emplace(menu->m_strPath.str(), menu);
    }
    const auto top = menus.find(std::string());
    if (top == menus.end())
        return;
    std::unordered_set<const CBBSDir*> walked{top->second};
    // Depth first without recursion: a stored tree may be as deep as its file is long.
    std::vector<WalkFrame> stack{{top->second, top->second->GetHeadPosition(), CString(), CString()}};
    while (!stack.empty()) {
        // This reference points into the vector, so it must not be used after the push_back below,
        // which may move the frames.
        WalkFrame& frame = stack.back();
        if (!frame.next) {
            stack.pop_back();
            continue;
        }
        // Advances the position inside the frame itself, so the walk resumes at the next entry
        // once a submenu is done.
        const CString& entry = frame.menu->GetNext(frame.next);
        const int tab = entry.Find('\t');
        if (tab < 0)
            continue;
        // Under choices "2.1" and path "\tA\tB" the entry "3\tC" gives "2.1.3" and "\tA\tB\tC".
        const CString choice =
            frame.choices.IsEmpty() ? entry.Left(tab) : frame.choices + "." + entry.Left(tab);
        const CString path = frame.path + "\t" + entry.Mid(tab + 1);
        // An entry whose path names a menu is not a leaf, even if that menu is empty or already
        // walked.
        if (const auto sub = menus.find(path.str()); sub != menus.end()) {
            if (walked.insert(sub->second).second)
                stack.push_back({sub->second, sub->second->GetHeadPosition(), choice, path});
            continue;
        }
        choices->AddTail(choice);
        paths->AddTail(path);
    }
}
