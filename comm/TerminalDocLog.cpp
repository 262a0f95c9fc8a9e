// The terminal document's session log and the display rows made from it. Rows of logged lines are
// not kept in memory: only their offsets are, and each row is read back from the file to be drawn.
#include "comm/TerminalDoc.h"

#include "core/PathUtils.h"
#include "app/QuilvexApp.h"
#include "core/TextUtils.h"
#include "comm/kanji/KanjiConversionFilter.h"
#include "platform/base/MessageBox.h"
#include "platform/os/Clock.h"
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr BYTE kBackspace = 0x08;
constexpr BYTE kTab = 0x09;
constexpr int kTabWidth = 8;
// A logged row is read back with at most this many bytes.
constexpr UINT kRowReadLimit = 4094;
constexpr size_t kLogBlockBytes = 256 * 1024;

// The session log is written in binary with CR LF of its own: a lead byte may be followed by an LF
// inside a line, and a text-mode write would make that LF two bytes and shift every later offset.
constexpr UINT kLogOpenMode =
    CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::typeBinary;
constexpr UINT kLogCreateMode = CFile::modeReadWrite | CFile::modeCreate | CFile::typeBinary;

// Whether text holds a tab or a backspace: eight bytes at a time, for every logged line.
bool HasTabOrBackspace(const char* text, int length)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    int i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, 8);
        // Tab and backspace are the bytes that are 0x09 with their lowest bit set; the zero bytes
        // of the difference are found exactly.
        const std::uint64_t v = (word | kOnes) ^ (kOnes * kTab);
        if ((v - kOnes) & ~v & (kOnes * 0x80))
            return true;
    }
    for (; i < length; ++i)
        if (BYTE(text[i]) == kTab || BYTE(text[i]) == kBackspace)
            return true;
    return false;
}

int DisplayWidth(const CString& text)
{
    return GetDisplayColumns(text, 0, -1, kTabWidth);
}

// How many bytes of text fill one row: a double-byte character from column 79 on and a
// single-byte one from column 80 on start the next row.
int FitRow(const char* text, int length)
{
    int column = 0;
    int i = 0;
    while (i < length) {
        const BYTE b = BYTE(text[i]);
        if (IsSjisLeadByte(b)) {
            if (column > CTerminalDoc::kRowColumns - 2)
                break;
            column += 2;
            i += i + 1 < length ? 2 : 1;
        } else {
            if (column >= CTerminalDoc::kRowColumns)
                break;
            column = b == kTab ? (column / kTabWidth + 1) * kTabWidth : column + 1;
            ++i;
        }
    }
    return i;
}

} // namespace

void ApplyBackspaces(CString& out, LPCSTR in)
{
    std::string text;
    for (const char* p = in; *p; ++p) {
        if (BYTE(*p) == kBackspace) {
            if (!text.empty())
                text.pop_back();
        } else {
            text += *p;
        }
    }
    out = CString(std::move(text));
}

BOOL CTerminalDoc::OpenSessionLog()
{
    CQuilvexApp* app = GetQuilvexApp();
    if (app->KeepRawLog) {
        const CTime today = CTime::GetCurrentTime();
        CString name;
        name.Format("%02d%02d%02d.LOG", today.GetYear() % 100, today.GetMonth(), today.GetDay());
        m_strSessionLogPath = MakePath(app->m_strDataFolder, name);
        StripTrailingEof(m_strSessionLogPath);
        if (!ReopenSessionLog(nullptr))
            return FALSE;
    } else {
        m_strSessionLogPath = MakePath(app->m_strDataFolder, "QUILVEX.LOG");
        m_bLogAtEnd = FALSE;
        if (!m_sessionLog.Open(m_strSessionLogPath, kLogCreateMode))
            return FALSE;
    }
    m_sessionLog.SeekToEnd();
    return TRUE;
}

BOOL CTerminalDoc::ReopenSessionLog(CFileException* error)
{
    m_bLogAtEnd = FALSE;
    return m_sessionLog.Open(m_strSessionLogPath, kLogOpenMode, error) ||
           m_sessionLog.Open(m_strSessionLogPath, kLogCreateMode, error);
}

void CTerminalDoc::WriteLogBlock()
{
    if (m_strLogBlock.empty() || !m_sessionLog.IsOpen())
        return;
    // Taken out first: a write that fails does not write the block again after the lines that follow.
    std::string block;
    block.swap(m_strLogBlock);
    m_sessionLog.Write(block.data(), UINT(block.size()));
    block.clear();
    m_strLogBlock.swap(block); // its room is kept for the next block
}

void CTerminalDoc::FlushSessionLog()
{
    WriteLogBlock();
    if (!m_sessionLog.IsOpen() || m_sessionLog.GetLength() == m_dwLogLength)
        return;
    m_bLogAtEnd = FALSE;
    m_sessionLog.Close();
    CFileException error;
    if (!ReopenSessionLog(&error)) {
        CString text;
        text.Format("Cannot open %s %d", m_strSessionLogPath, error.m_cause);
        BeginModal();
        AfxMessageBox(text);
        EndModal();
        return;
    }
    m_sessionLog.SeekToEnd();
    m_dwFlushTick = GetTickCount();
    m_dwLogLength = m_sessionLog.GetLength();
}

void CTerminalDoc::AddLine()
{
    WriteLogLine(m_strPendingLine);
}

