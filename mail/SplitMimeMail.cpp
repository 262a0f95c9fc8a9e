/*
 * Cuts one mail file into numbered message/partial files. SplitMimeMail first sorts the lines into
 * headers repeated in every part (outer), headers of the original content (inner) and body lines,
 * then settles at which body line each part starts, and last has WritePart produce the files. The
 * first part carries inner at the top of its body, so joining the bodies in order gives back the
 * original content. A failed write removes the parts made so far.
 */
#include "mail/SplitMimeMail.h"

#include "core/ShareFile.h"
#include "mail/MailEncoders.h"
#include "platform/base/CString.h"
#include "platform/base/CTime.h"
#include "platform/base/Collections.h"
#include "platform/os/Clock.h"
#include "platform/win/CWinApp.h"

#include <cstring>
#include <vector>

namespace {

// Room for the part's own headers (the message/partial lines and the part number).
constexpr DWORD kPartHeaderReserve = 2048;
// Below this much room for body lines a split is pointless.
constexpr DWORD kLeastBodyRoom = 1000;
constexpr const char* kSubjectMarker = "=[$$/$$]";

bool IsInnerHeader(const CString& line)
{
    // These headers belong to the content being split, so they go into the first part's body and
    // not among the headers every part repeats.
    return LineBeginsWithNoCase(line, "Content-") || LineBeginsWithNoCase(line, "Message-ID") ||
           LineBeginsWithNoCase(line, "Encrypted") || LineBeginsWithNoCase(line, "MIME-Version");
}

bool IsContinuation(const CString& line)
{
    return !line.IsEmpty() && (line[0] == ' ' || line[0] == '\t');
}

DWORD LinesSize(const CStringArray& lines)
{
    DWORD size = 0;
    for (int i = 0; i < lines.GetSize(); ++i)
        size += DWORD(lines[i].GetLength()) + 2;
    return size;
}

// The parts go beside the mail: its path up to the last separator, as FileNamePart cuts it.
CString FolderOf(const CString& path)
{
    return path.Left(path.GetLength() - CMailEncoder::FileNamePart(path).GetLength());
}

CString MakeMessageId(int callCount, const char* userId)
{
    CString domain = kDefaultMailDomain;
    if (CWinApp* app = AfxGetApp())
        domain = app->GetProfileString(kMailDomainSection, kMailDomainEntry, kDefaultMailDomain);
    if (domain.IsEmpty())
        domain = kDefaultMailDomain;
    CString id;
    // Tick count, call count and time make 24 hex digits; the call count keeps two splits within
    // one tick apart. All parts of one split must share this id, or the receiver cannot match
    // them.
    id.Format("%08lX%08lX%08lX.%s", GetTickCount(), DWORD(callCount),
              DWORD(CTime::GetCurrentTime().GetTime()), userId);
    return id + "@" + domain;
}

BOOL WritePart(const CString& partPath, const CStringArray& outer, const CStringArray* inner,
               const CStringArray& body, int first, int end, int number, int total, const CString& messageId)
{
    CShareStdioFile file;
    if (!file.Open(partPath, CFile::modeCreate | CFile::modeWrite | CFile::typeText))
        return FALSE;
    const auto put = [&](const CString& line) {
        file.WriteString(line);
        file.WriteString("\n");
    };
    try {
        CString partNumber;
        partNumber.Format(" [%d/%d]", number, total);
        // In part 2 of 5 the marker becomes " [2/5]"; its leading blank makes the line a
        // continuation of the Subject header.
        for (int i = 0; i < outer.GetSize(); ++i)
            put(outer[i] == kSubjectMarker ? partNumber : outer[i]);
        CString partial;
        partial.Format("Content-Type: message/partial; number=%d; total=%d;", number, total);
        put(partial);
        put(" id=\"" + messageId + "\"");
        put("");
        if (inner) {
            for (int i = 0; i < inner->GetSize(); ++i)
                put((*inner)[i]);
            put("");
        }
        for (int i = first; i < end; ++i)
            put(body[i]);
        file.Close();
    } catch (CFileException&) {
        file.Abort();
        return FALSE;
    }
    return TRUE;
}

} // namespace

