/*
 * Lets the user attach an ordered list of commands to a key combination and edit layout settings
 * beside it. A combination is chosen through the key list with the modifier boxes (OnKeyChange) or
 * through the list of existing bindings (OnBindingSelChange); both set m_byKey, m_byModifiers and
 * m_pBinding, which the editing handlers then use. Binding edits change the list behind m_pKeys at
 * once, whereas the settings reach their members only through the data exchange on closing. The
 * list boxes mirror arrays row for row, so a change must be made to both in step, with
 * UpdateButtons last.
 */
#include "editor/EditorSettingsDlg.h"

#include "editor/VobiKeyCustomizeList.h"
#include "platform/base/MessageBox.h"
#include "platform/win/WinUser.h"
#include <array>

namespace {

constexpr int kKeyList = 842;
constexpr int kShiftCheck = 1002;
constexpr int kCtrlCheck = 1003;
constexpr int kAltCheck = 1004;
constexpr int kBindingList = 1005;
constexpr int kBindingName = 1015;
constexpr int kAssignedList = 1006;
constexpr int kUpButton = 151;
constexpr int kDownButton = 152;
constexpr int kDeleteButton = 379;
constexpr int kDeleteAllButton = 1010;
constexpr int kCommandList = 1011;
constexpr int kUnusedEdit = 1017;
constexpr int kAssignButton = 847;
constexpr int kColumnsEdit = 596;
constexpr int kExtraColumnsEdit = 597;
constexpr int kTabCombo = 1219;
constexpr int kBadForBeginEdit = 603;
constexpr int kBadForEndEdit = 604;
constexpr int kShowNewlineCheck = 1218;
constexpr int kHankakuKanaCheck = 1217;
constexpr int kStatusBarCheck = 1220;

// A line holds at most 78 columns with its hanging margin.
constexpr int kMaxLineColumns = 78;

// The runs give 4 + 9 + 2 + 10 + 26 + 12 + 15 = 78 keys, exactly kKeyCount. A shorter total would
// leave zero rows, which count as no key; a longer one would write past the array and fail to
// compile.
constexpr std::array<BYTE, CEditorSettingsDlg::kKeyCount> MakeKeyRows()
{
    std::array<BYTE, CEditorSettingsDlg::kKeyCount> rows{};
    size_t n = 0;
    auto run = [&](int first, int last) {
        for (int key = first; key <= last; ++key)
            rows[n++] = BYTE(key);
    };
    for (int key : {0x08, 0x09, 0x0D, 0x1B})
        run(key, key);
    run(0x20, 0x28);
    run(0x2D, 0x2E);
    run(0x30, 0x39);
    run(0x41, 0x5A);
    run(0x60, 0x6B);
    run(0x6D, 0x7B);
    return rows;
}
constexpr std::array<BYTE, CEditorSettingsDlg::kKeyCount> s_keyRows = MakeKeyRows();

struct NamedKey {
    BYTE key;
    const char* name;
};
// Keys without a systematic name; GetKeyName works out letters, digits, number pad digits and
// function keys.
const NamedKey s_keyNames[] = {
    {0x08, "BackSpace"}, {0x09, "Tab"},      {0x0D, "Enter"}, {0x1B, "Esc"},    {0x20, "(ｽﾍﾟｰｽ)"},
    {0x21, "PageUp"},    {0x22, "PageDown"}, {0x23, "End"},   {0x24, "Home"},   {0x25, "←"},
    {0x26, "↑"},         {0x27, "→"},        {0x28, "↓"},     {0x2D, "Insert"}, {0x2E, "Delete"},
    {0x6A, "Num *"},     {0x6B, "Num +"},    {0x6D, "Num -"}, {0x6E, "Num ."},  {0x6F, "Num /"},
};

struct NamedCommand {
    WORD code;
    const char* name;
};
// A row number in the command list is an index into this table, so the list box must keep
// insertion order.
const NamedCommand s_commands[CEditorSettingsDlg::kCommandCount] = {
    {10, "何もしない"},
    {80, "選択解除"},
    {90, "選択しながら･･･"},
    {100, "左へ"},
    {110, "右へ"},
    {120, "上へ"},
    {130, "下へ"},
    {200, "単語頭へ"},
    {210, "単語末へ"},
    {220, "直前の単語頭へ"},
    {230, "直後の単語頭へ"},
    {300, "前のﾍﾟｰｼﾞへ"},
    {310, "次のﾍﾟｰｼﾞへ"},
    {400, "行頭へ"},
    {410, "行末へ"},
    {420, "次の行頭へ"},
    {430, "段落頭へ"},
    {440, "段落末へ"},
    {450, "ﾃｷｽﾄ頭へ"},
    {460, "ﾃｷｽﾄ末へ"},
    {500, "前のﾁｪｯｸへ"},
    {510, "次のﾁｪｯｸへ"},
    {10000, "切り取り"},
    {10010, "ｺﾋﾟｰ"},
    {10020, "貼り付け"},
    {10030, "引用符付き貼り付け"},
    {10040, "ファイル貼り付け"},
    {10100, "選択を削除"},
    {10110, "選択/ｶｰｿﾙ位置を削除"},
    {10120, "ﾊﾞｯｸｽﾍﾟｰｽ"},
    {10200, "ｱﾝﾄﾞｩ"},
    {10210, "ﾘﾄﾞｩ"},
    {10300, "整形"},
    {10310, "自動整形ON"},
    {10320, "自動整形OFF"},
    {10330, "自動整形ON/OFF"},
    {20000, "予約"},
    {20010, "予約ｷｬﾝｾﾙ"},
    {20020, "編集ｷｬﾝｾﾙ"},
    {20030, "情報修正"},
    {20040, "添付ﾌｧｲﾙ"},
};

const char* const s_tabChoices[] = {"しない", "4ｶﾗﾑ", "8ｶﾗﾑ"};

// Sorted by key, then modifiers; a binding goes after those equal to it.
bool SortsBefore(const CVobiKeyCustomizeData* a, const CVobiKeyCustomizeData* b)
{
    return a->m_byKey < b->m_byKey || (a->m_byKey == b->m_byKey && a->m_byModifiers < b->m_byModifiers);
}

} // namespace

