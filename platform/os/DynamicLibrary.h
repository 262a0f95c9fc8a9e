#pragma once
// Libraries the program binds by name at run time. The system services that Windows offered as
// separate DLLs (dial-up networking, TAPI) are layers of this platform: each is a module known by
// its DLL name whose functions are found by their export names.
#include "platform/base/Types.h"

#include <string>
#include <utility>
#include <vector>

using FARPROC = void (*)();

// nullptr when no such module exists here (GetLastError-style detail is not kept).
HMODULE LoadLibrary(const char* fileName);
// nullptr for a function the module does not export.
FARPROC GetProcAddress(HMODULE module, const char* procName);
BOOL FreeLibrary(HMODULE module);

// A module of the platform: its DLL name and its exports.
struct BuiltInModule {
    const char* fileName;
    std::vector<std::pair<const char*, FARPROC>> exports;
};

// Each layer that offers a module registers it once, from a static registrar in its own file.
void RegisterBuiltInModule(const BuiltInModule& module);
struct CBuiltInModuleRegistrar {
    explicit CBuiltInModuleRegistrar(const BuiltInModule& module) { RegisterBuiltInModule(module); }
};
