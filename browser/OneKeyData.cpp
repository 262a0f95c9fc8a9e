#include "browser/OneKeyData.h"
#include "core/DataFile.h"
#include "platform/base/CArchive.h"
#include "platform/base/Exceptions.h"
#include "res/resource.h"

IMPLEMENT_DYNCREATE(COneKeyData, CObject)

namespace {

constexpr const char* kFileName = "ONEKEY.DAT";
constexpr WORD kVersion = 1;

// Action names in action number order, as the assignment dialog lists them.
const char* const s_actionNames[COneKeyData::kActionCount] = {
    "ﾃｷｽﾄﾍﾟｰｼﾞﾀﾞｳﾝ,最後なら次のｱｰﾃｨｸﾙ",
    "ﾃｷｽﾄﾍﾟｰｼﾞﾀﾞｳﾝ,最後なら...",
    "ﾃｷｽﾄﾍﾟｰｼﾞｱｯﾌﾟ,最初なら...",
    "次のｱｰﾃｨｸﾙ",
    "前のｱｰﾃｨｸﾙ",
    "すぐ次のｱｰﾃｨｸﾙ",
    "すぐ前のｱｰﾃｨｸﾙ",
    "ｺﾒﾝﾄ先のｱｰﾃｨｸﾙ",
    "指定番号のｱｰﾃｨｸﾙ",
    "ﾀｲﾄﾙﾍﾟｰｼﾞﾀﾞｳﾝ",
    "ﾀｲﾄﾙﾍﾟｰｼﾞｱｯﾌﾟ",
    "未読ﾏｰｸの変更",
    "ﾁｪｯｸﾏｰｸの変更",
    "保存ﾏｰｸの変更",
    "未読ﾓｰﾄﾞ",
    "新規ｱｰﾃｨｸﾙﾓｰﾄﾞ",
    "検索結果ﾓｰﾄﾞ",
    "ﾁｪｯｸﾓｰﾄﾞ",
    "保存ｱｰﾃｨｸﾙﾓｰﾄﾞ",
    "ｱｯﾌﾟﾛｰﾄﾞ予約",
    "文字列検索",
    "ｱｰﾃｨｸﾙ削除",
    "ﾀﾞｳﾝﾛｰﾄﾞ予約",
    "ﾂﾘｰを選択",
    "ﾂﾘｰ順/番号順",
    "次のｱｰﾃｨｸﾙ急行",
    "Who's Who",
    "添付ﾌｧｲﾙ",
};

// A version-0 file held only the space, the digits and the letters, in this order.
constexpr char s_version0Keys[] = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kVersion0KeyCount = int(sizeof s_version0Keys - 1);

struct DefaultAction {
    char key;
    WORD action;
};
const DefaultAction s_defaultMap[] = {
    {' ', 0}, {'N', 3}, {'P', 4}, {'U', 2}, {'D', 1}, {'4', 7}, {'8', 6}, {'2', 5},
};

} // namespace

COneKeyData::COneKeyData()
{
    for (auto& actions : m_pActions)
        actions = std::make_unique<CWordArray>();
}

COneKeyData::~COneKeyData() = default;

int COneKeyData::KeyIndex(UINT ch)
{
    if (ch >= 'a' && ch <= 'z')
        ch -= 'a' - 'A';
    if (ch < 0x20 || ch >= 0x7F)
        return -1;
    return int(ch - 0x20);
}

CWordArray* COneKeyData::GetActions(UINT ch)
{
    const int index = KeyIndex(ch);
    return index < 0 ? nullptr : m_pActions[size_t(index)].get();
}

CString COneKeyData::GetActionName(int action)
{
    return action >= 0 && action < kActionCount ? CString(s_actionNames[action]) : CString();
}

void COneKeyData::RemoveAll()
{
    for (auto& actions : m_pActions)
        actions->RemoveAll();
}

void COneKeyData::SetDefaults()
{
    RemoveAll();
    for (const DefaultAction& entry : s_defaultMap)
        GetActions(BYTE(entry.key))->Add(entry.action);
}

// The file is read into a map of its own and taken only when all of it was read, so that a damaged
// file gives the defaults and never half a map.
BOOL COneKeyData::LoadSave(BOOL save)
{
    if (save)
        return SerializeDataFile(kFileName, 1, this, IDS_10165);
    COneKeyData loaded;
    BOOL read = FALSE;
    try {
        read = SerializeDataFile(kFileName, 0, &loaded, IDS_10165);
    } catch (CArchiveException&) {
        read = FALSE; // reported by the data-file routine
    } catch (CFileException&) {
        SetDefaults();
        throw; // the caller keeps the unread file from being saved over
    }
    if (!read) {
        SetDefaults();
        return FALSE;
    }
    m_pActions.swap(loaded.m_pActions);
    return TRUE;
}

void COneKeyData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kVersion;
        for (auto& actions : m_pActions)
            actions->Serialize(ar);
        return;
    }
    WORD version = 0;
    ar >> version;
    RemoveAll();
    if (version == 0) {
        for (int i = 0; i < kVersion0KeyCount; ++i)
            GetActions(BYTE(s_version0Keys[i]))->Serialize(ar);
        return;
    }
    for (auto& actions : m_pActions)
        actions->Serialize(ar);
}
