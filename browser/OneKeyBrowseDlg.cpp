/*
 * Edits the actions assigned to each key, an ordered list per key. The selected line of the key
 * list decides which array of the map SelectedActions returns, and the commands change that array
 * directly, so the dialog itself undoes nothing on Cancel. Each change is repeated in the assigned
 * list, whose line i must stay element i of the array. Commands that can change whether a key has
 * actions also rewrite its line, and UpdateButtons follows changes of selection or content. The
 * map is not owned here and must outlive the dialog.
 */
#include "browser/OneKeyBrowseDlg.h"

#include "browser/OneKeyData.h"

namespace {

constexpr int kKeyList = 842;
constexpr int kAssignedList = 845;
constexpr int kActionList = 846;
constexpr int kUpButton = 151;
constexpr int kDownButton = 152;
constexpr int kDeleteButton = 137;
constexpr int kDeleteAllButton = 841;
constexpr int kAssignButton = 847;

// The keys from " " to "`" come first; the lower-case letters that follow have no keys of their own.
constexpr int kFirstRunLength = 0x60 - 0x20 + 1;
constexpr char kSecondRunStart = 0x7B;

} // namespace

BEGIN_MESSAGE_MAP(COneKeyBrowseDlg, CQvxDialog)
    ON_LBN_SELCHANGE(kKeyList, OnKeySelChange)
    ON_LBN_SELCHANGE(kAssignedList, OnListSelChange)
    ON_LBN_SELCHANGE(kActionList, OnListSelChange)
    ON_LBN_DBLCLK(kActionList, OnAssign)
    ON_BN_CLICKED(kAssignButton, OnAssign)
    ON_BN_CLICKED(kUpButton, OnUp)
    ON_BN_CLICKED(kDownButton, OnDown)
    ON_BN_CLICKED(kDeleteButton, OnDelete)
    ON_BN_CLICKED(kDeleteAllButton, OnDeleteAll)
END_MESSAGE_MAP()

COneKeyBrowseDlg::COneKeyBrowseDlg(COneKeyData* pMap, CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_pMap(pMap)
{
}

void COneKeyBrowseDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kKeyList, m_Keys);
    DDX_Control(pDX, kAssignedList, m_Assigned);
    DDX_Control(pDX, kActionList, m_Actions);
}

BOOL COneKeyBrowseDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    // Added in order of action number, because OnAssign takes the selected line number as the
    // action. The list box must therefore not sort.
    for (int action = 0; action < COneKeyData::kActionCount; ++action)
        m_Actions.AddString(COneKeyData::GetActionName(action));
    FillKeys();
    // Selected before FillAssigned and UpdateButtons, which both read the current key from this
    // selection.
    m_Keys.SetCurSel(0);
    FillAssigned();
    UpdateButtons();
    return result;
}

char COneKeyBrowseDlg::KeyOfLine(int line)
{
    return line < kFirstRunLength ? char(0x20 + line) : char(kSecondRunStart + (line - kFirstRunLength));
}

// The space would be an invisible line, so it is spelled out; a star marks a key that has actions.
CString COneKeyBrowseDlg::FormatKeyLine(char key, BOOL assigned)
{
    CString line = key == ' ' ? CString("(ｽﾍﾟｰｽ)") : CString(key, 1);
    if (assigned)
        line += "*";
    return line;
}

// Null when there is no map or no valid key line is selected. The commands rely on this as their
// only check of both.
CWordArray* COneKeyBrowseDlg::SelectedActions()
{
    const int line = m_Keys.GetCurSel();
    if (!m_pMap || line < 0 || line >= kKeyLineCount)
        return nullptr;
    return m_pMap->GetActions(UINT(BYTE(KeyOfLine(line))));
}

void COneKeyBrowseDlg::FillKeys()
{
    m_Keys.ResetContent();
    for (int line = 0; line < kKeyLineCount; ++line) {
        const CWordArray* actions = m_pMap ? m_pMap->GetActions(UINT(BYTE(KeyOfLine(line)))) : nullptr;
        m_Keys.AddString(FormatKeyLine(KeyOfLine(line), actions && actions->GetSize() > 0));
    }
}

void COneKeyBrowseDlg::FillAssigned()
{
    m_Assigned.ResetContent();
    if (const CWordArray* actions = SelectedActions())
        for (int i = 0; i < actions->GetSize(); ++i)
            m_Assigned.AddString(COneKeyData::GetActionName(actions->GetAt(i)));
}

