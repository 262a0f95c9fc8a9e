#pragma once
// The data files of the data folder: one object per file through the class library's archive,
// one previous generation kept under the extension ".OLD", and the messages that name the file
// and what it holds.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include <functional>

class CFile;

// The text of messageId, the path and, when contentId is not 0, the content text.
CString BuildDataFileMessage(UINT messageId, const char* path, UINT contentId);

// The path of a data file of the data folder.
// Loading: the file, its ".OLD" copy (after asking) or an empty path (do not load).
// Saving, for a file written in place: a usable present file becomes the ".OLD" copy, unless it was
// found damaged in this run; the result is the file's path. (CDataFileSave keeps the same rule.)
CString& ResolveDataFilePath(CString& path, const char* name, BOOL save, UINT contentId);

// Loads (mode 0) or saves (any other mode) the object from or to the named file of the data folder.
// TRUE when its Serialize ran. An archive exception reaches the caller; a load that meets one leaves
// the object as it was when its class can be created dynamically.
BOOL SerializeDataFile(const char* name, int mode, CObject* object, UINT contentId);

// Saving in two steps, so that an interrupted save loses nothing: the new generation is written to
// a temporary file beside the data file, and only a complete one replaces it. Until Commit succeeds
// the data file and its ".OLD" copy stay as they were; the destructor removes a temporary file that
// was not committed.
class CDataFileSave {
public:
    explicit CDataFileSave(const char* name);
    ~CDataFileSave();
    CDataFileSave(const CDataFileSave&) = delete;
    CDataFileSave& operator=(const CDataFileSave&) = delete;

    // Makes the temporary file ready to be opened with modeCreate: a leftover is removed, and a file
    // that holds passwords is created owner-only before anything is written to it.
    BOOL PrepareTempFile();
    const CString& GetTempPath() const { return m_strTempPath; }
    // The data file itself (what messages name).
    const CString& GetPath() const { return m_strPath; }
    // Opens file on the temporary file (openFlags with modeCreate: prepared first), lets write fill
    // it and puts it in the data file's place, the present file becoming ".OLD" by the save rules,
    // each step on the disk before the next. FALSE when it failed: both generations stay as they
    // were and the temporary file is gone.
    BOOL Save(CFile& file, UINT openFlags, const std::function<void()>& write);
    // Save for a temporary file that is complete and closed already.
    BOOL Commit();
    // The data file's message for a save that failed (10123 and the path); FALSE.
    BOOL ReportFailedSave() const;

private:
    CString m_strName;
    CString m_strPath;
    CString m_strTempPath;
    BOOL m_bPrivate;
};

// Files whose loading met a damaged archive in this run. Their ".OLD" copy is the last data known to
// be good, so no save of this run moves them over it.
void MarkDataFileDamaged(const char* path);
BOOL IsDataFileDamaged(const char* path);
