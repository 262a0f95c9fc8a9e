#pragma once
// Copies a MIME mail received as a file (7-bit ISO-2022-JP, folded headers with encoded words)
// into the mail capture in the form the store keeps: one Shift-JIS line per header, the words
// decoded, the bodies otherwise unchanged, through every level of nested multiparts.
#include "core/ShareFile.h"
#include "comm/kanji/JIStoShiftJIS.h"
#include "platform/base/CFile.h"
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <memory>
#include <string>

class COutputFile;

class CMimeMultipartReader : public CObject {
public:
    CMimeMultipartReader();
    ~CMimeMultipartReader() override;
    CMimeMultipartReader(const CMimeMultipartReader&) = delete;
    CMimeMultipartReader& operator=(const CMimeMultipartReader&) = delete;

    // FALSE when the file cannot be opened as text; otherwise TRUE once all of it is written.
    BOOL ReadFile(const char* path, COutputFile* output);

    // The boundary of a "Content-Type: multipart/...; boundary=..." header; empty for any other.
    static CString GetMultipartBoundary(const CString& header);
    // Encoded words replaced by their bytes, each followed by ESC ( J and SI so that the text
    // after it is single-byte again; anything that does not decode stays as it is.
    static CString DecodeHeaderWords(const CString& header);

private:
    // 1 when the enclosing multipart has another part, 0 otherwise.
    int ProcessEntity(const CString& boundary, int depth);
    static BOOL DecodeEncodedWord(const CString& header, int& position, std::string& bytes);
    void WriteConvertedLine(const CString& line);

    CShareStdioFile m_file;
    COutputFile* m_pOutput = nullptr;
    std::unique_ptr<CJIStoShiftJIS> m_pFilter;
    int m_bKanaShift = 0;
};
