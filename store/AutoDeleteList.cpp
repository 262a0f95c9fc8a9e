/*
 * Keeps the automatic-deletion settings in one owning list, where a kind's default and a window's
 * own setting differ only in their key: an empty area folder with a kind keyword, or a real folder
 * with a window name. A look-up tries the window's own pair first, then turns it into a keyword
 * and tries the default. Reading the file ends by filling in defaults from the template.
 * ApplyMarkRule carries the setting found over into an article's flags.
 */
#include "store/AutoDeleteList.h"
#include "core/TextUtils.h"

#include "core/AreaCodes.h"
#include "res/resource.h"
#include "store/OwnedObList.h"
#include <cstring>
#include <memory>

IMPLEMENT_SERIAL(CAutoDeleteData, CObject, 0)
IMPLEMENT_SERIAL(CAutoDeleteList, CObList, 0)

const AutoDeleteKind AutoDeleteKindTable[kAutoDeleteKinds] = {
    {"$ROOM$", "会議室"},        {"$LIB$", "ﾗｲﾌﾞﾗﾘ"},      {"$OLDROOM$", "閉鎖会議室"},
    {"$ANN$", "ﾌｫｰﾗﾑお知らせ"},  {"$BUL$", "ﾌｫｰﾗﾑ掲示板"}, {"$HP$", "ﾎｰﾑﾊﾟｰﾃｨ"},
    {"$OLDHP$", "閉鎖ﾎｰﾑﾊﾟｰﾃｨ"}, {"$KIOSA$", "ｷｵｻ"},       {"$OLDKIOSA$", "閉鎖ｷｵｻ"},
    {"$MAIL$", "ﾒｰﾙ"},           {"$BILL$", "料金情報"},   {"$NEW$", "今週のお知らせ"},
    {"$CLIP$", "ｸﾘｯﾋﾟﾝｸﾞｻｰﾋﾞｽ"}, {"$BBS$", "掲示板"},      {"$PROF$", "ﾌﾟﾛﾌｨｰﾙ"},
};

namespace {

// Only read here, to choose between the two marks; kAutoDelete is the one bit that ApplyMarkRule
// changes.
constexpr WORD kTextPresent = 0x01;
constexpr WORD kAutoDelete = 0x20;

} // namespace

// The copy constructor comes through here as well, so a new member needs a line here and one in
// both branches of Serialize.
CAutoDeleteData& CAutoDeleteData::operator=(const CAutoDeleteData& other)
{
    m_strArea = other.m_strArea;
    m_strName = other.m_strName;
    m_nTitleOnlyMark = other.m_nTitleOnlyMark;
    m_nTextMark = other.m_nTextMark;
    m_nTitleOnlyDays = other.m_nTitleOnlyDays;
    m_nTextDays = other.m_nTextDays;
    return *this;
}

void CAutoDeleteData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << WORD(0) << m_strArea << m_strName << WORD(m_nTitleOnlyMark) << WORD(m_nTextMark)
           << m_nTitleOnlyDays << m_nTextDays;
    } else {
        // The marks are ints in memory but WORDs in the file, hence the locals. The version is
        // read to get past it and is not tested.
        WORD version = 0, titleOnlyMark = 0, textMark = 0;
        ar >> version >> m_strArea >> m_strName >> titleOnlyMark >> textMark >> m_nTitleOnlyDays >>
            m_nTextDays;
        m_nTitleOnlyMark = titleOnlyMark;
        m_nTextMark = textMark;
        ResolveOldMailRoom(m_strArea, m_strName);
    }
}

// In a forum area ROOM, L and OR count as prefixes, while ANN and BUL must match in full: "ROOM3"
// gives "$ROOM$", "ANN2" gives an empty keyword.
CString MakeAreaKeyword(const CString& area, const CString& name)
{
    if (IsForumArea(area)) {
        if (BeginsWith(name, "ROOM"))
            return "$ROOM$";
        if (BeginsWith(name, "L"))
            return "$LIB$";
        if (BeginsWith(name, "OR"))
            return "$OLDROOM$";
        if (name == "ANN")
            return "$ANN$";
        if (name == "BUL")
            return "$BUL$";
        return CString();
    }
    if (area == "HP")
        return BeginsWith(name, "旧") ? "$OLDHP$" : "$HP$";
    if (area == "KIOSA")
        return BeginsWith(name, "旧") ? "$OLDKIOSA$" : "$KIOSA$";
    // For these folders the area alone decides; the name is ignored.
    static const struct {
        const char* area;
        const char* keyword;
    } folders[] = {{"MAIL", "$MAIL$"}, {"BILL", "$BILL$"}, {"NEW", "$NEW$"},
                   {"CLIP", "$CLIP$"}, {"BBS", "$BBS$"},   {"PROFILE", "$PROF$"}};
    for (const auto& folder : folders)
        if (area == folder.area)
            return folder.keyword;
    return CString();
}

