/*
 * Keeps the last-read state of single rooms as tab-separated lines in an area folder's ROOMDB.DAT.
 * Load goes through the file until Parse takes a line; Save and Remove read it whole as raw bytes,
 * touch the room's own lines and write the rest back, at most completing a missing last line end.
 * Format and Parse are two ends of one line layout and must change together. HasUnread takes the
 * host's numbers from the room list, compares them with m_wLastRead and stores the outcome through
 * Save, so that field has to be loaded or set beforehand.
 */
#include "store/LastRoomData.h"
#include "core/AreaCodes.h"
#include "core/Conversions.h"
#include "core/PathUtils.h"
#include "app/QuilvexApp.h"
#include "core/ShareFile.h"
#include "core/TextUtils.h"
#include "platform/base/CFile.h"
#include "platform/base/MessageBox.h"
#include "platform/base/SafeSave.h"
#include "res/resource.h"
#include "store/AreaFolder.h"
#include "store/KiosaList.h"
#include <cstring>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CLastRoomData, CObject)

namespace {

constexpr char kRoomDbName[] = "ROOMDB.DAT";
constexpr char kRoomDbTempName[] = "ROOMDB.$$$";
constexpr char kRoomListName[] = "ROOMLIST.DAT";
constexpr int kMaxLineLength = 32000;
constexpr int kFormatBufferSize = 512;
// A room-list line: the room number first, "(" and ")" around the unread count.
constexpr int kRoomListMinLength = 29;
constexpr BYTE kEofMark = 0x1A;

// The file's lines as they stand on disk, each with its own line end (the last one may have none).
// FALSE when the file exists but cannot be read (it is open elsewhere in the program).
BOOL ReadRawLines(const CString& path, std::vector<std::string>& lines, BOOL& exists)
{
    lines.clear();
    exists = GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
    if (!exists)
        return TRUE;
    CTextFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary))
        return FALSE;
    std::string bytes(file.GetLength(), '\0');
    // Read may return fewer bytes than asked for; the buffer shrinks to what came, so its zero
    // filling never reaches the lines.
    bytes.resize(file.Read(bytes.data(), UINT(bytes.size())));
    file.Close();
    // An end mark after the last line would hide every line appended behind it.
    while (!bytes.empty() && BYTE(bytes.back()) == kEofMark)
        bytes.pop_back();
    for (size_t start = 0; start < bytes.size();) {
        // The line end stays with its line: "a\r\nb" gives "a\r\n" and "b". No element is ever
        // empty, which EnsureLineEnd relies on when it looks at the last byte.
        size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end + 1;
        lines.push_back(bytes.substr(start, end - start));
        start = end;
    }
    return TRUE;
}

// A line of the room: it holds a tab, and the text before the first tab is the key.
bool IsLineOf(const std::string& line, const CString& room)
{
    const size_t tab = line.find('\t');
    // The whole key has to match, case included, so "ROOM1" does not claim a line of "ROOM10".
    return tab != std::string::npos && line.compare(0, tab, room.str()) == 0;
}

// The new contents go to a temporary file beside the old one, which only a complete file replaces.
BOOL WriteLines(const CString& folder, const std::vector<std::string>& lines)
{
    CTextFile file;
    const BOOL saved = SafeSaveFile(file, MakePath(folder, kRoomDbName), MakePath(folder, kRoomDbTempName),
                                    CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, [&] {
                                        for (const std::string& line : lines)
                                            file.Write(line.data(), UINT(line.size()));
                                    });
    if (!saved)
        AfxMessageBox(AFX_IDP_FAILED_TO_SAVE_DOC, MB_OK | MB_ICONEXCLAMATION);
    return saved;
}

// Needed before an append: a last line without its line end would otherwise run together with the
// new one.
void EnsureLineEnd(std::vector<std::string>& lines)
{
    if (!lines.empty() && lines.back().back() != '\n')
        lines.back() += "\r\n";
}

