/*
 * Stores, orders and words one to-do item. Loading tells three record forms apart by the string
 * after the auto flag and fills in what the two older ones lack, so the rest of the program sees a
 * single form. The configured user IDs give an item's ID a rank, which serves both as the first
 * sort key, through CompareUserIds and Compare, and as the mark in the display line. Kind texts
 * come from a fixed table searched by operation code.
 */
#include "autopilot/ToDoItem.h"
#include "core/AreaCodes.h"
#include "core/PathUtils.h"
#include "app/QuilvexApp.h"
#include "core/TextUtils.h"
#include "platform/base/CArchive.h"
#include "store/OwnedObList.h"
#include <cstring>

IMPLEMENT_SERIAL(CToDoItem, CObject, 0)

namespace {

// Written before the fields that the current form adds; older files hold another tab string there
// (no user ID) or none at all (the area key comes first).
const char kVersionMarker[] = "\t2";

struct KindName {
    int code;
    const char* name;
};

const KindName kKindNames[] = {
    {0x80, "ｵﾌﾟｼｮﾝ最適化"},
    {0x90, "不在通知解除"},
    {0x91, "不在通知登録"},
    {0x92, "MIMEｵﾌﾟｼｮﾝ設定"},
    {0xa0, "ｱﾄﾞﾚｽﾌﾞｯｸ削除"},
    {0xa8, "ｱﾄﾞﾚｽﾌﾞｯｸｸﾞﾙｰﾌﾟ削除"},
    {0xb0, "受信ｱﾄﾞﾚｽﾌﾞｯｸ置換"},
    {0xb1, "受信ｱﾄﾞﾚｽﾌﾞｯｸ追加"},
    {0xb8, "ｱﾄﾞﾚｽﾌﾞｯｸ変更"},
    {0xc0, "ｱﾄﾞﾚｽﾌﾞｯｸ追加"},
    {0xc8, "ｱﾄﾞﾚｽﾌﾞｯｸ名変更"},
    {0xd0, "ｱﾄﾞﾚｽﾌﾞｯｸ読み取り"},
    {0xf0, "ﾒｰﾙ受信"},
    {0xf8, "受信ﾒｰﾙ削除"},
    {0xfa, "新着ﾒｰﾙ受信"},
    {0x100, "ﾃｷｽﾄﾒｰﾙ送信"},
    {0x200, "ﾊﾞｲﾅﾘﾒｰﾙ送信"},
    {0x220, "ﾒｰﾙ送信簿取得"},
    {0x300, "ﾊﾝﾄﾞﾙ変更"},
    {0x310, "ｵｰﾌﾟﾆﾝｸﾞﾒｯｾｰｼﾞ設定"},
    {0x312, "会議室名変更"},
    {0x380, "SYSOP宛ﾒｰﾙ送信"},
    {0x390, "発言"},
    {0x3a0, "発言読み取り"},
    {0x3b0, "未読を0にする"},
    {0x3b1, "全てを未読にする"},
    {0x3b2, "未読ﾎﾟｲﾝﾀ移動"},
    {0x3c0, "未読発言読み取り"},
    {0x3c1, "未読ﾀｲﾄﾙ読み取り"},
    {0x3e0, "全発言読み取り"},
    {0x3e1, "全発言ﾀｲﾄﾙ読み取り"},
    {0xb00, "新規ﾃﾞｰﾀﾀｲﾄﾙ読み取り"},
    {0xb01, "新規ﾃﾞｰﾀﾀｲﾄﾙ読み取り"},
    {0xc00, "ﾃﾞｰﾀ説明読み取り"},
    {0xd00, "ﾌｧｲﾙｱｯﾌﾟﾛｰﾄﾞ"},
    {0xe00, "ﾌｧｲﾙﾀﾞｳﾝﾛｰﾄﾞ"},
    {0xf00, "新規お知らせ読み取り"},
    {0x1000, "お知らせ読み取り"},
    {0x1040, "ﾃｰﾏ一覧読み取り"},
    {0x1060, "ﾒｯｾｰｼﾞ登録"},
    {0x1080, "ﾀｲﾄﾙ読み取り"},
    {0x1090, "読み取り"},
    {0x1100, "会議室一覧読み取り"},
    {0x1200, "ﾗｲﾌﾞﾗﾘ一覧読み取り"},
    {0x1300, "読みとり"},
    {0x1400, "ﾀｲﾄﾙ読み取り"},
    {0x1500, "読み取り"},
    {0x1800, "一覧読み取り"},
    {0x1900, "未読ｱｰﾃｨｸﾙ読み取り"},
    {0x1a00, "削除"},
    {0x1b00, "登録"},
    {0x1c00, "読み取り"},
    {0x2000, "ｹﾞｽﾄ読み取り"},
    {0x7f00, "他IDのﾒｰﾙﾁｪｯｸ"},
};

// 0 for the empty ID, 1 to 3 for the configured IDs (an empty one never matches), 4 for others.
int UserIdRank(const char* id)
{
    if (!*id)
        return 0;
    // Without an application object a non-empty ID gets rank 4, so such IDs still compare, by
    // bytes.
    const CQuilvexApp* app = GetQuilvexApp();
    if (!app)
        return 4;
    const CString* configured[] = {&app->TavixID, &app->TavixID2, &app->TavixID3};
    // An ID configured in two slots gets the rank of the first one.
    for (int i = 0; i < 3; ++i)
        if (!configured[i]->IsEmpty() && *configured[i] == id)
            return i + 1;
    return 4;
}

int Sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// strcmp promises only the sign of its result, so Sign cuts it to -1, 0 or 1. The bytes compare as
// unsigned, which puts double-byte characters after ASCII.
int CompareBytes(const char* a, const char* b)
{
    return Sign(std::strcmp(a, b));
}

CString OldTavixId()
{
    const CQuilvexApp* app = GetQuilvexApp();
    return app ? app->OldTavixID : CString();
}

// The signed read undoes the WORD cast used in storing: -1 is written as 0xffff and comes back as
// -1, not 65535.
int ReadSignedWord(CArchive& ar)
{
    SHORT value = 0;
    ar >> value;
    return value;
}

} // namespace

