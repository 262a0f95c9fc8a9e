#pragma once
// Named mutexes that work across the processes of one user: a lock file in the runtime folder
// (mode 0600) held with flock, so the system lets go of it when its process ends, also by a crash.
// The program uses them as the single-instance guard: it asks whether the name is already held.
#include "platform/base/Types.h"

constexpr DWORD SYNCHRONIZE = 0x00100000;
constexpr DWORD MUTEX_ALL_ACCESS = 0x001F0001;

// A handle on the mutex, closed with CloseHandle. The handle that made the mutex holds it until it
// is closed (initialOwner only says so explicitly); when another live handle, in this or any other
// process, already holds the name, the result is a handle that holds nothing and GetLastError gives
// ERROR_ALREADY_EXISTS (otherwise 0). nullptr when the lock file cannot be made (no runtime folder,
// a name that is not a plain file name).
HANDLE CreateMutex(void* securityAttributes, BOOL initialOwner, LPCSTR name);
// A handle on a mutex that a live handle holds; nullptr and ERROR_FILE_NOT_FOUND when none does.
HANDLE OpenMutex(DWORD desiredAccess, BOOL inheritHandle, LPCSTR name);
// Gives up a held mutex; FALSE when the handle holds nothing.
BOOL ReleaseMutex(HANDLE mutex);
