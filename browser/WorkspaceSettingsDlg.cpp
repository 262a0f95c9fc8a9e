/*
 * Lets the user edit fonts, line spacings, colours and window limits in one dialog. Three tables
 * tie control ids to members of the application object, and the filling, the lookups and the
 * changes all work from them. A double click runs from OnItemDoubleClick through a table lookup to
 * a chooser, which writes into m_app and refreshes the control. The limits and the radio buttons
 * take the other path: DoDataExchange moves them into the dialog's members, and EditSettings
 * copies those to the application after IDOK.
 */
#include "browser/WorkspaceSettingsDlg.h"

#include "app/QuilvexApp.h"
#include "browser/CustomColors.h"
#include "browser/LineSpacingDlg.h"
#include "platform/base/MessageBox.h"
#include "platform/win/CColorDialog.h"
#include "platform/win/CFontDialog.h"

namespace {

struct FontItem {
    int id;
    // A pointer to member lets one piece of code serve all the fonts: m_app.*item.setting is the
    // actual setting.
    CFontSetting CQuilvexApp::*setting;
};
constexpr FontItem kFontItems[] = {
    {719, &CQuilvexApp::TitleFont},    {724, &CQuilvexApp::TextFont},     {729, &CQuilvexApp::MesEditFont},
    {734, &CQuilvexApp::TerminalFont}, {740, &CQuilvexApp::SelectorFont}, {739, &CQuilvexApp::DialogFont},
};
// Must equal the id of the DialogFont row above; ChooseFont compares against it to decide whether
// to show the restart notice.
constexpr int kDialogFontItem = 739;

// TitleSpacing has no item: the title list keeps its stored spacing.
struct SpacingItem {
    int id;
    double CQuilvexApp::*setting;
};
constexpr SpacingItem kSpacingItems[] = {{731, &CQuilvexApp::TextSpacing},
                                         {733, &CQuilvexApp::MesEditSpacing},
                                         {732, &CQuilvexApp::TerminalSpacing}};

// Text, background, selected text, selected background.
struct ColorRow {
    // The position of an id here is also the index of its colour in the array that colors points
    // to.
    int ids[4];
    COLORREF (CQuilvexApp::*colors)[4];
    int defaultButton;
    BOOL checkMarks; // the editor's check marks default to red
};
// The item ids must stay within 719 to 754 and the buttons within 872 to 877, the ranges in the
// message map, or their clicks never reach the handlers.
constexpr ColorRow kColorRows[] = {
    {{720, 721, 722, 723}, &CQuilvexApp::TitleColor, 872, FALSE},
    {{726, 727, 728, 730}, &CQuilvexApp::TextColor, 873, FALSE},
    {{745, 746, 747, 748}, &CQuilvexApp::MesEditColor, 876, FALSE},
    {{751, 752, 753, 754}, &CQuilvexApp::MesChkColor, 877, TRUE},
    {{735, 736, 737, 738}, &CQuilvexApp::TerminalColor, 874, FALSE},
    {{741, 742, 743, 744}, &CQuilvexApp::SelectorColor, 875, FALSE},
};

constexpr int kSystemColorsRadio = 1230;
constexpr int kGrayRadio = 1231;

// The order of this list fixes which window object belongs to which id, since m_itemIds and
// m_items are paired by index.
std::vector<int> ItemIds()
{
    std::vector<int> ids;
    for (const FontItem& item : kFontItems)
        ids.push_back(item.id);
    for (const SpacingItem& item : kSpacingItems)
        ids.push_back(item.id);
    for (const ColorRow& row : kColorRows)
        ids.insert(ids.end(), std::begin(row.ids), std::end(row.ids));
    return ids;
}

const FontItem* FindFontItem(int id)
{
    for (const FontItem& item : kFontItems)
        if (item.id == id)
            return &item;
    return nullptr;
}

const SpacingItem* FindSpacingItem(int id)
{
    for (const SpacingItem& item : kSpacingItems)
        if (item.id == id)
            return &item;
    return nullptr;
}

// The row and column of a colour item; nullptr when id is none.
const ColorRow* FindColorItem(int id, int& column)
{
    // The caller's column is the loop counter itself, so on a hit it keeps the matching position:
    // id 722 gives the title row and column 2. After a miss it is 4 and must not be used.
    for (const ColorRow& row : kColorRows)
        for (column = 0; column < 4; ++column)
            if (row.ids[column] == id)
                return &row;
    return nullptr;
}

// The array parameter is a pointer, so this writes straight into the application's setting. The
// system colours are stored as the values they have now and do not follow a later change of the
// system's scheme.
void SetDefaultColors(const ColorRow& row, COLORREF colors[4])
{
    colors[0] = row.checkMarks ? RGB(255, 0, 0) : ::GetSysColor(COLOR_WINDOWTEXT);
    colors[1] = ::GetSysColor(COLOR_WINDOW);
    colors[2] = row.checkMarks ? RGB(255, 0, 0) : ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    colors[3] = ::GetSysColor(COLOR_HIGHLIGHT);
}

} // namespace

