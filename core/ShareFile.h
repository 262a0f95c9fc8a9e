#pragma once
// The file classes every file of the program is opened through. Other programs and other handles
// may read and write a file at the same time (share-deny-none, not inherited by child processes),
// opening a missing file for writing creates it, and a text data file that is open somewhere in
// the program cannot be opened a second time.
#include "platform/base/CFile.h"
#include "platform/base/CString.h"
#include <vector>

// The mode with deny-none and no-inherit in place of its share bits.
UINT FixShareMode(UINT mode);

class CShareFile : public CFile {
public:
    BOOL Open(const char* path, UINT mode, CFileException* error = nullptr) override;
};

class CShareStdioFile : public CStdioFile {
public:
    BOOL Open(const char* path, UINT mode, CFileException* error = nullptr) override;
};

// A text data file. Lines are read with a length limit that never splits a double-byte character.
class CTextFile : public CShareStdioFile {
public:
    CTextFile() = default;
    ~CTextFile() override;

    // FALSE without touching the file while the same path (byte for byte) is open in a CTextFile.
    BOOL Open(const char* path, UINT mode, CFileException* error = nullptr) override;
    void Close() override;
    // The next line, always ending in "\n"; FALSE at the end of the file. A line longer than max
    // comes back in pieces, each but the last ending in "↓" before its "\n".
    BOOL ReadLine(CString& line, int max);

private:
    CString m_strRegisteredPath;
    std::vector<char> m_lineBuffer; // kept between lines: every caller reads with the same limit
};

// TRUE when the file is gone; asks Retry or Cancel while it cannot be deleted; FALSE on Cancel.
BOOL DeleteFileWithRetry(const char* path);
// TRUE when renamed or when the old file no longer exists; FALSE on Cancel.
BOOL RenameFileWithRetry(const char* oldPath, const char* newPath);
// Deletes the file, or empties it when it cannot be deleted.
void DeleteOrTruncateFile(const char* path);
// Removes a final ^Z byte.
void StripTrailingEof(const char* path);
// Appends one line to a text log (a final ^Z removed first; a missing file created), writing the header
// first when the file is empty. Best effort: FALSE when the log cannot be opened or written.
BOOL AppendLogLine(const char* path, const char* header, const char* line);
