#pragma once
// The mail capture MAIL\<ID>.NE$ as the receiving autopilots write it: marker lines and host lines
// through COutputFile, and whether everything written so far has reached the disk. A failed write
// is remembered instead of thrown, so that a mail whose record was lost is not deleted on the host.
#include "platform/base/Exceptions.h"
#include "store/OutputFile.h"

class CMailCapture {
public:
    COutputFile& File() { return m_file; }
    BOOL IsOpen() const { return m_file.IsOpen(); }
    // "/)$" + keyword + "(" + stamp, as a record's first line.
    void Marker(const CString& keyword, const CString& stamp);
    // A host line (or one of the program's lines inside a record): the text and "\n".
    void Line(const CString& text);
    // Runs a writer of the capture (the multipart reader) with the failure caught; its result, or
    // FALSE when it failed writing.
    template <class F> BOOL Run(F&& write)
    {
        try {
            return write(m_file);
        } catch (CException&) {
            m_bFailed = TRUE;
            return FALSE;
        }
    }
    // TRUE when no write failed and the file took everything written so far.
    BOOL Flush();
    BOOL Failed() const { return m_bFailed; }
    void Close();

private:
    COutputFile m_file;
    BOOL m_bFailed = FALSE;
};
