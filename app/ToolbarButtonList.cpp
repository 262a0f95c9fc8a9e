/*
 * Holds the toolbar's layout as positions in a fixed command table and moves it to and from
 * TOOLBAR.DAT, where it is kept as command ids. GetIndexOfCommand and GetCommandId convert between
 * the two forms, with -1 in memory and 0 in the file for a separator. Loading replaces the layout
 * only after a complete read, and falls back to the default layout on failure. The size getters
 * and the bitmap id depend on m_nButtonSize alone, so they change together.
 */
#include "app/ToolbarButtonList.h"

#include "core/DataFile.h"
#include "platform/base/CArchive.h"
#include "platform/base/Exceptions.h"
#include "platform/base/MessageBox.h"
#include "res/resource.h"

#include <algorithm>
#include <vector>

namespace {

constexpr DWORD kContextHelp = 57669;
constexpr DWORD kContextHelpStored = 57668; // the id the file has always held for it
// An older id for the same command; Serialize replaces it by kMail1 on reading and does not write
// it.
constexpr DWORD kOldMail1 = 32780;
constexpr DWORD kMail1 = 32878;
constexpr DWORD kNext = 32849;
constexpr DWORD kExpressNext = 32889;
constexpr WORD kVersion = 1;

} // namespace

// Layouts and the image strip refer to entries by position, so a new entry in the middle would
// shift both s_defaultLayout and the pictures. TOOLBAR.DAT holds ids and would not be affected.
const ToolbarButton CToolbarButtonList::s_buttons[kButtonCount] = {
    {32841, "ﾌｧｲﾙ-ｾﾚｸﾀ"},
    {32782, "ﾌｧｲﾙ-ﾀｰﾐﾅﾙ"},
    {32839, "ｻｰﾋﾞｽ-今週のお知らせ"},
    {32878, "ｻｰﾋﾞｽ-ﾒｰﾙ1"},
    {32879, "ｻｰﾋﾞｽ-ﾒｰﾙ2"},
    {32880, "ｻｰﾋﾞｽ-ﾒｰﾙ3"},
    {32887, "ｻｰﾋﾞｽ-掲示板"},
    {32781, "ｻｰﾋﾞｽ-ﾌｫｰﾗﾑ"},
    {32814, "ｻｰﾋﾞｽ-ﾎｰﾑﾊﾟｰﾃｨ"},
    {32815, "ｻｰﾋﾞｽ-ｷｵｻ"},
    {32831, "ｻｰﾋﾞｽ-料金情報"},
    {32840, "ｻｰﾋﾞｽ-ｸﾘｯﾋﾟﾝｸﾞｻｰﾋﾞｽ"},
    {32886, "ｻｰﾋﾞｽ-ﾌﾟﾛﾌｨｰﾙ"},
    {57643, "編集-ｱﾝﾄﾞｩ"},
    {57644, "編集-ﾘﾄﾞｩ"},
    {57635, "編集-切り取り"},
    {57634, "編集-ｺﾋﾟｰ"},
    {57637, "編集-貼り付け"},
    {32836, "編集-引用符つき貼り付け"},
    {32837, "編集-ﾌｧｲﾙ貼り付け"},
    {32844, "表示-ﾌﾞﾗｳｽﾞﾓｰﾄﾞ-未読ｱｰﾃｨｸﾙ"},
    {32845, "表示-ﾌﾞﾗｳｽﾞﾓｰﾄﾞ-新規ｱｰﾃｨｸﾙ"},
    {32846, "表示-ﾌﾞﾗｳｽﾞﾓｰﾄﾞ-検索結果"},
    {32855, "表示-ﾌﾞﾗｳｽﾞﾓｰﾄﾞ-ﾁｪｯｸ"},
    {32847, "表示-ﾌﾞﾗｳｽﾞﾓｰﾄﾞ-保存ｱｰﾃｨｸﾙ"},
    {32889, "表示-次のｱｰﾃｨｸﾙ急行"},
    {32849, "表示-次のｱｰﾃｨｸﾙ"},
    {32851, "表示-前のｱｰﾃｨｸﾙ"},
    {32858, "表示-すぐ次のｱｰﾃｨｸﾙ"},
    {32856, "表示-すぐ前のｱｰﾃｨｸﾙ"},
    {32862, "表示-ｺﾒﾝﾄ先のｱｰﾃｨｸﾙ"},
    {32863, "表示-指定番号のｱｰﾃｨｸﾙ"},
    {32772, "表示-ﾂﾘｰ"},
    {32790, "ｱｸｾｽ-ﾀﾞｳﾝﾛｰﾄﾞ予約"},
    {32789, "ｱｸｾｽ-ｱｯﾌﾟﾛｰﾄﾞ予約"},
    {32800, "ｱｸｾｽ-予約ﾘｽﾄ"},
    {32785, "ｱｸｾｽ-ﾛｸﾞｲﾝのみ"},
    {32793, "ｱｸｾｽ-ｱｸｾｽ"},
    {32830, "ｱｸｾｽ-ﾀｲﾏｱｸｾｽ"},
    {32770, "ｱｸｾｽ-回線切断"},
    {57669, "状況依存のﾍﾙﾌﾟ"},
};

