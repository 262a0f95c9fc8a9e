#pragma once
// Internet mails that arrive cut into message/partial fragments: recognising a fragment in the
// stored layout (title line, host header block, Internet headers, body) and joining the fragment
// files of a folder back into whole mails.
#include "platform/base/CFile.h"
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Collections.h"
#include "platform/base/Types.h"

// The fragments of one mail found so far: the same id from the same sender.
class CFragmentGroup : public CObject {
public:
    CString m_strId;
    // The title line's sender columns: an id is chosen by each sender's mailer, so two senders may
    // use the same one.
    CString m_strSender;
    int m_nTotal = 0; // 0 until a fragment gives a total above 0
    // File names by part number; index 0 and missing parts stay empty.
    CStringArray m_fileNames;
};

// The title line's columns 0-20 hold the sender.
inline constexpr int kTitleSenderWidth = 21;
// The last columns of a 73-column title line are the mail's key on the host.
inline constexpr int kTitleLineLength = 73;
inline constexpr int kMailKeyLength = 8;
inline constexpr int kMaxFragmentNumber = 4096;

// "Content-Type: message/partial; number=..; total=..; id=.." with an id, a number in 1..4096
// and a total of at most 4096.
BOOL ParsePartialField(const CString& header, int& number, int& total, CString& id);
// Reads the stored mail that begins at offset (its title line). sender, when given, gets the
// title line's sender columns without trailing blanks.
BOOL ParseMessagePartial(CStdioFile& file, DWORD offset, int& number, int& total, CString& id,
                         CString* sender = nullptr);
BOOL ReadMessagePartialFile(const char* path, int& number, int& total, CString& id,
                            CString* sender = nullptr);
// Joins every complete group of "*.FRG" files in the folder into a "$$nnnnnn.EML" (or, for a
// fragment of a larger mail, ".FRG") and deletes its fragments. TRUE when any mail was joined.
BOOL JoinFragments(const char* folder);
