/*
 * Guesses the kanji code of a text file and rewrites the file as Shift-JIS with CR LF line ends.
 * Detection feeds the bytes to three small recognisers that keep their state from block to block.
 * Conversion passes the source block by block through a filter chosen by mode, then through the
 * line-end step, into a work file. Once that file has closed without an error, two renames put it
 * in the source's place and leave the source under the backup name.
 */
#include "comm/TextFileConversion.h"

#include "app/QuilvexApp.h"
#include "core/ShareFile.h"
#include "comm/kanji/EUCtoShiftJIS.h"
#include "comm/kanji/JIStoShiftJIS.h"
#include "comm/kanji/ThroughFilter.h"
#include "platform/base/CFile.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Mbcs.h"
#include "platform/base/MessageBox.h"
#include "platform/base/Resources.h"
#include "res/resource.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr UINT kBlockSize = 1024;
constexpr int kMaxExtensionLength = 3;
constexpr int kNumberedWorkNames = 100;

constexpr BYTE kEsc = 0x1B;

bool InRange(BYTE b, BYTE low, BYTE high)
{
    return b >= low && b <= high;
}

// JIS is told by its escapes alone: ESC $ @, ESC $ B, ESC ( H, ESC ( J or ESC ( B.
class CJisEscapeRecogniser {
public:
    bool Take(BYTE b)
    {
        switch (m_state) {
        case kAfterEsc:
            m_state = b == '$' ? kAfterDollar : b == '(' ? kAfterParen : kNormal;
            break;
        case kAfterDollar:
            if (b == 0x40 || b == 'B')
                return true;
            m_state = kNormal;
            break;
        case kAfterParen:
            if (b == 'H' || b == 'J' || b == 'B')
                return true;
            m_state = kNormal;
            break;
        default:
            break;
        }
        // Tested after the switch, so that an ESC which breaks off one sequence begins the next:
        // ESC $ ESC $ B is still recognised.
        if (m_state == kNormal && b == kEsc)
            m_state = kAfterEsc;
        return false;
    }

private:
    enum { kNormal, kAfterEsc, kAfterDollar, kAfterParen } m_state = kNormal;
};

// Adds 2 for a lead byte with an invalid trail; the failed trail is used up and not tried as a new
// lead. Bytes outside a pair cost nothing.
class CSjisErrorCounter {
public:
    void Take(BYTE b)
    {
        if (m_bPendingLead) {
            m_bPendingLead = false;
            if (!IsSjisTrailByte(b))
                m_nErrors += 2;
        } else if (IsSjisLeadByte(b)) {
            m_bPendingLead = true;
        }
    }
    long long Errors() const { return m_nErrors; }

private:
    bool m_bPendingLead = false;
    long long m_nErrors = 0;
};

// Weighs a broken pair like the Shift-JIS counter, so that the two totals can be compared. A zero
// m_nFirst means that no character is pending.
class CEucErrorCounter {
public:
    void Take(BYTE b)
    {
        if (m_nFirst != 0) {
            const bool valid = m_nFirst == 0x8E ? InRange(b, 0xA1, 0xDF) : InRange(b, 0xA1, 0xFE);
            if (!valid)
                m_nErrors += 2;
            m_nFirst = 0;
        } else if (b == 0x8E || InRange(b, 0xA1, 0xFE)) {
            m_nFirst = b;
        } else if (b > 0x7F && b != 0x8F) {
            // 0x8F costs nothing and is not remembered: the two bytes after it in a three-byte
            // character then score as an ordinary pair.
            m_nErrors += 1;
        }
    }
    long long Errors() const { return m_nErrors; }

private:
    BYTE m_nFirst = 0;
    long long m_nErrors = 0;
};

// A mode other than JIS or EUC gets the through filter, so that line ends alone take the same
// path.
std::unique_ptr<CKanjiConversionFilter> MakeReceiveFilter(int mode)
{
    if (mode == kTextCodeJis)
        return std::make_unique<CJIStoShiftJIS>();
    if (mode == kTextCodeEuc)
        return std::make_unique<CEUCtoShiftJIS>();
    return std::make_unique<CThroughFilter>();
}

// CR, LF and CR LF each become CR LF; previous carries the last byte over from block to block.
void NormaliseLineEnds(const BYTE* in, int n, BYTE& previous, std::vector<BYTE>& out)
{
    out.clear();
    // The worst case is a block of single CRs or LFs, where each byte becomes two.
    out.reserve(size_t(n) * 2);
    for (int i = 0; i < n; ++i) {
        const BYTE b = in[i];
        if (b == '\r') {
            out.push_back('\r');
            out.push_back('\n');
        } else if (b == '\n') {
            // This LF's line end was already written with its CR, perhaps in the block before. CR
            // CR LF therefore gives two line ends.
            if (previous != '\r') {
                out.push_back('\r');
                out.push_back('\n');
            }
        } else {
            out.push_back(b);
        }
        previous = b;
    }
}

void ShowProgress(CQuilvexApp* app, DWORD done, DWORD length)
{
    if (!app || length == 0)
        return;
    CString text;
    // Widened before the multiplication: 50,000,000 bytes done times 100 is 5,000,000,000, more
    // than a DWORD holds.
    text.Format("変換中です(%ld%%)...", LONG(static_cast<long long>(done) * 100 / length));
    app->SetStatusPaneText(text);
}

BOOL FileExists(const CString& path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status);
}