// Positions in s_buttons with -1 for a separator: 15, 16, 17 are 57635, 57634 and 57637, that is
// cut, copy and paste.
const int CToolbarButtonList::s_defaultLayout[kDefaultLayoutCount] = {
    0, -1, 15, 16, 17, -1, 20, 21, 22, 23, 24, -1, 25, 26, 27, 28, 29, 32, -1, 33, 34, 35, 37, 38, -1, 40,
};

CToolbarButtonList::CToolbarButtonList()
{
    std::fill(std::begin(m_layout), std::end(m_layout), kSeparator);
}

int CToolbarButtonList::GetIndexOfCommand(DWORD nCommandId)
{
    if (nCommandId == 0)
        return kSeparator;
    for (int i = 0; i < kButtonCount; ++i)
        if (s_buttons[i].nCommandId == nCommandId)
            return i;
    // Serialize therefore turns an id it does not know into the first button instead of failing
    // the load.
    return 0;
}

DWORD CToolbarButtonList::GetCommandId(int index)
{
    return index >= 0 && index < kButtonCount ? s_buttons[index].nCommandId : 0;
}

CString CToolbarButtonList::GetButtonText(int index)
{
    return index >= 0 && index < kButtonCount ? CString(s_buttons[index].pszText) : CString();
}

void CToolbarButtonList::SetDefaultLayout()
{
    std::copy(std::begin(s_defaultLayout), std::end(s_defaultLayout), m_layout);
    m_nLayoutCount = kDefaultLayoutCount;
}

void CToolbarButtonList::LoadOrDefault()
{
    BOOL loaded = FALSE;
    try {
        loaded = SerializeDataFile("TOOLBAR.DAT", 0, this, IDS_10189);
    } catch (CException&) {
        loaded = FALSE;
    }
    if (!loaded)
        SetDefaultLayout();
}

// A failing disk is reported by the data file's save; what else stops it is reported here, so that
// closing the main window goes on.
BOOL CToolbarButtonList::Save()
{
    try {
        return SerializeDataFile("TOOLBAR.DAT", 1, this, IDS_10189);
    } catch (CException&) {
        AfxMessageBox(AFX_IDP_FAILED_TO_SAVE_DOC, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
}

void CToolbarButtonList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The file is a run of WORDs: version, button size, entry count, then one id per entry.
        // Separators go out as 0, because GetCommandId gives 0 for -1.
        ar << kVersion << WORD(m_nButtonSize) << WORD(m_nLayoutCount);
        for (int i = 0; i < m_nLayoutCount; ++i) {
            DWORD id = GetCommandId(m_layout[i]);
            ar << WORD(id == kContextHelp ? kContextHelpStored : id);
        }
        return;
    }
    // Read whole before anything changes, so a damaged file leaves the list as it was. Entries
    // beyond the 64 the layout holds are read and dropped.
    WORD version = 0, size = 0, count = 0;
    ar >> version >> size >> count;
    std::vector<int> layout;
    for (WORD i = 0; i < count; ++i) {
        WORD stored = 0;
        ar >> stored;
        DWORD id = stored;
        if (id == kOldMail1)
            id = kMail1;
        else if (id == kContextHelpStored)
            id = kContextHelp;
        // Version 0 layouts get the express button put in front of the next-article button: a
        // stored 32849 becomes positions 25 and 26. The layout can thus grow past the stored
        // count.
        if (version == 0 && id == kNext)
            layout.push_back(GetIndexOfCommand(kExpressNext));
        layout.push_back(GetIndexOfCommand(id));
    }
    // This cut also protects the copy into m_layout: 64 version 0 entries with one 32849 among
    // them make 65, and the last is dropped.
    if (layout.size() > size_t(kMaxLayout))
        layout.resize(kMaxLayout);
    // The size is taken as stored; the getters treat every value other than 1 as standard.
    m_nButtonSize = size;
    m_nLayoutCount = LONG(layout.size());
    std::copy(layout.begin(), layout.end(), m_layout);
}

SIZE CToolbarButtonList::GetButtonDimensions() const
{
    return m_nButtonSize == 1 ? SIZE{32, 31} : SIZE{24, 22};
}

SIZE CToolbarButtonList::GetImageDimensions() const
{
    return m_nButtonSize == 1 ? SIZE{24, 23} : SIZE{16, 15};
}

UINT CToolbarButtonList::GetBitmapId() const
{
    // The strip must have images of GetImageDimensions' size in the order of s_buttons, since
    // drawing finds an image by position times width.
    return m_nButtonSize == 1 ? IDB_TOOLBAR_LARGE : IDB_TOOLBAR_STANDARD;
}