BEGIN_MESSAGE_MAP(CEditorSettingsDlg, CQvxDialog)
    ON_LBN_SELCHANGE(kKeyList, OnKeyChange)
    ON_BN_CLICKED(kShiftCheck, OnKeyChange)
    ON_BN_CLICKED(kCtrlCheck, OnKeyChange)
    ON_BN_CLICKED(kAltCheck, OnKeyChange)
    ON_LBN_SELCHANGE(kBindingList, OnBindingSelChange)
    ON_LBN_SELCHANGE(kAssignedList, OnCommandSelChange)
    ON_LBN_SELCHANGE(kCommandList, OnCommandSelChange)
    ON_LBN_DBLCLK(kCommandList, OnAssign)
    ON_BN_CLICKED(kAssignButton, OnAssign)
    ON_BN_CLICKED(kUpButton, OnUp)
    ON_BN_CLICKED(kDownButton, OnDown)
    ON_BN_CLICKED(kDeleteButton, OnDelete)
    ON_BN_CLICKED(kDeleteAllButton, OnDeleteAll)
END_MESSAGE_MAP()

CEditorSettingsDlg::CEditorSettingsDlg(CVobiKeyCustomizeList* pKeys, CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_pKeys(pKeys)
{
}

BYTE CEditorSettingsDlg::KeyOfRow(int row)
{
    // GetCurSel gives -1 when nothing is selected, which comes out as 0, the value for no key.
    return row >= 0 && row < kKeyCount ? s_keyRows[size_t(row)] : BYTE(0);
}

WORD CEditorSettingsDlg::CommandOfRow(int row)
{
    return row >= 0 && row < kCommandCount ? s_commands[row].code : WORD(0);
}

CString CEditorSettingsDlg::GetKeyName(BYTE key)
{
    for (const NamedKey& named : s_keyNames)
        if (named.key == key)
            return named.name;
    CString name;
    // The codes for digits and capital letters are their ASCII characters. Further down, 0x65
    // gives "Num 5" and 0x74 gives "F5".
    if ((key >= 0x30 && key <= 0x39) || (key >= 0x41 && key <= 0x5A))
        name = CString(char(key), 1);
    else if (key >= 0x60 && key <= 0x69)
        name.Format("Num %d", key - 0x60);
    else if (key >= 0x70 && key <= 0x7B)
        name.Format("F%d", key - 0x70 + 1);
    return name;
}

CString CEditorSettingsDlg::GetBindingName(BYTE modifiers, BYTE key)
{
    CString name;
    if (modifiers & CVobiKeyCustomizeData::kShift)
        name += "Shift+";
    if (modifiers & CVobiKeyCustomizeData::kCtrl)
        name += "Ctrl+";
    if (modifiers & CVobiKeyCustomizeData::kAlt)
        name += "Alt+";
    return name + GetKeyName(key);
}

CString CEditorSettingsDlg::GetCommandName(WORD code)
{
    for (const NamedCommand& command : s_commands)
        if (command.code == code)
            return command.name;
    // An unknown code still gets a row, so the assigned list stays aligned with the binding's
    // commands.
    return "???";
}

void CEditorSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kKeyList, m_Keys);
    DDX_Control(pDX, kBindingList, m_Bindings);
    DDX_Control(pDX, kAssignedList, m_Assigned);
    DDX_Control(pDX, kCommandList, m_Commands);
    DDX_Text(pDX, kColumnsEdit, m_nColumns);
    // A DDV check must directly follow the DDX of its own field, because a failure returns the
    // focus to the field exchanged last.
    DDV_MinMaxInt(pDX, m_nColumns, 32, kMaxLineColumns);
    DDX_Text(pDX, kExtraColumnsEdit, m_nExtraColumns);
    DDV_MinMaxInt(pDX, m_nExtraColumns, 0, 8);
    DDX_CBIndex(pDX, kTabCombo, m_nTab);
    DDX_Text(pDX, kBadForBeginEdit, m_strBadForBegin);
    DDX_Text(pDX, kBadForEndEdit, m_strBadForEnd);
    DDX_Check(pDX, kShowNewlineCheck, m_bShowNewline);
    DDX_Check(pDX, kHankakuKanaCheck, m_bCheckHankakuKana);
    DDX_Check(pDX, kStatusBarCheck, m_bShowStatusBar);
}

