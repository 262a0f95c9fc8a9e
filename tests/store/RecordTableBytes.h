#pragma once
// Stored forms of index tables for the tests: a table written to or read from bytes in memory, and
// a builder of little-endian fixtures.
#include "app/QuilvexApp.h"
#include "core/RecordArray.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include <string>
#include <vector>

inline std::vector<BYTE> StoreTable(CRecordArray& table)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        table.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(file.GetLength());
    file.SeekToBegin();
    file.Read(bytes.data(), UINT(bytes.size()));
    return bytes;
}

inline void LoadTable(CRecordArray& table, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    table.Serialize(ar);
}

class CBytes {
public:
    CBytes& Byte(BYTE v)
    {
        m_bytes.push_back(v);
        return *this;
    }
    CBytes& Word(WORD v) { return Byte(BYTE(v)).Byte(BYTE(v >> 8)); }
    CBytes& DWord(DWORD v) { return Word(WORD(v)).Word(WORD(v >> 16)); }
    // Exactly width bytes: the text, then zeros.
    CBytes& Text(const std::string& text, size_t width)
    {
        for (size_t k = 0; k < width; ++k)
            Byte(k < text.size() ? BYTE(text[k]) : 0);
        return *this;
    }
    CBytes& Fill(BYTE v, size_t count)
    {
        m_bytes.insert(m_bytes.end(), count, v);
        return *this;
    }
    CBytes& Append(const std::vector<BYTE>& more)
    {
        m_bytes.insert(m_bytes.end(), more.begin(), more.end());
        return *this;
    }
    const std::vector<BYTE>& Get() const { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }

private:
    std::vector<BYTE> m_bytes;
};

// Sets the kept record flags for one test, as the PreserveCheckMark setting would.
class CKeptFlags {
public:
    explicit CKeptFlags(BOOL preserveCheckMark) : m_saved(g_wKeptRecordFlags)
    {
        g_wKeptRecordFlags = preserveCheckMark ? 0x1004 : 0x1000;
    }
    ~CKeptFlags() { g_wKeptRecordFlags = m_saved; }
    CKeptFlags(const CKeptFlags&) = delete;
    CKeptFlags& operator=(const CKeptFlags&) = delete;

private:
    WORD m_saved;
};
