#include "platform/os/KernelHandle.h"

#include "platform/base/CFile.h"
#include <unordered_map>

namespace {

// The program is single-threaded: handles are made, used and closed on the user-interface thread.
std::unordered_map<HANDLE, std::unique_ptr<CKernelObject>>& LiveObjects()
{
    static std::unordered_map<HANDLE, std::unique_ptr<CKernelObject>> objects;
    return objects;
}

} // namespace

HANDLE RegisterKernelObject(std::unique_ptr<CKernelObject> object)
{
    HANDLE handle = object.get();
    LiveObjects().emplace(handle, std::move(object));
    return handle;
}

CKernelObject* LookupKernelObject(HANDLE handle)
{
    auto found = LiveObjects().find(handle);
    return found == LiveObjects().end() ? nullptr : found->second.get();
}

BOOL CloseHandle(HANDLE handle)
{
    auto found = LiveObjects().find(handle);
    if (found == LiveObjects().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Unlinked first: the object's destructor never sees its own handle as live.
    std::unique_ptr<CKernelObject> object = std::move(found->second);
    LiveObjects().erase(found);
    return TRUE;
}
