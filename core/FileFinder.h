#pragma once
// A directory search by a path pattern with wildcards. Every matching entry comes back, "." and
// ".." and folders included.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/FindFile.h"

class CFileFinder : public CObject {
public:
    explicit CFileFinder(const char* pattern);
    ~CFileFinder() override;
    CFileFinder(const CFileFinder&) = delete;
    CFileFinder& operator=(const CFileFinder&) = delete;

    // The name (without folder) of the first match; FALSE, with the name empty, when none.
    BOOL FindFirst(CString& name);
    // The next match; FALSE, with the name empty, at the end.
    BOOL FindNext(CString& name);

private:
    void CloseSearch();

    CString m_strPattern;
    WIN32_FIND_DATA m_findData;
    HANDLE m_hFind = INVALID_HANDLE_VALUE;
    BOOL m_bOpen = FALSE;
};