// Writes one line and indexes its display rows. A backspace at the start of a row goes back into
// the row before it, as it did on the screen.
void CTerminalDoc::WriteLogLine(const CString& text)
{
    // A log that could not be reopened takes nothing until it can.
    if (!m_sessionLog.IsOpen())
        return;
    if (!m_bLogAtEnd) {
        m_dwLogEnd = m_sessionLog.SeekToEnd();
        m_bLogAtEnd = TRUE;
    }
    const DWORD offset = m_dwLogEnd;
    m_strLogBlock.append(text.GetString(), size_t(text.GetLength()));
    m_strLogBlock.append("\r\n", 2);
    m_dwLogEnd += DWORD(text.GetLength()) + 2;
    if (m_strLogBlock.size() >= kLogBlockBytes)
        WriteLogBlock();

    const int length = text.GetLength();
    // Without tabs and backspaces each byte takes a column, so a line of one row's width fits.
    if (length <= kRowColumns && !HasTabOrBackspace(text.GetString(), length)) {
        m_rowIndex.Add(offset);
        return;
    }
    std::vector<int> rowStarts;
    int column = 0;
    int rowStart = 0;
    bool trailByte = false;
    for (int i = 0; i < length; ++i) {
        const BYTE b = BYTE(text[i]);
        if (trailByte) {
            ++column;
            trailByte = false;
        } else if (IsSjisLeadByte(b)) {
            if (column > kRowColumns - 2) {
                rowStarts.push_back(rowStart);
                rowStart = i;
                column = 0;
            }
            ++column;
            trailByte = true;
        } else if (b == kBackspace) {
            bool wentBack = false;
            if (column == 0 && !rowStarts.empty()) {
                rowStart = rowStarts.back();
                rowStarts.pop_back();
                wentBack = true;
            }
            if (wentBack || column > 0) {
                CString shown;
                ApplyBackspaces(shown, text.Mid(rowStart, i - rowStart + 1));
                column = DisplayWidth(shown);
            }
        } else {
            if (column > kRowColumns - 1) {
                rowStarts.push_back(rowStart);
                rowStart = i;
                column = 0;
            }
            column = b == kTab ? (column / kTabWidth + 1) * kTabWidth : column + 1;
        }
    }
    rowStarts.push_back(rowStart);
    for (int start : rowStarts)
        m_rowIndex.Add(offset + DWORD(start));
}

void CTerminalDoc::SplitPendingLine(CStringList* rows)
{
    CString text;
    ApplyBackspaces(text, m_strPendingLine);
    int start = 0;
    for (;;) {
        const int fit = FitRow(text.GetString() + start, text.GetLength() - start);
        if (start + fit >= text.GetLength()) {
            rows->AddTail(text.Mid(start));
            return;
        }
        rows->AddTail(text.Mid(start, fit));
        start += fit;
    }
}

int CTerminalDoc::GetRowCount()
{
    CStringList rows;
    SplitPendingLine(&rows);
    return GetLoggedRowCount() + int(rows.GetCount());
}

CString CTerminalDoc::GetLine(int row, BOOL* more)
{
    if (more)
        *more = FALSE;
    if (row < 0)
        return CString();
    if (row < GetLoggedRowCount()) {
        if (!m_sessionLog.IsOpen())
            return CString();
        char buffer[kRowReadLimit + 1];
        WriteLogBlock();
        m_bLogAtEnd = FALSE;
        m_sessionLog.Seek(LONG(m_rowIndex.ElementAt(row)), CFile::begin);
        if (!m_sessionLog.ReadString(buffer, sizeof buffer))
            return CString();
        CString raw(buffer);
        if (raw.GetLength() && raw[raw.GetLength() - 1] == '\n')
            raw.Delete(raw.GetLength() - 1);
        if (raw.GetLength() && raw[raw.GetLength() - 1] == '\r')
            raw.Delete(raw.GetLength() - 1);
        CString text;
        ApplyBackspaces(text, raw);
        // Only a row that something was cut from continues on the next one.
        const int fit = FitRow(text, text.GetLength());
        if (fit >= text.GetLength())
            return text;
        if (more)
            *more = TRUE;
        return text.Left(fit);
    }
    if (more)
        *more = TRUE;
    CStringList rows;
    SplitPendingLine(&rows);
    const int pendingRow = row - GetLoggedRowCount();
    if (pendingRow >= int(rows.GetCount()))
        return CString();
    return rows.GetAt(rows.FindIndex(pendingRow));
}

namespace {

// The bytes of a row from first up to last, both limited to the row.
CString RowPart(const CString& row, int first, int last)
{
    const int length = row.GetLength();
    first = first < 0 ? 0 : first > length ? length : first;
    last = last < first ? first : last > length ? length : last;
    return row.Mid(first, last - first);
}

} // namespace

// The selected text as the clipboard gets it: CR LF where a logged line ends between rows.
static CString SelectedText(CTerminalDoc& doc, int row1, int col1, int row2, int col2)
{
    BOOL more = FALSE;
    CString first = doc.GetLine(row1, &more);
    if (row1 == row2)
        return RowPart(first, col1, col2);
    CString text = RowPart(first, col1, first.GetLength());
    if (!more)
        text += "\r\n";
    for (int row = row1 + 1; row < row2; ++row) {
        text += doc.GetLine(row, &more);
        if (!more)
            text += "\r\n";
    }
    const CString last = doc.GetLine(row2, &more);
    text += RowPart(last, 0, col2);
    return text;
}

int CTerminalDoc::GetSelectionLength(int row1, int col1, int row2, int col2)
{
    return SelectedText(*this, row1, col1, row2, col2).GetLength() + 1;
}

void CTerminalDoc::CopySelection(char* out, int row1, int col1, int row2, int col2)
{
    const CString text = SelectedText(*this, row1, col1, row2, col2);
    std::memcpy(out, text.GetString(), size_t(text.GetLength()) + 1);
}
