#pragma once
// One stored mail read for display: which lines the reader sees, and the attachments (MIME parts,
// embedded uuencoded and BinHex files) that can be decoded into files. The stored text is never
// changed; lines are only marked hidden.
#include "mail/BinHexDecoder.h"
#include "platform/base/CFile.h"
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include "platform/base/Types.h"
#include <memory>
#include <vector>

class CMimeMessage : public CObject {
public:
    CMimeMessage();

    // Reads length bytes from offset (fewer when the file ends first) and parses them. TRUE.
    BOOL Parse(CFile& file, DWORD offset, DWORD length);
    // Writes the decoded attachment to path; FALSE after a message when it cannot.
    BOOL DecodePart(int index, const char* path);

    const CString& GetDisplayText() const { return m_strDisplayText; }
    int GetAttachmentCount() const { return m_attachmentNames.GetSize(); }
    const CString& GetAttachmentName(int index) const { return m_attachmentNames.GetData()[index]; }
    const CString& GetAttachmentExtension(int index) const { return m_attachmentExtensions.GetData()[index]; }
    const CString& GetAttachmentEncoding(int index) const { return m_attachmentEncodings.GetData()[index]; }
    int GetAttachmentFirstLine(int index) const { return int(m_attachmentFirstLines[index]); }
    int GetAttachmentEndLine(int index) const { return int(m_attachmentEndLines[index]); }
    int GetLineCount() const { return m_lineStarts.GetSize(); }
    BOOL IsLineHidden(int line) const { return m_hidden[line] != 0; }
    MailLines GetLines() const { return MailLines{m_pSource.get(), m_dwSourceLength, m_lineStarts, m_lineLengths}; }

    // The text after the last "\" or "/", made safe for the disk; empty stays empty.
    static CString SanitizeFileName(const CString& name);

private:
    struct PartHeader {
        CString type, subtype, charset, name, boundary, encoding;
        int bodyStart = 0; // the line after the empty line that ends the header
    };

    static constexpr DWORD kReadPieceBytes = 256 * 1024;
    void IndexLines(const std::vector<DWORD>& feeds);
    void ParseHeaders();
    BOOL GetHeaderField(int line, int last, CString& field) const;
    BOOL ParsePartHeader(int first, int last, PartHeader& header) const;
    void ParseContentType(int first, int last, int depth);
    void SplitMultipart(int first, int last, CString boundary, int depth);
    int NextDelimiterLine(int from, int last, const CString& delimiter, const CString* closing,
                          bool& closed) const;
    CString DetectBoundary(int first) const;
    void ScanEmbeddedFiles(int first);
    BOOL ScanUuencodedBody(int beginLine, int& endLine);
    void AddAttachment(int first, int end, const CString& name, const CString& extension,
                       const CString& encoding, BOOL dropFinalLineEnd);
    void HideLines(int first, int last);
    // The first line from from on that is shown (hidden, when shown is FALSE); the count for none.
    int NextLine(int from, BOOL shown) const;
    void BuildDisplayText();

    // Line access: the bytes of a line and its length without the line end.
    const char* LineText(int line) const;
    int LineLength(int line) const { return int(m_lineLengths[line]); }
    int ContentLength(int line) const;
    BOOL IsEmptyLine(int line) const { return ContentLength(line) == 0 && LineLength(line) > 0; }
    BOOL LineStartsWith(int line, const char* prefix, BOOL ignoreCase = FALSE) const;
    BOOL LineEquals(int line, const CString& text) const;
    // The line as the uudecoding reader sees it: empty while hidden lines are skipped.
    CString UuLine(int line) const;

    BOOL CopyLines(int index, CFile& out);
    BOOL DecodeQuotedPrintable(int index, CFile& out);
    BOOL DecodeBase64(int index, CFile& out);
    BOOL DecodeUuencode(int index, CFile& out);

    // The stored text as read; not a string, whose making would first fill it with zeros.
    std::unique_ptr<char[]> m_pSource;
    DWORD m_dwSourceLength = 0;
    CString m_strDisplayText;
    CDWordArray m_lineStarts;
    CDWordArray m_lineLengths;
    CByteArray m_hidden;
    std::vector<int> m_dashLines; // lines beginning with '-', in order
    DWORD m_nAttachments = 0;
    CDWordArray m_attachmentFirstLines;
    CDWordArray m_attachmentEndLines;
    CStringArray m_attachmentNames;
    CStringArray m_attachmentExtensions;
    CStringArray m_attachmentEncodings;
    CByteArray m_dropFinalLineEnd;
    DWORD m_bSkipHiddenLines = FALSE;
};

// The parameters of a field "Content-Type: type/subtype; ..." (type and subtype lower-cased);
// FALSE for any other field or one without its subtype.
BOOL ParseContentTypeField(const CString& field, CString& type, CString& subtype, CString& charset,
                           CString& name, CString& boundary);
BOOL ParseTransferEncodingField(const CString& field, CString& encoding);
BOOL ParseDispositionField(const CString& field, CString& name);