// The double-click range also spans ids that are in no table, such as 725 or 749;
// OnItemDoubleClick ignores those.
BEGIN_MESSAGE_MAP(CWorkspaceSettingsDlg, CQvxDialog)
    ON_CONTROL_RANGE(CStaticSpecial::kNotifyDoubleClick, 719, 754, OnItemDoubleClick)
    ON_CONTROL_RANGE(BN_CLICKED, 872, 877, OnDefaultColors)
    ON_CONTROL_RANGE(BN_CLICKED, kSystemColorsRadio, kGrayRadio, OnDialogColors)
END_MESSAGE_MAP()

CWorkspaceSettingsDlg::CWorkspaceSettingsDlg(CWnd* pParentWnd)
    : CQvxDialog(IDD, pParentWnd), m_app(*GetQuilvexApp()), m_itemIds(ItemIds())
{
    // One window object for each id, in the same order; Item relies on equal positions.
    for (size_t i = 0; i < m_itemIds.size(); ++i)
        m_items.push_back(std::make_unique<CStaticSpecial>());
}

CWorkspaceSettingsDlg::~CWorkspaceSettingsDlg() = default;

void CWorkspaceSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CQvxDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 710, m_nMaxWindows);
    // Each range check must directly follow the exchange of its own field, because a failed check
    // returns the focus to the control exchanged last.
    DDV_MinMaxInt(pDX, m_nMaxWindows, 1, 30);
    DDX_Text(pDX, 851, m_nMaxWSItems);
    DDV_MinMaxInt(pDX, m_nMaxWSItems, 0, 3000);
    DDX_Check(pDX, 711, m_bRestoreWS);
    DDX_Radio(pDX, kSystemColorsRadio, m_nGrayDialog);
}

BOOL CWorkspaceSettingsDlg::OnInitDialog()
{
    const BOOL result = CQvxDialog::OnInitDialog();
    // The base class call above has filled the controls from the members, which EditSettings set
    // before the dialog opened.
    m_bGrayRemembered = m_nGrayDialog == 1;
    for (size_t i = 0; i < m_itemIds.size(); ++i)
        m_items[i]->SubclassDlgItem(UINT(m_itemIds[i]), this);
    ShowItems();
    return result;
}

// Returns null for an unknown id and also for an item whose window is not attached, so each caller
// tests the result before using it.
CStaticSpecial* CWorkspaceSettingsDlg::Item(int id)
{
    for (size_t i = 0; i < m_itemIds.size(); ++i)
        if (m_itemIds[i] == id)
            return m_items[i]->GetSafeHwnd() ? m_items[i].get() : nullptr;
    return nullptr;
}

CString CWorkspaceSettingsDlg::FormatFontLabel(const CFontSetting& font)
{
    CString size;
    // The size is kept in tenths of a point: 90 becomes "9pt" and 105 becomes "10.5pt".
    if (font.m_nSize % 10 == 0)
        size.Format("%dpt", int(font.m_nSize / 10));
    else
        size.Format("%d.%dpt", int(font.m_nSize / 10), int(font.m_nSize % 10));
    return font.m_strFace + " " + size;
}

CString CWorkspaceSettingsDlg::FormatSpacing(double spacing)
{
    CString text;
    text.Format("%.2f", spacing);
    return text;
}

void CWorkspaceSettingsDlg::ShowItems()
{
    for (const FontItem& item : kFontItems)
        if (CStaticSpecial* control = Item(item.id))
            control->SetWindowText(FormatFontLabel(m_app.*item.setting));
    for (const SpacingItem& item : kSpacingItems)
        if (CStaticSpecial* control = Item(item.id))
            control->SetWindowText(FormatSpacing(m_app.*item.setting));
    for (const ColorRow& row : kColorRows)
        for (int column = 0; column < 4; ++column)
            if (CStaticSpecial* control = Item(row.ids[column]))
                control->SetBkColor((m_app.*row.colors)[column]);
}

void CWorkspaceSettingsDlg::OnItemDoubleClick(UINT id)
{
    int column = 0;
    if (FindFontItem(int(id)))
        ChooseFont(int(id));
    else if (FindSpacingItem(int(id)))
        ChooseSpacing(int(id));
    else if (FindColorItem(int(id), column))
        ChooseColor(int(id));
}