// Copies source to work through the filter; FALSE (the user told) when reading or writing failed.
BOOL ConvertBlocks(CTextFile& source, CTextFile& work, int mode)
{
    CQuilvexApp* app = GetQuilvexApp();
    // The filter and previous outlive each turn of the loop, because a character or a CR LF can be
    // split between two blocks.
    std::unique_ptr<CKanjiConversionFilter> filter = MakeReceiveFilter(mode);
    std::vector<BYTE> input(kBlockSize);
    std::vector<BYTE> output;
    BYTE previous = 0;
    DWORD done = 0;
    const DWORD length = source.GetLength();
    for (;;) {
        UINT got = 0;
        try {
            got = source.Read(input.data(), kBlockSize);
        } catch (CFileException&) {
            AfxMessageBox(IDS_10123, MB_OK);
            return FALSE;
        }
        if (got == 0)
            break;
        BYTE* converted = nullptr;
        int convertedCount = 0;
        filter->Convert(&converted, &convertedCount, input.data(), int(got));
        NormaliseLineEnds(converted, convertedCount, previous, output);
        try {
            if (!output.empty())
                work.Write(output.data(), UINT(output.size()));
        } catch (CFileException&) {
            AfxMessageBox(IDS_10325, MB_OK);
            return FALSE;
        }
        // Counts source bytes, not output bytes, since the percentage is taken of the source's
        // length.
        done += got;
        ShowProgress(app, done, length);
    }
    // The last buffered bytes reach the disk only here: a full disk shows now.
    try {
        work.Close();
    } catch (CFileException&) {
        work.Abort();
        AfxMessageBox(IDS_10325, MB_OK);
        return FALSE;
    }
    return TRUE;
}

} // namespace

int DetectTextKanjiCode(const char* path)
{
    CShareFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) {
        AfxMessageBox(IDS_10123, MB_OK);
        return kTextCodeUnreadable;
    }
    CJisEscapeRecogniser jis;
    CSjisErrorCounter sjis;
    CEucErrorCounter euc;
    BYTE block[kBlockSize];
    try {
        for (UINT got; (got = file.Read(block, kBlockSize)) > 0;) {
            for (UINT i = 0; i < got; ++i) {
                if (jis.Take(block[i]))
                    return kTextCodeJis;
                sjis.Take(block[i]);
                euc.Take(block[i]);
            }
        }
    } catch (CFileException&) {
        // A file that cannot be read to its end is not one to convert.
        AfxMessageBox(IDS_10123, MB_OK);
        return kTextCodeUnreadable;
    }
    // The tie goes to EUC because EUC kanji often look like half-width katakana: A4 A2 scores 0 in
    // both counters. The Shift-JIS pair 82 A0 scores 0 against 2.
    return sjis.Errors() < euc.Errors() ? kTextCodeShiftJis : kTextCodeEuc;
}

void ConvertTextFile(const char* path, int mode)
{
    CQuilvexApp* app = GetQuilvexApp();
    // ConvertBlocks overwrites the pane with percentages; this text goes back afterwards, whether
    // or not the conversion succeeded.
    const CString paneText = app ? app->GetStatusPaneText() : CString();
    const CString workName = MakeWorkFileName(path, "$");
    const CString backupName = MakeWorkFileName(path, "B");
    if (workName.IsEmpty() || backupName.IsEmpty()) {
        AfxMessageBox(IDS_10324, MB_OK);
        return;
    }

    // The block ends the life of both file objects before the renames, as Windows by default
    // refuses to rename an open file.
    BOOL converted = FALSE;
    {
        CTextFile source;
        CTextFile work;
        if (!source.Open(path, CFile::modeRead | CFile::typeBinary) ||
            !work.Open(workName, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
            AfxMessageBox(IDS_10123, MB_OK);
            return;
        }
        converted = ConvertBlocks(source, work, mode);
    }
    if (app)
        app->SetStatusPaneText(paneText);
    if (!converted)
        return;

    // The source must leave path before the work file can take it. If the first rename fails, the
    // second is not tried.
    if (!RenameFileWithRetry(path, backupName) || !RenameFileWithRetry(workName, path))
        return;
    CString text = LoadStringResource(IDS_10326);
    text += "\r\n\r\n";
    text += backupName;
    ShowMessageBox(IDS_10326, text, MB_OK, IDS_10326);
}

// With letter "B", notes.txt gives notes.BAK, or notes.B00 if that exists. A dot in a directory
// name does not count, because a later separator clears it.
CString MakeWorkFileName(const char* path, const char* letter)
{
    // The extension begins at the last dot of the file part; the second byte of a double-byte
    // character is never a dot or a separator.
    const char* dot = nullptr;
    for (const char* p = path; *p; p = _tcsinc(p)) {
        if (*p == '.')
            dot = p;
        else if (*p == '\\' || *p == '/')
            dot = nullptr;
    }
    CString base = path;
    // A longer ending stays part of the base: page.html gives page.html.BAK. A path that begins
    // with its only dot is also kept whole.
    if (dot && dot != path && std::strlen(dot + 1) <= size_t(kMaxExtensionLength))
        base = CString(path, int(dot - path));

    CString candidate = base + "." + letter + "AK";
    if (!FileExists(candidate))
        return candidate;
    for (int number = 0; number < kNumberedWorkNames; ++number) {
        candidate.Format("%s.%s%02d", base, letter, number);
        if (!FileExists(candidate))
            return candidate;
    }
    return CString();
}
