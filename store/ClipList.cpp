/*
 * Keeps the list of clipping holders and its text file, a header line followed by one "{" ... "}"
 * block per holder. LoadSave opens the file and passes it to ReadWrite or ReadList, which go
 * through the entries block by block. SyncWithHost updates the list from the names the host gave,
 * and Add ties a new holder to a file name that is still free. The list owns its entries and
 * deletes them when it is destroyed.
 */
#include "store/ClipList.h"

#include "app/QuilvexApp.h"
#include "core/DataFile.h"
#include "core/PathUtils.h"
#include "core/ShareFile.h"
#include "platform/base/FindFile.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"
#include "store/OwnedObList.h"

IMPLEMENT_DYNCREATE(CClipData, CObject)
IMPLEMENT_DYNCREATE(CClipList, CObList)

namespace {

constexpr char kFileName[] = "CLIP.DAT";
constexpr char kHeader[] = "クリッピングサービスの設定";
constexpr int kLineLimit = 32000;
constexpr int kMaxFileNames = 1000;

void ShowFormatError()
{
    AfxMessageBox(IDS_10159, MB_OK | MB_ICONEXCLAMATION);
}

// A line without its line end; FALSE at the end of the file.
BOOL ReadBareLine(CTextFile* file, CString& line)
{
    // The line is emptied on failure so that a caller ignoring the result does not see the
    // previous line again.
    if (!file->ReadLine(line, kLineLimit)) {
        line.Empty();
        return FALSE;
    }
    if (!line.IsEmpty())
        line.Delete(line.GetLength() - 1);
    return TRUE;
}

BOOL TakeValue(const CString& line, const char* key, CString& value)
{
    const int length = int(strlen(key));
    // The key includes its "=", so "ID=ABC" with key "ID=" gives "ABC". Without a match value
    // keeps what it had, which lets ReadBlock try one key after another.
    if (strncmp(line, key, length) != 0)
        return FALSE;
    value = line.Mid(length);
    return TRUE;
}

BOOL AnyFileNamed(const CString& folder, const CString& baseName)
{
    WIN32_FIND_DATA found;
    HANDLE search = FindFirstFile(MakePath(folder, baseName + ".*"), &found);
    // No match and a missing folder both count as no file.
    if (search == INVALID_HANDLE_VALUE)
        return FALSE;
    FindClose(search);
    return TRUE;
}

} // namespace

void CClipData::ReadWrite(BOOL bSave, CTextFile* file)
{
    if (bSave) {
        file->WriteString("{\n");
        file->WriteString("ID=" + m_strID + "\n");
        file->WriteString("HolderName=" + m_strHolderName + "\n");
        file->WriteString("FileName=" + m_strFileName + "\n");
        file->WriteString(CString("InHost=") + (m_nInHost ? "1" : "0") + "\n");
        file->WriteString("}\n");
        return;
    }
    ReadBlock(file);
}

BOOL CClipData::ReadBlock(CTextFile* file)
{
    CString line;
    for (;;) {
        // The result can be ignored: at the end of the file the line is empty, matches no key and
        // no "}", and so ends the loop through the format error.
        ReadBareLine(file, line);
        CString value;
        if (TakeValue(line, "ID=", m_strID) || TakeValue(line, "HolderName=", m_strHolderName) ||
            TakeValue(line, "FileName=", m_strFileName))
            continue;
        if (TakeValue(line, "InHost=", value)) {
            // Anything but "0" counts as on the host.
            m_nInHost = value == "0" ? 0 : 1;
            continue;
        }
        if (line.Left(1) == "}")
            return TRUE;
        ShowFormatError();
        return FALSE;
    }
}

CClipList::~CClipList()
{
    // CObList does not delete the objects it points to, so the list has to do it itself.
    DeleteAll();
}

void CClipList::DeleteAll()
{
    DeleteOwnedEntries(*this);
}

