// The mouse cursor: one for the program, shown by the backend in force.
#include "platform/win/WinUser.h"
#include "platform/win/WindowBackend.h"

namespace {

HCURSOR SystemCursor(LPCSTR name)
{
    return reinterpret_cast<HCURSOR>(const_cast<char*>(name));
}

// The function-local static starts as the arrow on first use, so GetCursor has an answer before
// the first SetCursor.
HCURSOR& CurrentCursor()
{
    static HCURSOR cursor = SystemCursor(IDC_ARROW);
    return cursor;
}

} // namespace

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name)
{
    if (instance)
        return LoadResourceCursor(name);
    if (name != IDC_ARROW && name != IDC_WAIT && name != IDC_IBEAM && name != IDC_HELP)
        return nullptr;
    return SystemCursor(name);
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR previous = CurrentCursor();
    // The backend hears only of a change: setting the cursor already in force makes no call and
    // returns that same cursor.
    if (cursor != previous) {
        CurrentCursor() = cursor;
        CurrentWindowBackend().CursorChanged(cursor);
    }
    return previous;
}

HCURSOR GetCursor()
{
    return CurrentCursor();
}
