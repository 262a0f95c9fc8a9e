// The class library's archive over a CFile, with its own read-ahead and write-behind buffer.
#include "platform/base/CArchive.h"

#include "platform/base/CFile.h"
#include "platform/base/CodePage.h"
#include "platform/base/Exceptions.h"
#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace {

constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000;
constexpr UINT kNotSerializable = 0xFFFF;
constexpr int kMinBufferSize = 128;
// The class library reads a stored class name into a 64-byte buffer; a longer one is not a class.
constexpr WORD kMaxClassNameLength = 63;
// Strings are read piece by piece so that a damaged length cannot make the load allocate more
// than the archive really holds.
constexpr UINT kStringChunk = 0x10000;

} // namespace

// The caller's buffer is not used: the archive always keeps its own of the size asked for, which
// changes nothing in the bytes that reach the file.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void*)
    : m_pFile(file), m_nMode(mode), m_buffer(size_t(std::max(bufferSize, kMinBufferSize)))
{
    if (file)
        m_strFileName = file->GetFilePath();
    if (IsLoading())
        m_loadArray.emplace_back(); // index 0 is the null object
}

// A destructor must not throw: an archive that the caller did not close gets its buffer written
// on a best-effort basis, and a failure there is the caller's to find by closing explicitly.
CArchive::~CArchive()
{
    if (!m_pFile || (m_nMode & bNoFlushOnDelete))
        return;
    try {
        Close();
    } catch (...) {
    }
}

void CArchive::Close()
{
    if (!m_pFile)
        return;
    try {
        Flush();
    } catch (...) {
        m_pFile = nullptr;
        throw;
    }
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_pFile = nullptr;
    m_bufPos = m_bufLen = 0;
}

void CArchive::Flush()
{
    if (!m_pFile)
        return;
    if (IsStoring()) {
        WriteBuffer();
        return;
    }
    // Give back what was read ahead, so that the file stands right behind the archive's data.
    const UINT unread = m_bufLen - m_bufPos;
    m_bufPos = m_bufLen = 0;
    if (unread > 0)
        m_pFile->Seek(-LONG(unread), CFile::current);
}

void CArchive::WriteBuffer()
{
    if (m_bufPos == 0)
        return;
    const UINT count = m_bufPos;
    m_bufPos = 0; // a failed write must not write the same bytes again on the next flush
    m_pFile->Write(m_buffer.data(), count);
}

void CArchive::FillBuffer(UINT needed)
{
    const UINT size = UINT(m_buffer.size());
    needed = std::min(needed, size);
    if (m_bufLen - m_bufPos >= needed)
        return;
    if (m_bufPos > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_bufPos, m_bufLen - m_bufPos);
        m_bufLen -= m_bufPos;
        m_bufPos = 0;
    }
    while (m_bufLen < needed) {
        const UINT got = m_pFile->Read(m_buffer.data() + m_bufLen, size - m_bufLen);
        if (got == 0)
            break;
        m_bufLen += got;
    }
}

void CArchive::CheckLoading() const
{
    if (!IsLoading())
        ThrowArchive(CArchiveException::writeOnly);
    if (!m_pFile)
        ThrowArchive(CArchiveException::generic);
}

void CArchive::CheckStoring() const
{
    if (!IsStoring())
        ThrowArchive(CArchiveException::readOnly);
    if (!m_pFile)
        ThrowArchive(CArchiveException::generic);
}

void CArchive::ThrowEndOfFile() const
{
    ThrowArchive(CArchiveException::endOfFile);
}

void CArchive::ThrowArchive(int cause) const
{
    AfxThrowArchiveException(cause, m_strFileName);
}

UINT CArchive::Read(void* buffer, UINT count)
{
    CheckLoading();
    BYTE* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_bufPos == m_bufLen) {
            const UINT left = count - done;
            if (left >= m_buffer.size()) {
                // A long read goes straight into the caller's memory.
                const UINT got = m_pFile->Read(out + done, left);
                if (got == 0)
                    break;
                done += got;
                continue;
            }
            FillBuffer(left);
            if (m_bufPos == m_bufLen)
                break;
        }
        const UINT piece = std::min(count - done, m_bufLen - m_bufPos);
        std::memcpy(out + done, m_buffer.data() + m_bufPos, piece);
        m_bufPos += piece;
        done += piece;
    }
    return done;
}

