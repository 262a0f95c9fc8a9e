/*
 * Splits the text of a BBS menu into numbered entries, keeps them as a node under the menu's path,
 * and finds a theme's title by its log file name. StoreBBSMenu has ParseBBSMenu fill a new node,
 * stepping from number to number with FindMenuNumber, then journals the node and puts it in the
 * application's BBS list.
 */
#include "areas/BBSMenu.h"

#include "app/QuilvexApp.h"
#include "core/InternalNotification.h"
#include "core/TextUtils.h"
#include "store/BBSDir.h"
#include "store/BBSList.h"
#include "store/TwoMachineJournal.h"

#include <memory>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// The search starts by skipping to a blank, so a number at offset 0 does not count: "1. A 2. B"
// gives 5.
int FindMenuNumber(const char* text)
{
    const char* p = text;
    for (;;) {
        while (*p && *p != ' ')
            ++p;
        if (!*p)
            return int(p - text);
        while (*p == ' ')
            ++p;
        const char* digits = p;
        while (IsDigit(*p))
            ++p;
        if (p > digits && *p == '.')
            return int(digits - text);
    }
}

void ParseBBSMenu(const CString& menuText, CBBSDir& node)
{
    node.RemoveAll();
    const char* text = menuText.GetString();
    const int length = menuText.GetLength();
    int p = FindMenuNumber(text);
    while (p < length) {
        int dot = p;
        while (dot < length && text[dot] != '.')
            ++dot;
        const CString number(text + p, dot - p);
        int nameAt = dot + 1;
        if (nameAt < length && text[nameAt] == ' ')
            ++nameAt;
        // FindMenuNumber counts from the name: in " 1. News 2. Talk" the name is at 4 and the next
        // number 5 further on, so q is 9.
        const int q = nameAt >= length ? length : nameAt + FindMenuNumber(text + nameAt);
        CString name = TrimRightBlanks(CString(text + nameAt, q - nameAt));
        name.Replace('\t', ' ');
        name.Replace('\x05', ' ');
        if (!name.IsEmpty())
            node.AddTail(number + "\t" + name);
        p = q;
    }
}

void StoreBBSMenu(const CString& path, const CString& menuText)
{
    CQuilvexApp* app = GetQuilvexApp();
    auto node = std::make_unique<CBBSDir>(path);
    ParseBBSMenu(menuText, *node);
    // Journaled while the node is still owned here, so without a BBS list the record is written
    // all the same and the node is freed on return.
    JournalWriteBBSMenu(node.get());
    if (!app || !app->m_pBBSList)
        return;
    app->m_pBBSList->m_DirList.AddReplace(node.release());
    app->m_pBBSList->SyncWithFolder();
    app->PostNotification(kNotifyAllChildren, g_nInternalNotification, kNotifyBBSList, 0);
}

CString GetBBSThemeTitle(const CString& logFileName)
{
    const CQuilvexApp* app = GetQuilvexApp();
    if (logFileName.IsEmpty() || !app || !app->m_pBBSList)
        return CString();
    const CBBSData* theme = app->m_pBBSList->FindByFileName(logFileName);
    return theme ? theme->m_strTitle : CString();
}