bool HasRoomListColumns(const CString& line)
{
    // The length test comes first because it covers the two column reads behind it.
    return line.GetLength() >= kRoomListMinLength && line[11] == '(' && line[16] == ')';
}

// A newline left on the line would end up in m_strRoomListLine and from there inside the next
// saved line.
CString WithoutLineEnd(const CString& line)
{
    CString text = line;
    if (!text.IsEmpty() && text[text.GetLength() - 1] == '\n')
        text.Delete(text.GetLength() - 1);
    return text;
}

} // namespace

CLastRoomData::CLastRoomData(LPCTSTR forum, LPCTSTR room) : m_strForum(forum), m_strRoom(room) {}

BOOL CLastRoomData::Load()
{
    CString path;
    CString message;
    if (!MakeAreaFilePath(m_strForum, kRoomDbName, path, message))
        return FALSE;
    CTextFile file;
    if (!file.Open(path, CFile::modeRead))
        return FALSE;
    CString line;
    // A line of this room that Parse turns down does not end the search. A later duplicate can
    // still be taken, and it then overwrites whatever fields the earlier one had set.
    while (file.ReadLine(line, kMaxLineLength)) {
        if (Parse(WithoutLineEnd(line)))
            return TRUE;
    }
    return FALSE;
}

BOOL CLastRoomData::Save()
{
    CString folder;
    CString message;
    if (!MakeAreaFolderPath(m_strForum, folder, message))
        return FALSE;
    std::vector<std::string> lines;
    BOOL exists = FALSE;
    if (!ReadRawLines(MakePath(folder, kRoomDbName), lines, exists))
        return FALSE;
    const std::string own = Format().str() + "\r\n";
    bool found = false;
    std::vector<std::string> kept;
    for (std::string& line : lines) {
        // The new line takes the place of the room's first one and later ones are dropped: with R
        // for this room, the lines A, R, B, R become A, R, B.
        if (!IsLineOf(line, m_strRoom)) {
            kept.push_back(std::move(line));
        } else if (!found) {
            kept.push_back(own);
            found = true;
        }
    }
    if (!found) {
        EnsureLineEnd(kept);
        kept.push_back(own);
    }
    if (!exists && GetFileAttributes(folder) == INVALID_FILE_ATTRIBUTES)
        CreateDirectory(folder); // a failure shows at the write
    return WriteLines(folder, kept);
}

BOOL CLastRoomData::Remove(LPCTSTR forum, LPCTSTR room)
{
    CString folder;
    CString message;
    if (!MakeAreaFolderPath(forum, folder, message))
        return TRUE;
    std::vector<std::string> lines;
    BOOL exists = FALSE;
    if (!ReadRawLines(MakePath(folder, kRoomDbName), lines, exists) || !exists)
        return TRUE;
    std::vector<std::string> kept;
    const CString key(room);
    for (std::string& line : lines) {
        if (!IsLineOf(line, key))
            kept.push_back(std::move(line));
    }
    // Moving strings out of lines leaves its element count as it was, so the two sizes differ
    // exactly when a line of the room was dropped. Otherwise the file is not rewritten.
    if (kept.size() != lines.size())
        WriteLines(folder, kept);
    return TRUE;
}

CString CLastRoomData::Format() const
{
    CString line;
    // The tab after m_nClosed is written even when the room-list line is empty; Parse needs all
    // four tabs to accept the line.
    line.Format("%s\t%d\t%u\t%d\t", m_strRoom, m_nPointerValid, UINT(m_wLastRead), m_nClosed);
    line += m_strRoomListLine;
    constexpr int kMax = kFormatBufferSize - 1;
    // A cut at 511 bytes could fall between the two bytes of a character. When byte 511 is a lead
    // byte, the line ends at 510 instead.
    if (line.GetLength() > kMax)
        line = line.Left(EndsInLeadByte(line, kMax) ? kMax - 1 : kMax);
    return line;
}

