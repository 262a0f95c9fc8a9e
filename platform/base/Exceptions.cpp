// The class library's exception helpers and the errno-to-cause mapping of CFileException.
#include "platform/base/Exceptions.h"

#include <cerrno>

void AfxThrowMemoryException()
{
    // Thrown as a temporary, so a handler has no exception object to delete.
    throw CMemoryException();
}

void AfxThrowNotSupportedException()
{
    throw CNotSupportedException();
}

void AfxThrowUserException()
{
    throw CUserException();
}

void AfxThrowArchiveException(int cause, const char* fileName)
{
    throw CArchiveException(cause, fileName);
}

void AfxThrowFileException(int cause, LONG osError, const char* fileName)
{
    throw CFileException(cause, osError, fileName);
}

// Several errno values share one cause, so the mapping cannot be reversed: EACCES, EPERM and EROFS
// all become accessDenied. m_lOsError is where the exact number can be kept.
int CFileException::OsErrorToException(LONG osError)
{
    switch (osError) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
        return accessDenied;
    case ENOSPC:
        return diskFull;
    case EBADF:
        return invalidFile;
    // Any errno not listed still counts as a failure, never as none.
    default:
        return generic;
    }
}
