#pragma once
// The one way host output reaches the disk: capture files and the data files that the autopilots
// refresh, each mirrored into the two-machine journal WHATSNEW.OUT while the WhatsNew setting is on.
//
// Record marker lines ("/)$" + keyword + "(" ...) are written only through WriteMarkerLine. A line of
// host text that itself begins with "/)$" would open a forged record on import, so WriteString and
// Write put the escape prefix "/)!" in front of every host line that begins with "/)$" or "/)!";
// CCaptureLineReader takes one prefix off again.
#include "core/ShareFile.h"
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

// The three characters that open a record marker line, and the escape that keeps a host line that
// begins with them (or with the escape) from being one.
inline constexpr char kCaptureMarker[] = "/)$";
inline constexpr char kCaptureEscape[] = "/)!";
inline constexpr int kCaptureMarkerLength = 3;

class COutputFile : public CObject {
public:
    COutputFile() = default;
    // Closes an open file through Close, so the journal gets its end record.
    ~COutputFile() override;
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    // name is relative to the data folder ("NEW\NEW.NE$"). bAppend nonzero keeps the contents (a final
    // ^Z is removed) and writes at the end, creating a missing file; zero creates the file empty.
    // FALSE when the file or, with the journal on, WHATSNEW.OUT cannot be opened (then nothing stays
    // open), and for a name that is absolute or climbs out of the data folder.
    BOOL Open(LPCTSTR name, BOOL bAppend);
    // Host text as it stands (callers add "\n"); lines that begin with the marker are escaped.
    void WriteString(LPCTSTR text);
    // The same for bytes that may hold zeros (a decoded mail part).
    void Write(const void* buffer, UINT length);
    // One record marker line, written unescaped: line begins with "/)$"; a missing "\n" is added, and
    // a line end is put before it when the host text so far did not end its line.
    void WriteMarkerLine(LPCTSTR line);
    // The file is no capture (a board's guide or key list): from now until it is closed, host text
    // goes in as sent, without the escape, since no capture reader takes it off again.
    void SetPlainText() { m_bPlainText = TRUE; }
    // Everything written so far handed to the disk: FALSE when the data file or the journal
    // could not take it (a full disk), TRUE on a closed object.
    BOOL Flush();
    // Safe on a closed object.
    void Close();
    BOOL IsOpen() const { return m_bOpen; }

private:
    void WriteBoth(const void* buffer, UINT length);
    void WriteEscaped(const char* bytes, UINT length);
    void FlushPending();

    CTextFile m_DataFile;
    CTextFile m_JournalFile;
    BOOL m_bOpen = FALSE;
    BOOL m_bJournalOpen = FALSE;
    // Host text is at the start of a line; a start of line that could still become "/)$" or "/)!"
    // waits in m_strPending until the next bytes decide.
    BOOL m_bAtLineStart = TRUE;
    BOOL m_bPlainText = FALSE;
    CString m_strPending;
};
