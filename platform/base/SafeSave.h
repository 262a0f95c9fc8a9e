#pragma once
// Saving over a file so that a crash, a full disk or a failed rename at any moment leaves the old
// contents whole, and the tests' seam that makes the file layer fail in those places.
#include "platform/base/CFile.h"
#include <functional>

// Writes path anew. file is opened on tempPath (beside path) with openFlags, write fills it, its
// bytes reach the disk, and it takes path's place in one rename that reaches the disk too. With
// backupPath, the contents replaced become that file (the previous generation), but only once the
// new ones are in place. Without modeCreate in openFlags, a temporary file written and closed
// before is committed (write may then add nothing).
// FALSE when the save failed: path and backupPath are as they were, tempPath is gone, and error
// (when given) says why; it names tempPath when the open, a write or the flush failed, else path.
// A CFileException from write counts as a failed write; any other exception reaches the caller
// after the same clean-up.
BOOL SafeSaveFile(CFile& file, const char* path, const char* tempPath, UINT openFlags,
                  const std::function<void()>& write, const char* backupPath = nullptr,
                  CFileException* error = nullptr);

// For tests only: while one is installed, the file layer fails as a failing disk would. Writes are
// every write the layer makes to a file (CFile::Write, CStdioFile's buffer, CopyFile), counted from
// installation on; flushes are CFile::Flush's syncs to disk; renames are MoveFile, MoveFileEx and
// CFile::Rename. Each fault fires once. Installations nest; the newest one counts.
class CFileFaults {
public:
    CFileFaults();
    ~CFileFaults();
    CFileFaults(const CFileFaults&) = delete;
    CFileFaults& operator=(const CFileFaults&) = delete;

    int m_nFailingWrite = 0;    // 1: the first write fails with a full disk; 0: none
    BOOL m_bFailFlush = FALSE;  // the next flush fails with an I/O error
    BOOL m_bFailRename = FALSE; // the next rename fails with an I/O error

    // For the layer: the errno the operation fails with now, or 0.
    static int WriteFault();
    static int FlushFault();
    static int RenameFault();

private:
    int m_nWrites = 0;
    CFileFaults* m_pPrevious;
};