void CArchive::ReadExact(void* buffer, UINT count)
{
    if (Read(buffer, count) != count)
        ThrowEndOfFile();
}

BOOL CArchive::GetBytesLeft(ULONGLONG& left) const
{
    CheckLoading();
    try {
        const DWORD length = m_pFile->GetLength();
        const DWORD position = m_pFile->GetPosition();
        left = ULONGLONG(m_bufLen - m_bufPos) + (length > position ? length - position : 0);
        return TRUE;
    } catch (CFileException&) {
        return FALSE;
    }
}

void CArchive::Write(const void* buffer, UINT count)
{
    CheckStoring();
    if (count == 0)
        return;
    const BYTE* in = static_cast<const BYTE*>(buffer);
    const UINT size = UINT(m_buffer.size());
    if (count > size - m_bufPos) {
        WriteBuffer();
        if (count >= size) {
            m_pFile->Write(in, count);
            return;
        }
    }
    std::memcpy(m_buffer.data() + m_bufPos, in, count);
    m_bufPos += count;
}

// ---- scalars, little-endian whatever the machine

template <class T> T CArchive::ReadLittleEndian()
{
    BYTE bytes[sizeof(T)];
    ReadExact(bytes, sizeof bytes);
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= T(T(bytes[i]) << (8 * i));
    return value;
}

template <class T> void CArchive::WriteLittleEndian(T value)
{
    BYTE bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = BYTE(value >> (8 * i));
    Write(bytes, sizeof bytes);
}

CArchive& CArchive::operator<<(BYTE v)
{
    WriteLittleEndian<BYTE>(v);
    return *this;
}
CArchive& CArchive::operator<<(WORD v)
{
    WriteLittleEndian<WORD>(v);
    return *this;
}
CArchive& CArchive::operator<<(LONG v)
{
    WriteLittleEndian<DWORD>(DWORD(v));
    return *this;
}
CArchive& CArchive::operator<<(DWORD v)
{
    WriteLittleEndian<DWORD>(v);
    return *this;
}
CArchive& CArchive::operator<<(float v)
{
    WriteLittleEndian<DWORD>(std::bit_cast<DWORD>(v));
    return *this;
}
CArchive& CArchive::operator<<(double v)
{
    WriteLittleEndian<ULONGLONG>(std::bit_cast<ULONGLONG>(v));
    return *this;
}
CArchive& CArchive::operator<<(LONGLONG v)
{
    WriteLittleEndian<ULONGLONG>(ULONGLONG(v));
    return *this;
}
CArchive& CArchive::operator<<(ULONGLONG v)
{
    WriteLittleEndian<ULONGLONG>(v);
    return *this;
}

CArchive& CArchive::operator>>(BYTE& v)
{
    v = ReadLittleEndian<BYTE>();
    return *this;
}
CArchive& CArchive::operator>>(WORD& v)
{
    v = ReadLittleEndian<WORD>();
    return *this;
}
CArchive& CArchive::operator>>(LONG& v)
{
    v = LONG(ReadLittleEndian<DWORD>());
    return *this;
}
CArchive& CArchive::operator>>(DWORD& v)
{
    v = ReadLittleEndian<DWORD>();
    return *this;
}
CArchive& CArchive::operator>>(float& v)
{
    v = std::bit_cast<float>(ReadLittleEndian<DWORD>());
    return *this;
}
CArchive& CArchive::operator>>(double& v)
{
    v = std::bit_cast<double>(ReadLittleEndian<ULONGLONG>());
    return *this;
}
CArchive& CArchive::operator>>(LONGLONG& v)
{
    v = LONGLONG(ReadLittleEndian<ULONGLONG>());
    return *this;
}
CArchive& CArchive::operator>>(ULONGLONG& v)
{
    v = ReadLittleEndian<ULONGLONG>();
    return *this;
}

// ---- strings and counts

CArchive& CArchive::operator<<(const CString& v)
{
    const DWORD length = DWORD(v.GetLength());
    if (length < 0xFF) {
        WriteLittleEndian<BYTE>(BYTE(length));
    } else {
        WriteLittleEndian<BYTE>(0xFF);
        if (length < 0xFFFE) {
            WriteLittleEndian<WORD>(WORD(length));
        } else {
            WriteLittleEndian<WORD>(0xFFFF);
            WriteLittleEndian<DWORD>(length);
        }
    }
    Write(v.GetString(), length);
    return *this;
}