void CWorkspaceSettingsDlg::ChooseFont(int id)
{
    // The lookup result is used unchecked, so id must be a font item, as OnItemDoubleClick has
    // made sure. The reference points into the application, so the assignments below take effect
    // without a further copy.
    CFontSetting& setting = m_app.*FindFontItem(id)->setting;
    LOGFONT logFont;
    setting.GetLogFont(&logFont);
    CFontDialog dialog(&logFont, CF_SCREENFONTS | CF_FIXEDPITCHONLY, nullptr, this);
    if (dialog.DoModal() != IDOK)
        return;
    setting.m_strFace = dialog.GetFaceName();
    // GetSize gives tenths of a point, the unit that FormatFontLabel expects.
    setting.m_nSize = dialog.GetSize();
    // The setting knows only bold or not: anything at least as heavy as bold is bold.
    setting.m_bBold = dialog.IsBold();
    setting.m_bItalic = dialog.IsItalic();
    if (CStaticSpecial* control = Item(id))
        control->SetWindowText(FormatFontLabel(setting));
    // The dialogs of this run were all made with the font of its start.
    if (id == kDialogFontItem)
        AfxMessageBox(IDS_10319);
}

void CWorkspaceSettingsDlg::ChooseSpacing(int id)
{
    double& spacing = m_app.*FindSpacingItem(id)->setting;
    CLineSpacingDlg dialog(this);
    // The inner dialog works on a copy, so cancelling it leaves the setting untouched.
    dialog.m_dSpacing = spacing;
    if (dialog.DoModal() != IDOK)
        return;
    spacing = dialog.m_dSpacing;
    if (CStaticSpecial* control = Item(id))
        control->SetWindowText(FormatSpacing(spacing));
}

void CWorkspaceSettingsDlg::ChooseColor(int id)
{
    int column = 0;
    const ColorRow* row = FindColorItem(id, column);
    COLORREF& color = (m_app.*row->colors)[column];
    COLORREF custom[kCustomColorCount];
    LoadCustomColors(custom);
    CColorDialog dialog(color, CC_FULLOPEN, this);
    // Black is a colour too: the dialog opens on it rather than on its own choice.
    dialog.m_cc.Flags |= CC_RGBINIT;
    dialog.m_cc.rgbResult = color;
    // The colour dialog changes this array in place, so it must live until DoModal returns. It is
    // saved only after IDOK; a cancelled dialog drops the changes.
    dialog.m_cc.lpCustColors = custom;
    if (dialog.DoModal() != IDOK)
        return;
    color = dialog.GetColor();
    if (CStaticSpecial* control = Item(id))
        control->SetBkColor(color);
    SaveCustomColors(custom);
}

void CWorkspaceSettingsDlg::OnDefaultColors(UINT id)
{
    for (const ColorRow& row : kColorRows) {
        if (row.defaultButton != int(id))
            continue;
        // The question comes before anything is overwritten, because the row's four colours are
        // replaced together and the old ones are not kept.
        if (AfxMessageBox(IDS_10318, MB_YESNO) != IDYES)
            return;
        SetDefaultColors(row, m_app.*row.colors);
        for (int column = 0; column < 4; ++column)
            if (CStaticSpecial* control = Item(row.ids[column]))
                control->SetBkColor((m_app.*row.colors)[column]);
    }
}

void CWorkspaceSettingsDlg::OnDialogColors(UINT id)
{
    // The dialogs' colours are fixed for the run: only a real change is worth the notice.
    const BOOL gray = id == kGrayRadio;
    // The state is compared with the last click, not with the stored setting. Starting from system
    // colours, a click on gray gives the notice, a second one is silent, and going back to system
    // colours gives it again.
    if (gray == m_bGrayRemembered)
        return;
    m_bGrayRemembered = gray;
    AfxMessageBox(IDS_10319);
}

void CWorkspaceSettingsDlg::OnCancel()
{
    // A limit out of range keeps the dialog open. Otherwise it ends with IDOK, because
    // EditSettings drops the limits on any other result.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

INT_PTR CWorkspaceSettingsDlg::EditSettings(CQuilvexApp& app, CWnd* pParentWnd)
{
    CWorkspaceSettingsDlg dialog(pParentWnd);
    dialog.m_nMaxWindows = app.MaxWindows;
    dialog.m_nMaxWSItems = app.MaxWSItems;
    dialog.m_bRestoreWS = app.RestoreWS;
    dialog.m_nGrayDialog = app.GrayDialog ? 1 : 0;
    const INT_PTR result = dialog.DoModal();
    if (result != IDOK)
        return result;
    app.MaxWindows = dialog.m_nMaxWindows;
    app.MaxWSItems = dialog.m_nMaxWSItems;
    app.RestoreWS = dialog.m_bRestoreWS;
    // With neither radio button chosen the member is -1, which is stored as 0 like the system
    // colours.
    app.GrayDialog = dialog.m_nGrayDialog == 1 ? 1 : 0;
    return result;
}
