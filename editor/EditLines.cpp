/*
 * Owns the text as an array of heap-allocated lines and turns files into lines and back. Loading
 * runs from LoadText through SetText and AppendSplitLine into InsertLine without an undo step.
 * Edits pass a step, which receives copies of the lines that came in and the very objects that
 * went out. ReadFlags has to run after the lines are loaded, because it matches the side file
 * against them by line count.
 */
#include "editor/EditLines.h"

#include "platform/base/CArchive.h"
#include "platform/base/CFile.h"
#include "platform/base/Exceptions.h"
#include "platform/base/Mbcs.h"
#include "platform/base/MessageBox.h"
#include "platform/base/SafeSave.h"
#include "res/resource.h"
#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr UINT kLoadPieceBytes = 16384;

// Making a record needs memory; where there is none the step can no longer be undone, but the
// change it describes still happens.
template <class Build> void RecordInto(CEditUndoStep* step, Build build)
{
    // Without a step build never runs, so a caller that relies on what it makes, as DeleteLines
    // does, must cope with finding nothing made.
    if (!step)
        return;
    try {
        build();
    } catch (const CMemoryException&) {
        step->m_bIncomplete = TRUE;
    } catch (const std::bad_alloc&) {
        step->m_bIncomplete = TRUE;
    }
}

void AddRecord(CEditUndoStep* step, std::unique_ptr<CEditUndoRecord> record)
{
    // The pointer is released only once the list has taken it; if AddTail throws, the unique_ptr
    // still owns the record and frees it.
    step->AddTail(record.get());
    record.release();
}

} // namespace

CEditLines::~CEditLines()
{
    RemoveAll();
}