void CClipList::LoadSave(BOOL bSave)
{
    if (bSave) {
        CDataFileSave save(kFileName);
        CTextFile file;
        // The writing is passed in as a function, so CDataFileSave decides when the open file gets
        // its contents.
        if (!save.Save(file, CFile::modeCreate | CFile::modeWrite | CFile::typeText,
                       [&] { ReadWrite(TRUE, &file); }))
            save.ReportFailedSave();
        return;
    }
    CString path;
    if (ResolveDataFilePath(path, kFileName, FALSE, 0).IsEmpty())
        return;
    CTextFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText))
        return;
    // ReadList is called directly instead of ReadWrite, which would drop the result needed to mark
    // the file as damaged.
    if (!ReadList(&file))
        MarkDataFileDamaged(path);
}

void CClipList::ReadWrite(BOOL bSave, CTextFile* file)
{
    if (bSave) {
        file->WriteString(CString(kHeader) + "\n");
        for (POSITION pos = GetHeadPosition(); pos;)
            static_cast<CClipData*>(GetNext(pos))->ReadWrite(TRUE, file);
        return;
    }
    ReadList(file);
}

BOOL CClipList::ReadList(CTextFile* file)
{
    CString line;
    // ReadLine keeps the line end, so the expected header needs one too. With a wrong header no
    // entry is read.
    if (!file->ReadLine(line, kLineLimit) || line != CString(kHeader) + "\n") {
        ShowFormatError();
        return FALSE;
    }
    BOOL whole = TRUE;
    // The first line that does not start with "{" ends the list. After a bad line inside a block,
    // the rest of that block is usually such a line, so the blocks behind it are not read either.
    while (file->ReadLine(line, kLineLimit) && line.Left(1) == "{") {
        auto* entry = new CClipData;
        if (!entry->ReadBlock(file))
            whole = FALSE;
        // A block that failed is added as well, with the values read up to the bad line.
        AddTail(entry);
    }
    return whole;
}

void CClipList::Add(CClipData* entry)
{
    // The name is chosen before the entry joins the list. It stays empty when MakeUniqueFileName
    // finds none free.
    if (entry->m_strFileName.IsEmpty())
        entry->m_strFileName = MakeUniqueFileName();
    AddTail(entry);
}

CString CClipList::MakeUniqueFileName() const
{
    // Needs the application object for the data folder, so it cannot be called before that exists.
    const CString folder = MakePath(GetQuilvexApp()->m_strDataFolder, CString("CLIP"));
    for (int n = 0; n < kMaxFileNames; ++n) {
        CString name;
        name.Format("CLIP%04d", n);
        // n = 7 gives "CLIP0007". Files are checked as well as entries, so a new holder does not
        // take over stored files that no entry names any more.
        if (!FindByFileName(name) && !AnyFileNamed(folder, name))
            return name;
    }
    return CString();
}

CClipData* CClipList::Find(const char* id, const char* holderName) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* entry = static_cast<CClipData*>(GetNext(pos));
        // Both parts must match exactly, case included; the same holder name under another ID is a
        // different holder.
        if (entry->m_strID == id && entry->m_strHolderName == holderName)
            return entry;
    }
    return nullptr;
}

CClipData* CClipList::FindByFileName(const char* fileName) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* entry = static_cast<CClipData*>(GetNext(pos));
        if (entry->m_strFileName == fileName)
            return entry;
    }
    return nullptr;
}

void CClipList::SyncWithHost(const char* id, const CStringList& holderNames)
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* entry = static_cast<CClipData*>(GetNext(pos));
        // Clears the mark for the whole ID first, so that the second loop has to set it just for
        // the listed names. Entries of other IDs keep theirs.
        if (entry->m_strID == id)
            entry->m_nInHost = FALSE;
    }
    for (POSITION pos = holderNames.GetHeadPosition(); pos;) {
        const CString& name = holderNames.GetNext(pos);
        // With A and B stored and A and C listed, A ends marked, B unmarked but kept, and C is
        // added and marked. A name listed twice is found the second time and gets no second entry.
        CClipData* entry = Find(id, name);
        if (!entry) {
            entry = new CClipData(id, name);
            Add(entry);
        }
        entry->m_nInHost = TRUE;
    }
}
