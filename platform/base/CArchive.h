#pragma once
// The class library's archive, byte for byte its persistent-object format (little-endian):
// strings with the 0xFF length escapes, WORD counts with the 0xFFFF escape, the new-class tag
// 0xFFFF with schema and name, class references 0x8000|index, object references as a WORD below
// 0x7FFF or 0x7FFF and a DWORD, null as WORD 0. Classes and objects share one index count from 1.
#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include <memory>
#include <unordered_map>
#include <vector>

class CFile;

class CArchive {
public:
    enum Mode { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096, void* buffer = nullptr);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    CFile* GetFile() const { return m_pFile; }
    // Flushes a storing archive; Abort drops what is buffered.
    void Close();
    void Abort();
    void Flush();

    // Read returns the bytes read, fewer only at the end of the file.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Reads exactly count bytes or raises the archive exception (end of file).
    void ReadExact(void* buffer, UINT count);
    // Loading: the bytes not read yet, in the buffer and in the file after its position. FALSE when
    // the file cannot tell (it has no length, or no position).
    BOOL GetBytesLeft(ULONGLONG& left) const;

    CArchive& operator<<(BYTE v);
    CArchive& operator<<(WORD v);
    CArchive& operator<<(LONG v);
    CArchive& operator<<(DWORD v);
    CArchive& operator<<(char v) { return *this << BYTE(v); }
    CArchive& operator<<(signed char v) { return *this << BYTE(v); }
    CArchive& operator<<(SHORT v) { return *this << WORD(v); }
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(LONGLONG v);
    CArchive& operator<<(ULONGLONG v);
    CArchive& operator<<(const CString& v);
    CArchive& operator<<(const CObject* object)
    {
        WriteObject(object);
        return *this;
    }

    CArchive& operator>>(BYTE& v);
    CArchive& operator>>(WORD& v);
    CArchive& operator>>(LONG& v);
    CArchive& operator>>(DWORD& v);
    CArchive& operator>>(char& v) { return *this >> reinterpret_cast<BYTE&>(v); }
    CArchive& operator>>(signed char& v) { return *this >> reinterpret_cast<BYTE&>(v); }
    CArchive& operator>>(SHORT& v) { return *this >> reinterpret_cast<WORD&>(v); }
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(LONGLONG& v);
    CArchive& operator>>(ULONGLONG& v);
    CArchive& operator>>(CString& v);
    CArchive& operator>>(CObject*& object)
    {
        object = ReadObject(nullptr);
        return *this;
    }

    // Element counts: a WORD, or 0xFFFF and a DWORD from 0xFFFF on.
    void WriteCount(DWORD count);
    DWORD ReadCount();

    void WriteObject(const CObject* object);
    // Reads an object (or a reference to one read before); requested, when given, must be a base of
    // its class (else badClass). A stored schema that differs from the class's raises badSchema.
    CObject* ReadObject(const CRuntimeClass* requested);
    // As ReadObject, for an object that the caller is to own (an entry of an owning list): null, or a
    // reference to an object read before anywhere in the archive (it has its owner already), raises
    // badIndex.
    CObject* ReadOwnedObject(const CRuntimeClass* requested);
    void WriteClass(const CRuntimeClass* cls);
    CRuntimeClass* ReadClass(const CRuntimeClass* requested = nullptr, UINT* schema = nullptr);

    // Text lines, as the class library writes them (no conversion of "\n").
    void WriteString(const char* text);
    BOOL ReadString(CString& line);

    UINT m_nObjectSchema = UINT(-1);
    CString m_strFileName;

private:
    // Reads from the file until at least needed bytes (at most the buffer's size) wait in the buffer,
    // or the file ends.
    void FillBuffer(UINT needed);
    void WriteBuffer();
    void CheckLoading() const;
    void CheckStoring() const;
    [[noreturn]] void ThrowEndOfFile() const;
    [[noreturn]] void ThrowArchive(int cause) const;
    template <class T> T ReadLittleEndian();
    template <class T> void WriteLittleEndian(T value);
    DWORD ReadStringLength(bool& unicode);
    // The tag in front of an object: a class (a new one or a reference to one), or nullptr and the
    // index of an object read before in objectIndex.
    CRuntimeClass* ReadClassTag(const CRuntimeClass* requested, UINT* schema, DWORD* objectIndex);
    CObject* ReadNewObject(CRuntimeClass* cls, UINT schema);

    CFile* m_pFile;
    UINT m_nMode;
    std::vector<BYTE> m_buffer;
    UINT m_bufPos = 0; // load: next byte to hand out; store: bytes waiting
    UINT m_bufLen = 0; // load: bytes in the buffer
    // store: object or class address -> index; load: index -> object or class
    std::unordered_map<const void*, DWORD> m_storeMap;
    struct LoadEntry {
        CObject* object = nullptr;
        CRuntimeClass* cls = nullptr;
    };
    std::vector<LoadEntry> m_loadArray;
    DWORD m_nMapCount = 1;
};