int SplitMimeMail(const char* path, DWORD partSize, const char* userId)
{
    static int s_callCount = 0;
    ++s_callCount;
    const CString folder = FolderOf(path);

    CStringArray outer, inner, body;
    {
        CShareStdioFile file;
        if (!file.Open(path, CFile::modeRead | CFile::typeText))
            return -1;
        try {
            // The reserve counts here too: a file of 60000 bytes needs a partSize of at least
            // 62048 to go unsplit.
            if (file.GetLength() + kPartHeaderReserve <= partSize)
                return 0;
            CString line;
            CStringArray* current = &outer;
            bool inSubject = false;
            bool inHeader = true;
            while (file.ReadString(line)) {
                if (!inHeader) {
                    body.Add(line);
                    continue;
                }
                // A subject may be folded over several lines, so the marker waits for the first
                // line that does not continue it, which may also be the blank line ending the
                // header.
                if (inSubject && !IsContinuation(line)) {
                    outer.Add(kSubjectMarker);
                    inSubject = false;
                }
                if (line.IsEmpty()) {
                    inHeader = false;
                    continue;
                }
                if (!IsContinuation(line)) {
                    // A continuation line skips this choice and follows its header into the same
                    // array.
                    current = IsInnerHeader(line) ? &inner : &outer;
                    inSubject = LineBeginsWithNoCase(line, "Subject");
                }
                current->Add(line);
            }
            // The file may end right after the subject, with no further line to trigger the marker
            // in the loop.
            if (inSubject)
                outer.Add(kSubjectMarker);
            // The mail's own MIME-Version went to inner, so the parts get one of their own.
            outer.Add("MIME-Version: 1.0");
        } catch (CFileException&) {
            return -1;
        }
    }

    // Every part boundary is settled before anything is written.
    const DWORD outerSize = LinesSize(outer) + kPartHeaderReserve;
    std::vector<int> starts{0};
    // Only the first part carries inner. With partSize 64000, 1000 bytes of outer and 200 of
    // inner, budget starts at 1000 + 2048 + 200 = 3248, which leaves 60752 bytes for body lines.
    DWORD budget = outerSize + LinesSize(inner);
    if (budget + kLeastBodyRoom >= partSize)
        return -1;
    for (int i = 0; i < body.GetSize(); ++i) {
        const DWORD lineSize = DWORD(body[i].GetLength()) + 2;
        if (budget + lineSize <= partSize) {
            budget += lineSize;
            continue;
        }
        // Line i no longer fits and opens the next part, whose budget begins with that line and
        // the repeated headers.
        starts.push_back(i);
        budget = lineSize + outerSize;
        // A body line so long that it leaves 1000 bytes or less in its new part ends the attempt.
        if (budget + kLeastBodyRoom >= partSize)
            return -1;
    }
    const int total = int(starts.size());

    const CString messageId = MakeMessageId(s_callCount, userId);
    CStringArray written;
    for (int n = 0; n < total; ++n) {
        CString name;
        name.Format("$$EML%03d.EML", n + 1);
        const CString partPath = folder + name;
        // end is exclusive: the first line of the next part, or the size of the body for the last
        // part.
        const int end = n + 1 < total ? starts[size_t(n) + 1] : body.GetSize();
        if (!WritePart(partPath, outer, n == 0 ? &inner : nullptr, body, starts[size_t(n)], end, n + 1, total,
                       messageId)) {
            // The caller sends the mail whole then; half a set of parts must not stay behind.
            for (int i = 0; i < written.GetSize(); ++i)
                DeleteOrTruncateFile(written[i]);
            // The failed part is not in written yet, so it is removed separately.
            DeleteOrTruncateFile(partPath);
            return -1;
        }
        written.Add(partPath);
    }
    return total;
}
