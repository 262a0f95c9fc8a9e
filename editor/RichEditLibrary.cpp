/*
 * Loads the library at most once and frees it in the destructor; after a failure, a later call of
 * Load tries again.
 */
#include "editor/RichEditLibrary.h"

#include "platform/os/DebugOutput.h"
#include "platform/os/DynamicLibrary.h"

#include <string>

CRichEditLibrary::~CRichEditLibrary()
{
    if (m_hModule)
        FreeLibrary(m_hModule);
}

void CRichEditLibrary::Load()
{
    if (m_hModule)
        return;
    m_hModule = LoadLibrary(kFileName);
    if (!m_hModule)
        OutputDebugString((std::string(kFileName) + " is not available\n").c_str());
}
