// Runtime classes and the class library's stored forms of the collections: a count (WriteCount),
// then the elements.
#include "platform/base/Collections.h"

#include "platform/base/CArchive.h"
#include <algorithm>

IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CStringList, CObject, 0)

namespace {

// Number arrays are stored as the count and then the values back to back, little-endian. Loading
// goes through a chunk at a time into a new vector, so a damaged count allocates no more than the
// bytes that are really there, and a failed load leaves the array as it was.
template <class T> void SerializeNumbers(CArchive& ar, std::vector<T>& data)
{
    BYTE bytes[4096];
    constexpr size_t kPerChunk = sizeof bytes / sizeof(T);
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(data.size()));
        for (size_t first = 0; first < data.size();) {
            const size_t n = std::min(data.size() - first, kPerChunk);
            for (size_t i = 0; i < n; ++i)
                for (size_t b = 0; b < sizeof(T); ++b)
                    bytes[i * sizeof(T) + b] = BYTE(data[first + i] >> (8 * b));
            ar.Write(bytes, UINT(n * sizeof(T)));
            first += n;
        }
        return;
    }
    std::vector<T> loaded;
    for (DWORD left = ar.ReadCount(); left > 0;) {
        const size_t n = std::min<size_t>(left, kPerChunk);
        ar.ReadExact(bytes, UINT(n * sizeof(T)));
        for (size_t i = 0; i < n; ++i) {
            T value = 0;
            for (size_t b = 0; b < sizeof(T); ++b)
                value |= T(T(bytes[i * sizeof(T) + b]) << (8 * b));
            loaded.push_back(value);
        }
        left -= DWORD(n);
    }
    data.swap(loaded);
}

// Strings are read into a vector of their own first, for the same reasons.
std::vector<CString> LoadStrings(CArchive& ar)
{
    std::vector<CString> loaded;
    for (DWORD left = ar.ReadCount(); left > 0; --left) {
        CString text;
        ar >> text;
        loaded.push_back(std::move(text));
    }
    return loaded;
}

} // namespace

// Object containers do not own their elements. Each element is added as soon as it has been read,
// so when a load fails part-way the elements read so far are in the container, and whoever owns
// the container's elements deletes them as after any load (the element whose own load failed has
// already been deleted by ReadObject). Loading replaces an array's elements without deleting them.
void CObArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(m_data.size()));
        for (CObject* element : m_data)
            ar << element;
        return;
    }
    const DWORD count = ar.ReadCount();
    RemoveAll();
    for (DWORD i = 0; i < count; ++i)
        Add(ar.ReadObject(nullptr));
}

// A list appends what it loads to what it holds, as the class library's lists do.
void CObList::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(GetCount()));
        for (POSITION pos = GetHeadPosition(); pos;)
            ar << GetNext(pos);
        return;
    }
    for (DWORD left = ar.ReadCount(); left > 0; --left)
        AddTail(ar.ReadObject(nullptr));
}

void CStringArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(m_data.size()));
        for (const CString& text : m_data)
            ar << text;
        return;
    }
    std::vector<CString> loaded = LoadStrings(ar);
    m_data.swap(loaded);
}

void CStringList::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(DWORD(GetCount()));
        for (POSITION pos = GetHeadPosition(); pos;)
            ar << GetNext(pos);
        return;
    }
    for (const CString& text : LoadStrings(ar))
        AddTail(text);
}

void CDWordArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    SerializeNumbers(ar, m_data);
}

void CWordArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    SerializeNumbers(ar, m_data);
}

void CByteArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    SerializeNumbers(ar, m_data);
}
