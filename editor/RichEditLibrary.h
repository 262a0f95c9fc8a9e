#pragma once
// The rich edit library, loaded once at start-up and kept until the exit. No window of the program
// needs it, so a missing library only leaves a line in the debug output.
#include "app/SubsystemPlugPoints.h"

class CRichEditLibrary : public IRichEditLibrary {
public:
    static constexpr const char* kFileName = "RICHED32.DLL";

    CRichEditLibrary() = default;
    ~CRichEditLibrary() override;
    CRichEditLibrary(const CRichEditLibrary&) = delete;
    CRichEditLibrary& operator=(const CRichEditLibrary&) = delete;

    void Load() override;
    BOOL IsLoaded() const { return m_hModule != nullptr; }

private:
    HMODULE m_hModule = nullptr;
};
