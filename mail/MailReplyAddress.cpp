// Who a stored mail is from (or went to), where a reply goes, its subject and the ID that received
// it, read from the entry's title line and the host's header block.
#include "mail/MailDoc.h"

#include "app/QuilvexApp.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "mail/WhosWhoList.h"
#include <cstring>

namespace {

// Entries with less text than this are refused before a line is read, in the two branches that
// rely on fixed lines.
constexpr DWORD kMinimumEntry = 76;
constexpr char kForwardLine[] = "回送：";
constexpr char kBinarySender[] = "送信元：";
// Bounds the search for From and Reply-To, so a long gateway mail is not read through.
constexpr int kMaxGatewayLines = 5;

BOOL Begins(const CString& line, const char* prefix)
{
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

BOOL IsOtherNetwork(const CString& address)
{
    return Begins(address, "PCV>") || Begins(address, "CIS>") || Begins(address, "NTT>");
}

// Reads the entry's lines, counting what is left of its text.
class CEntryLines {
public:
    // m_remaining is signed and 64 bits wide because a line that runs beyond the entry takes it
    // below zero, which is what ReadFixed tests.
    CEntryLines(CTextFile& file, const MailIndexRecord& record) : m_file(file), m_remaining(LONGLONG(record.dwTextLength))
    {
        m_file.Seek(LONG(record.dwTextOffset), CFile::begin);
    }
    // The next line without its line end; FALSE at the end of the file.
    BOOL Read(CString& line)
    {
        CString raw;
        if (!m_file.ReadLine(raw, CArticleDoc::kMaxLineLength))
            return FALSE;
        m_remaining -= raw.GetLength() + 1; // CR LF in the file
        line = StripLineEnds(raw);
        return TRUE;
    }
    // A fixed first line: FALSE as well when it lies beyond the entry.
    BOOL ReadFixed(CString& line) { return Read(line) && m_remaining >= 0; }
    // Strictly above zero: an entry used up exactly has no further line, while ReadFixed still
    // accepts zero because its line may be the entry's last.
    BOOL HasMore() const { return m_remaining > 0; }

private:
    CTextFile& m_file;
    LONGLONG m_remaining;
};

// "Name <address>" or "address (name)".
void SplitAddress(CString& address, CString& name)
{
    // The last "<" counts, so one inside the name does no harm. "Sales <a@b>" gives the name
    // "Sales" and the address "a@b"; text in neither form leaves both strings as they were.
    const int lt = address.ReverseFind('<');
    const int gt = lt >= 0 ? address.Find('>', lt + 1) : -1;
    if (lt >= 0 && gt > lt) {
        name = TrimRightBlanks(address.Left(lt));
        address = address.Mid(lt + 1, gt - lt - 1);
        return;
    }
    // A parenthesis counts only after a blank. In "a@b (Sales)" the blank is at 3, "(" at 4 and
    // ")" at 10, so the name is "Sales" and the address "a@b"; "a(b)@c" stays whole.
    int blank = -1;
    for (int i = 0; i < address.GetLength(); ++i)
        if (address[i] == ' ' || address[i] == '\t') {
            blank = i;
            break;
        }
    const int open = blank >= 0 ? address.Find('(', blank) : -1;
    const int close = address.ReverseFind(')');
    if (open >= 0 && close > open) {
        name = TrimRightBlanks(address.Mid(open + 1, close - open - 1));
        address = TrimRightBlanks(address.Left(open));
    }
}

// Quotes go only as a pair around the whole name, and a bare pair with nothing between them is
// kept.
void RemoveQuotes(CString& name)
{
    const int n = name.GetLength();
    if (n > 2 && name[0] == '"' && name[n - 1] == '"')
        name = name.Mid(1, n - 2);
}

// Cuts fixed byte columns out of the host's second and third header lines. A line too short for a
// column leaves the caller's value untouched.
void ReadHostAddress(const CString h1, const CString& h2, CString& address, CString& name, CString& subject)
{
    // The position of the subject label in the third line tells the two layouts apart, and with it
    // the columns of the address and the name in the second.
    const BOOL layoutB = h2.GetLength() >= 10 && h2.Mid(6, 4) == "題名";
    if (layoutB) {
        if (h1.GetLength() > 24)
            address = TrimRightBlanks(h1.Mid(24, 34));
        if (h1.GetLength() > 6)
            name = TrimRightBlanks(h1.Mid(6, 16));
        if (h2.GetLength() > 12)
            subject = h2.Mid(12);
        return;
    }
    if (h1.GetLength() > 22) {
        address = h1.Mid(22);
        if (IsOtherNetwork(address)) {
            // The address ends at the first ASCII blank; a double-byte blank is looked for only
            // when there is none.
            int cut = address.Find(' ');
            if (cut < 0)
                cut = address.Find("　");
            if (cut >= 0)
                address = address.Left(cut);
        } else if (Begins(address, "CCM:")) {
            // Only the prefix is kept here; ReadGatewaySender fills in the address from the header
            // lines that follow.
            address = "CCM:";
        } else {
            // Anything else is cut to 8 bytes, the width the ID in a forward line is read with.
            address = address.Left(8);
        }
    }
    // The name fills bytes 4 to 19, hence at least 20 bytes.
    if (h1.GetLength() >= 20)
        name = TrimRightBlanks(h1.Mid(4, 16));
    if (h2.GetLength() > 10)
        subject = h2.Mid(10);
}

// The real sender of a gateway mail from the Internet header lines that follow the host's block.
void ReadGatewaySender(CEntryLines& lines, const CString& prefix, int mode, CString& address, CString& name)
{
    // Mode 1 lets a Reply-To replace a From already taken; other modes look at From alone. The
    // name survives when Reply-To has none: From "Sales <a@x>", then Reply-To "b@x", gives the
    // address "INET:b@x" and the name "Sales".
    BOOL fromTaken = FALSE, replyTaken = FALSE;
    CString line;
    for (int n = 0; n < kMaxGatewayLines && lines.HasMore() && lines.Read(line); ++n) {
        BOOL taken = FALSE, isReplyTo = FALSE;
        if (Begins(line, "From: ") && !fromTaken && !replyTaken) {
            address = line.Mid(6);
            fromTaken = taken = TRUE;
        } else if (mode == 1 && Begins(line, "Reply-To: ") && !replyTaken) {
            address = line.Mid(10);
            replyTaken = taken = isReplyTo = TRUE;
        }
        if (taken) {
            SplitAddress(address, name);
            // The prefix goes on after the split, since the split would otherwise leave it in the
            // name of a "Name <address>" line.
            address = prefix + address;
            RemoveQuotes(name);
        }
        if (isReplyTo)
            break;
    }
}

} // namespace

// The record's flags choose one of four layouts: list lines without text, sent mail, kinds without
// a header, and mail with the host's header block. FALSE means the entry was too short or could
// not be read. Pass address, name and subject in empty: sent mail appends to address and never
// sets subject, and the other branches may leave them alone.
BOOL CMailDoc::ParseMailReplyAddress(CString& address, CString& name, CString& subject, CString& ownerId,
                                     CTextFile& file, const MailIndexRecord& record, int mode)
{
    // The default owner; only a forward line in the host's block replaces it.
    ownerId = GetUserID();
    CEntryLines lines(file, record);
    CString title, line2, line3;
    if (!(record.wFlags & kTextPresent)) {
        if (record.dwTextLength < kMinimumEntry || !lines.ReadFixed(title) || !lines.ReadFixed(line2) ||
            !lines.ReadFixed(line3))
            return FALSE;
        address = line2.GetLength() > 28 ? TrimRightBlanks(line2.Mid(28, 33)) : CString();
        name = line2.GetLength() > 6 ? TrimRightBlanks(line2.Mid(6, 16)) : CString();
        if (IsGatewayName(name, FALSE)) {
            address = "INET:" + address;
        } else if (!name.IsEmpty()) {
            // Only a gateway's list line has the address in its name column; any other has the
            // sender's ID (or address) in the sender column, and there a reply goes.
            const CString senderName = address;
            // Cut from the line again with 21 bytes, because name holds only 16 and would shorten
            // a longer address.
            address = TrimRightBlanks(line2.Mid(6, 21));
            name = senderName;
        }
        if (line3.GetLength() > 6)
            subject = TrimRightBlanks(line3.Mid(6));
    } else if (record.wKind & kMailSent) {
        if (!lines.Read(title))
            return FALSE;
        name = TrimRightBlanks(title.Left(16));
        // Set when a line ends in a comma; the next line is then taken whole, without looking for
        // a keyword.
        BOOL continuation = FALSE;
        CString line;
        // Stops at the first line that is neither a known keyword nor a continuation, so the body
        // is not searched for "TO:". Two lines "TO:a" and "TO:b" give "a,b".
        while (lines.HasMore() && lines.Read(line)) {
            CString taken;
            if (continuation)
                taken = line;
            else if (Begins(line, "TO:"))
                taken = line.Mid(3);
            else if (Begins(line, "SUB:") || Begins(line, "CC:") || Begins(line, "FROM:") || Begins(line, "SDATE:"))
                continue;
            else
                break;
            if (!address.IsEmpty())
                address += ",";
            address += taken;
            continuation = EndsWith(line, ",");
        }
    } else if (record.wKind & kKindsWithoutHeader) {
        if (record.dwTextLength < kMinimumEntry || !lines.ReadFixed(title) || !lines.ReadFixed(line2))
            return FALSE;
        // Without the sender label the output strings stay as passed, and the call still succeeds.
        if (Begins(line2, kBinarySender)) {
            address = TrimRightBlanks(line2.Mid(int(std::strlen(kBinarySender))));
            name = TrimRightBlanks(title.Left(16));
            subject = title.GetLength() > 25 ? TrimRightBlanks(title.Mid(25, 40)) : CString();
        }
    } else {
        if (!lines.Read(title))
            return FALSE;
        CString header[4];
        int count = 0;
        CString line;
        // Collects four header lines. Forward lines are not counted, and are recognised only until
        // two header lines are stored.
        while (count < 4 && lines.HasMore() && lines.Read(line)) {
            if (count < 2 && Begins(line, kForwardLine)) {
                // The label takes 6 bytes and the ID 8, hence 14.
                if (line.GetLength() >= 14)
                    ownerId = line.Mid(6, 8);
                continue;
            }
            header[count++] = line;
        }
        // With fewer than four lines nothing is taken from the block. After the fourth, the reader
        // stands on the Internet header lines, where ReadGatewaySender goes on with the same
        // object.
        if (count == 4) {
            ReadHostAddress(header[1], header[2], address, name, subject);
            const CString prefix = IsGatewayName(name, FALSE) ? "INET:" : Begins(address, "CCM:") ? "CCM:" : "";
            if (!prefix.IsEmpty())
                ReadGatewaySender(lines, prefix, mode, address, name);
        }
    }
    // Final step: the names that say nothing are replaced where Who's Who or the address tells more.
    if (!address.IsEmpty() && address.Find(',') < 0 && (name.IsEmpty() || IsGatewayName(name, TRUE))) {
        // Who's Who is consulted only for a single address, and skipped when there is no
        // application object or no list.
        CQuilvexApp* app = AfxGetApp() ? GetQuilvexApp() : nullptr;
        if (app && app->m_pWhosWhoList)
            app->m_pWhosWhoList->LookupNameById(address, name);
    }
    // The lookup found nothing better than the gateway's name, so the address without its 5-byte
    // "INET:" stands in.
    if (IsGatewayName(name, FALSE) && Begins(address, "INET:"))
        name = address.Mid(5);
    // A "-" is replaced by the address: without the prefix for "CCM:", but whole for the other
    // networks, whose prefix names the network.
    if (name == "-") {
        if (Begins(address, "CCM:"))
            name = address.Mid(4);
        else if (IsOtherNetwork(address))
            name = address;
    }
    return TRUE;
}
