#pragma once
// The text-upload autopilots: a text goes to the host line by line, each line ending in CR, never
// more than FlyingTextUp lines ahead of the host's echo. CTextUpAP sends a text file, CMemoryUpAP
// a text in a global memory block (the clipboard's).
#include "core/ShareFile.h"
#include "autopilot/AutoPilot.h"
#include "platform/base/GlobalMemory.h"

class CFlyingTextUpAP : public CAutoPilot {
    DECLARE_DYNAMIC(CFlyingTextUpAP)
public:
    AutoPilotResult Step() override;

protected:
    CFlyingTextUpAP() = default;
    // FALSE when the text cannot be read at all: the upload fails.
    virtual BOOL OpenText() = 0;
    // The next line without its line end; FALSE at the end of the text.
    virtual BOOL ReadNextLine(CString& line) = 0;

    BOOL m_bOpened = FALSE;
    BOOL m_bAllSent = FALSE;
    int m_nLinesAhead = 0; // sent and not yet echoed
};

class CTextUpAP : public CFlyingTextUpAP {
    DECLARE_DYNAMIC(CTextUpAP)
public:
    // The four options: 0 means none of the optional behaviour, as the terminal passes them.
    CTextUpAP(const char* path, int option1, int option2, int option3, int option4);

protected:
    BOOL OpenText() override;
    BOOL ReadNextLine(CString& line) override;

    CString m_strPath;
    int m_nOptions[4];
    CShareStdioFile m_file;
};

class CMemoryUpAP : public CFlyingTextUpAP {
    DECLARE_DYNAMIC(CMemoryUpAP)
public:
    // Takes the block (a NUL-terminated text) and frees it when destroyed.
    explicit CMemoryUpAP(HGLOBAL text);
    ~CMemoryUpAP() override;

protected:
    BOOL OpenText() override;
    BOOL ReadNextLine(CString& line) override;

    HGLOBAL m_hText;
    const char* m_pText = nullptr;
    size_t m_nLength = 0; // up to the NUL or the end of the block
    size_t m_nPosition = 0;
};
