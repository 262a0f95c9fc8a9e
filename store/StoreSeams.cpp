/*
 * Hands out one lists object, created on first use, and the installed dialogs or a default.
 */
#include "store/StoreSeams.h"

namespace {

CStoreDialogs g_defaultDialogs;
CStoreDialogs* g_pDialogs = nullptr;

} // namespace

CStoreLists& GetStoreLists()
{
    static CStoreLists lists;
    return lists;
}

CStoreDialogs* GetStoreDialogs()
{
    return g_pDialogs ? g_pDialogs : &g_defaultDialogs;
}

CStoreDialogs* SetStoreDialogs(CStoreDialogs* dialogs)
{
    CStoreDialogs* previous = g_pDialogs;
    // Null brings the default dialogs back.
    g_pDialogs = dialogs;
    return previous;
}