void CEditLines::InsertLine(int index, std::unique_ptr<CEditLine> line, CEditUndoStep* step)
{
    index = std::clamp(index, 0, GetSize());
    CEditLine* inserted = line.get();
    try {
        InsertAt(index, inserted);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    // Until the array holds the pointer, line owns the object, so a failed InsertAt frees it.
    line.release();
    RecordInto(step, [&] {
        auto record = std::make_unique<CEditUndoRecord>(index, 1, CEditUndoRecord::insertLine);
        // The record needs a copy of its own: the array owns the original, and later edits may
        // change that one in place through GetLineText.
        record->m_inserted.Add(new CEditLine(*inserted));
        AddRecord(step, std::move(record));
    });
}

void CEditLines::InsertLines(int index, int count, const CObArray* source, CEditUndoStep* step)
{
    if (count <= 0)
        return;
    index = std::clamp(index, 0, GetSize());
    // All copies are made and the gap is opened before any pointer goes in; should memory run out
    // on the way, made frees the copies and the array is as it was.
    std::vector<std::unique_ptr<CEditLine>> made;
    try {
        made.reserve(size_t(count));
        for (int k = 0; k < count; ++k) {
            const bool copied = source && k < source->GetSize();
            made.push_back(copied ? std::make_unique<CEditLine>(*static_cast<CEditLine*>(source->GetAt(k)))
                                  : std::make_unique<CEditLine>());
        }
        m_data.insert(m_data.begin() + index, size_t(count), nullptr);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    for (int k = 0; k < count; ++k)
        SetAt(index + k, made[size_t(k)].release());
    RecordInto(step, [&] {
        auto record = std::make_unique<CEditUndoRecord>(index, count, CEditUndoRecord::insertLines);
        for (int k = 0; k < count; ++k)
            record->m_inserted.Add(new CEditLine(*Line(index + k)));
        AddRecord(step, std::move(record));
    });
}

void CEditLines::DeleteLines(int index, int count, CEditUndoStep* step)
{
    if (index < 0 || index >= GetSize())
        return;
    // At index 3 of 5 lines a count of 10 becomes 2.
    count = std::min(count, GetSize() - index);
    if (count <= 0)
        return;
    // The record is made before the lines are touched because its presence decides who owns them:
    // with it they move into m_removed, without it they are deleted below.
    std::unique_ptr<CEditUndoRecord> record;
    RecordInto(step, [&] {
        record = std::make_unique<CEditUndoRecord>(index, count, CEditUndoRecord::deleteLines);
        record->m_removed.SetSize(count);
    });
    for (int k = 0; k < count; ++k) {
        if (record)
            record->m_removed.SetAt(k, Line(index + k));
        else
            delete Line(index + k);
    }
    RemoveAt(index, count);
    if (record)
        RecordInto(step, [&] { AddRecord(step, std::move(record)); });
}

void CEditLines::SetLine(int index, std::unique_ptr<CEditLine> line, CEditUndoStep* step)
{
    if (index < 0 || index >= GetSize())
        return;
    // old owns the replaced line until the record has taken it, so the line is freed on return
    // when there is no step or the record fails before that.
    std::unique_ptr<CEditLine> old(Line(index));
    CEditLine* placed = line.release();
    SetAt(index, placed);
    RecordInto(step, [&] {
        auto record = std::make_unique<CEditUndoRecord>(index, 1, CEditUndoRecord::replaceLine);
        record->m_inserted.Add(new CEditLine(*placed));
        record->m_removed.Add(old.get());
        old.release();
        AddRecord(step, std::move(record));
    });
}

void CEditLines::RemoveAll()
{
    for (int i = 0; i < GetSize(); ++i)
        delete Line(i);
    // The base version is named in full, as the plain name would call this function again. It only
    // clears the pointers, so the lines must be deleted first.
    CPtrArray::RemoveAll();
}

void CEditLines::AppendSplitLine(const char* bytes, int length, BYTE flag)
{
    auto line = std::make_unique<CEditLine>(bytes, length, flag);
    InsertLine(GetSize(), std::move(line), nullptr);
}

void CEditLines::SetText(const char* text)
{
    RemoveAll();
    const char* p = text;
    std::string line;
    line.reserve(kMaxLineBytes);
    while (*p != '\0') {
        // One line: up to its LF, the text's end, or kMaxLineBytes bytes. A CR is no part of it, and
        // a lead byte before a CR, a LF or the end has lost its trail byte: it goes, so that no
        // line end ever becomes half of a character.
        line.clear();
        bool trailNext = false;
        while (*p != '\0' && line.size() < size_t(kMaxLineBytes)) {
            const char c = *p++;
            if (trailNext) {
                line += c;
                trailNext = false;
                continue;
            }
            if (c == '\r')
                continue;
            if (IsDBCSLeadByte(BYTE(c))) {
                if (*p != '\r' && *p != '\n' && *p != '\0') {
                    line += c;
                    trailNext = true;
                }
                continue;
            }
            // The LF goes in as well, so that the checks after the loop can tell a finished line
            // from one stopped by the length limit or the text's end.
            line += c;
            if (c == '\n')
                break;
        }
        BYTE flag = 0;
        if (trailNext) {
            // Cut here; a lead byte whose trail byte did not fit starts the next line instead.
            line.pop_back();
            // Only the length limit can stop the loop between the two bytes. If the lead byte is
            // byte 10000, the line keeps 9999 bytes and p steps back onto the lead byte.
            --p;
            flag = CEditLine::kSoftBreak;
        } else if (!line.empty() && line.back() == '\n') {
            line.pop_back();
        } else if (line.size() == size_t(kMaxLineBytes)) {
            // A line of exactly the longest length still ends with its own line end; cut before
            // that, it would come back from every save as one more empty line.
            while (*p == '\r')
                ++p;
            if (*p == '\n')
                ++p;
            else if (*p != '\0')
                flag = CEditLine::kSoftBreak;
        }
        // Tested before the append: 10001 lines can be made, and the next one brings the message
        // and ends the split with those lines kept.
        if (GetSize() > kMaxLines) {
            AfxMessageBox(IDS_10392, MB_OK);
            return;
        }
        AppendSplitLine(line.data(), int(line.size()), flag);
    }
}

void CEditLines::LoadText(CArchive& ar)
{
    // The whole text is gathered before SetText clears the old lines, so running out of memory
    // while reading leaves them in place.
    std::string text;
    try {
        ULONGLONG left = 0;
        if (ar.GetBytesLeft(left))
            text.reserve(size_t(left) + 1);
        char piece[kLoadPieceBytes];
        for (UINT got; (got = ar.Read(piece, kLoadPieceBytes)) > 0;)
            text.append(piece, got);
    } catch (const std::bad_alloc&) {
        AfxMessageBox(IDS_10201, MB_OK);
        return;
    } catch (const std::length_error&) {
        AfxMessageBox(IDS_10201, MB_OK);
        return;
    }
    // The text ends at its first NUL; a damaged file's stray NUL byte must not cut off what
    // follows it, so it shows as a blank.
    std::replace(text.begin(), text.end(), '\0', ' ');
    SetText(text.c_str());
}

void CEditLines::SaveText(CArchive& ar) const
{
    for (int i = 0; i < GetSize(); ++i) {
        const CString& text = GetLineText(i);
        ar.Write(text.GetString(), UINT(text.GetLength()));
        // The last line gets its line end too, which preserves an empty one: "a" and "" are
        // written as a CR LF CR LF, and SetText makes two lines of that again.
        ar.Write("\r\n", 2);
    }
}

BOOL CEditLines::ReadFlags(const char* path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return FALSE;
    std::vector<BYTE> flags;
    try {
        if (file.GetLength() != DWORD(GetSize()))
            return FALSE;
        flags.resize(size_t(GetSize()));
        if (!flags.empty() && file.Read(flags.data(), UINT(flags.size())) != flags.size())
            return FALSE;
    } catch (const CFileException&) {
        return FALSE;
    }
    const bool onlyFlags =
        std::all_of(flags.begin(), flags.end(), [](BYTE b) { return b <= CEditLine::kSoftBreak; });
    if (!onlyFlags)
        return FALSE;
    // No flag is set until the whole file has been read and checked, so a refused file leaves the
    // flags as they were.
    for (int i = 0; i < GetSize(); ++i)
        Line(i)->m_nFlag = flags[size_t(i)];
    return TRUE;
}

BOOL CEditLines::WriteFlags(const char* path, CFileException* error) const
{
    std::vector<BYTE> flags(static_cast<size_t>(GetSize()));
    for (int i = 0; i < GetSize(); ++i)
        flags[size_t(i)] = GetLineFlag(i);
    CFile file;
    const CString tempPath = CString(path) + ".$$$";
    return SafeSaveFile(
        file, path, tempPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary,
        [&] {
            if (!flags.empty())
                file.Write(flags.data(), UINT(flags.size()));
        },
        nullptr, error);
}
