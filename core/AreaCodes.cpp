/*
 * Sorts codes into internal, special and forum ones and builds their display names.
 * GetAreaDisplayName joins the area's title, the part from GetSubAreaDisplayName and, on request,
 * a name from the plugged-in IAreaNameSource. An empty part is left out together with its blank.
 * Without a source the looked-up names are empty, and clipping and BBS entries then show their
 * sub-area code.
 */
#include "core/AreaCodes.h"

#include "core/AreaNameSources.h"
#include "platform/base/NumberParse.h"
#include <cstring>

namespace {
struct SpecialArea {
    const char* code;
    const char* title;
};
// A code listed here is no forum, whatever its title. The whole code must match, with case.
constexpr SpecialArea kSpecialAreas[] = {
    {"MAIL", "メール"},
    {"MAIL SDL", "メール送信簿"},
    {"HP", "ホームパーティ"},
    {"KIOSA", "キオサ"},
    {"BILL", "料金情報"},
    {"NEW", "今週のお知らせ"},
    {"CLIP", "クリッピングサービス"},
    {"BBS", "掲示板"},
    {"PROFILE", "プロフィール"},
    {"PASSWORD", ""}, // reserved, not a forum
};

// The reservation and walk lists keep internal entries under codes beginning with "z".
bool IsInternalCode(const char* area)
{
    return area[0] == 'z';
}

const SpecialArea* FindSpecialArea(const char* area)
{
    for (const SpecialArea& special : kSpecialAreas)
        if (std::strcmp(special.code, area) == 0)
            return &special;
    return nullptr;
}

// Going through a number drops leading zeros: "OR000012" passes "000012" and ends in #12.
CString NumberedName(const char* format, const CString& digits)
{
    CString name;
    name.Format(format, AtoiWin32(digits));
    return name;
}

CString ForumSubAreaName(const CString& subArea)
{
    if (subArea.Left(4) == "ROOM")
        return NumberedName("会議室#%d", subArea.Mid(4, 2));
    if (subArea.Left(1) == "L")
        return NumberedName("ﾗｲﾌﾞﾗﾘ#%d", subArea.Mid(1, 2));
    if (subArea.Left(2) == "OR")
        return NumberedName("閉鎖会議室#%d", subArea.Mid(2, 6));
    if (subArea == "ANN")
        return "お知らせ";
    if (subArea == "BUL")
        return "掲示板";
    return subArea;
}

CString OrSubArea(const CString& name, const CString& subArea)
{
    return name.IsEmpty() ? subArea : name;
}

CString ClipHolderName(const CString& fileName)
{
    IAreaNameSource* source = GetPlugPoint<IAreaNameSource>();
    return source ? source->GetClipHolderName(fileName) : CString();
}

CString BBSThemeTitle(const CString& logFileName)
{
    IAreaNameSource* source = GetPlugPoint<IAreaNameSource>();
    CString title = source ? source->GetBBSThemeTitle(logFileName) : CString();
    // A tab in the theme becomes a blank, so the display name never takes one over from the list.
    title.Replace('\t', ' ');
    return title;
}

// The name that follows the sub-area in a title: the room's, home party's or group forum's.
CString AreaName(const CString& area, const CString& subArea)
{
    IAreaNameSource* source = GetPlugPoint<IAreaNameSource>();
    if (!source)
        return CString();
    // Internal codes are neither forums nor one of the areas below, so they fall through to the
    // empty name.
    if (IsForumArea(area))
        return source->GetRoomTitle(area, subArea);
    if (area == "HP")
        return source->GetHomePartyName(subArea);
    if (area == "KIOSA")
        return source->GetKiosaName(subArea);
    return CString();
}
} // namespace

BOOL IsForumArea(const char* area)
{
    return !IsInternalCode(area) && !FindSpecialArea(area);
}

LONG CompareAreaCodes(const char* a, const char* b)
{
    const int exact = std::strcmp(a, b);
    if (exact == 0)
        return 0;
    // Both sides are tested for "NEW" before either is tested for "MAIL", which puts "NEW" ahead
    // of "MAIL" in both argument orders. Equal codes have already returned, so at most one side
    // matches. "MAIL SDL" is another code and sorts by its bytes.
    for (const char* first : {"NEW", "MAIL"}) {
        if (std::strcmp(a, first) == 0)
            return -1;
        if (std::strcmp(b, first) == 0)
            return 1;
    }
    return exact < 0 ? -1 : 1;
}

CString GetSubAreaDisplayName(const CString& subArea, const CString& area)
{
    if (IsForumArea(area))
        return ForumSubAreaName(subArea);
    // A sub-area that merely repeats the area code adds nothing: "BILL" with "BILL" shows the
    // title alone.
    if (area == "BILL")
        return subArea == "BILL" ? CString() : subArea;
    if (area == "NEW")
        return CString();
    if (area == "CLIP")
        return OrSubArea(ClipHolderName(subArea), subArea);
    if (area == "BBS")
        return OrSubArea(BBSThemeTitle(subArea), subArea);
    if (area == "PROFILE")
        return subArea == "PROFILE" ? CString() : subArea;
    return subArea;
}

CString GetAreaDisplayName(const CString& area, const CString& subArea, BOOL withNames)
{
    if (IsInternalCode(area))
        return CString();
    const SpecialArea* special = FindSpecialArea(area);
    // A forum has no entry in the table, so its code serves as its title.
    CString result = special ? CString(special->title) : area;
    const CString name = withNames ? AreaName(area, subArea) : CString();
    const CString subAreaPart = GetSubAreaDisplayName(subArea, area);
    if (!subAreaPart.IsEmpty())
        result += " " + subAreaPart;
    if (!name.IsEmpty())
        result += " " + name;
    return result;
}
