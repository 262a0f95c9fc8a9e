/*
 * Gives each kind of failure its own type under one base derived from std::exception, so a single
 * handler can take them all or pick one. Archive and file exceptions also carry a cause and a file
 * name, and file exceptions the system's error number. The AfxThrow functions build and throw
 * them.
 */
#pragma once
// The class library's exceptions. They are thrown by value and caught by reference.
#include "platform/base/CString.h"
#include <exception>

class CException : public std::exception {
public:
    const char* what() const noexcept override { return "CException"; }
};

class CMemoryException : public CException {
public:
    const char* what() const noexcept override { return "CMemoryException"; }
};

class CNotSupportedException : public CException {
public:
    const char* what() const noexcept override { return "CNotSupportedException"; }
};

class CUserException : public CException {
public:
    const char* what() const noexcept override { return "CUserException"; }
};

class CArchiveException : public CException {
public:
    // Causes are numbered from 0 within each class, so they mean something only together with the
    // exception's type: endOfFile is 3 here and 14 in CFileException.
    enum { none, generic, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
    explicit CArchiveException(int cause = none, const char* fileName = nullptr)
        : m_cause(cause), m_strFileName(fileName)
    {
    }
    const char* what() const noexcept override { return "CArchiveException"; }
    int m_cause;
    CString m_strFileName;
};

class CFileException : public CException {
public:
    enum {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };
    explicit CFileException(int cause = none, LONG osError = -1, const char* fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
    {
    }
    const char* what() const noexcept override { return "CFileException"; }
    // Maps a POSIX errno to the cause the class library would report.
    static int OsErrorToException(LONG osError);
    int m_cause;
    // Stays -1 when the thrower passed no system error.
    LONG m_lOsError;
    CString m_strFileName;
};

// Being noreturn, these can end a function that returns a value, as the list's NewNode does.
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowArchiveException(int cause, const char* fileName = nullptr);
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, const char* fileName = nullptr);
