/*
 * Finds modules and their functions in a list of registered tables instead of loading anything. A
 * handle is the address of a registered module, and there is no use count, so FreeLibrary only
 * tells whether the handle is known.
 */
#include "platform/os/DynamicLibrary.h"

#include <strings.h>

namespace {

// The modules this platform offers, as their layers registered them.
std::vector<const BuiltInModule*>& Modules()
{
    // Built on first use, so registrars in other files can run before this file's own statics
    // exist.
    static std::vector<const BuiltInModule*> modules;
    return modules;
}

const BuiltInModule* Find(HMODULE module)
{
    for (const BuiltInModule* candidate : Modules())
        if (reinterpret_cast<HMODULE>(const_cast<BuiltInModule*>(candidate)) == module)
            return candidate;
    return nullptr;
}

} // namespace

void RegisterBuiltInModule(const BuiltInModule& module)
{
    // Only the address is kept: the module must outlive every lookup.
    Modules().push_back(&module);
}

HMODULE LoadLibrary(const char* fileName)
{
    if (!fileName)
        return nullptr;
    for (const BuiltInModule* module : Modules())
        if (::strcasecmp(module->fileName, fileName) == 0)
            return reinterpret_cast<HMODULE>(const_cast<BuiltInModule*>(module));
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, const char* procName)
{
    const BuiltInModule* found = Find(module);
    if (!found || !procName)
        return nullptr;
    for (const auto& [name, proc] : found->exports)
        if (std::string(name) == procName)
            return proc;
    return nullptr;
}

BOOL FreeLibrary(HMODULE module)
{
    return Find(module) ? TRUE : FALSE;
}