// A list box cannot change a line's text in place, so the line is deleted and inserted again. That
// loses the selection, which is set back; setting it from code sends no selection message, so the
// assigned list is not refilled.
void COneKeyBrowseDlg::RewriteKeyLine()
{
    const int line = m_Keys.GetCurSel();
    const CWordArray* actions = SelectedActions();
    if (!actions)
        return;
    m_Keys.DeleteString(UINT(line));
    m_Keys.InsertString(line, FormatKeyLine(KeyOfLine(line), actions->GetSize() > 0));
    m_Keys.SetCurSel(line);
}

void COneKeyBrowseDlg::OnKeySelChange()
{
    FillAssigned();
    UpdateButtons();
}

void COneKeyBrowseDlg::OnListSelChange()
{
    UpdateButtons();
}

// Appends the selected action to the key's list, by button or double click. Nothing stops the same
// action from being added twice.
void COneKeyBrowseDlg::OnAssign()
{
    CWordArray* actions = SelectedActions();
    const int action = m_Actions.GetCurSel();
    if (!actions || action < 0)
        return;
    actions->Add(WORD(action));
    // The new line is selected at once, so Up, Down and Delete apply to it.
    m_Assigned.SetCurSel(m_Assigned.AddString(COneKeyData::GetActionName(action)));
    UpdateButtons();
    RewriteKeyLine();
}

void COneKeyBrowseDlg::MoveAssigned(int offset)
{
    CWordArray* actions = SelectedActions();
    const int from = m_Assigned.GetCurSel();
    const int to = from + offset;
    if (!actions || from < 0 || to < 0 || to >= actions->GetSize())
        return;
    const WORD moved = actions->GetAt(from);
    actions->SetAt(from, actions->GetAt(to));
    actions->SetAt(to, moved);
    CString text;
    m_Assigned.GetText(from, text);
    m_Assigned.DeleteString(UINT(from));
    m_Assigned.InsertString(to, text);
    m_Assigned.SetCurSel(to);
    UpdateButtons();
}

void COneKeyBrowseDlg::OnUp()
{
    MoveAssigned(-1);
}

void COneKeyBrowseDlg::OnDown()
{
    MoveAssigned(1);
}

void COneKeyBrowseDlg::OnDelete()
{
    CWordArray* actions = SelectedActions();
    const int selected = m_Assigned.GetCurSel();
    if (!actions || selected < 0 || selected >= actions->GetSize())
        return;
    // Array and list box lose the same index, which keeps their lines matched.
    actions->RemoveAt(selected);
    m_Assigned.DeleteString(UINT(selected));
    UpdateButtons();
    // Removing the last action also takes the star off the key's line.
    RewriteKeyLine();
}

void COneKeyBrowseDlg::OnDeleteAll()
{
    CWordArray* actions = SelectedActions();
    if (!actions)
        return;
    actions->RemoveAll();
    m_Assigned.ResetContent();
    UpdateButtons();
    RewriteKeyLine();
}

// Enables each button only where its command would do something. With three actions and the first
// selected, Up is off and Down is on; with a single action both are off.
void COneKeyBrowseDlg::UpdateButtons()
{
    const CWordArray* actions = SelectedActions();
    const int count = actions ? actions->GetSize() : 0;
    const int selected = m_Assigned.GetCurSel();
    const BOOL hasSelected = selected >= 0 && selected < count;
    struct State {
        int id;
        BOOL enabled;
    } const states[] = {
        {kUpButton, hasSelected && selected > 0},
        {kDownButton, hasSelected && selected < count - 1},
        {kDeleteButton, hasSelected},
        {kDeleteAllButton, count > 0},
        {kAssignButton, actions && m_Actions.GetCurSel() >= 0},
    };
    // The focus is noted before the buttons change, to see afterwards whether its window was
    // disabled.
    CWnd* focus = CWnd::GetFocus();
    for (const State& state : states)
        if (CWnd* button = GetDlgItem(state.id))
            button->EnableWindow(state.enabled);
    // A button that disabled itself would leave the keyboard with nowhere to go.
    if (focus && focus->m_hWnd && !focus->IsWindowEnabled())
        SetFocus();
}