// The caller owns the new item until a list takes it. Second key and parameters stay empty and the
// auto flag 0, so it counts as the user's own unless the caller sets m_bAuto.
CToDoItem* NewUserAreaItem(const CString& userId, const char* area, int opCode)
{
    auto* item = new CToDoItem;
    item->m_strUserID = userId;
    item->m_strArea = area;
    item->m_strSubArea = userId;
    item->m_nOpCode = opCode;
    return item;
}

// Two different strings can share only rank 4, where the bytes decide. Otherwise the ranks do: the
// second configured ID against an unlisted one gives 2 - 4, so -1. The result follows the IDs
// configured at the time of the call.
int CompareUserIds(const char* a, const char* b)
{
    if (std::strcmp(a, b) == 0)
        return 0;
    const int rankA = UserIdRank(a);
    const int rankB = UserIdRank(b);
    if (rankA == 4 && rankB == 4)
        return CompareBytes(a, b);
    return Sign(rankA - rankB);
}

void CToDoItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << WORD(m_bAuto) << CString(kVersionMarker) << m_strArea << m_strSecondKey << m_strSubArea
           << WORD(m_nOpCode);
        // No count is stored with the parameters, so a different array size would make existing
        // files unreadable.
        for (const CString& param : m_strParam)
            ar << param;
        ar << WORD(m_nHoldState) << m_strExtra << m_strUserID;
    } else {
        WORD flag = 0;
        CString marker;
        ar >> flag >> marker;
        m_bAuto = flag;
        // With a leading tab the string is a marker and the area follows; without one it is the
        // area itself, already read.
        const bool tagged = !marker.IsEmpty() && marker[0] == '\t';
        if (tagged)
            ar >> m_strArea;
        else
            m_strArea = marker;
        ar >> m_strSecondKey >> m_strSubArea;
        m_nOpCode = ReadSignedWord(ar);
        for (CString& param : m_strParam)
            ar >> param;
        // Both tagged forms hold these two fields, but only the exact current marker promises a
        // user ID at the end.
        if (tagged) {
            m_nHoldState = ReadSignedWord(ar);
            ar >> m_strExtra;
        } else {
            m_nHoldState = kHoldNone;
            m_strExtra.Empty();
        }
        if (marker == kVersionMarker)
            ar >> m_strUserID;
        else
            m_strUserID = OldTavixId();
    }
    // Also runs when storing, but the fields are written by then.
    ResolveOldMailRoom(m_strArea, m_strSubArea);
}

CString CToDoItem::GetKindName() const
{
    for (const KindName& kind : kKindNames)
        if (kind.code == m_nOpCode)
            return kind.name;
    return "???";
}

CString CToDoItem::GetDisplayText() const
{
    CString text = GetStateMarkText(m_nHoldState);
    switch (m_strUserID.IsEmpty() ? 0 : UserIdRank(m_strUserID)) {
    case 0:
        text += "* ";
        break;
    case 1:
        text += "1 ";
        break;
    case 2:
        text += "2 ";
        break;
    case 3:
        text += "3 ";
        break;
    default:
        text += "? ";
        break;
    }
    text += m_strArea == "MAIL" ? CString("ﾒｰﾙ") : GetAreaDisplayName(m_strArea, m_strSubArea, 0);
    // An empty parameter still leaves its space. The fifth parameter, which CToDoList reads as an
    // upload text's path, is not shown.
    text += " " + GetKindName() + " " + m_strParam[0] + " " + m_strParam[1] + " " + m_strParam[2] + " " +
            m_strParam[3];
    return text;
}

CString CToDoItem::GetTitle() const
{
    return GetAreaDisplayName(m_strArea, m_strSubArea, 0) + " " + GetKindName();
}

// Equal items give FALSE in both directions, and AddSorted relies on that to keep their arrival
// order. Parameters and hold state take no part.
BOOL CToDoItem::Compare(const CToDoItem* a, const CToDoItem* b)
{
    int order = CompareUserIds(a->m_strUserID, b->m_strUserID);
    if (order == 0)
        order = int(CompareAreaCodes(a->m_strArea, b->m_strArea));
    if (order == 0)
        order = CompareBytes(a->m_strSecondKey, b->m_strSecondKey);
    if (order == 0)
        order = CompareBytes(a->m_strSubArea, b->m_strSubArea);
    if (order == 0)
        order = Sign(a->m_nOpCode - b->m_nOpCode);
    return order > 0;
}

void CToDoItem::ReplacePathPrefix(const char* oldDir, const char* newDir)
{
    // The leading :: is needed because the member function hides the free one of the same name.
    for (CString& param : m_strParam)
        ::ReplacePathPrefix(param, oldDir, newDir);
}