BOOL CEditorSettingsDlg::OnInitDialog()
{
    // The choices are there before the data exchange selects one.
    for (const char* choice : s_tabChoices)
        SendDlgItemMessage(kTabCombo, CB_ADDSTRING, 0, LPARAM(choice));
    // The base call runs the data exchange, which attaches the list box members; they can be
    // filled only after it.
    const BOOL result = CQvxDialog::OnInitDialog();
    for (int row = 0; row < kKeyCount; ++row)
        m_Keys.AddString(GetKeyName(KeyOfRow(row)));
    for (const NamedCommand& command : s_commands)
        m_Commands.AddString(command.name);
    RebuildBindings(nullptr);
    if (CWnd* unused = GetDlgItem(kUnusedEdit))
        unused->ShowWindow(SW_HIDE);
    OnKeyChange();
    return result;
}

BYTE CEditorSettingsDlg::CheckedModifiers()
{
    BYTE modifiers = 0;
    if (IsDlgButtonChecked(kShiftCheck))
        modifiers |= CVobiKeyCustomizeData::kShift;
    if (IsDlgButtonChecked(kCtrlCheck))
        modifiers |= CVobiKeyCustomizeData::kCtrl;
    if (IsDlgButtonChecked(kAltCheck))
        modifiers |= CVobiKeyCustomizeData::kAlt;
    return modifiers;
}

void CEditorSettingsDlg::OnKeyChange()
{
    m_byKey = KeyOfRow(m_Keys.GetCurSel());
    m_byModifiers = CheckedModifiers();
    // m_pBinding stays null for a combination that has no binding yet; OnAssign creates one on the
    // first assignment.
    m_pBinding = m_byKey != 0 && m_pKeys ? m_pKeys->Find(m_byModifiers, m_byKey) : nullptr;
    SelectBindingRow(m_pBinding);
    ShowBinding();
}

