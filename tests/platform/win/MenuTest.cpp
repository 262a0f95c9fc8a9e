// Menus: templates as the resource compiler writes them, editing and item state, pop-up menus
// chosen by the harness, the menu bar's keyboard access, and the update of a pop-up's items
// through command targets.
#include "tests/platform/win/WindowTestSupport.h"

#include "platform/base/Resources.h"
#include "platform/win/CCmdTarget.h"
#include "platform/win/CMenu.h"
#include "platform/win/CWnd.h"
#include "platform/win/Menu.h"
#include "platform/win/testing/PopupMenuResponder.h"
#include "platform/win/testing/WindowHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Builds a menu template in memory, registers it as a resource before the tests run, and checks
// the menu functions against it. The tests load and edit menus, refuse damaged templates, track
// pop-ups with scripted answers, open them by Alt and a letter, and update items through a command
// target. One sample template serves them all except the editing and ownership tests, so its order
// of items, positions and ids are relied on in many places. Its number as a resource is the same
// 31500 as ID_OPEN.
enum : UINT { ID_OPEN = 31500, ID_SAVE = 31501, ID_EXIT = 31502, ID_ZOOM = 31503, ID_WRAP = 31504 };

// RT_MENU bytes: items of (flags, id, UTF-16 text), pop-ups followed by their items.
class MenuTemplate {
public:
    // The two zero words are the template header, of which the first is the version.
    MenuTemplate() { Word(0), Word(0); }
    // A pop-up has no id word in this format, so the id argument is dropped when MF_POPUP is set.
    // The text always ends in a zero word, which is all that an empty text leaves. Returning the
    // object lets calls be chained.
    MenuTemplate& Item(WORD flags, WORD id, const std::u16string& text)
    {
        Word(flags);
        if (!(flags & MF_POPUP))
            Word(id);
        for (char16_t unit : text)
            Word(WORD(unit));
        Word(0);
        return *this;
    }
    const std::vector<BYTE>& Bytes() const { return m_bytes; }

private:
    // Stores the low byte first: 31500 is 0x7B0C and goes in as 0x0C, 0x7B.
    void Word(WORD w)
    {
        m_bytes.push_back(BYTE(w & 0xFF));
        m_bytes.push_back(BYTE(w >> 8));
    }
    std::vector<BYTE> m_bytes;
};

// File: Open, separator, Save (grayed), View (a pop-up of Zoom, Wrap), last: Exit.
// The bar: "ファイル(F)" with mnemonic 0x1E F, "表示" with kana mnemonic 0x1F ﾋ.
MenuTemplate SampleTemplate()
{
    MenuTemplate t;
    // The literal is split after \x1E because F is also a hexadecimal digit; written together, the
    // escape would swallow it.
    t.Item(MF_POPUP, 0,
           u"ファイル(\x1E"
           u"F)");
    t.Item(0, ID_OPEN,
           u"開く\x1E"
           u"O");
    // Zero flags, a zero id and an empty text together make a separator.
    t.Item(0, 0, u"");
    t.Item(MF_GRAYED, ID_SAVE,
           u"保存\x1E"
           u"S");
    t.Item(MF_POPUP, 0,
           u"表示\x1F"
           u"ﾋ");
    t.Item(0, ID_ZOOM, u"拡大");
    // MF_END closes the innermost open level. Here it ends the nested pop-up, so the next item
    // belongs to File again; on Exit it ends File, and on Help it marks the last entry of the bar,
    // whose own items still follow.
    t.Item(MF_END | MF_CHECKED, ID_WRAP, u"折り返し");
    t.Item(MF_END, ID_EXIT,
           u"終了\x1E"
           u"X");
    t.Item(MF_END | MF_POPUP, 0, u"&Help");
    t.Item(MF_END, 31505, u"&About");
    return t;
}

// Must stay above g_resources, which takes the address and size of its bytes during
// initialisation, and must not be changed afterwards, since growth would move those bytes.
const MenuTemplate g_sample = SampleTemplate();
const ResourceEntry g_resources[] = {
    {WORD(RT_MENU), 31500, g_sample.Bytes().data(), DWORD(g_sample.Bytes().size())}};
const bool g_registered = (RegisterResources(g_resources, 1), true);

// GetMenuString returns the length without the terminator, so the string is built from exactly
// that many bytes.
std::string MenuText(HMENU menu, UINT id, UINT flags)
{
    char buffer[64];
    int length = GetMenuString(menu, id, buffer, sizeof buffer, flags);
    return std::string(buffer, size_t(length));
}

