#include "core/DataFile.h"
#include "core/CopyBuffer.h"
#include "core/PathUtils.h"
#include "core/DataServiceHost.h"
#include "core/ShareFile.h"
#include "platform/base/CArchive.h"
#include "platform/base/CFile.h"
#include "platform/base/CMemFile.h"
#include "platform/base/Exceptions.h"
#include "platform/base/FilePermissions.h"
#include "platform/base/Mbcs.h"
#include "platform/base/MessageBox.h"
#include "platform/base/SafeSave.h"
#include "res/resource.h"
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

namespace {

constexpr int kArchiveBufferSize = 4096;

// Files that hold the user's passwords (scrambled, not enciphered) are kept owner-only.
bool HoldsPasswords(const char* name)
{
    static const char* const kNames[] = {"SETTING.DAT", "ACCESSM2.DAT", "HPDB.DAT", "KIOSADB.DAT"};
    for (const char* privateName : kNames) {
        if (CString(name).CompareNoCase(privateName) == 0)
            return true;
    }
    return false;
}

// The name up to its last "." plus ".OLD"; a dot in a folder part of the name does not count.
CString BackupName(const char* name)
{
    int dot = -1;
    for (const char* p = name; *p; p = _tcsinc(p)) {
        if (*p == '/' || *p == '\\')
            dot = -1;
        else if (*p == '.')
            dot = int(p - name);
    }
    CString base = dot < 0 ? CString(name) : CString(name, dot);
    return base + ".OLD";
}

CString DataFolderPath(const char* name)
{
    const IDataServiceHost* host = GetDataServiceHost();
    return MakePath(host ? host->GetDataFolder() : CString(), CString(name));
}

// Present: its status can be read. Usable: present and not empty.
bool IsPresent(const char* path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status) != FALSE;
}

bool IsUsable(const char* path)
{
    CFileStatus status;
    return CFile::GetStatus(path, status) && status.m_size != 0;
}

// Paths compare ignoring ASCII case.
std::set<std::string>& DamagedPaths()
{
    static std::set<std::string> paths;
    return paths;
}

std::string DamageKey(const char* path)
{
    CString key(path);
    key.Replace('\\', '/');
    key.MakeUpper();
    return key.str();
}

// A copy of a file that holds passwords is owner-only from its creation on.
BOOL CopyKeepingPrivate(const char* source, const char* target, bool holdsPasswords)
{
    if (holdsPasswords && !CreatePrivateFile(target))
        return FALSE;
    if (!CCopyBuffer::CopyFileBuffered(source, target))
        return FALSE;
    return !holdsPasswords || SetFilePrivate(target);
}

// The progress text in the status bar for as long as a file is read or written, also when an
// exception ends the work.
class CProgressText {
public:
    CProgressText(BOOL store, const CString& path) : m_pHost(GetDataServiceHost())
    {
        if (m_pHost)
            m_pHost->ShowDataFileProgress(store, path);
    }
    ~CProgressText()
    {
        if (m_pHost)
            m_pHost->ShowStatusText();
    }
    CProgressText(const CProgressText&) = delete;
    CProgressText& operator=(const CProgressText&) = delete;

private:
    IDataServiceHost* m_pHost;
};

void LoadObject(CFile& file, CObject& object, const CString& path, UINT contentId)
{
    CArchive ar(&file, CArchive::load, kArchiveBufferSize);
    ar.m_strFileName = path;
    try {
        object.Serialize(ar);
    } catch (CArchiveException&) {
        ar.Abort();
        MarkDataFileDamaged(path);
        ShowMessageBox(IDS_10115, BuildDataFileMessage(IDS_10115, path, contentId), MB_OK, 0);
        throw;
    } catch (...) {
        ar.Abort();
        throw;
    }
    ar.Close();
}

BOOL LoadDataFile(const CString& path, CObject* object, UINT contentId)
{
    CShareFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return FALSE;
    CProgressText progress(FALSE, path);
    // A damaged file must not leave the object half loaded: when the object's class can make a
    // blank object of exactly its type, that one reads the file first.
    const CRuntimeClass* cls = object->GetRuntimeClass();
    if (cls && cls->m_pfnCreateObject) {
        std::unique_ptr<CObject> scratch(cls->CreateObject());
        if (scratch && typeid(*scratch) == typeid(*object)) {
            LoadObject(file, *scratch, path, contentId);
            file.SeekToBegin();
        }
    }
    LoadObject(file, *object, path, contentId);
    file.Close();
    return TRUE;
}

BOOL ShowCannotOpen(const CString& path)
{
    CString text;
    text.LoadString(IDS_10123);
    text += "\r\n";
    text += path;
    ShowMessageBox(IDS_10123, text, MB_OK, IDS_10123);
    return FALSE;
}

// The archive is built in memory first: an exception of the object's own reaches the caller before
// anything is on disk, and every failure of the disk after it is one reported failed save.
void StoreObject(CMemFile& image, CObject& object, const CString& path)
{
    CArchive ar(&image, CArchive::store, kArchiveBufferSize);
    ar.m_strFileName = path;
    try {
        object.Serialize(ar);
        ar.Close();
    } catch (...) {
        ar.Abort();
        throw;
    }
}