BOOL CLastRoomData::Parse(LPCTSTR line)
{
    const CString text(line);
    int tab = text.Find('\t');
    if (tab < 0 || text.Left(tab) != m_strRoom)
        return FALSE;
    // Fields 2 and 3 take effect as they are read, even when a later tab is missing.
    int next = text.Find('\t', tab + 1);
    if (next < 0)
        return FALSE;
    m_nPointerValid = int(StringToInt(text.Mid(tab + 1, next - tab - 1)));
    tab = next;
    next = text.Find('\t', tab + 1);
    if (next < 0)
        return FALSE;
    m_wLastRead = WORD(StringToInt(text.Mid(tab + 1, next - tab - 1)));
    tab = next;
    next = text.Find('\t', tab + 1);
    if (next < 0)
        return FALSE;
    // The fourth field, between tab and next, is passed over. All text behind the fourth tab is
    // kept, further tabs included.
    m_strRoomListLine = text.Mid(next + 1);
    return TRUE;
}

BOOL CLastRoomData::GetRoomListNumbers(WORD* pNewest, WORD* pUnread, CString* pLine) const
{
    CString found;
    // Room numbers are compared as numbers, not as text, so "ROOM05" looks for a list line that
    // starts with 5, however the host pads it. With no list or no match, found stays empty and the
    // length test below returns FALSE.
    if (IsForumArea(m_strForum) && std::strncmp(m_strRoom, "ROOM", 4) == 0) {
        CString path;
        CString message;
        if (!MakeAreaFilePath(m_strForum, kRoomListName, path, message))
            return FALSE;
        CTextFile file;
        if (!file.Open(path, CFile::modeRead))
            return FALSE;
        const UINT number = StringToInt(m_strRoom.Mid(4));
        CString line;
        while (file.ReadLine(line, kMaxLineLength)) {
            line = WithoutLineEnd(line);
            if (HasRoomListColumns(line) && StringToInt(line) == number)
                found = line; // the last such line counts
        }
    } else if (m_strForum == "KIOSA") {
        const CKiosaData* kiosa = m_pKiosaList ? m_pKiosaList->FindByName(m_strRoom) : nullptr;
        if (kiosa && HasRoomListColumns(kiosa->m_strTitle))
            found = kiosa->m_strTitle;
    } else {
        return FALSE;
    }
    // Exactly the minimum length is not enough.
    if (found.GetLength() <= kRoomListMinLength)
        return FALSE;
    // Columns 5 to 9 hold the newest number and columns 12 to 15, between the brackets, the unread
    // count. Each output may be null, and none is written when the result is FALSE.
    if (pNewest)
        *pNewest = WORD(StringToInt(found.Mid(5, 5)));
    if (pUnread)
        *pUnread = WORD(StringToInt(found.Mid(12, 4)));
    if (pLine)
        *pLine = found;
    return TRUE;
}

BOOL CLastRoomData::HasUnread()
{
    m_nPointerValid = 1;
    WORD newest = 0;
    WORD unread = 0;
    CString line;
    if (!GetRoomListNumbers(&newest, &unread, &line))
        return TRUE;
    // With newest 120 and unread 20 the host's position is 100: a stored 110 is ahead of it and
    // gives FALSE, a stored 100 gives TRUE. An unread count of 0 does not by itself give FALSE. A
    // count above the newest number makes the difference negative, and the check is then passed
    // over.
    const int readPosition = int(newest) - int(unread);
    if (GetQuilvexApp()->CheckLastMesNumber && readPosition >= 0 && int(m_wLastRead) > readPosition) {
        // The earlier m_strRoomListLine stays in this case and is saved again with the pointer
        // marked invalid.
        m_nPointerValid = 0;
        Save();
        return FALSE;
    }
    m_strRoomListLine = line;
    Save();
    return TRUE;
}
