#pragma once
// The steps that every capture reader of the area documents shares: the text file opened for
// appending (with its header line first), the capture opened through the capture line reader, the
// progress in the status pane, and what follows the last article.
#include "core/Conversions.h"
#include "core/ShareFile.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "store/CaptureLineReader.h"

#include <string>

class CArticleDoc;

class CCaptureImport {
public:
    explicit CCaptureImport(CArticleDoc* pDoc);
    // Restores the status pane.
    ~CCaptureImport();
    CCaptureImport(const CCaptureImport&) = delete;
    CCaptureImport& operator=(const CCaptureImport&) = delete;

    // Writes the header line into an empty text file, opens the text file at its end and the
    // capture. When either cannot be opened, reports message 10018 (OK or Cancel: both end the
    // reader) and returns FALSE; nothing is taken in then.
    BOOL Open(const char* capturePath);

    // The capture's next line ("\n" at its end); FALSE at the end.
    BOOL ReadLine(CString& line) { return m_Reader.ReadLine(line); }
    BOOL IsMarkerLine() const { return m_Reader.IsMarkerLine(); }
    // A record marker's "YYYYMMDDhhmmss" stamp as ParseTimeStamp14 reads it, the day's midnight
    // converted once for all the records of the day.
    CTime ParseStamp(const CString& stamp) { return m_Stamps.Parse(stamp); }

    // Appends one article's text (lines ending in "\n", stored with CR LF), and the record
    // separator when the document uses one. offset and the result: where the text lies and its
    // length, the separator not counted.
    DWORD AppendText(const CString& text, DWORD& offset);

    // Up to count bytes of the text file from offset, appended text included (a merge compares an
    // earlier record's text); the appending goes on at the end.
    std::string ReadStoredText(DWORD offset, UINT count);

    // One unit of the reader's count; every 10 show in the status pane.
    void CountUnit();

    // After the last article (the text written out first): every view redrawn, the document modified and saved when SaveOnUpdate
    // is on.
    void Finish();

    // The flags of a record that replaces an older copy of the same article: the new ones, with
    // the bits that g_wKeptRecordFlags names taken from the old record.
    static WORD MergeKeptFlags(WORD newFlags, WORD oldFlags);

    // Flags of a new record: the initial ones plus unread, plus new when the reader sets it, plus
    // text present when a text was stored.
    static constexpr WORD kUnread = 0x40;
    static constexpr WORD kNew = 0x08;
    static constexpr WORD kTextPresent = 0x01;

private:
    // The appended texts go out in large writes: one per line made the import a write and a seek
    // per line.
    void FlushText();

    CArticleDoc* m_pDoc;
    CShareFile m_TextFile;
    std::string m_strPendingText;
    DWORD m_dwTextEnd = 0; // the file's length before m_strPendingText
    CCaptureLineReader m_Reader;
    CStampTimes m_Stamps;
    CString m_strSavedStatus;
    BOOL m_bStatusSaved = FALSE;
    int m_nCount = 0;
};