class MenuTest : public WindowTest {};

TEST_F(MenuTest, ATemplateLoadsItsItemsStatesAndTextsAsStored)
{
    ASSERT_TRUE(g_registered);
    HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(ID_OPEN));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    // A pop-up has no id and answers -1, unlike the separator, which answers 0.
    EXPECT_EQ(GetMenuItemID(bar, 0), UINT(-1));
    EXPECT_EQ(MenuText(bar, 0, MF_BYPOSITION), "ファイル(\x1E"
                                               "F)");
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_EQ(GetMenuItemCount(file), 5);
    EXPECT_EQ(GetMenuItemID(file, 0), ID_OPEN);
    EXPECT_EQ(GetMenuItemID(file, 1), 0u); // the separator
    EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(bar, ID_SAVE, MF_BYCOMMAND), MF_GRAYED); // found inside the pop-up
    EXPECT_EQ(MenuText(bar, ID_SAVE, MF_BYCOMMAND), "保存\x1E"
                                                    "S");
    EXPECT_EQ(MenuText(file, 3, MF_BYPOSITION), "表示\x1F"
                                                "ﾋ");
    // For a pop-up the high byte of the state holds its number of items: two items give 2 << 8, or
    // 0x200, beside the MF_POPUP flag.
    EXPECT_EQ(GetMenuState(file, 3, MF_BYPOSITION), MF_POPUP | (2u << 8));
    // The template also has MF_END on this item; that flag describes the layout and must not show
    // up in the state.
    EXPECT_EQ(GetMenuState(bar, ID_WRAP, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(GetMenuItemID(file, 4), ID_EXIT);
    EXPECT_EQ(MenuText(bar, 1, MF_BYPOSITION), "&Help");
    EXPECT_EQ(GetMenuState(bar, 99, MF_BYCOMMAND), UINT(-1));

    // A short buffer never gets half a double-byte character.
    char small[4];
    // Four bytes leave room for three and the terminator. The first character takes two and the
    // second would need two more, so copying stops at 2.
    EXPECT_EQ(GetMenuString(bar, ID_OPEN, small, 4, MF_BYCOMMAND), 2);
    EXPECT_EQ(std::string(small), "開");
    // With no buffer the call answers the full length: two double-byte characters, the mnemonic
    // mark and the letter make 6.
    EXPECT_EQ(GetMenuString(bar, ID_OPEN, nullptr, 0, MF_BYCOMMAND), 6);

    HMENU inMemory = LoadMenuIndirect(g_sample.Bytes().data());
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(inMemory, 0)), 5);
    DestroyMenu(inMemory);

    HMENU view = GetSubMenu(file, 3);
    // Destroying the bar has to reach down through both levels, so the handles of File and of the
    // pop-up inside it were fetched beforehand.
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_FALSE(IsMenu(view));
}

TEST_F(MenuTest, ADamagedTemplateIsRefused)
{
    // Every cut of the template, and a version this layout is not; the table keeps the entries.
    static const std::vector<BYTE> bytes = g_sample.Bytes();
    static std::vector<BYTE> badVersion = [] {
        std::vector<BYTE> copy = g_sample.Bytes();
        copy[0] = 1;
        return copy;
    }();
    static std::vector<ResourceEntry> entries;
    // The vectors are static, so a repeated run in the same process finds them filled and doesn't
    // register the same ids twice.
    if (entries.empty()) {
        // Runs from an empty resource to one byte short of the whole; the complete template is
        // left out because it would load. The size is added to 31700 so that each cut has its own
        // id.
        for (size_t size = 0; size < bytes.size(); ++size)
            entries.push_back({WORD(RT_MENU), UINT(31700 + size), bytes.data(), DWORD(size)});
        entries.push_back({WORD(RT_MENU), 31699, badVersion.data(), DWORD(badVersion.size())});
        // Registered once the vector has stopped growing, because another push_back could move the
        // entries that the table refers to.
        RegisterResources(entries.data(), entries.size());
    }
    ASSERT_LT(31700 + bytes.size(), 32000u);
    for (const ResourceEntry& entry : entries)
        EXPECT_EQ(LoadMenu(nullptr, MAKEINTRESOURCE(WORD(entry.id))), nullptr) << entry.id;
}

