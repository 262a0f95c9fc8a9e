#pragma once
// The line reader of every capture file. It reads the file's bytes as they are: CR LF ends a line, a
// ^Z anywhere (left by another program before more was appended) is dropped rather than taken for
// the end of the file, and the escape that COutputFile puts before a host line beginning with "/)$"
// is taken off, so that only the writer's own marker lines open records.
#include "core/ShareFile.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include <string>
#include <vector>

class CCaptureLineReader {
public:
    // Lines are read with this limit; a longer line comes in pieces, each but the last ending in "↓"
    // before its "\n", as CTextFile::ReadLine gives them. A piece after the first is never a marker.
    static constexpr int kMaxLineLength = 32000;

    CCaptureLineReader() = default;
    CCaptureLineReader(const CCaptureLineReader&) = delete;
    CCaptureLineReader& operator=(const CCaptureLineReader&) = delete;

    // Opens the capture through CTextFile in binary mode (mode adds to CFile::typeBinary; read only by
    // default): FALSE while a writer or another reader has the path open.
    BOOL Open(const char* path, UINT mode = CFile::modeRead);
    void Close() { m_File.Close(); }
    // The file, for its length and for emptying it once it is taken in (the reader reads ahead of
    // the lines it has returned).
    CTextFile& GetFile() { return m_File; }

    // The next line, ending in "\n" (CR LF as "\n", an escaped host line without its escape);
    // FALSE at the end of the file.
    BOOL ReadLine(CString& line);
    // The line last read is a record marker line of the writer ("/)$" at its start).
    BOOL IsMarkerLine() const { return m_bMarker; }

private:
    // A whole line within the buffer, with no ^Z and within the limit, taken in one copy: FALSE
    // leaves the line to the byte-by-byte reading.
    // line keeps its buffer from one line to the next.
    bool TakeWholeLine(CString& line);
    // The escape taken off, the marker noted; line holds the line with its "\n".
    BOOL FinishLine(CString& line);
    int NextByte();
    int PeekByte();

    CTextFile m_File;
    BOOL m_bMarker = FALSE;
    // The rest of a line that was cut into pieces is read next.
    BOOL m_bContinuation = FALSE;
    std::string m_carry; // bytes of a cut line beyond its piece
    std::vector<char> m_buffer;
    size_t m_position = 0;
};

// A record marker line "/)$" + keyword + "(" + fields: the keyword and the fields without the line
// end. FALSE for a line that is not one, or whose keyword is empty or not closed by "(".
BOOL ParseCaptureMarker(const char* line, CString& keyword, CString& fields);