void CEditorSettingsDlg::OnBindingSelChange()
{
    const int row = m_Bindings.GetCurSel();
    if (row < 0 || row >= int(m_Sorted.size()))
        return;
    // Taking the row's own pointer, not a lookup, lets each of two bindings with the same
    // combination be edited.
    m_pBinding = m_Sorted[size_t(row)];
    m_byKey = m_pBinding->m_byKey;
    m_byModifiers = m_pBinding->m_byModifiers;
    int keyRow = -1;
    for (int i = 0; i < kKeyCount && keyRow < 0; ++i)
        if (KeyOfRow(i) == m_byKey)
            keyRow = i;
    // A key missing from the table leaves -1, which clears the selection, while m_byKey still
    // holds it. Setting a selection or check mark from code sends no notification, so OnKeyChange
    // does not run here.
    m_Keys.SetCurSel(keyRow);
    CheckDlgButton(kShiftCheck, (m_byModifiers & CVobiKeyCustomizeData::kShift) ? 1 : 0);
    CheckDlgButton(kCtrlCheck, (m_byModifiers & CVobiKeyCustomizeData::kCtrl) ? 1 : 0);
    CheckDlgButton(kAltCheck, (m_byModifiers & CVobiKeyCustomizeData::kAlt) ? 1 : 0);
    ShowBinding();
}

void CEditorSettingsDlg::OnCommandSelChange()
{
    UpdateButtons();
}

void CEditorSettingsDlg::ShowBinding()
{
    // The rows are rebuilt in command order, so a row number is also an index into m_Commands.
    m_Assigned.ResetContent();
    if (m_byKey == 0) {
        SetDlgItemText(kBindingName, "");
    } else {
        SetDlgItemText(kBindingName, GetBindingName(m_byModifiers, m_byKey));
        if (m_pBinding)
            for (int i = 0; i < m_pBinding->m_Commands.GetSize(); ++i)
                m_Assigned.AddString(GetCommandName(m_pBinding->m_Commands.GetAt(i)));
    }
    UpdateButtons();
}

void CEditorSettingsDlg::OnAssign()
{
    const int row = m_Commands.GetCurSel();
    if (m_byKey == 0 || row < 0 || row >= kCommandCount || !m_pKeys)
        return;
    if (!m_pBinding) {
        // m_pBinding can be null although the list has a match: when one of two equal bindings is
        // emptied and dropped, the other remains. Finding it avoids adding another.
        m_pBinding = m_pKeys->Find(m_byModifiers, m_byKey);
        if (m_pBinding) {
            ShowBinding(); // its commands stay; the new one goes after them
        } else {
            m_pBinding = new CVobiKeyCustomizeData(m_byModifiers, m_byKey);
            m_pKeys->AddTail(m_pBinding);
            RebuildBindings(m_pBinding);
        }
    }
    const WORD command = CommandOfRow(row);
    // There is no check for repeats: the same command can stand in the list several times.
    m_pBinding->m_Commands.Add(command);
    m_Assigned.SetCurSel(m_Assigned.AddString(GetCommandName(command)));
    UpdateButtons();
}

// Only offsets of 1 and -1 work: the array swaps two entries, while the list box takes a row out
// and inserts it again, and these agree only for neighbours. When row 2 moves up, deleting it and
// inserting it at 1 pushes the old row 1 down to 2.
void CEditorSettingsDlg::MoveCommand(int offset)
{
    const int from = m_Assigned.GetCurSel();
    const int to = from + offset;
    // With nothing selected, from is -1 and moving down would give row 0, so from needs its own
    // test.
    if (!m_pBinding || from < 0 || to < 0 || to >= m_pBinding->m_Commands.GetSize())
        return;
    CWordArray& commands = m_pBinding->m_Commands;
    const WORD moved = commands.GetAt(from);
    commands.SetAt(from, commands.GetAt(to));
    commands.SetAt(to, moved);
    CString text;
    m_Assigned.GetText(from, text);
    m_Assigned.DeleteString(UINT(from));
    m_Assigned.InsertString(to, text);
    m_Assigned.SetCurSel(to);
    UpdateButtons();
}

void CEditorSettingsDlg::OnUp()
{
    MoveCommand(-1);
}

void CEditorSettingsDlg::OnDown()
{
    MoveCommand(1);
}

void CEditorSettingsDlg::OnDelete()
{
    const int selected = m_Assigned.GetCurSel();
    if (!m_pBinding || selected < 0 || selected >= m_pBinding->m_Commands.GetSize())
        return;
    m_pBinding->m_Commands.RemoveAt(selected);
    m_Assigned.DeleteString(UINT(selected));
    // This may set m_pBinding to null, so the buttons are updated after it.
    DropEmptyBinding();
    UpdateButtons();
}