TEST_F(MenuTest, ItemsAreEditedByPositionOrCommandAndReportTheirPreviousState)
{
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(menu, MF_STRING, ID_OPEN, "Open"));
    ASSERT_TRUE(AppendMenu(menu, MF_STRING, ID_EXIT, "Exit"));
    // Inserting by command puts the new item before the one named, which gives Open, Save, Exit.
    ASSERT_TRUE(InsertMenu(menu, ID_EXIT, MF_BYCOMMAND | MF_STRING, ID_SAVE, "Save"));
    // Position -1 means the end, and for a pop-up the id argument carries the submenu's handle.
    ASSERT_TRUE(InsertMenu(menu, UINT(-1), MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Sub"));
    ASSERT_TRUE(AppendMenu(sub, MF_STRING, ID_ZOOM, "Zoom"));
    EXPECT_EQ(GetMenuItemID(menu, 1), ID_SAVE);
    EXPECT_EQ(GetSubMenu(menu, 3), sub);
    EXPECT_FALSE(InsertMenu(menu, 999, MF_BYCOMMAND, 1, "x"));

    EXPECT_EQ(EnableMenuItem(menu, 1, MF_BYPOSITION | MF_GRAYED), MF_ENABLED);
    // The return value is the state before the call: the line above found Save enabled and grayed
    // it, so this one reports MF_GRAYED while enabling it again.
    EXPECT_EQ(EnableMenuItem(menu, ID_SAVE, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    // Zoom sits in the submenu, so a search by command has to go down into it; the next line
    // confirms the change there.
    EXPECT_EQ(EnableMenuItem(menu, ID_ZOOM, MF_BYCOMMAND | MF_DISABLED), MF_ENABLED);
    EXPECT_EQ(GetMenuState(sub, 0, MF_BYPOSITION), MF_DISABLED);
    EXPECT_EQ(EnableMenuItem(menu, 999, MF_BYCOMMAND), UINT(-1));
    EXPECT_EQ(CheckMenuItem(menu, ID_OPEN, MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(menu, ID_OPEN, MF_UNCHECKED), DWORD(MF_CHECKED));

    EXPECT_TRUE(CheckMenuRadioItem(menu, 0, 2, 1, MF_BYPOSITION));
    EXPECT_EQ(GetMenuState(menu, ID_SAVE, MF_BYCOMMAND), MF_CHECKED | MFT_RADIOCHECK);
    // The range 31500 to 31502 covers Open, Save and Exit. Checking Exit has to clear Save, which
    // the call by position had checked.
    EXPECT_TRUE(CheckMenuRadioItem(menu, ID_OPEN, ID_EXIT, ID_EXIT, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(menu, ID_SAVE, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_TRUE(GetMenuState(menu, ID_EXIT, MF_BYCOMMAND) & MF_CHECKED);

    ASSERT_TRUE(ModifyMenu(menu, ID_SAVE, MF_BYCOMMAND | MF_STRING, ID_SAVE, "Save as"));
    EXPECT_EQ(MenuText(menu, 1, MF_BYPOSITION), "Save as");

    HMENU kept = sub;
    // RemoveMenu takes the item out but leaves its submenu alive, so it can be appended again.
    // DeleteMenu destroys the submenu with the item.
    ASSERT_TRUE(RemoveMenu(menu, 3, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(kept));
    ASSERT_TRUE(AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(kept), "Sub"));
    ASSERT_TRUE(DeleteMenu(menu, 3, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(kept));
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_EQ(GetMenuItemCount(menu), -1);
}

TEST_F(MenuTest, APopupIsInitialisedKeepsTheLoopRunningAndReportsTheChoice)
{
    HWND owner = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(ID_OPEN));
    HMENU file = GetSubMenu(bar, 0);
    // The rules are used up in order, one for each time the File pop-up is tracked: Open, the
    // grayed Save, Exit by its letter, and Zoom. The fifth call finds no rule and has to throw.
    CPopupMenuResponder responder;
    bool postedRan = false;
    responder.OnFirstItem(ID_OPEN, [&](const PopupMenuRequest& request) {
        EXPECT_EQ(request.firstText, "開く\x1E"
                                     "O");
        // Looks for the posted message while the pop-up is still up, which shows that the menu's
        // loop keeps dispatching.
        postedRan = !LoggedOf({WM_USER + 7}).empty();
        return UINT(ID_OPEN);
    });
    responder.OnFirstItem(ID_OPEN, ID_SAVE);                               // grayed: not chosen
    responder.OnTextPrefix("開く", CPopupMenuResponder::PressLetter('x')); // Exit by its mnemonic
    responder.OnFirstItem(ID_OPEN, ID_ZOOM);                               // in the nested pop-up

    PostMessage(owner, WM_USER + 7, 0, 0);
    // PostMessage has only queued the message, so clearing the log here doesn't lose it.
    MessageLog().clear();
    EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), BOOL(ID_OPEN));
    EXPECT_TRUE(postedRan);
    auto initMessages = LoggedOf({WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND});
    // Entering, initialising and leaving make three. A WM_COMMAND would be a fourth, and
    // TPM_RETURNCMD must not send one because the choice is the return value.
    ASSERT_EQ(initMessages.size(), 3u);
    EXPECT_EQ(initMessages[1].second, UINT(WM_INITMENUPOPUP));
    EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);

    MessageLog().clear();
    EXPECT_TRUE(TrackPopupMenu(file, 0, 0, 0, 0, owner, nullptr));
    // Without TPM_RETURNCMD the choice arrives as a WM_COMMAND, which is collected from the log
    // after the queue has been emptied.
    PumpPending();
    EXPECT_TRUE(TrackPopupMenu(file, 0, 0, 0, 0, owner, nullptr));
    PumpPending();
    std::vector<WPARAM> commands;
    int popupInits = 0;
    for (const LoggedMessage& m : MessageLog()) {
        if (m.message == WM_COMMAND)
            commands.push_back(m.wParam);
        if (m.message == WM_INITMENUPOPUP)
            ++popupInits;
    }
    EXPECT_EQ(commands, (std::vector<WPARAM>{ID_EXIT, ID_ZOOM}));
    EXPECT_EQ(popupInits, 3); // the nested pop-up opened on the way to Zoom
    EXPECT_EQ(responder.UnusedRules(), 0);

    EXPECT_THROW(TrackPopupMenu(file, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), UnansweredPopupMenu);
    DestroyMenu(bar);
    DestroyWindow(owner);
}

TEST_F(MenuTest, AltAndALetterOpensThePopupOfThatMnemonic)
{
    HWND owner = CreateLogWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HMENU bar = LoadMenu(nullptr, MAKEINTRESOURCE(ID_OPEN));
    ASSERT_TRUE(SetMenu(owner, bar));
    // A value that is no menu handle has to be refused, and the bar set before must stay in place
    // for the keys below.
    EXPECT_FALSE(SetMenu(owner, reinterpret_cast<HMENU>(UINT_PTR(8))));
    SetFocus(owner);
    CPopupMenuResponder responder;
    responder.OnTextPrefix("開く", CPopupMenuResponder::PressLetter('o'));
    responder.OnTextPrefix("&About", CPopupMenuResponder::PressLetter('A'));
    MessageLog().clear();
    PressKey('F', kAlt);
    PumpPending();
    PressKey('H', kAlt);
    PumpPending();
    PressKey('Q', kAlt); // no such mnemonic
    PumpPending();
    std::vector<WPARAM> commands;
    for (const LoggedMessage& m : MessageLog())
        if (m.message == WM_COMMAND)
            commands.push_back(m.wParam);
    EXPECT_EQ(commands, (std::vector<WPARAM>{ID_OPEN, 31505}));
    // Alt+F and Alt+H each show a pop-up; Alt+Q matches nothing on the bar and must show none.
    ASSERT_EQ(responder.Shown().size(), 2u);
    EXPECT_TRUE(responder.Shown()[0].fromMenuBar);
    EXPECT_FALSE(LoggedOf({WM_INITMENU}).empty());

    int position = -1;
    // The letter is passed as its single byte in the double-byte code page. The match is a pop-up,
    // so the result is -1 as for no id, and the position tells which item was found.
    EXPECT_EQ(FindMenuMnemonic(GetSubMenu(bar, 0), char(0xCB), &position), UINT(-1)); // ﾋ: the pop-up
    EXPECT_EQ(position, 3);
    DestroyWindow(owner);
    DestroyMenu(bar);
}

// ---- The class library's side ----

class CMenuTarget : public CCmdTarget {
public:
    CString m_saveText = "Save now";

protected:
    // Does nothing itself; being mapped is what makes a command count as handled when items are
    // enabled automatically.
    afx_msg void OnCommand() {}
    afx_msg void OnUpdateSave(CCmdUI* cmdUI)
    {
        cmdUI->SetText(m_saveText);
        cmdUI->SetCheck(1);
    }
    afx_msg void OnUpdateZoom(CCmdUI* cmdUI) { cmdUI->SetRadio(TRUE); }
    afx_msg void OnUpdateOpen(CCmdUI* cmdUI) { cmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

// ID_EXIT is left out on purpose of both kinds of entry, so that it serves as the item without a
// handler.
BEGIN_MESSAGE_MAP(CMenuTarget, CCmdTarget)
    ON_COMMAND(ID_SAVE, OnCommand)
    ON_COMMAND(ID_OPEN, OnCommand)
    ON_COMMAND(ID_ZOOM, OnCommand)
    ON_UPDATE_COMMAND_UI(ID_SAVE, OnUpdateSave)
    ON_UPDATE_COMMAND_UI(ID_ZOOM, OnUpdateZoom)
    ON_UPDATE_COMMAND_UI(ID_OPEN, OnUpdateOpen)
END_MESSAGE_MAP()

TEST_F(MenuTest, UpdateUiSetsEachItemOfAPopupThroughTheCommandTarget)
{
    // With automatic enabling, Save loses the template's gray because it has a command handler,
    // and Exit is grayed because it has none. Without it, Save stays gray and Exit enabled; the
    // check mark on Save comes from its update handler either way.
    struct Case {
        BOOL autoEnable;
        UINT saveState; // grayed in the template, handled, checked by its update handler
        UINT exitState; // no handler at all
    } cases[] = {{TRUE, MF_CHECKED, MF_GRAYED | MF_DISABLED}, {FALSE, MF_CHECKED | MF_GRAYED, MF_ENABLED}};
    for (const Case& c : cases) {
        // Loaded afresh for each case, since the update changes the menu and the second case needs
        // the template's states again.
        CMenu bar;
        ASSERT_TRUE(bar.LoadMenu(ID_OPEN));
        CMenu* file = bar.GetSubMenu(0);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file, CMenu::FromHandle(file->m_hMenu));
        CMenuTarget target;
        AfxUpdateMenuPopup(&target, file, c.autoEnable);
        // Open is disabled by its own update handler, so the result is the same in both cases.
        EXPECT_EQ(file->GetMenuState(ID_OPEN, MF_BYCOMMAND), MF_GRAYED | MF_DISABLED);
        EXPECT_EQ(file->GetMenuState(ID_SAVE, MF_BYCOMMAND), c.saveState);
        CString text;
        EXPECT_EQ(file->GetMenuString(2, text, MF_BYPOSITION), 8);
        EXPECT_EQ(text, "Save now");
        // Changing the text must leave the item's id as it was.
        EXPECT_EQ(file->GetMenuItemID(2), ID_SAVE);
        EXPECT_EQ(file->GetMenuState(ID_EXIT, MF_BYCOMMAND), c.exitState);
        // The pop-up item is updated for its first item but never disabled.
        EXPECT_EQ(file->GetMenuState(3, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED), 0u);
        // Updating File does not stand in for updating the nested pop-up, which is passed to the
        // update in its own right.
        CMenu* view = file->GetSubMenu(3);
        AfxUpdateMenuPopup(&target, view, c.autoEnable);
        EXPECT_EQ(view->GetMenuState(ID_ZOOM, MF_BYCOMMAND), MF_CHECKED | MFT_RADIOCHECK);
    }
}

TEST_F(MenuTest, ACMenuOwnsItsMenuUntilDetached)
{
    // Declared outside the block so that the handle can still be tested after the CMenu's
    // destructor has run.
    HMENU handle;
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        handle = menu;
        EXPECT_EQ(CMenu::FromHandle(handle), &menu);
        EXPECT_EQ(CMenu::FromHandlePermanent(handle), &menu);
    }
    EXPECT_FALSE(IsMenu(handle));

    HMENU loose = CreatePopupMenu();
    CMenu* temporary = CMenu::FromHandle(loose);
    ASSERT_NE(temporary, nullptr);
    // FromHandle makes a temporary wrapper for a menu that no CMenu owns, and the permanent lookup
    // must not report it.
    EXPECT_EQ(CMenu::FromHandlePermanent(loose), nullptr);
    {
        CMenu owner;
        ASSERT_TRUE(owner.Attach(loose));
        // Detach gives up ownership, so the destructor at the end of the block has nothing to
        // destroy and the menu lives on.
        EXPECT_EQ(owner.Detach(), loose);
    }
    EXPECT_TRUE(IsMenu(loose));
    CMenu* again = CMenu::FromHandle(loose);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(DestroyMenu(loose));
    // Once the menu is destroyed its handle must not lead back to the earlier temporary wrapper.
    EXPECT_EQ(CMenu::FromHandle(loose), nullptr);
}

} // namespace
