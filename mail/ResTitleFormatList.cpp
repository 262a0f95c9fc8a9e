/*
 * Makes reply titles by folding the leading reply marks of the answered title into one, and keeps
 * the list that says which format applies where. MakeReplyTitle chooses an entry, and the entry's
 * MakeTitle strips the marks with TakeReplyMark and builds the new one from its row in kFormats.
 * LoadSave passes a list to the data-file routine, and the Serialize methods write and read the
 * same fields in the same order. Entries are held by pointer and belong to the list, so removing
 * one also means deleting it.
 */
#include "mail/ResTitleFormatList.h"

#include "core/DataFile.h"
#include "platform/base/CArchive.h"
#include "platform/win/AfxControls.h"
#include "res/resource.h"
#include "store/OwnedListArchive.h"

#include "platform/base/Exceptions.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

IMPLEMENT_SERIAL(CResTitleFormatData, CObject, 0)
IMPLEMENT_SERIAL(CResTitleFormatList, CObList, 0)

namespace {

constexpr WORD kVersion = 0;

struct Format {
    const char* name;
    const char* prefix; // nullptr: no title
    const char* mark;   // nullptr: never counted
};

// The row number is the format code that Serialize stores, so moving a row would change the
// meaning of files already saved.
const Format kFormats[CResTitleFormatData::kFormatCount] = {
    {"生成しない", nullptr, nullptr}, {"RE^n:", "RE", "^"},  {"RE*n:", "RE", "*"},
    {"RE**n:", "RE", "**"},           {"RE:", "RE", nullptr}, {"Re^n:", "Re", "^"},
    {"Re*n:", "Re", "*"},             {"Re**n:", "Re", "**"}, {"Re:", "Re", nullptr},
};

// A mark's number read as a 32-bit long: a longer one stops at the nearest limit.
std::int32_t ReadMarkNumber(const char* digits, char*& end)
{
    // strtoll stops at the 64-bit limits by itself, so a number of whatever length ends at the
    // 32-bit ones: 99999999999 becomes 2147483647.
    const long long value = std::strtoll(digits, &end, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return std::int32_t(value);
}

// One mark "RE:", "RE^n:", "RE*n:" or "RE**n:" (E or e) at p: its count and the position after the
// colon and one blank; FALSE, p untouched, for anything else.
BOOL TakeReplyMark(const char*& p, std::int32_t& count)
{
    if (p[0] != 'R' || (p[1] != 'E' && p[1] != 'e'))
        return FALSE;
    const char* q = p + 2;
    // A bare "RE:" stands for one reply.
    count = 1;
    if (*q == ':') {
        ++q;
    } else if (*q == '^' || *q == '*') {
        const char* digits = q + ((q[0] == '*' && q[1] == '*') ? 2 : 1);
        char* end = nullptr;
        // Without digits strtoll gives 0 and leaves end where it began, so "RE^:" is still a mark,
        // with a count of 0, while "RE^x:" is refused at the x.
        count = ReadMarkNumber(digits, end);
        if (*end != ':')
            return FALSE;
        q = end + 1;
    } else {
        return FALSE;
    }
    if (*q == ' ')
        ++q;
    p = q;
    return TRUE;
}

} // namespace

CResTitleFormatData::CResTitleFormatData(const char* forum, const char* room, WORD format)
    : m_strForum(forum), m_strRoom(room), m_wFormat(format)
{
}

// title is emptied before answered is read, so answered must not point into title. Format 0 and
// codes of 9 or more give an empty title.
CString& CResTitleFormatData::MakeTitle(CString& title, const char* answered) const
{
    title.Empty();
    if (m_wFormat == 0 || m_wFormat >= kFormatCount)
        return title;
    const char* p = answered ? answered : "";
    // The count is 32 bits wide and wraps, so a hostile number gives a number, never an overflow.
    std::uint32_t marks = 0;
    // Each mark taken moves p on, so p ends at the bare title. "RE^3: RE: Hello" counts 3 + 1 = 4,
    // and format 1 makes "RE^5:Hello" of it.
    for (std::int32_t count = 0; TakeReplyMark(p, count);)
        marks += std::uint32_t(count);
    const Format& format = kFormats[m_wFormat];
    title = format.prefix;
    // A first reply has no marks to count and goes without a number: "Hello" becomes "RE:Hello".
    if (format.mark && marks != 0) {
        CString number;
        number.Format("%lu", (unsigned long)std::uint32_t(marks + 1));
        title += format.mark;
        title += number;
    }
    title += ":";
    title += p;
    return title;
}

CString CResTitleFormatData::GetFormatName() const
{
    return GetFormatName(m_wFormat);
}

CString CResTitleFormatData::GetFormatName(int format)
{
    return format >= 0 && format < kFormatCount ? CString(kFormats[format].name) : CString();
}

void CResTitleFormatData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kVersion << m_strForum << m_strRoom << m_wFormat;
        return;
    }
    // The version has to be read, though nothing depends on its value, for the fields after it to
    // line up.
    WORD version = 0;
    ar >> version >> m_strForum >> m_strRoom >> m_wFormat;
}