CString GetAreaKindName(const CString& area, const CString& name)
{
    const CString keyword = MakeAreaKeyword(area, name);
    for (const AutoDeleteKind& kind : AutoDeleteKindTable)
        if (keyword == kind.keyword)
            return kind.displayName;
    return "???";
}

// Without a setting the flags stay as they are, even an 0x20 already set. Otherwise the bit
// follows the mark both ways: 0x01 with a text mark of 1 becomes 0x21, and 0x20 with a title-only
// mark of 0 becomes 0.
void ApplyMarkRule(const CAutoDeleteData* setting, WORD& flags)
{
    if (!setting)
        return;
    const int mark = (flags & kTextPresent) ? setting->m_nTextMark : setting->m_nTitleOnlyMark;
    flags = mark ? WORD(flags | kAutoDelete) : WORD(flags & ~kAutoDelete);
}

CAutoDeleteList::~CAutoDeleteList()
{
    RemoveAll();
}

POSITION CAutoDeleteList::FindPosition(const char* area, const char* name) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the entry's own position is kept for the return.
        const POSITION at = pos;
        const auto* data = static_cast<const CAutoDeleteData*>(GetNext(pos));
        if (data->m_strArea == area && data->m_strName == name)
            return at;
    }
    return nullptr;
}

// The pointer still belongs to the list and is good only until that entry is removed.
CAutoDeleteData* CAutoDeleteList::Find(const char* area, const char* name, BOOL useDefault) const
{
    if (const POSITION pos = FindPosition(area, name))
        return static_cast<CAutoDeleteData*>(GetAt(pos));
    return useDefault ? FindArea(area, name) : nullptr;
}

CAutoDeleteData* CAutoDeleteList::FindArea(const char* area, const char* name) const
{
    const CString keyword = MakeAreaKeyword(area, name);
    // An empty keyword would otherwise search for the pair of two empty strings.
    if (keyword.IsEmpty())
        return nullptr;
    const POSITION pos = FindPosition("", keyword);
    return pos ? static_cast<CAutoDeleteData*>(GetAt(pos)) : nullptr;
}

// area and name may point into the very entry being deleted, as the list dialog passes them; they
// are not read again after FindPosition.
void CAutoDeleteList::Remove(const char* area, const char* name)
{
    if (const POSITION pos = FindPosition(area, name)) {
        delete GetAt(pos);
        RemoveAt(pos);
    }
}

// An empty area would match the kinds' defaults, since that is their key.
void CAutoDeleteList::RemoveArea(const char* area)
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* data = static_cast<CAutoDeleteData*>(GetNext(pos));
        if (data->m_strArea == area) {
            delete data;
            RemoveAt(at);
        }
    }
}

// Changes the key in place, so pointers to the setting stay good and its marks and days are kept.
void CAutoDeleteList::Rename(const char* area, const char* name, const char* newArea, const char* newName)
{
    if (const POSITION pos = FindPosition(area, name)) {
        auto* data = static_cast<CAutoDeleteData*>(GetAt(pos));
        data->m_strArea = newArea;
        data->m_strName = newName;
    }
}

void CAutoDeleteList::RemoveAll()
{
    DeleteOwnedEntries(*this);
}

// A second call adds nothing, because the keywords already present are skipped. The copy takes its
// marks and days from the template; its key is then overwritten.
void CAutoDeleteList::AddMissingDefaults()
{
    for (const AutoDeleteKind& kind : AutoDeleteKindTable) {
        if (FindPosition("", kind.keyword))
            continue;
        auto data = std::make_unique<CAutoDeleteData>(m_Template);
        data->m_strArea.Empty();
        data->m_strName = kind.keyword;
        AddTail(data.release());
    }
}

void CAutoDeleteList::LoadSave(BOOL bSave)
{
    SerializeStoreList("AUTODEL.DAT", bSave, this, IDS_10164);
    if (!bSave)
        AddMissingDefaults();
}

// The template is written straight after the version as a plain member, ahead of the entries; both
// directions must keep that order.
void CAutoDeleteList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << WORD(1);
        m_Template.Serialize(ar);
    } else {
        WORD version = 0;
        ar >> version;
        m_Template.Serialize(ar);
    }
    SerializeOwnedList(ar, *this, RUNTIME_CLASS(CAutoDeleteData));
}