// A WORD 0xFFFE where the length would be marks a string of UTF-16 characters (the class library's
// later, Unicode archives); its length in characters follows in the same form.
DWORD CArchive::ReadStringLength(bool& unicode)
{
    unicode = false;
    BYTE shortLength = ReadLittleEndian<BYTE>();
    if (shortLength < 0xFF)
        return shortLength;
    WORD length = ReadLittleEndian<WORD>();
    if (length == 0xFFFE) {
        unicode = true;
        shortLength = ReadLittleEndian<BYTE>();
        if (shortLength < 0xFF)
            return shortLength;
        length = ReadLittleEndian<WORD>();
    }
    if (length < 0xFFFF)
        return length;
    return ReadLittleEndian<DWORD>();
}

CArchive& CArchive::operator>>(CString& v)
{
    bool unicode = false;
    const DWORD length = ReadStringLength(unicode);
    if (!unicode) {
        std::string text;
        for (DWORD left = length; left > 0;) {
            const UINT piece = std::min<DWORD>(left, kStringChunk);
            const size_t old = text.size();
            text.resize(old + piece);
            ReadExact(text.data() + old, piece);
            left -= piece;
        }
        v = CString(std::move(text));
        return *this;
    }
    std::u16string text;
    BYTE bytes[8192];
    for (DWORD left = length; left > 0;) {
        const UINT chars = std::min<DWORD>(left, sizeof bytes / 2);
        ReadExact(bytes, chars * 2);
        for (UINT i = 0; i < chars; ++i)
            text.push_back(char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
        left -= chars;
    }
    v = CString(Utf16ToCp932(text));
    return *this;
}

void CArchive::WriteCount(DWORD count)
{
    if (count < 0xFFFF) {
        WriteLittleEndian<WORD>(WORD(count));
    } else {
        WriteLittleEndian<WORD>(0xFFFF);
        WriteLittleEndian<DWORD>(count);
    }
}

DWORD CArchive::ReadCount()
{
    const WORD count = ReadLittleEndian<WORD>();
    if (count != 0xFFFF)
        return count;
    return ReadLittleEndian<DWORD>();
}

void CArchive::WriteString(const char* text)
{
    if (text)
        Write(text, UINT(std::strlen(text)));
}

// A line ends at LF or CR LF (a lone CR ends it too); FALSE only when the archive had no byte left.
BOOL CArchive::ReadString(CString& line)
{
    std::string text;
    bool any = false;
    for (char ch; Read(&ch, 1) == 1;) {
        any = true;
        if (ch == '\n')
            break;
        if (ch == '\r') {
            FillBuffer(1);
            if (m_bufPos < m_bufLen && m_buffer[m_bufPos] == '\n')
                ++m_bufPos;
            break;
        }
        text += ch;
    }
    line = CString(std::move(text));
    return any;
}

// ---- objects and classes

void CArchive::WriteClass(const CRuntimeClass* cls)
{
    CheckStoring();
    if (cls->m_wSchema == kNotSerializable)
        AfxThrowNotSupportedException();
    auto it = m_storeMap.find(cls);
    if (it != m_storeMap.end()) {
        const DWORD index = it->second;
        if (index < kBigObjectTag) {
            WriteLittleEndian<WORD>(WORD(kClassTag | index));
        } else {
            WriteLittleEndian<WORD>(kBigObjectTag);
            WriteLittleEndian<DWORD>(kBigClassTag | index);
        }
        return;
    }
    const WORD length = WORD(std::strlen(cls->m_lpszClassName));
    WriteLittleEndian<WORD>(kNewClassTag);
    WriteLittleEndian<WORD>(WORD(cls->m_wSchema));
    WriteLittleEndian<WORD>(length);
    Write(cls->m_lpszClassName, length);
    m_storeMap.emplace(cls, m_nMapCount++);
}

void CArchive::WriteObject(const CObject* object)
{
    CheckStoring();
    if (!object) {
        WriteLittleEndian<WORD>(kNullTag);
        return;
    }
    auto it = m_storeMap.find(object);
    if (it != m_storeMap.end()) {
        const DWORD index = it->second;
        if (index < kBigObjectTag) {
            WriteLittleEndian<WORD>(WORD(index));
        } else {
            WriteLittleEndian<WORD>(kBigObjectTag);
            WriteLittleEndian<DWORD>(index);
        }
        return;
    }
    WriteClass(object->GetRuntimeClass());
    // The object takes its index before its data, so that objects written inside its Serialize
    // come after it (and may refer back to it).
    m_storeMap.emplace(object, m_nMapCount++);
    const_cast<CObject*>(object)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClassTag(const CRuntimeClass* requested, UINT* schema, DWORD* objectIndex)
{
    CheckLoading();
    if (requested && requested->m_wSchema == kNotSerializable)
        AfxThrowNotSupportedException();
    const WORD tag = ReadLittleEndian<WORD>();
    const DWORD index = tag == kBigObjectTag ? ReadLittleEndian<DWORD>()
                                             : (DWORD(tag & kClassTag) << 16) | (tag & ~kClassTag);
    if (!(index & kBigClassTag)) {
        if (!objectIndex)
            ThrowArchive(CArchiveException::badIndex);
        *objectIndex = index;
        return nullptr;
    }
    CRuntimeClass* cls = nullptr;
    UINT storedSchema = 0;
    if (tag == kNewClassTag) {
        storedSchema = ReadLittleEndian<WORD>();
        const WORD length = ReadLittleEndian<WORD>();
        if (length > kMaxClassNameLength)
            ThrowArchive(CArchiveException::badClass);
        char name[kMaxClassNameLength + 1];
        ReadExact(name, length);
        name[length] = '\0';
        cls = CRuntimeClass::FromName(name);
        if (!cls || cls->m_wSchema == kNotSerializable)
            ThrowArchive(CArchiveException::badClass);
        if (cls->m_wSchema != storedSchema)
            ThrowArchive(CArchiveException::badSchema);
        m_loadArray.push_back({nullptr, cls});
        ++m_nMapCount;
    } else {
        const DWORD classIndex = index & ~kBigClassTag;
        if (classIndex == 0 || classIndex >= m_loadArray.size() || !m_loadArray[classIndex].cls)
            ThrowArchive(CArchiveException::badIndex);
        cls = m_loadArray[classIndex].cls;
        storedSchema = cls->m_wSchema;
    }
    if (requested && !cls->IsDerivedFrom(requested))
        ThrowArchive(CArchiveException::badClass);
    if (schema)
        *schema = storedSchema;
    return cls;
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested, UINT* schema)
{
    return ReadClassTag(requested, schema, nullptr);
}

CObject* CArchive::ReadOwnedObject(const CRuntimeClass* requested)
{
    UINT schema = 0;
    DWORD index = 0;
    CRuntimeClass* cls = ReadClassTag(requested, &schema, &index);
    if (!cls)
        ThrowArchive(CArchiveException::badIndex);
    return ReadNewObject(cls, schema);
}

CObject* CArchive::ReadObject(const CRuntimeClass* requested)
{
    UINT schema = 0;
    DWORD index = 0;
    if (CRuntimeClass* cls = ReadClassTag(requested, &schema, &index))
        return ReadNewObject(cls, schema);
    // Index 0 is the null object; any other index must name an object read before (not a class,
    // nor an object whose load failed).
    if (index >= m_loadArray.size() || (index != 0 && !m_loadArray[index].object))
        ThrowArchive(CArchiveException::badIndex);
    CObject* object = m_loadArray[index].object;
    if (object && requested && !object->IsKindOf(requested))
        ThrowArchive(CArchiveException::badClass);
    return object;
}

// Until its Serialize has returned, the new object belongs to nobody but this call: when the load
// fails, it is deleted here (and with it whatever it owns of the objects read inside it), and the
// indexes of it and of everything read after it stop naming objects.
CObject* CArchive::ReadNewObject(CRuntimeClass* cls, UINT schema)
{
    std::unique_ptr<CObject> object;
    try {
        object.reset(cls->CreateObject());
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    if (!object)
        ThrowArchive(CArchiveException::badClass);
    const size_t index = m_loadArray.size();
    m_loadArray.push_back({object.get(), nullptr});
    ++m_nMapCount;
    const UINT savedSchema = m_nObjectSchema;
    m_nObjectSchema = schema;
    try {
        object->Serialize(*this);
    } catch (...) {
        m_nObjectSchema = savedSchema;
        for (size_t i = index; i < m_loadArray.size(); ++i)
            m_loadArray[i].object = nullptr;
        throw;
    }
    m_nObjectSchema = savedSchema;
    return object.release();
}