CResTitleFormatList::~CResTitleFormatList()
{
    DeleteOwnedObjects(*this);
}

CString& CResTitleFormatList::MakeReplyTitle(CString& title, const char* forum, const char* room,
                                             const char* answered) const
{
    const CResTitleFormatData* global = nullptr;
    const CResTitleFormatData* forumDefault = nullptr;
    const CResTitleFormatData* exact = nullptr;
    // An exact match ends the search at once. Among several forum or global defaults the last one
    // in the list wins, because later entries overwrite the pointer.
    for (POSITION pos = GetHeadPosition(); pos && !exact;) {
        const auto* entry = static_cast<const CResTitleFormatData*>(GetNext(pos));
        if (entry->m_strForum.IsEmpty() && entry->m_strRoom.IsEmpty())
            global = entry;
        if (entry->m_strForum != forum)
            continue;
        if (entry->m_strRoom.IsEmpty())
            forumDefault = entry;
        else if (entry->m_strRoom == room)
            exact = entry;
    }
    // Used when the list holds no global default; a default-made entry has format 1.
    const CResTitleFormatData fallback;
    const CResTitleFormatData* chosen = exact ? exact : forumDefault ? forumDefault : global ? global : &fallback;
    return chosen->MakeTitle(title, answered);
}

BOOL CResTitleFormatList::Contains(const char* forum, const char* room) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        const auto* entry = static_cast<const CResTitleFormatData*>(GetNext(pos));
        if (entry->m_strForum == forum && entry->m_strRoom == room)
            return TRUE;
    }
    return FALSE;
}

void CResTitleFormatList::RemoveIf(const std::function<bool(const CResTitleFormatData&)>& match)
{
    // GetNext moves pos on before the entry is removed, so the loop does not continue from a
    // deleted node.
    for (POSITION pos = GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* entry = static_cast<CResTitleFormatData*>(GetNext(pos));
        if (match(*entry)) {
            RemoveAt(at);
            delete entry;
        }
    }
}

void CResTitleFormatList::Remove(const char* forum, const char* room)
{
    RemoveIf([&](const CResTitleFormatData& entry) { return entry.m_strForum == forum && entry.m_strRoom == room; });
}

void CResTitleFormatList::RemoveForum(const char* forum)
{
    RemoveIf([&](const CResTitleFormatData& entry) { return entry.m_strForum == forum; });
}

void CResTitleFormatList::AddGlobalDefault()
{
    if (!Contains("", ""))
        AddHead(new CResTitleFormatData("", "", 1));
}

// A damaged file leaves only the global default, never half a list.
BOOL CResTitleFormatList::LoadSave(BOOL store)
{
    if (store)
        return SerializeDataFile("RESTITLE.DAT", 1, this, IDS_10389);
    // Reading goes into a separate list, so a failure midway discards the half-read entries along
    // with it and leaves this list's own entries untouched.
    CResTitleFormatList loaded;
    BOOL read = FALSE;
    try {
        read = SerializeDataFile("RESTITLE.DAT", 0, &loaded, IDS_10389);
    } catch (CArchiveException&) {
        read = FALSE; // reported by the data-file routine
    } catch (CFileException&) {
        AddGlobalDefault();
        throw; // the caller keeps the unread file from being saved over
    }
    if (read) {
        DeleteOwnedObjects(*this);
        // RemoveHead passes the pointers over, and loaded is empty when its destructor runs, so no
        // entry is deleted twice.
        while (!loaded.IsEmpty())
            AddTail(loaded.RemoveHead());
    }
    AddGlobalDefault();
    return read;
}

void CResTitleFormatList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kVersion;
    } else {
        WORD version = 0;
        ar >> version;
        // The old entries go before the new ones are read, or a load would add to them.
        DeleteOwnedObjects(*this);
    }
    SerializeOwnedObjects(ar, *this, RUNTIME_CLASS(CResTitleFormatData));
}

void FillResTitleFormatCombo(CComboBox* combo)
{
    // The combo must be empty and unsorted, because a sorting combo would place the names by
    // alphabet and the index would no longer be the code.
    for (const Format& format : kFormats)
        combo->AddString(format.name);
}
