#pragma once
// The encoders that turn a mail prepared offline (TO:, SUB: and FROM: lines, then the body, plus
// attachment files) into the lines uploaded to the host's mail service: an Internet mail in MIME
// form, or the text unchanged with the files uuencoded behind it.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include "platform/base/Types.h"

#include <cstring>
#include <memory>
#include <vector>

// An ASCII keyword at the start of a mail line, letters in either case (a lead byte never matches).
inline bool LineBeginsWithNoCase(const CString& line, const char* keyword)
{
    const int n = int(std::strlen(keyword));
    return line.GetLength() >= n && line.Left(n).CompareNoCase(keyword) == 0;
}

class CMailEncoder : public CObject {
public:
    ~CMailEncoder() override = default;
    virtual BOOL Prepare(const CString& text, const CStringList& attachments, CString& errorText) = 0;
    virtual BOOL Encode(CStringArray& lines, BOOL localForm, CString& errorText) = 0;

    // The next line from cursor (LF, CR or CR LF ends it; the cursor moves past it); FALSE at the
    // end of the text. A Ctrl-Z that ends the text without a line end is dropped.
    static BOOL GetNextTextLine(const char*& cursor, CString& line);
    // The text after the last "/", ":" or "\" of the path, so that no local folder goes out with
    // a file; the whole path when it holds none.
    static CString FileNamePart(const CString& path);
};

class CMimeMailEncoder : public CMailEncoder {
public:
    CMimeMailEncoder(const char* userId, BOOL splitAllowed);
    ~CMimeMailEncoder() override;

    BOOL Prepare(const CString& text, const CStringList& attachments, CString& errorText) override;
    BOOL Encode(CStringArray& lines, BOOL localForm, CString& errorText) override;
    CString GetSubject() const { return m_strSubject; }

private:
    BOOL ParseHeaderLines(const CString& text);
    void ParseAddressList(const CString& list);
    void AddAddress(const CString& item);
    BOOL ReadAddressGroup(const CString& name, CStringArray& members) const;
    static CString ConvertAddress(const CString& item);
    void MakeBoundary();
    BOOL AddAttachment(const CString& path);
    void AddTextPart(CStringArray& lines, BOOL localForm) const;
    // FALSE with the message in the error text when a running size is too large to send.
    BOOL CheckSize(DWORD size, bool atLimit);

    CString m_strError;
    CStringArray m_headerLines;
    CString m_strSenderName;
    CStringArray m_destinations;
    CString m_strSubject;
    CStringArray m_bodyLines;
    BOOL m_bDoubleByte = FALSE;
    CString m_strBoundary;
    BOOL m_bSplitAllowed;
    std::vector<std::unique_ptr<CStringArray>> m_attachmentLines;
    CStringArray m_attachmentNames;
    CString m_strUserId;
};

class CUuencodeMailEncoder : public CMailEncoder {
public:
    CUuencodeMailEncoder() = default;

    BOOL Prepare(const CString& text, const CStringList& attachments, CString& errorText) override;
    // The form flag makes no difference: the text goes as it is.
    BOOL Encode(CStringArray& lines, BOOL localForm, CString& errorText) override;

private:
    BOOL UuencodeFile(const CString& path, CStringArray& lines, CString& errorText) const;

    CString m_strText;
    CStringList m_attachments;
};

// The host takes no mail above these sizes (the uuencode limits are the host's text-mail ones).
inline constexpr DWORD kMimeMailServiceLimit = 1048576;
inline constexpr DWORD kMimeMailProgramLimit = 3145728;
inline constexpr DWORD kUuencodeFileLimit = 135000;
inline constexpr int kUuencodeMailLineLimit = 3000;
