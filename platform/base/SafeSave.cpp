// The one way a file is saved over: a complete, synced temporary file renamed over the old one,
// the previous generation moved aside only after that, and the folder synced last.
#include "platform/base/SafeSave.h"

#include <cerrno>

namespace {

CFileFaults* g_pFileFaults = nullptr; // the tests' installation, else none

void SetError(CFileException* error, int cause, LONG osError, const char* fileName)
{
    if (!error)
        return;
    error->m_cause = cause;
    error->m_lOsError = osError;
    error->m_strFileName = fileName;
}

// The layer's call failed: what GetLastError says, for the named file.
BOOL Failed(CFileException* error, const char* fileName)
{
    SetError(error, CFileException::generic, LONG(GetLastError()), fileName);
    return FALSE;
}

// A stream's Flush only empties its buffer; the sync to disk is the plain file's.
void FlushToDisk(CFile& file)
{
    if (CStdioFile* stream = dynamic_cast<CStdioFile*>(&file))
        stream->Flush();
    file.CFile::Flush();
}

// The old contents under a second name, to become the backup once the new ones are in place. A
// file system without hard links gets a copy. Empty when neither works: the backup then stays.
CString HoldOldContents(const char* path, const char* backupPath)
{
    CString held = CString(backupPath) + ".$$$";
    DeleteFile(held); // the remains of an interrupted save
    if (CreateHardLink(held, path) || CopyFile(path, held, FALSE))
        return held;
    DeleteFile(held);
    return CString();
}

} // namespace

BOOL SafeSaveFile(CFile& file, const char* path, const char* tempPath, UINT openFlags,
                  const std::function<void()>& write, const char* backupPath, CFileException* error)
{
    const CString temp = tempPath; // the caller's text may live in file
    if (!file.Open(temp, openFlags, error))
        return FALSE;
    try {
        write();
        FlushToDisk(file);
        file.Close();
    } catch (CFileException& e) {
        file.Abort();
        DeleteFile(temp);
        SetError(error, e.m_cause, e.m_lOsError, temp);
        return FALSE;
    } catch (...) {
        file.Abort();
        DeleteFile(temp);
        throw;
    }
    const CString held = backupPath ? HoldOldContents(path, backupPath) : CString();
    if (!MoveFileEx(temp, path, MOVEFILE_REPLACE_EXISTING)) {
        const DWORD cause = GetLastError();
        DeleteFile(temp);
        if (!held.IsEmpty())
            DeleteFile(held);
        SetLastError(cause);
        return Failed(error, path);
    }
    // The new contents stand; should the old ones not take the backup's name, the backup stays.
    if (!held.IsEmpty() && !MoveFileEx(held, backupPath, MOVEFILE_REPLACE_EXISTING))
        DeleteFile(held);
    if (!FlushFolderBuffers(path))
        return Failed(error, path);
    return TRUE;
}

// ---- CFileFaults

CFileFaults::CFileFaults() : m_pPrevious(g_pFileFaults)
{
    g_pFileFaults = this;
}

CFileFaults::~CFileFaults()
{
    g_pFileFaults = m_pPrevious;
}

int CFileFaults::WriteFault()
{
    CFileFaults* faults = g_pFileFaults;
    if (!faults || faults->m_nFailingWrite == 0 || ++faults->m_nWrites != faults->m_nFailingWrite)
        return 0;
    faults->m_nFailingWrite = 0;
    return ENOSPC;
}

int CFileFaults::FlushFault()
{
    CFileFaults* faults = g_pFileFaults;
    if (!faults || !faults->m_bFailFlush)
        return 0;
    faults->m_bFailFlush = FALSE;
    return EIO;
}

int CFileFaults::RenameFault()
{
    CFileFaults* faults = g_pFileFaults;
    if (!faults || !faults->m_bFailRename)
        return 0;
    faults->m_bFailRename = FALSE;
    return EIO;
}