// In the archive's buffer size, as the archive itself would have written the file.
void WriteImage(CFile& file, CMemFile& image)
{
    std::vector<BYTE> buffer(kArchiveBufferSize);
    image.SeekToBegin();
    while (UINT n = image.Read(buffer.data(), UINT(buffer.size())))
        file.Write(buffer.data(), n);
}

BOOL SaveDataFile(const char* name, CObject* object)
{
    CDataFileSave save(name);
    BOOL saved = FALSE;
    {
        CProgressText progress(TRUE, save.GetPath());
        CMemFile image;
        StoreObject(image, *object, save.GetPath());
        CShareFile file;
        saved = save.Save(file, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone,
                          [&] { WriteImage(file, image); });
    }
    return saved ? TRUE : ShowCannotOpen(save.GetPath());
}

} // namespace

CString BuildDataFileMessage(UINT messageId, const char* path, UINT contentId)
{
    CString text;
    text.LoadString(messageId);
    text += "\r\nファイル名: ";
    text += path;
    if (contentId != 0) {
        CString content;
        content.LoadString(contentId);
        text += "\r\n内容: ";
        text += content;
    }
    return text;
}

CString& ResolveDataFilePath(CString& path, const char* name, BOOL save, UINT contentId)
{
    path = DataFolderPath(name);
    const CString backup = DataFolderPath(BackupName(name));
    if (save) {
        if (IsUsable(path) && !IsDataFileDamaged(path)) {
            DeleteFile(backup);
            const bool holdsPasswords = HoldsPasswords(name);
            if (!MoveFile(path, backup))
                CopyKeepingPrivate(path, backup, holdsPasswords);
            else if (holdsPasswords)
                SetFilePrivate(backup); // a file of an older run may not have been owner-only yet
        }
        return path;
    }
    if (IsUsable(path))
        return path;
    const bool backupUsable = IsUsable(backup);
    if (IsPresent(path)) {
        if (backupUsable) {
            const int answer = ShowMessageBox(IDS_10188, BuildDataFileMessage(IDS_10188, path, contentId),
                                              MB_YESNO, IDS_10188);
            path = answer == IDYES ? backup : CString();
        } else {
            ShowMessageBox(IDS_10187, BuildDataFileMessage(IDS_10187, path, contentId), MB_OK, IDS_10187);
            path.Empty();
        }
        return path;
    }
    if (backupUsable) {
        const int answer =
            ShowMessageBox(IDS_10186, BuildDataFileMessage(IDS_10186, path, contentId), MB_YESNO, IDS_10186);
        path = answer == IDYES ? backup : CString();
    }
    return path;
}

BOOL SerializeDataFile(const char* name, int mode, CObject* object, UINT contentId)
{
    if (mode != 0)
        return SaveDataFile(name, object);
    CString path;
    if (ResolveDataFilePath(path, name, FALSE, contentId).IsEmpty())
        return FALSE;
    return LoadDataFile(path, object, contentId);
}

CDataFileSave::CDataFileSave(const char* name)
    : m_strName(name), m_strPath(DataFolderPath(name)), m_strTempPath(DataFolderPath(CString(name) + ".$$$")),
      m_bPrivate(HoldsPasswords(name))
{
}

CDataFileSave::~CDataFileSave()
{
    // Gone already after a commit; otherwise the remains of an unfinished save.
    DeleteFile(m_strTempPath);
}

BOOL CDataFileSave::PrepareTempFile()
{
    DeleteFile(m_strTempPath);
    if (m_bPrivate)
        return CreatePrivateFile(m_strTempPath);
    return TRUE;
}

BOOL CDataFileSave::Save(CFile& file, UINT openFlags, const std::function<void()>& write)
{
    if ((openFlags & CFile::modeCreate) && !PrepareTempFile())
        return FALSE;
    // A usable present file becomes the ".OLD" copy, but not over the last good data of a file
    // found damaged in this run.
    const bool keepBackup = IsUsable(m_strPath) && !IsDataFileDamaged(m_strPath);
    const CString backup = DataFolderPath(BackupName(m_strName));
    if (!SafeSaveFile(file, m_strPath, m_strTempPath, openFlags, write,
                      keepBackup ? backup.GetString() : nullptr))
        return FALSE;
    if (keepBackup && m_bPrivate)
        SetFilePrivate(backup); // a file of an older run may not have been owner-only yet
    return TRUE;
}

BOOL CDataFileSave::ReportFailedSave() const
{
    return ShowCannotOpen(m_strPath);
}

BOOL CDataFileSave::Commit()
{
    CShareFile file;
    return Save(file, CFile::modeWrite | CFile::shareDenyNone, [] {});
}

void MarkDataFileDamaged(const char* path)
{
    DamagedPaths().insert(DamageKey(path));
}

BOOL IsDataFileDamaged(const char* path)
{
    return DamagedPaths().count(DamageKey(path)) != 0;
}