void CEditorSettingsDlg::OnDeleteAll()
{
    if (!m_pBinding)
        return;
    m_pBinding->m_Commands.RemoveAll();
    m_Assigned.ResetContent();
    DropEmptyBinding();
    UpdateButtons();
}

void CEditorSettingsDlg::DropEmptyBinding()
{
    if (!m_pBinding || m_pBinding->m_Commands.GetSize() > 0)
        return;
    m_pKeys->RemoveBinding(m_pBinding);
    // m_byKey and m_byModifiers stay, so the next assignment recreates the binding for the same
    // combination.
    m_pBinding = nullptr;
    RebuildBindings(nullptr);
}

void CEditorSettingsDlg::RebuildBindings(const CVobiKeyCustomizeData* keep)
{
    m_Sorted.clear();
    if (m_pKeys) {
        for (POSITION pos = m_pKeys->GetHeadPosition(); pos;) {
            auto* binding = static_cast<CVobiKeyCustomizeData*>(m_pKeys->GetNext(pos));
            auto at = m_Sorted.begin();
            // Insertion goes before the first entry that sorts later, so equal combinations keep
            // list order and key 0x41 comes before 0x42 whatever its modifiers.
            while (at != m_Sorted.end() && !SortsBefore(binding, *at))
                ++at;
            m_Sorted.insert(at, binding);
        }
    }
    m_Bindings.ResetContent();
    for (const CVobiKeyCustomizeData* binding : m_Sorted)
        m_Bindings.AddString(GetBindingName(binding->m_byModifiers, binding->m_byKey));
    SelectBindingRow(keep);
}

void CEditorSettingsDlg::SelectBindingRow(const CVobiKeyCustomizeData* binding)
{
    int row = -1;
    for (size_t i = 0; binding && i < m_Sorted.size() && row < 0; ++i)
        if (m_Sorted[i] == binding)
            row = int(i);
    // Row -1 clears the selection, for null as well as for a binding that is not shown.
    m_Bindings.SetCurSel(row);
}

void CEditorSettingsDlg::UpdateButtons()
{
    const int count = m_pBinding ? m_pBinding->m_Commands.GetSize() : 0;
    const int selected = m_Assigned.GetCurSel();
    const BOOL hasSelected = selected >= 0 && selected < count;
    const BOOL hasKey = m_byKey != 0;
    // With three commands and the first selected, up is off and down is on; on the last row, with
    // selected 2 and count - 1 also 2, down goes off.
    struct State {
        int id;
        BOOL enabled;
    } const states[] = {
        {kUpButton, hasKey && hasSelected && selected > 0},
        {kDownButton, hasKey && hasSelected && selected < count - 1},
        {kDeleteButton, hasKey && hasSelected},
        {kDeleteAllButton, hasKey && count > 0},
        {kAssignButton, hasKey && m_Commands.GetCurSel() >= 0},
    };
    CWnd* focus = CWnd::GetFocus();
    for (const State& state : states)
        if (CWnd* button = GetDlgItem(state.id))
            button->EnableWindow(state.enabled);
    // A button that disabled itself hands the keyboard on to the next control.
    if (focus && focus->m_hWnd && !focus->IsWindowEnabled()) {
        CWnd* next = GetNextDlgTabItem(focus);
        if (next && next->m_hWnd)
            next->SetFocus();
        else
            SetFocus();
    }
}

void CEditorSettingsDlg::OnOK()
{
    CloseAccepting();
}

void CEditorSettingsDlg::OnCancel()
{
    // Nothing is rolled back: changed bindings are already in the list, and the settings are
    // checked as for OK.
    CloseAccepting();
}

void CEditorSettingsDlg::CloseAccepting()
{
    if (!UpdateData(TRUE))
        return; // the range message has been shown and the field has the focus
    // Each field can be in range and the sum still too wide: 72 + 6 = 78 is accepted, 72 + 8 = 80
    // keeps the dialog open.
    if (m_nColumns + m_nExtraColumns <= kMaxLineColumns) {
        EndDialog(IDOK);
        return;
    }
    AfxMessageBox(IDS_10391);
    if (CWnd* columns = GetDlgItem(kColumnsEdit))
        columns->SetFocus();
}
