#pragma once
// The text-upload autopilots: a text goes to the host line by line, each line ending in CR, paced by
// the host's echo: every complete line that comes back counts as one line delivered, and no more than
// FlyingTextUp lines wait for their echo when the next one goes out. The base holds the pacing and the
// copies of what was sent; the derived classes only supply the lines.
#include "autopilot/AutoPilot.h"
#include "core/ShareFile.h"
#include "platform/base/Collections.h"
#include "platform/base/GlobalMemory.h"

class COutputFile;

class CFlyingTextUpAP : public CStepAutoPilot<CFlyingTextUpAP> {
    DECLARE_DYNAMIC(CFlyingTextUpAP)
public:
    AutoPilotResult FirstStep() override;

    int GetWindow() const { return m_nWindow; }

protected:
    // stopAtEnd: lines that would end the host's text input are passed over. The copies (each may be
    // null, none owned) receive every line sent, with "\n" when it went out with "\r".
    CFlyingTextUpAP(BOOL stopAtEnd, COutputFile* echo, CStringList* list, CString* text);

    // FALSE when the text cannot be had: the upload fails before anything is sent.
    virtual BOOL BeginText() = 0;
    // The next line without its line end; ended tells whether it had one (it then goes out with "\r").
    // FALSE when there is no further line.
    virtual BOOL GetNextLine(CString& line, BOOL& ended) = 0;
    virtual BOOL EndText() = 0;

    AutoPilotResult SendStep();
    AutoPilotResult SentStep();
    AutoPilotResult DrainStep();
    AutoPilotResult DrainEchoStep();
    AutoPilotResult Finish();
    void CountEcho();
    void Copy(const CString& text);

    int m_nWindow;
    int m_nInFlight = 0;
    COutputFile* m_pEcho;
    CStringList* m_pList;
    BOOL m_bStopAtEnd;
    CString* m_pText;
};

// Lines of a text file the caller opened and closes.
class CTextFileUpAP : public CFlyingTextUpAP {
    DECLARE_DYNAMIC(CTextFileUpAP)
public:
    static constexpr int kMaxLine = 32000;

    CTextFileUpAP(CTextFile* file, BOOL stopAtEnd, COutputFile* echo, CStringList* list, CString* text);

protected:
    BOOL BeginText() override;
    BOOL GetNextLine(CString& line, BOOL& ended) override;
    BOOL EndText() override;

    CTextFile* m_pFile;
};

// Lines of a text file opened by path for the upload and closed at its end.
class CTextUpAP : public CTextFileUpAP {
    DECLARE_DYNAMIC(CTextUpAP)
public:
    CTextUpAP(const CString& path, BOOL stopAtEnd, COutputFile* echo, CStringList* list, CString* text);

protected:
    BOOL BeginText() override;
    BOOL EndText() override;

    CString m_strPath;
    CTextFile m_file;
};

// Lines of a NUL-terminated text in a global memory block (the clipboard's). The block is the
// autopilot's: locked at once, unlocked and freed when it is destroyed, whatever the upload's end.
class CMemoryUpAP : public CFlyingTextUpAP {
    DECLARE_DYNAMIC(CMemoryUpAP)
public:
    // A line longer than this goes out in pieces, none of which ends on a lead byte.
    static constexpr size_t kMaxPiece = 30000;

    explicit CMemoryUpAP(HGLOBAL text);
    ~CMemoryUpAP() override;

protected:
    BOOL BeginText() override;
    BOOL GetNextLine(CString& line, BOOL& ended) override;
    BOOL EndText() override;

    HGLOBAL m_hText;
    const char* m_pText = nullptr;
    size_t m_nLength = 0; // up to the NUL or the end of the block
    size_t m_nPosition = 0;
};

// The elements of a string array the caller keeps.
class CStringArrayUpAP : public CFlyingTextUpAP {
    DECLARE_DYNAMIC(CStringArrayUpAP)
public:
    CStringArrayUpAP(const CStringArray* lines, BOOL stopAtEnd, COutputFile* echo);

protected:
    BOOL BeginText() override;
    BOOL GetNextLine(CString& line, BOOL& ended) override;
    BOOL EndText() override;

    const CStringArray* m_pLines;
    int m_nNext = 0;
};
