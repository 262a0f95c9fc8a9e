#include "platform/os/DynamicLibrary.h"

#include "platform/ras/Ras.h"
#include "platform/tapi/Tapi.h"

#include <strings.h>

namespace {

// The modules this platform offers; each layer names its own exports.
const std::vector<const BuiltInModule*>& Modules()
{
    static const std::vector<const BuiltInModule*> modules{&RasModule(), &TapiModule()};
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
