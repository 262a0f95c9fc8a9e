// The errno causes of CFileException and the throw helpers' payloads.
#include "platform/base/Exceptions.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

TEST(ExceptionsTest, OsErrorsMapToTheClassLibrarysCauses)
{
    // Several errors share one cause, for example ENOTDIR and ENAMETOOLONG both give badPath, so
    // the cause alone does not tell which error occurred. EIO and EINVAL have no cause of their
    // own here and come out as generic.
    struct Case {
        LONG error;
        int cause;
    } cases[] = {{ENOENT, CFileException::fileNotFound},
                 {ENOTDIR, CFileException::badPath},
                 {ENAMETOOLONG, CFileException::badPath},
                 {EMFILE, CFileException::tooManyOpenFiles},
                 {ENFILE, CFileException::tooManyOpenFiles},
                 {EACCES, CFileException::accessDenied},
                 {EPERM, CFileException::accessDenied},
                 {EROFS, CFileException::accessDenied},
                 {ENOSPC, CFileException::diskFull},
                 {EBADF, CFileException::invalidFile},
                 {EIO, CFileException::generic},
                 {EINVAL, CFileException::generic}};
    for (const Case& c : cases)
        EXPECT_EQ(CFileException::OsErrorToException(c.error), c.cause) << c.error;
}

TEST(ExceptionsTest, ThrowHelpersCarryCauseAndFile)
{
    try {
        AfxThrowArchiveException(CArchiveException::badSchema, "MAILDB.DAT");
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
        EXPECT_STREQ(e.m_strFileName, "MAILDB.DAT");
    }
    try {
        // The cause and the system's error are separate arguments, and both have to arrive
        // unchanged in the exception.
        AfxThrowFileException(CFileException::diskFull, ENOSPC, "a.txt");
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        EXPECT_EQ(e.m_lOsError, ENOSPC);
        EXPECT_STREQ(e.m_strFileName, "a.txt");
    }
    // EXPECT_THROW also accepts a class derived from the one named, so this line asks only for
    // some CException, while the next two name the specific class.
    EXPECT_THROW(AfxThrowMemoryException(), CException);
    EXPECT_THROW(AfxThrowNotSupportedException(), CNotSupportedException);
    EXPECT_THROW(AfxThrowUserException(), CUserException);
}

} // namespace
