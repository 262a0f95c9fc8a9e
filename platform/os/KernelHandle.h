#pragma once
// Handles of the layer's kernel objects (communications ports so far). A handle is the address of a
// live object; every call looks it up first, so a closed or made-up handle fails with
// ERROR_INVALID_HANDLE instead of reaching freed memory.
#include "platform/base/Types.h"
#include <memory>

class CKernelObject {
public:
    virtual ~CKernelObject() = default;
};

// Takes the object over and returns its handle.
HANDLE RegisterKernelObject(std::unique_ptr<CKernelObject> object);
// The live object behind a handle, or null.
CKernelObject* LookupKernelObject(HANDLE handle);

template <class T> T* LookupKernelObjectAs(HANDLE handle)
{
    return dynamic_cast<T*>(LookupKernelObject(handle));
}

// Destroys the object; FALSE (ERROR_INVALID_HANDLE) when the handle is not live.
BOOL CloseHandle(HANDLE handle);
